/*
 * Tests the base screen class through a small subclass that holds a typed amount box and a plain
 * line edit. The subclass counts its exit handler into an int owned by the test, counts FormShow
 * calls, and can make FormShow throw on request. Each test gets a fresh TestEnvironment in init.
 * The tests then read that environment's dialog and help records to see what the screen reported.
 * The tests cover opening, failed opening, the Escape and help keys, amount boxes, toolbar buttons
 * and destroying a shown screen.
 */
#include "platform/AppError.h"
#include "platform/Guarded.h"
#include "widgets/AmountEdit.h"
#include "widgets/Screen.h"

#include "Modal.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// A screen with a box whose exit handler counts into the test's own
// counter, so that the count outlives the screen.
class SampleScreen final : public Screen
{
    Q_OBJECT

public:
    // The counter is held by reference, so the test can still read it after the screen has been
    // destroyed.
    explicit SampleScreen(int &exits)
        : Screen("frmSample", nullptr)
        , m_exits(exits)
    {
        auto *layout = new QVBoxLayout(this);
        edtAmount = amountBox("edtAmount", AmountEntry::Typed, this);
        edtOther = named(new QLineEdit(this), "edtOther");
        layout->addWidget(edtAmount);
        layout->addWidget(edtOther);
        // The guarded connection is the only caller of edtAmountExit; each time focus leaves the
        // amount box, the shared counter goes up by one.
        connectGuarded(edtAmount, &TAmountEdit::left, this, &SampleScreen::edtAmountExit);
    }

    using Screen::addToolButton;
    using Screen::setEscapeKey;
    using Screen::setHelpTopic;

    // When set, FormShow throws, and the screen is expected to stay hidden and show the message as
    // a dialog.
    bool failOpening = false;
    // Counts real openings only: showing a screen that is already visible must leave it unchanged.
    int formShows = 0;
    TAmountEdit *edtAmount;
    QLineEdit *edtOther;

    void FormShow() override
    {
        ++formShows;
        if (failOpening)
            throw AppError(u"Cannot open file coupons.txt"_s);
    }

    void edtAmountExit() { ++m_exits; }

private:
    int &m_exits;
};
}

class TestScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Filled in through SampleScreen's reference and set back to zero in init, so no test sees
    // another test's exits.
    int exits = 0;

