#pragma once

#include "datamanager/RecordSearch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// The data manager's find dialog: non-modal, the text, the direction (down
// at the start) and match case (off at the start). Find Next is reported.
class TFindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TFindDialog(QWidget *parent);

    QString findText() const;
    SearchDirection direction() const;
    bool matchCase() const;

signals:
    void find();

private:
    QLineEdit *edtFind;
    QRadioButton *rbUp;
    QCheckBox *chkMatchCase;
};

// The replace dialog: non-modal, downwards only and without regard to case.
// Find Next, Replace and Replace All are reported.
class TReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget *parent);

    QString findText() const;
    QString replaceText() const;

signals:
    void find();
    void replace();
    void replaceAll();

private:
    QLineEdit *edtFind;
    QLineEdit *edtReplace;
};
