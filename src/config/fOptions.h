#pragma once

#include "widgets/Screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The Configuration dialog: the store's identity, tax rate and float on the
// first page; printing, stock tracking, the security switch, the server
// address and the language of the screens on the second. It shows the
// configuration as it is when created; OK checks every value before it
// changes anything, then stores them, the security flag file and both
// settings files. Cancel changes nothing.
class TfrmOptions final : public Screen
{
    Q_OBJECT

public:
    explicit TfrmOptions(QWidget *parent = nullptr);

    // OK: a value that is not a number is refused with the dialog kept open.
    void accept() override;

public slots:
    void OKBtnClick();
    void HelpBtnClick();

private:
    QWidget *buildGeneralPage();
    QWidget *buildAdvancedPage();
    void FormCreate();
    bool numbersAreValid() const;
    void saveSecuritySwitch();
    void storeSettings();
    void showLanguage(const QString &language);
    void storeLanguage();
    int helpTopicOfFocus() const;

    QTabWidget *PageControl1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QPushButton *HelpBtn;
    // Made with their pages.
    QWidget *tabGeneral = nullptr;
    QWidget *tabAdvanced = nullptr;
    QLineEdit *edtStoreID = nullptr;
    QLineEdit *edtStoreName = nullptr;
    QLineEdit *edtStoreLocation = nullptr;
    QLineEdit *edtTax = nullptr;
    QLineEdit *edtFloat = nullptr;
    QCheckBox *chkPromptEmployeeOnNewWO = nullptr;
    QCheckBox *chkPrintPreview = nullptr;
    QCheckBox *chkUseInventoryTracking = nullptr;
    QCheckBox *chkEnableSecurity = nullptr;
    QLineEdit *edtIPAddr = nullptr;
    QComboBox *cboLanguage = nullptr;
};