private slots:
    void init()
    {
        // A new environment for each test, so the dialog and help records start empty.
        env = std::make_unique<TestEnvironment>();
        exits = 0;
    }
    void cleanup() { env.reset(); }

    void itCarriesItsComponentName()
    {
        SampleScreen screen(exits);
        QCOMPARE(screen.objectName(), u"frmSample"_s);
    }

    void aFailedOpeningKeepsTheScreenHidden_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("exec") << true;
        QTest::newRow("show") << false;
    }

    void aFailedOpeningKeepsTheScreenHidden()
    {
        QFETCH(bool, modal);
        SampleScreen screen(exits);
        screen.failOpening = true;
        // Run once through exec, which must return Rejected, and once through show; in both runs
        // the screen ends up hidden.
        if (modal)
            QCOMPARE(screen.exec(), int(QDialog::Rejected));
        else
            screen.show();
        QVERIFY(!screen.isVisible());
        QCOMPARE(env->dialogs().shownTexts(), QStringList{u"Cannot open file coupons.txt"_s});
    }

    void formShowRunsOnceEachTimeTheScreenIsShown()
    {
        SampleScreen screen(exits);
        bool visible = false;
        // exec blocks, so the check runs from the modal hook: it records whether the screen was
        // visible when opened and then accepts it, which makes exec return Accepted.
        whenModalShown([&visible](QDialog &dialog) {
            visible = dialog.isVisible();
            dialog.accept();
        });
        QCOMPARE(screen.exec(), int(QDialog::Accepted));
        QVERIFY(visible);
        QCOMPARE(screen.formShows, 1);
        // Two shows in a row count once, because the second finds the screen already visible; the
        // count goes from 1 to 2. Only hide followed by show counts again, which gives 3.
        screen.show();
        screen.show();
        QCOMPARE(screen.formShows, 2);
        screen.hide();
        screen.show();
        QCOMPARE(screen.formShows, 3);
        QVERIFY(env->dialogs().shown.isEmpty());
    }

    void escapeDoesWhatTheScreenChose_data()
    {
        QTest::addColumn<Screen::EscapeKey>("key");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<int>("result");
        // With KeepsOpen the screen stays visible and keeps its starting Rejected result; Cancels
        // closes with Rejected, and Accepts closes with Accepted.
        QTest::newRow("keeps open") << Screen::EscapeKey::KeepsOpen << true << int(QDialog::Rejected);
        QTest::newRow("cancels") << Screen::EscapeKey::Cancels << false << int(QDialog::Rejected);
        QTest::newRow("accepts") << Screen::EscapeKey::Accepts << false << int(QDialog::Accepted);
    }

    void escapeDoesWhatTheScreenChose()
    {
        QFETCH(Screen::EscapeKey, key);
        QFETCH(bool, staysOpen);
        QFETCH(int, result);
        SampleScreen screen(exits);
        screen.setEscapeKey(key);
        screen.show();
        QTest::keyClick(&screen, Qt::Key_Escape);
        QCOMPARE(screen.isVisible(), staysOpen);
        QCOMPARE(screen.result(), result);
    }

    void escapeKeepsAScreenOpenUnlessItChoseOtherwise()
    {
        SampleScreen screen(exits);
        screen.show();
        // Escape pressed in a child box with no escape setting chosen must still leave the screen
        // open.
        QTest::keyClick(screen.edtOther, Qt::Key_Escape);
        QVERIFY(screen.isVisible());
    }

    void theHelpKeyOpensTheScreensTopic()
    {
        SampleScreen screen(exits);
        auto *helpKey = screen.findChild<QShortcut *>(u"HelpKey"_s);
        QVERIFY(helpKey);
        QCOMPARE(helpKey->key(), QKeySequence(QKeySequence::HelpContents));
        emit helpKey->activated();
        // Before a topic is set, triggering the help key records no help request.
        QVERIFY(env->shell().help.isEmpty());
        screen.setHelpTopic(77);
        emit helpKey->activated();
        // Once topic 77 is set, both the shortcut and a direct showHelp call record a request for
        // it, which gives two entries.
        screen.showHelp();
        QCOMPARE(env->shell().help.size(), 2);
        QCOMPARE(env->shell().help[0].topic, 77);
        QCOMPARE(env->shell().help[1].topic, 77);
    }

    void amountBoxesStartAtZero_data()
    {
        QTest::addColumn<Screen::AmountEntry>("entry");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<Qt::FocusPolicy>("focus");
        // Typed boxes can be edited and take focus from the keyboard; Shown boxes are read-only
        // and take focus only by click.
        QTest::newRow("typed") << Screen::AmountEntry::Typed << false << Qt::StrongFocus;
        QTest::newRow("shown") << Screen::AmountEntry::Shown << true << Qt::ClickFocus;
    }

    void amountBoxesStartAtZero()
    {
        QFETCH(Screen::AmountEntry, entry);
        QWidget parent;
        TAmountEdit *box = Screen::amountBox("edtTotal", entry, &parent);
        QCOMPARE(box->parent(), &parent);
        QCOMPARE(box->objectName(), u"edtTotal"_s);
        QCOMPARE(box->text(), u"0"_s);
        QTEST(box->isReadOnly(), "readOnly");
        QTEST(box->focusPolicy(), "focus");
    }

    void aToolButtonIsNamedTakesNoFocusAndTriggersItsAction()
    {
        SampleScreen screen(exits);
        auto *bar = new QToolBar(&screen);
        // The tooltip is built from the text and the shortcut's text in parentheses, and the
        // button must never take focus.
        QAction *print = screen.addToolButton(bar, "btnPrint", u"Print reciept"_s, QStyle::SP_DialogSaveButton,
                                              QKeySequence::Print);
        int triggered = 0;
        connect(print, &QAction::triggered, [&triggered] { ++triggered; });
        const ScreenDriver driver(screen);
        QCOMPARE(driver.child<QAction>(u"btnPrint"_s), print);
        auto *button = driver.child<QToolButton>(u"btnPrint"_s);
        QCOMPARE(button->toolTip(), u"Print reciept (Ctrl+P)"_s);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(print->shortcut(), QKeySequence(QKeySequence::Print));
        QVERIFY(!print->icon().isNull());
        driver.click(u"btnPrint"_s);
        QCOMPARE(triggered, 1);
        // Without an icon or a shortcut, the button has no icon and its tooltip is just the text.
        QAction *plain = screen.addToolButton(bar, "btnPlain", u"Plain"_s);
        QVERIFY(plain->icon().isNull());
        QCOMPARE(plain->toolTip(), u"Plain"_s);
    }

    // Destroying a shown window moves the focus out of its boxes after the
    // screen's own part is gone; its exit handlers must not run then.
    void deletingAShownScreenRunsNoExitHandler()
    {
        auto screen = std::make_unique<SampleScreen>(exits);
        screen->show();
        screen->activateWindow();
        // setFocus changes focus only in an active window, so the test waits for that before
        // moving focus.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        screen->edtAmount->setFocus();
        QVERIFY(screen->edtAmount->hasFocus());
        // Moving focus from the amount box to the other box fires the exit handler once.
        screen->edtOther->setFocus();
        QCOMPARE(exits, 1);
        // Focus goes back into the amount box, so destroying the window will move focus out of it
        // once more.
        screen->edtAmount->setFocus();
        QVERIFY(screen->edtAmount->hasFocus());
        screen.reset();
        // The count is still 1, which shows the guarded handler did not run during destruction.
        QCOMPARE(exits, 1);
        QVERIFY(env->dialogs().shown.isEmpty());
    }
};

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
