/*
 * Builds the new-password dialog: two masked entry boxes in a form with their labels, an
 * explanation above them, and OK and Cancel below. The dialog's texts are then handed to the
 * language layer. OK runs the overridden accept(), which refuses a blank entry or two entries that
 * differ and passes the box to correct to refuse(). The dialog therefore closes with OK only when
 * password() has a non-blank text that was typed the same twice.
 */
#include "app/fNewPassword.h"

#include "i18n/Language.h"
#include "platform/Guarded.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The texts a language file may replace, each keyed by the screen name and then an object name;
// the object names match those that named() gives below.
const QStringList translatedTexts{
    u"frmNewPassword.Caption"_s,
    u"frmNewPassword.lblExplanation.Caption"_s,
    u"frmNewPassword.lblNewPassword.Caption"_s,
    u"frmNewPassword.lblConfirmPassword.Caption"_s,
    u"frmNewPassword.OKBtn.Caption"_s,
    u"frmNewPassword.CancelBtn.Caption"_s,
};

// The label is parented to the box's parent so that both sit in the same window, which means the
// box must already have a parent. Making the label the box's buddy lets the & letter in its text
// move focus to the box.
QLabel *labelFor(const char *name, const QString &text, QWidget *box)
{
    auto *label = Screen::named(new QLabel(text, box->parentWidget()), name);
    label->setBuddy(box);
    return label;
}

// The typed characters show as mask characters, so the password is typed unseen.
QLineEdit *passwordBox(const char *name, QWidget *parent)
{
    auto *box = Screen::named(new QLineEdit(parent), name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}
}

// Both boxes are made in the initialiser list with the dialog as their parent, so labelFor() can
// find that parent when the body builds the form.
TfrmNewPassword::TfrmNewPassword(QWidget *parent)
    : Screen("frmNewPassword", parent)
    , edtNewPassword(passwordBox("edtNewPassword", this))
    , edtConfirmPassword(passwordBox("edtConfirmPassword", this))
{
    setWindowTitle(QStringLiteral("New Password"));
    setEscapeKey(EscapeKey::Cancels);
    auto *fields = new QFormLayout;
    fields->addRow(labelFor("lblNewPassword", QStringLiteral("&New password:"), edtNewPassword), edtNewPassword);
    fields->addRow(labelFor("lblConfirmPassword", QStringLiteral("&Type it again:"), edtConfirmPassword),
                   edtConfirmPassword);
    auto *buttons = new QDialogButtonBox;
    named(buttons->addButton(QDialogButtonBox::Ok), "OKBtn");
    named(buttons->addButton(QDialogButtonBox::Cancel), "CancelBtn");
    // OK goes through the overridden accept(), so its checks run before the dialog can close.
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
    // Runs last, after every named child exists, so each key in translatedTexts can find its
    // object.
    TLanguage::translateScreen(this, translatedTexts);
}

QString TfrmNewPassword::password() const
{
    return edtNewPassword->text();
}

void TfrmNewPassword::accept()
{
    // A password made only of blanks counts as blank. The returned password itself is never
    // trimmed.
    if (edtNewPassword->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please type a new password."), edtNewPassword);
    // The two boxes are compared untrimmed and with case, so "abc " against "abc" is refused as
    // not the same.
    if (edtConfirmPassword->text() != edtNewPassword->text())
        return refuse(QStringLiteral("The two passwords are not the same. Please type the new password again."),
                      edtConfirmPassword);
    // Reached only when both checks pass; the base accept then closes the dialog.
    Screen::accept();
}
