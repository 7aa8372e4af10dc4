/*
 * Gives the till screens a vertical layout and a tool bar whose buttons carry fixed object names.
 * A subclass calls addToolBar, then the buttons it wants, then endToolBar, and connects the
 * returned actions to its own slots; column() relies on the constructor having installed the
 * QVBoxLayout.
 */
#include "till/TillScreen.h"

#include "app/Icons.h"
#include "platform/Guarded.h"

#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TillScreen::TillScreen(QAnyStringView name, int helpTopic, QWidget *parent)
    : Screen(name, parent)
{
    setHelpTopic(helpTopic);
    // Installed on this widget, and column() casts layout() back to this type.
    new QVBoxLayout(this);
}

QLineEdit *TillScreen::shownBox(QAnyStringView name, const QString &text, QWidget *parent)
{
    auto *box = named(new QLineEdit(text, parent), name);
    // Disabled, so the box takes no focus and cannot be typed into.
    box->setEnabled(false);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

QVBoxLayout *TillScreen::column() const
{
    return static_cast<QVBoxLayout *>(layout());
}

QToolBar *TillScreen::addToolBar()
{
    auto *bar = named(new QToolBar(this), "ToolBar1");
    column()->addWidget(bar);
    return bar;
}

// The hints are the documented ones, two blanks and all.
QAction *TillScreen::addSaveButton(QToolBar *bar)
{
    // The object names are those of the documented screens (Save is btnCancel); the screens'
    // translation paths are built from these names.
    return addToolButton(bar, "btnCancel", u"Save  cash count"_s, QStyle::SP_DialogSaveButton, QKeySequence::Save);
}

QAction *TillScreen::addPreviewButton(QToolBar *bar)
{
    return addToolButton(bar, "btnPrint", u"Print preview  cash count"_s, QStyle::SP_FileDialogContentsView);
}

QAction *TillScreen::addPrintButton(QToolBar *bar)
{
    return addToolButton(bar, "btnCustHist", u"Print cash count"_s, ThemeIcon(u"document-print"_s, u"print"_s),
                         QKeySequence::Print);
}

void TillScreen::endToolBar(QToolBar *bar)
{
    // The action from addHomeAndHelpButtons closes the dialog as accepted.
    connectGuarded(addHomeAndHelpButtons(bar), &QAction::triggered, static_cast<QDialog *>(this),
                   &QDialog::accept);
}
