/*
 * The login dialog checks a typed or chosen login ID and its password against the database module,
 * and on success records the login in the configuration and accepts. Each showing refills the list
 * of IDs and prefills the last login ID, so the "Administrator" text set in the constructor is
 * only a first value. An unknown ID or a wrong password keeps the dialog open. An administrator
 * who used the default password is offered a new one before the dialog closes.
 */
#include "app/fLogin.h"

#include "app/Accounts.h"
#include "app/Secure.h"
#include "app/fNewPassword.h"
#include "config/Config.h"
#include "i18n/Language.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "widgets/CompletingComboBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int LoginHelpTopic = 280;

const QStringList translatedTexts{
    u"frmLogin.Caption"_s,         u"frmLogin.lblLoginID.Caption"_s, u"frmLogin.Label1.Caption"_s,
    u"frmLogin.OKBtn.Caption"_s,   u"frmLogin.CancelBtn.Caption"_s,  u"frmLogin.BitBtn1.Caption"_s,
};
}

// The database module is held by reference and must outlive the dialog; every child widget is
// parented to the dialog.
TfrmLogin::TfrmLogin(TDM &dm, QWidget *parent)
    : Screen("frmLogin", parent)
    , m_dm(dm)
    , lblLoginID(named(new QLabel(QStringLiteral("Enter LoginID:"), this), "lblLoginID"))
    , LoginID(named(new TCompletingComboBox(this), "LoginID"))
    , Label1(named(new QLabel(QStringLiteral("Enter password:"), this), "Label1"))
    , edtPassword(named(new QLineEdit(this), "edtPassword"))
    , OKBtn(named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn"))
    , CancelBtn(named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn"))
    , BitBtn1(named(new QPushButton(QStringLiteral("&Help"), this), "BitBtn1"))
{
    setWindowTitle(QStringLiteral("Login Dialog"));
    // Shows a title bar without the default window buttons, so the dialog is left through its own
    // buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Arial")));
    setHelpTopic(LoginHelpTopic);
    setEscapeKey(EscapeKey::Cancels);

    LoginID->setEditText(QStringLiteral("Administrator"));
    LoginID->setMinimumWidth(200);
    edtPassword->setEchoMode(QLineEdit::Password);
    lblLoginID->setBuddy(LoginID);
    Label1->setBuddy(edtPassword);
    OKBtn->setDefault(true);

    auto *fields = new QFormLayout;
    fields->addRow(lblLoginID, LoginID);
    fields->addRow(Label1, edtPassword);
    // The roles place the buttons in the platform's order; the clicks are connected below, not
    // through the box's signals.
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(OKBtn, QDialogButtonBox::AcceptRole);
    buttons->addButton(CancelBtn, QDialogButtonBox::RejectRole);
    buttons->addButton(BitBtn1, QDialogButtonBox::HelpRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    setFixedCentredDialog();

    setTabOrder(LoginID, edtPassword);
    setTabOrder(edtPassword, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, BitBtn1);

    connectGuarded(OKBtn, &QPushButton::clicked, this, &TfrmLogin::OKBtnClick);
    connectGuarded(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &Screen::showHelp);
    // Runs after every widget has its object name, since the paths name them.
    TLanguage::translateScreen(this, translatedTexts);
}

// Runs at each showing: the previous session's ID is prefilled, any earlier password is cleared,
// and the list offers the IDs that FillLoginList returns for the current security state.
void TfrmLogin::FormShow()
{
    LoginID->setEditText(TConfig::instance().LastLoginID);
    edtPassword->clear();
    LoginID->setEntries(FillLoginList(m_dm, TSecure::instance().Enabled));
}

// The ID is checked before the password, so an unknown ID is reported as such and focus returns to
// the ID field rather than to the password.
void TfrmLogin::OKBtnClick()
{
    const QString loginID = LoginID->currentText();
    const LoginCheck check = CheckLogin(m_dm, loginID, edtPassword->text(), TConfig::instance().SecurityLevel);
    if (!check.found)
        return refuse(QStringLiteral("Invalid LoginID."), LoginID->lineEdit());
    if (!check.passwordMatched)
        return refuse(QStringLiteral("Password incorrect."), edtPassword);
    // The login is recorded before any offer of a new password, so it counts even if that offer is
    // declined.
    logIn(loginID);
    // The default is compared with the trimmed password; accept runs after the offer whatever the
    // answer.
    if (loginID == AdministratorLoginID() && edtPassword->text().trimmed() == DefaultAdministratorPassword())
        guarded([this, &loginID] { offerNewPassword(loginID); });
    accept();
}

// The ID that was current becomes the last one: with A logged in, B logging in leaves LastLoginID
// A and CurrentLoginID B. A level still zero after the check falls to 'U'.
void TfrmLogin::logIn(const QString &loginID)
{
    TConfig &config = TConfig::instance();
    config.LastLoginID = config.CurrentLoginID;
    config.CurrentLoginID = loginID;
    config.SaveUserSettings();
    if (config.SecurityLevel == QChar(0))
        config.SecurityLevel = QChar(u'U');
}

// Everybody who read the installation guide knows the installation's
// password, so the administrator is asked to replace it; saying No keeps it.
void TfrmLogin::offerNewPassword(const QString &loginID)
{
    // Declining keeps the current password.
    if (!Dialogs::instance().confirm(
            QStringLiteral("You logged in with the default password, which anybody who has this program may know. "
                           "Do you want to set a new password now?")))
        return;
    TfrmNewPassword dialog(this);
    // Cancelling the new-password dialog also keeps the current password and stores nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stored only after the dialog was accepted; the confirmation follows the store.
    SetPassword(m_dm, loginID, dialog.password());
    Dialogs::instance().message(QStringLiteral("The new password is stored."));
}
