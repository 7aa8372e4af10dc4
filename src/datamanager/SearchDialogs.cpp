/*
 * Builds the data manager's non-modal Find and Replace dialogs in code. Each widget gets an object
 * name that matches a key in the lists handed to TLanguage::translateScreen, which each
 * constructor calls last, once every named widget exists. Buttons stand in a vertical box beside
 * the fields. Cancel only hides the dialog, so the same instance can be shown again with its typed
 * text kept. The command buttons just emit the dialog's signals; the listener reads the getters
 * and does the searching or replacing.
 */
#include "datamanager/SearchDialogs.h"

#include "i18n/Language.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Keys are dialog name, widget name and Caption; they must match the object names set below, so
// renaming a widget means changing its key here.
const QStringList findTexts{
    u"FindDialog1.Caption"_s,
    u"FindDialog1.lblFindWhat.Caption"_s,
    u"FindDialog1.chkMatchCase.Caption"_s,
    u"FindDialog1.grpDirection.Caption"_s,
    u"FindDialog1.rbUp.Caption"_s,
    u"FindDialog1.rbDown.Caption"_s,
    u"FindDialog1.btnFindNext.Caption"_s,
    u"FindDialog1.btnCancel.Caption"_s,
};

const QStringList replaceTexts{
    u"ReplaceDialog1.Caption"_s,
    u"ReplaceDialog1.lblFindWhat.Caption"_s,
    u"ReplaceDialog1.lblReplaceWith.Caption"_s,
    u"ReplaceDialog1.btnFindNext.Caption"_s,
    u"ReplaceDialog1.btnReplace.Caption"_s,
    u"ReplaceDialog1.btnReplaceAll.Caption"_s,
    u"ReplaceDialog1.btnCancel.Caption"_s,
};

// Sets the object name and returns the same pointer, so creating, naming and keeping a widget fit
// in one expression.
template <typename Object>
Object *named(Object *object, QAnyStringView name)
{
    object->setObjectName(name);
    return object;
}

// The buttons down the side, the first the default; Cancel hides the dialog.
QDialogButtonBox *sideButtons(QDialog *dialog)
{
    // Cancel hides rather than rejects, so the dialog object and its fields survive for the next
    // showing.
    auto *buttons = new QDialogButtonBox(Qt::Vertical, dialog);
    QPushButton *cancel = named(buttons->addButton(QDialogButtonBox::Cancel), "btnCancel");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::hide);
    return buttons;
}

QPushButton *addCommand(QDialogButtonBox *buttons, QAnyStringView name, const QString &caption)
{
    auto *button = named(buttons->addButton(caption, QDialogButtonBox::ActionRole), name);
    // With auto-default off these buttons do not take over the Return key when they get focus;
    // Return stays with Find Next, which each constructor makes the default.
    button->setAutoDefault(false);
    return button;
}

// A row of a form: a named label that puts the focus on its box.
void addLabelledRow(QFormLayout *form, QAnyStringView name, const QString &caption, QLineEdit *box)
{
    // The label shares the box's parent, and the buddy lets the caption's & mnemonic move focus
    // into the box.
    auto *label = named(new QLabel(caption, box->parentWidget()), name);
    label->setBuddy(box);
    form->addRow(label, box);
}

void laidOut(QDialog *dialog, QLayout *fields, QDialogButtonBox *buttons)
{
    auto *layout = new QHBoxLayout(dialog);
    layout->addLayout(fields, 1);
    layout->addWidget(buttons);
    // Non-modal, so the table can still be worked on while the dialog stays open.
    dialog->setModal(false);
}
}

TFindDialog::TFindDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("FindDialog1");
    setWindowTitle(u"Find"_s);
    auto *fields = new QVBoxLayout;
    auto *form = new QFormLayout;
    edtFind = named(new QLineEdit(this), "edtFind");
    addLabelledRow(form, "lblFindWhat", u"Fi&nd what:"_s, edtFind);
    fields->addLayout(form);
    auto *options = new QHBoxLayout;
    chkMatchCase = named(new QCheckBox(u"Match &case"_s, this), "chkMatchCase");
    options->addWidget(chkMatchCase);
    auto *direction = named(new QGroupBox(u"Direction"_s, this), "grpDirection");
    auto *directions = new QHBoxLayout(direction);
    rbUp = named(new QRadioButton(u"&Up"_s, direction), "rbUp");
    auto *down = named(new QRadioButton(u"&Down"_s, direction), "rbDown");
    // Down starts checked; only rbUp is kept as a member, since direction() needs to know only
    // whether Up is checked.
    down->setChecked(true);
    directions->addWidget(rbUp);
    directions->addWidget(down);
    options->addWidget(direction);
    fields->addLayout(options);
    QDialogButtonBox *buttons = sideButtons(this);
    QPushButton *findNext = addCommand(buttons, "btnFindNext", u"&Find Next"_s);
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, &TFindDialog::find);
    laidOut(this, fields, buttons);
    TLanguage::translateScreen(this, findTexts);
}

QString TFindDialog::findText() const
{
    return edtFind->text();
}

SearchDirection TFindDialog::direction() const
{
    // Whenever Up is not checked, the direction reads as Down.
    return rbUp->isChecked() ? SearchDirection::Up : SearchDirection::Down;
}

bool TFindDialog::matchCase() const
{
    return chkMatchCase->isChecked();
}

TReplaceDialog::TReplaceDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("ReplaceDialog1");
    setWindowTitle(u"Replace"_s);
    auto *form = new QFormLayout;
    edtFind = named(new QLineEdit(this), "edtFind");
    edtReplace = named(new QLineEdit(this), "edtReplace");
    addLabelledRow(form, "lblFindWhat", u"Fi&nd what:"_s, edtFind);
    addLabelledRow(form, "lblReplaceWith", u"Re&place with:"_s, edtReplace);
    QDialogButtonBox *buttons = sideButtons(this);
    QPushButton *findNext = addCommand(buttons, "btnFindNext", u"&Find Next"_s);
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, &TReplaceDialog::find);
    // Replace and Replace All only emit signals; the dialog itself changes no data.
    connect(addCommand(buttons, "btnReplace", u"&Replace"_s), &QPushButton::clicked, this, &TReplaceDialog::replace);
    connect(addCommand(buttons, "btnReplaceAll", u"Replace &All"_s), &QPushButton::clicked, this,
            &TReplaceDialog::replaceAll);
    laidOut(this, form, buttons);
    TLanguage::translateScreen(this, replaceTexts);
}

QString TReplaceDialog::findText() const
{
    return edtFind->text();
}

QString TReplaceDialog::replaceText() const
{
    return edtReplace->text();
}
