#pragma once

#include "widgets/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TCompletingComboBox;
class TDM;

// The login dialog: a login ID chosen or typed, a password typed unseen.
// A successful login sets who is logged in and at which level in the
// configuration; an administrator who logged in with the installation's
// password is offered to set a new one.
class TfrmLogin final : public Screen
{
    Q_OBJECT

public:
    explicit TfrmLogin(TDM &dm, QWidget *parent = nullptr);

public slots:
    void OKBtnClick();

protected:
    void FormShow() override;

private:
    void logIn(const QString &loginID);
    void offerNewPassword(const QString &loginID);

    TDM &m_dm;
    QLabel *lblLoginID;
    TCompletingComboBox *LoginID;
    QLabel *Label1;
    QLineEdit *edtPassword;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QPushButton *BitBtn1;
};
