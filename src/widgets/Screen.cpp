/*
 * Implements the Screen base dialog: every way of showing runs FormShow through guarded first and
 * leaves the dialog hidden when that returns false. Escape is routed by the screen's EscapeKey,
 * and the help key calls whatever help function was set. exec() and setVisible share
 * m_formShowRun, so FormShow runs once per show whichever path opened it. The static and tool-bar
 * helpers name widgets and actions, add a key's native name to hints, and keep tool-bar buttons
 * out of the focus chain.
 */
#include "widgets/Screen.h"

#include "app/Icons.h"

#include "app/Help.h"
#include "app/HelpKey.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "widgets/AmountEdit.h"

#include <QAction>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>

#include <utility>

Screen::Screen(QAnyStringView name, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    // showHelp does nothing until setHelp or setHelpTopic has given it a function.
    connectGuarded(NewHelpKey(this), &QShortcut::activated, this, &Screen::showHelp);
}

int Screen::exec()
{
    if (!runFormShow())
        return QDialog::Rejected;
    // QDialog::exec shows the dialog through setVisible, which reads this flag and skips a second
    // FormShow.
    m_formShowRun = true;
    return QDialog::exec();
}

// show(), open() and exec() all come here; exec() has run FormShow already,
// because a modal loop must not start on a screen that refused to show.
void Screen::setVisible(bool visible)
{
    // exchange reads and clears the flag in one step, so only the show exec started skips
    // FormShow; hiding, or showing an already visible screen, never runs it.
    if (visible && !isVisible() && !std::exchange(m_formShowRun, false) && !runFormShow())
        return;
    QDialog::setVisible(visible);
}

bool Screen::runFormShow()
{
    return guarded([this] { FormShow(); });
}

void Screen::refuse(const QString &text, QLineEdit *box)
{
    Dialogs::instance().message(text);
    box->setFocus();
    box->selectAll();
}

void Screen::setFixedCentredDialog()
{
    // Fixes the dialog at its layout's size hint; a layout must already be set.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_centred = true;
}

void Screen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres after QDialog has shown it: available area centred at (960,520) and a 400x300
    // dialog, whose rect centre is (199,149), moves it to (761,371).
    if (const QScreen *shownOn = screen(); m_centred && shownOn)
        move(shownOn->availableGeometry().center() - rect().center());
    // Brings the screen to the front with keyboard focus on every show.
    raise();
    activateWindow();
}

void Screen::keyPressEvent(QKeyEvent *event)
{
    // Only the platform's Cancel sequence is handled here; every other key, Enter included, goes
    // to QDialog.
    if (!event->matches(QKeySequence::Cancel)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (m_escapeKey) {
    case EscapeKey::KeepsOpen:
        // Accepting without calling QDialog keeps its own Escape handling, which rejects, from
        // closing the screen.
        event->accept();
        break;
    case EscapeKey::Cancels:
        reject();
        break;
    case EscapeKey::Accepts:
        accept();
        break;
    }
}

void Screen::setHelpTopic(int topic)
{
    setHelp([topic] { ShowHelpTopic(topic); });
}

void Screen::setHelp(std::function<void()> show)
{
    m_help = std::move(show);
}

void Screen::showHelp()
{
    if (m_help)
        m_help();
}

TAmountEdit *Screen::amountBox(QAnyStringView name, AmountEntry entry, QWidget *parent)
{
    auto *box = named(new TAmountEdit(parent), name);
    // A shown-only box is read-only and takes focus only by click, so Tab skips it.
    const bool shownOnly = entry == AmountEntry::Shown;
    box->setReadOnly(shownOnly);
    if (shownOnly)
        box->setFocusPolicy(Qt::ClickFocus);
    box->setText(QStringLiteral("0"));
    return box;
}

QString Screen::hintNamingKey(const QString &hint, const QKeySequence &key)
{
    // Without a key the hint stays plain, as for tool buttons given no key.
    if (key.isEmpty())
        return hint;
    return QStringLiteral("%1 (%2)").arg(hint, key.toString(QKeySequence::NativeText));
}

QStringList Screen::toolButtonPaths(QStringView screen, std::initializer_list<const char *> buttons)
{
    QStringList paths;
    for (const char *button : buttons) {
        // For screen "Sale" and button "btnPay" this adds "Sale.btnPay.Caption" then
        // "Sale.btnPay.Hint", two paths per button in the given order.
        const QString component = screen.toString() + u'.' + QLatin1StringView(button);
        paths << component + QStringLiteral(".Caption") << component + QStringLiteral(".Hint");
    }
    return paths;
}

QAction *Screen::addToolButton(QToolBar *bar, QAnyStringView name, const QString &hint, QStyle::StandardPixmap icon,
                               const QKeySequence &key)
{
    return addToolAction(bar, name, hint, style()->standardIcon(icon), key);
}

QAction *Screen::addToolButton(QToolBar *bar, QAnyStringView name, const QString &hint, const QIcon &icon,
                               const QKeySequence &key)
{
    return addToolAction(bar, name, hint, icon, key);
}

QAction *Screen::addToolButton(QToolBar *bar, QAnyStringView name, const QString &hint)
{
    return addToolAction(bar, name, hint, QIcon(), QKeySequence());
}

QAction *Screen::addHomeAndHelpButtons(QToolBar *bar)
{
    bar->addSeparator();
    QAction *home = addToolButton(bar, "btnHome", QStringLiteral("Return to control panel"),
                                  ThemeIcon(QStringLiteral("go-home"), QStringLiteral("home")),
                                  QKeySequence(Qt::ALT | Qt::Key_H));
    bar->addSeparator();
    // F1 is the help key of every screen; the hint names it.
    QAction *help = addToolButton(bar, "ToolButton2", hintNamingKey(QStringLiteral("Help"), QKeySequence::HelpContents),
                                  ThemeIcon(QStringLiteral("help-contents"), QStringLiteral("help")));
    connectGuarded(help, &QAction::triggered, this, &Screen::showHelp);
    return home;
}

QAction *Screen::addToolAction(QToolBar *bar, QAnyStringView name, const QString &hint, const QIcon &icon,
                               const QKeySequence &key)
{
    QAction *action = bar->addAction(icon, hint);
    action->setObjectName(name);
    action->setToolTip(hintNamingKey(hint, key));
    action->setShortcut(key);
    // The tool button the bar made is named as well and takes no focus, so clicking it leaves
    // focus in the box being typed into.
    QWidget *button = bar->widgetForAction(action);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    return action;
}
