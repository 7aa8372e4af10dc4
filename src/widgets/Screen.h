#pragma once

#include <QAnyStringView>
#include <QDialog>
#include <QStringList>
#include <QStyle>

#include <functional>
#include <initializer_list>

class QAction;
class QIcon;
class QKeySequence;
class QLineEdit;
class QToolBar;
class TAmountEdit;

// The base of every screen: a modal dialog that carries its component name,
// runs FormShow guarded each time it is about to be shown and stays hidden
// when that fails, opens its help on F1 and treats Escape the way the screen
// chose. Handlers are connected with connectGuarded (platform/Guarded.h), so
// that they run guarded and never on a screen that is being destroyed.
class Screen : public QDialog
{
    Q_OBJECT

public:
    // What Escape does on the screen: nothing, so that work on it is not
    // lost to a key pressed to leave a cell or a list (the default); close it
    // as its Cancel button does; or close it as its OK button does.
    enum class EscapeKey { KeepsOpen, Cancels, Accepts };
    // Amount boxes a user types into, and those that only show a result.
    enum class AmountEntry { Typed, Shown };

    // Runs FormShow first: a screen whose opening fails is not shown and
    // answers Rejected.
    int exec() override;
    void setVisible(bool visible) override;

    // Opens the screen's help, as F1 does; screens connect their help button here.
    void showHelp();

    // Gives a widget its component name, so that it is made and named in one expression.
    template <typename Object>
    static Object *named(Object *object, QAnyStringView name)
    {
        object->setObjectName(name);
        return object;
    }
    // A named amount box showing "0"; one that only shows a result is no
    // stop on the keyboard's way.
    static TAmountEdit *amountBox(QAnyStringView name, AmountEntry entry, QWidget *parent);
    // A hint that names the key doing the same thing: "Print (Ctrl+P)".
    static QString hintNamingKey(const QString &hint, const QKeySequence &key);
    // The paths a screen's translation list holds for its tool-bar buttons:
    // each button's Caption (its text where a narrow bar folds it into a
    // menu) and Hint. The buttons' actions carry the names.
    static QStringList toolButtonPaths(QStringView screen, std::initializer_list<const char *> buttons);

protected:
    Screen(QAnyStringView name, QWidget *parent);

    // Fills the screen each time it is about to be shown; an exception keeps
    // it hidden (its text is shown instead).
    virtual void FormShow() {}

    void setEscapeKey(EscapeKey key) { m_escapeKey = key; }
    // Tells what is wrong with what was typed into a box and selects it for
    // correcting; the screen stays open.
    static void refuse(const QString &text, QLineEdit *box);
    // A fixed-size dialog shown in the middle of the screen it opens on
    // rather than over its parent.
    void setFixedCentredDialog();
    // Help is a numbered topic of the program's help file, or for a screen
    // that has a page of its own, whatever shows that page.
    void setHelpTopic(int topic);
    void setHelp(std::function<void()> show);

    // A tool-bar button: an action with the component name, hint and key;
    // the button the bar makes for it carries the name too, and its hint
    // names the key. Tool-bar buttons take no focus, so they act on a cell or
    // box being typed into.
    QAction *addToolButton(QToolBar *bar, QAnyStringView name, const QString &hint, QStyle::StandardPixmap icon,
                           const QKeySequence &key = {});
    QAction *addToolButton(QToolBar *bar, QAnyStringView name, const QString &hint, const QIcon &icon,
                           const QKeySequence &key = {});
    QAction *addToolButton(QToolBar *bar, QAnyStringView name, const QString &hint);
    // The end of every tool bar: Return to control panel (Alt+H), whose
    // action is returned for the screen to connect, and Help (F1).
    QAction *addHomeAndHelpButtons(QToolBar *bar);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool runFormShow();
    QAction *addToolAction(QToolBar *bar, QAnyStringView name, const QString &hint, const QIcon &icon,
                           const QKeySequence &key);

    EscapeKey m_escapeKey = EscapeKey::KeepsOpen;
    bool m_centred = false;
    std::function<void()> m_help;
    bool m_formShowRun = false;
};
