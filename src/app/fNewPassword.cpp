#include "app/fNewPassword.h"

#include "platform/Guarded.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit *passwordBox(const char *name, QWidget *parent)
{
    auto *box = Screen::named(new QLineEdit(parent), name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}
}

TfrmNewPassword::TfrmNewPassword(QWidget *parent)
    : Screen("frmNewPassword", parent)
    , edtNewPassword(passwordBox("edtNewPassword", this))
    , edtConfirmPassword(passwordBox("edtConfirmPassword", this))
{
    setWindowTitle(QStringLiteral("New Password"));
    setEscapeKey(EscapeKey::Cancels);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&New password:"), edtNewPassword);
    fields->addRow(QStringLiteral("&Type it again:"), edtConfirmPassword);
    auto *buttons = new QDialogButtonBox;
    named(buttons->addButton(QDialogButtonBox::Ok), "OKBtn");
    named(buttons->addButton(QDialogButtonBox::Cancel), "CancelBtn");
    connectGuarded(buttons, &QDialogButtonBox::accepted, this, &TfrmNewPassword::accept);
    connectGuarded(buttons, &QDialogButtonBox::rejected, this, &TfrmNewPassword::reject);
    auto *explanation = named(new QLabel(QStringLiteral("Type the new password twice. Blanks before and after it "
                                                         "are left out; letter case counts."),
                                          this),
                              "lblExplanation");
    explanation->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    setFixedCentredDialog();
}

QString TfrmNewPassword::password() const
{
    return edtNewPassword->text();
}

void TfrmNewPassword::accept()
{
    if (edtNewPassword->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please type a new password."), edtNewPassword);
    if (edtConfirmPassword->text() != edtNewPassword->text())
        return refuse(QStringLiteral("The two passwords are not the same. Please type the new password again."),
                      edtConfirmPassword);
    Screen::accept();
}
