#include "app/Application.h"
#include "app/FlagFile.h"
#include "app/Help.h"
#include "app/ScreenTable.h"
#include "app/Secure.h"
#include "app/fMain.h"
#include "config/Config.h"
#include "platform/AppError.h"

#include "TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// What the stand-in screens saw: which commands opened a screen, how many are
// alive, and the shown screen during each showing.
struct ScreenLog
{
    QList<Command> opened;
    // Raised in each FakeScreen constructor and lowered in its destructor, so zero after a command
    // means the panel destroyed every screen it made, including one whose exec() threw.
    int alive = 0;
    // Overwritten on each exec(), so it only reflects the latest showing.
    bool shownDuringExec = false;
};

// A screen that does not show itself: exec() runs a scripted body instead.
class FakeScreen final : public QDialog
{
public:
    // The log is held by reference, so it must outlive the screen; the fixture's m_log does, since
    // it is only reset in init().
    FakeScreen(QWidget *parent, ScreenLog &log, std::function<int()> body)
        : QDialog(parent)
        , m_log(log)
        , m_body(std::move(body))
    {
        ++m_log.alive;
    }
    ~FakeScreen() override { --m_log.alive; }
    int exec() override
    {
        // Checked inside exec() so it sees what ScreenTable reports while the screen is open;
        // tests expect nullptr again once the command finishes.
        m_log.shownDuringExec = ScreenTable::shownScreen() == this;
        // Whatever the body returns, or throws, is what the panel gets from exec().
        return m_body();
    }

private:
    ScreenLog &m_log;
    std::function<int()> m_body;
};

struct LoginAttempt
{
    bool ok;
    QChar level;
    QString loginID;
};

const QList<Command> screenCommands{
    Command::QuickSale, Command::WorkOrder, Command::PickUp, Command::Refund,
    Command::CashCount, Command::EndOfDay, Command::EndOfWeek, Command::HoursWorked,
    Command::Inventory, Command::Configuration, Command::DataManager, Command::Reports,
    Command::About,
};

// The text the tests expect after a cancelled login or one whose level is too low.
QString lackOfRights() { return QStringLiteral("You lack security rights to view this."); }

} // namespace

// Registers Command with the meta-type system so it can be a QTest data column read back by
// QFETCH.
Q_DECLARE_METATYPE(Command)

// The control panel: its buttons and menus, the rights check, login and
// logout, and the help and web commands, driven headless.
class TestControlPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    // Reset to a default ScreenLog in init() so counts and flags never carry over between tests.
    ScreenLog m_log;
    // Taken front-first by playLogin(); an empty queue makes the next login behave as cancelled.
    QList<LoginAttempt> m_logins;
    // Per-command bodies; a command with no entry simply accepts. The map is searched when exec()
    // runs, not when the table is built, so a body added after the panel exists still applies.
    std::map<Command, std::function<int()>> m_bodies;

    // Every command opens a stand-in screen; the login screen plays the
    // scripted attempts the way the login dialog sets the configuration.
    ScreenTable fakeScreens()
    {
        ScreenTable screens;
        for (Command command : screenCommands)
            screens.add(command, [this, command](QWidget *parent) {
                return std::make_unique<FakeScreen>(parent, m_log, [this, command] {
                    m_log.opened.append(command);
                    const auto body = m_bodies.find(command);
                    // A missing body means Accepted, which is how most tests open screens without
                    // scripting anything.
                    return body == m_bodies.end() ? int(QDialog::Accepted) : body->second();
                });
            });
        screens.add(Command::Login, [this](QWidget *parent) {
            return std::make_unique<FakeScreen>(parent, m_log, [this] { return playLogin(); });
        });
        return screens;
    }

    // Logs Login before looking at the queue, so cancelled attempts still appear in m_log.opened.
    // It returns Rejected on an empty queue or an attempt with ok false; otherwise it sets
    // CurrentLoginID and SecurityLevel and accepts, e.g. {true, 'A', "Manager"} leaves
    // SecurityLevel 'A' and the ID "Manager".
    int playLogin()
    {
        m_log.opened.append(Command::Login);
        if (m_logins.isEmpty())
            return QDialog::Rejected;
        const LoginAttempt attempt = m_logins.takeFirst();
        if (!attempt.ok)
            return QDialog::Rejected;
        TConfig::instance().CurrentLoginID = attempt.loginID;
        TConfig::instance().SecurityLevel = attempt.level;
        return QDialog::Accepted;
    }

    // Writes the same five leading bytes that start-up writes for a missing flag file, then the
    // one flag byte given. A failed QVERIFY here only returns from this helper, though the test is
    // still marked failed.
    void writeFlagFile(char flag) const
    {
        QFile file(FlagFileName(m_env->dataFolder()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("\x04" "1.00", 5) + QByteArray(1, flag));
    }

    std::unique_ptr<TfrmMain> panelWithSecurity(bool on)
    {
        // Flag 1 turns security on and 0 leaves it off; the file has to exist before the panel is
        // constructed because construction reads it.
        writeFlagFile(on ? 1 : 0);
        return std::make_unique<TfrmMain>(fakeScreens());
    }

    // Finds the action by object name; the result is null when no action has that name.
    static QAction *action(const TfrmMain &panel, const char *name)
    {
        return panel.findChild<QAction *>(QString::fromLatin1(name));
    }

    static QToolButton *button(const TfrmMain &panel, const QString &name)
    {
        return panel.findChild<QToolButton *>(name);
    }

    // Fails with the action's name as the message when it is missing, rather than triggering
    // through a null pointer.
    static void trigger(const TfrmMain &panel, const char *name)
    {
        QAction *item = action(panel, name);
        QVERIFY2(item, name);
        item->trigger();
    }

    // True only when both menu items match at once, e.g. (false, true) is the state after an
    // administrator logs in: Login disabled, Logout enabled.
    static bool menuState(const TfrmMain &panel, bool login, bool logout)
    {
        return action(panel, "Login1")->isEnabled() == login && action(panel, "Logout1")->isEnabled() == logout;
    }

private slots:
    void init()
    {
        // A fresh environment per test keeps files and singletons from one test out of the next.
        m_env = std::make_unique<TestEnvironment>();
        m_log = {};
        m_logins.clear();
        m_bodies.clear();
    }
    // Runs after the test function returns, so the panel, a local there, is already destroyed when
    // the environment goes.
    void cleanup() { m_env.reset(); }

    // Column and row are counted from 1 as a person reads the panel. Refund, configuration and
    // data manager have an empty tooltip, and five of the buttons share the administrative hint.
    void theButtonsStandInThreeColumnsAndFourRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        const QString admin = QStringLiteral("Perform administrative functions");
        QTest::newRow("quick sale") << u"btnQuickSale"_s << u"&Quick Sale"_s << u"Enter a quick sale"_s << 1 << 1;
        QTest::newRow("work order") << u"btnWorkOrder"_s << u"Work &Order"_s << u"Enter a workorder"_s << 1 << 2;
        QTest::newRow("pick up") << u"btnPickUp"_s << u"&Pick Up"_s << u"Ring in an existing workorder"_s << 1 << 3;
        QTest::newRow("refund") << u"btnRefund"_s << u"&Refund"_s << QString() << 1 << 4;
        QTest::newRow("cash count") << u"btnCashCount"_s << u"&Cash Count"_s << admin << 2 << 1;
        QTest::newRow("end of day") << u"btnEndOfDay"_s << u"End of &Day"_s << admin << 2 << 2;
        QTest::newRow("end of week") << u"btnEndOfWeek"_s << u"End of &Week"_s << admin << 2 << 3;
        QTest::newRow("hours worked") << u"btnHoursWorked"_s << u"&Hours Worked"_s << admin << 2 << 4;
        QTest::newRow("inventory") << u"btnInventory"_s << u"&Inventory"_s << admin << 3 << 1;
        QTest::newRow("configuration") << u"btnConfig"_s << u"Confi&guration"_s << QString() << 3 << 2;
        QTest::newRow("data manager") << u"btnDataManager"_s << u"Data &Manager"_s << QString() << 3 << 3;
        QTest::newRow("reports") << u"btnReports"_s << u"R&eports"_s << admin << 3 << 4;
    }

    // Besides caption and hint it checks the fixed size, the 24-pixel icon drawn under the text,
    // and that the icon really yields a pixmap.
    void theButtonsStandInThreeColumnsAndFourRows()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(int, column);
        QFETCH(int, row);
        const TfrmMain panel(fakeScreens());
        QToolButton *picture = button(panel, name);
        QVERIFY(picture);
        QCOMPARE(picture->text(), caption);
        QCOMPARE(picture->toolTip(), hint);
        QCOMPARE(picture->size(), QSize(113, 57));
        QCOMPARE(picture->iconSize(), QSize(24, 24));
        QCOMPARE(picture->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!picture->icon().pixmap(24).isNull());
        // The grid is taken as item 1 of the layout of the button's parent widget; a null result
        // fails at the next check instead of crashing later.
        auto *grid = qobject_cast<QGridLayout *>(picture->parentWidget()->layout()->itemAt(1)->layout());
        QVERIFY(grid);
        int gridRow = -1, gridColumn = -1, rowSpan = 0, columnSpan = 0;
        // getItemPosition reports 0-based cells, hence the +1 below, e.g. Pick Up in grid row 2,
        // column 0 is compared as column 1, row 3.
        grid->getItemPosition(grid->indexOf(picture), &gridRow, &gridColumn, &rowSpan, &columnSpan);
        QCOMPARE(gridColumn + 1, column);
        QCOMPARE(gridRow + 1, row);
    }

    // Walks nextInFocusChain from Quick Sale and keeps only tool buttons until twelve are
    // collected. The expected order puts Refund after Hours Worked, not in its grid place.
    void tabMovesThroughTheButtonsInTheirOrder()
    {
        const TfrmMain panel(fakeScreens());
        const QStringList expected{
            u"btnQuickSale"_s, u"btnWorkOrder"_s, u"btnPickUp"_s, u"btnCashCount"_s,
            u"btnEndOfDay"_s, u"btnEndOfWeek"_s, u"btnHoursWorked"_s, u"btnRefund"_s,
            u"btnInventory"_s, u"btnConfig"_s, u"btnDataManager"_s, u"btnReports"_s,
        };
        QStringList order;
        QWidget *widget = button(panel, expected.first());
        while (order.size() < expected.size()) {
            if (qobject_cast<QToolButton *>(widget))
                order.append(widget->objectName());
            widget = widget->nextInFocusChain();
        }
        QCOMPARE(order, expected);
    }

    // The P and H rows also underline the POS and Help menus; the test still expects the enabled
    // button's screen to open.
    void altAndTheUnderlinedLetterPressesTheButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Command>("command");
        QTest::newRow("Q quick sale") << int(Qt::Key_Q) << Command::QuickSale;
        QTest::newRow("O work order") << int(Qt::Key_O) << Command::WorkOrder;
        QTest::newRow("P pick up, also the POS menu") << int(Qt::Key_P) << Command::PickUp;
        QTest::newRow("R refund") << int(Qt::Key_R) << Command::Refund;
        QTest::newRow("C cash count") << int(Qt::Key_C) << Command::CashCount;
        QTest::newRow("D end of day") << int(Qt::Key_D) << Command::EndOfDay;
        QTest::newRow("W end of week") << int(Qt::Key_W) << Command::EndOfWeek;
        QTest::newRow("H hours worked, also the Help menu") << int(Qt::Key_H) << Command::HoursWorked;
        QTest::newRow("I inventory") << int(Qt::Key_I) << Command::Inventory;
        QTest::newRow("G configuration") << int(Qt::Key_G) << Command::Configuration;
        QTest::newRow("M data manager") << int(Qt::Key_M) << Command::DataManager;
        QTest::newRow("E reports") << int(Qt::Key_E) << Command::Reports;
    }

    // The panel must be shown and active so the Alt key reaches it through the focus widget;
    // QTRY_COMPARE keeps the event loop running until exactly that one command is logged.
    void altAndTheUnderlinedLetterPressesTheButton()
    {
        QFETCH(int, key);
        QFETCH(Command, command);
        TfrmMain panel(fakeScreens());
        panel.show();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QTRY_COMPARE(m_log.opened, QList<Command>{command});
    }

    // With an empty ScreenTable every screen button is disabled, so Alt+P must fall through to the
    // POS menu, which becomes the active popup; it is closed so the popup does not outlast the
    // test.
    void aDisabledButtonLeavesItsLetterToTheMenu()
    {
        TfrmMain panel{ScreenTable()};
        panel.show();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QTest::keyClick(&panel, Qt::Key_P, Qt::AltModifier);
        QWidget *posMenu = panel.findChild<QMenu *>(u"POS1"_s);
        QTRY_COMPARE(QApplication::activePopupWidget(), posMenu);
        QApplication::activePopupWidget()->close();
    }

    // Items are given as "objectName text", with separators written as "-", so the position of
    // each separator is checked along with the items.
    void theMenusHoldEveryItemInOrder_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("POS") << u"POS1"_s << u"&POS"_s
                             << QStringList{u"Quicksale1 &Quick sale"_s, u"Workorderentry1 &Work order entry"_s,
                                            u"Workorderpickup1 Work order &pick up"_s, u"Refund1 &Refund"_s,
                                            u"Cashcount1 &Cash count"_s, u"Endofday1 End of &day"_s,
                                            u"Endofweek1 End of &week"_s, u"Hoursworked1 &Hours worked"_s,
                                            u"Inventory1 &Inventory"_s, u"N3 -"_s, u"Login1 &Login"_s,
                                            u"Logout1 Log&out"_s};
        QTest::newRow("View") << u"View1"_s << u"&View"_s
                              << QStringList{u"Configuration1 &Configuration"_s, u"Datamanager1 &Data manager"_s,
                                             u"Reports1 &Reports"_s};
        QTest::newRow("Help") << u"Help1"_s << u"&Help"_s
                              << QStringList{u"Contents1 &Contents"_s, u"Index1 Keyword &search"_s, u"N1 -"_s,
                                             u"Pointofsaleontheweb1 Point of sale on the web"_s,
                                             u"Kestrelvaneontheweb1 Kestrelvane on the web"_s,
                                             u"Emailfeedback1 &E-mail feedback"_s,
                                             u"OtherKestrelvaneSoftware1 Other Kestrelvane software"_s, u"N2 -"_s,
                                             u"About1 &About"_s};
    }

    void theMenusHoldEveryItemInOrder()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        const TfrmMain panel(fakeScreens());
        QCOMPARE(panel.menuBar()->objectName(), u"MainMenu1"_s);
        const QMenu *found = panel.findChild<QMenu *>(menu);
        QVERIFY(found);
        QCOMPARE(found->title(), title);
        QStringList shown;
        // Builds each entry the same way as the data rows, so a renamed, reordered or missing
        // action shows up as a list mismatch.
        for (const QAction *item : found->actions())
            shown.append(item->objectName() + u' ' + (item->isSeparator() ? u"-"_s : item->text()));
        QCOMPARE(shown, items);
    }

    // Pairs each panel button with the menu item that must open the same command.
    void aButtonAndItsMenuItemOpenTheSameScreen_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<Command>("command");
        QTest::newRow("quick sale") << u"btnQuickSale"_s << u"Quicksale1"_s << Command::QuickSale;
        QTest::newRow("work order") << u"btnWorkOrder"_s << u"Workorderentry1"_s << Command::WorkOrder;
        QTest::newRow("pick up") << u"btnPickUp"_s << u"Workorderpickup1"_s << Command::PickUp;
        QTest::newRow("refund") << u"btnRefund"_s << u"Refund1"_s << Command::Refund;
        QTest::newRow("cash count") << u"btnCashCount"_s << u"Cashcount1"_s << Command::CashCount;
        QTest::newRow("end of day") << u"btnEndOfDay"_s << u"Endofday1"_s << Command::EndOfDay;
        QTest::newRow("end of week") << u"btnEndOfWeek"_s << u"Endofweek1"_s << Command::EndOfWeek;
        QTest::newRow("hours worked") << u"btnHoursWorked"_s << u"Hoursworked1"_s << Command::HoursWorked;
        QTest::newRow("inventory") << u"btnInventory"_s << u"Inventory1"_s << Command::Inventory;
        QTest::newRow("configuration") << u"btnConfig"_s << u"Configuration1"_s << Command::Configuration;
        QTest::newRow("data manager") << u"btnDataManager"_s << u"Datamanager1"_s << Command::DataManager;
        QTest::newRow("reports") << u"btnReports"_s << u"Reports1"_s << Command::Reports;
    }

    // Clicking the button and then triggering the item must log the command twice. Each screen
    // must be destroyed after it is shown (alive back to 0), must be reported as the shown screen
    // during exec(), and must be cleared afterwards, with no dialog raised.
    void aButtonAndItsMenuItemOpenTheSameScreen()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, itemName);
        QFETCH(Command, command);
        const TfrmMain panel(fakeScreens());
        button(panel, buttonName)->click();
        panel.findChild<QAction *>(itemName)->trigger();
        QCOMPARE(m_log.opened, (QList<Command>{command, command}));
        QCOMPARE(m_log.alive, 0);
        QVERIFY(m_log.shownDuringExec);
        QCOMPARE(ScreenTable::shownScreen(), nullptr);
        QVERIFY(m_env->dialogs().shown.isEmpty());
    }

    // Only Refund gets a factory, so every other screen command, About included, is disabled on
    // both button and menu, while Contents1, which opens no screen, stays enabled.
    void aCommandWithoutAScreenIsDisabled()
    {
        const TfrmMain panel(ScreenTable().add(Command::Refund, [this](QWidget *parent) {
            return std::make_unique<FakeScreen>(parent, m_log, [] { return int(QDialog::Accepted); });
        }));
        QVERIFY(button(panel, u"btnRefund"_s)->isEnabled());
        QVERIFY(action(panel, "Refund1")->isEnabled());
        QVERIFY(!button(panel, u"btnQuickSale"_s)->isEnabled());
        QVERIFY(!action(panel, "Quicksale1")->isEnabled());
        QVERIFY(!button(panel, u"btnConfig"_s)->isEnabled());
        QVERIFY(!action(panel, "Configuration1")->isEnabled());
        QVERIFY(!action(panel, "About1")->isEnabled());
        QVERIFY(action(panel, "Contents1")->isEnabled());
    }

    void theProgramHasItsAboutBox()
    {
        // ProgramScreens() is the program's real table; this test only reads the enabled state and
        // opens nothing.
        const TfrmMain panel(ProgramScreens());
        QVERIFY(action(panel, "About1")->isEnabled());
    }

    void theProgramHasItsDataManager()
    {
        const TfrmMain panel(ProgramScreens());
        QVERIFY(button(panel, u"btnDataManager"_s)->isEnabled());
        QVERIFY(action(panel, "Datamanager1")->isEnabled());
    }

    void theProgramClosesTheTill()
    {
        // The four till-closing commands must all have screens in the program's table, checked on
        // both the buttons and the menu items.
        const TfrmMain panel(ProgramScreens());
        for (const QString &name : {u"btnCashCount"_s, u"btnEndOfDay"_s, u"btnEndOfWeek"_s, u"btnHoursWorked"_s})
            QVERIFY2(button(panel, name)->isEnabled(), qPrintable(name));
        for (const char *name : {"Cashcount1", "Endofday1", "Endofweek1", "Hoursworked1"})
            QVERIFY2(action(panel, name)->isEnabled(), name);
    }

    // The End of Day body throws AppError. The panel must show its text in a dialog, destroy the
    // screen and clear the shown screen, and a following Cash Count must still open.
    void aScreenIsDestroyedWhenShowingItFails()
    {
        m_bodies[Command::EndOfDay] = []() -> int { throw AppError(u"Table 'Sales' does not exist"_s); };
        const TfrmMain panel(fakeScreens());
        button(panel, u"btnEndOfDay"_s)->click();
        QCOMPARE(m_env->dialogs().shownTexts(), QStringList{u"Table 'Sales' does not exist"_s});
        QCOMPARE(m_log.alive, 0);
        QCOMPARE(ScreenTable::shownScreen(), nullptr);
        button(panel, u"btnCashCount"_s)->click();
        QCOMPARE(m_log.opened, (QList<Command>{Command::EndOfDay, Command::CashCount}));
    }

    void theWindowStartsWithItsCaptionAndSize()
    {
        // Read straight after construction, before any login can change the caption.
        const TfrmMain panel(fakeScreens());
        QCOMPARE(panel.windowTitle(), u"Kestrelvane POS"_s);
        QCOMPARE(panel.centralWidget()->size(), QSize(494, 350));
        QCOMPARE(panel.font().family(), u"Arial"_s);
    }

    // No flag file is written here, so construction creates one of six bytes ending in flag 0.
    // Security stays off, both login items are disabled, and help points at the program's own help
    // folder.
    void startUpCreatesAMissingFlagFileWithSecurityOff()
    {
        const TfrmMain panel(fakeScreens());
        QFile file(FlagFileName(m_env->dataFolder()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\x04" "1.00" "\x00", 6));
        QVERIFY(!TSecure::instance().Enabled);
        QVERIFY(menuState(panel, false, false));
        QCOMPARE(HelpFile(), TConfig::instance().ProgramPath + u"help/"_s);
    }

    // A plain file named "not a folder" sits where the ini's DataPath expects a folder, so no data
    // folder and no flag file can appear there. Security stays off and both login items stay
    // disabled.
    void withoutADataFolderSecurityStaysOff()
    {
        const QString blocker = m_env->root() + u"not a folder"_s;
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFile ini(m_env->userFolder() + u"KVTL.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write((u"[Options]\nDataPath="_s + blocker + u"/data/"_s).toUtf8());
        ini.close();
        const TfrmMain panel(fakeScreens());
        QVERIFY(!QFileInfo::exists(FlagFileName(TConfig::instance().DataPath)));
        QVERIFY(!TSecure::instance().Enabled);
        QVERIFY(menuState(panel, false, false));
    }

    // A directory made at the flag file's path cannot be opened as a file. The panel reports
    // "Cannot open" with that path and carries on with security off and help still set.
    void anUnreadableFlagFileIsReportedAndSecurityStaysOff()
    {
        const QString flagFile = FlagFileName(m_env->dataFolder());
        QVERIFY(QDir().mkpath(flagFile));
        const TfrmMain panel(fakeScreens());
        QCOMPARE(m_env->dialogs().shownTexts(), QStringList{u"Cannot open "_s + flagFile});
        QVERIFY(!TSecure::instance().Enabled);
        QVERIFY(menuState(panel, false, false));
        QCOMPARE(HelpFile(), TConfig::instance().ProgramPath + u"help/"_s);
    }

    // With security off both login items are disabled and the manager screens open directly: no
    // Login is logged and no dialog appears.
    void withSecurityOffTheManagerScreensOpenWithoutLogin()
    {
        const auto panel = panelWithSecurity(false);
        QVERIFY(menuState(*panel, false, false));
        trigger(*panel, "Configuration1");
        trigger(*panel, "Datamanager1");
        QCOMPARE(m_log.opened, (QList<Command>{Command::Configuration, Command::DataManager}));
        QVERIFY(m_env->dialogs().shown.isEmpty());
    }

    // With security on both login items are enabled; a cancelled login opens no manager screen and
    // shows the lack-of-rights message.
    void withSecurityOnNobodyIsAskedToLogInAndCancelLacksRights()
    {
        const auto panel = panelWithSecurity(true);
        QVERIFY(menuState(*panel, true, true));
        m_logins = {{false, {}, {}}};
        trigger(*panel, "Configuration1");
        QCOMPARE(m_log.opened, QList<Command>{Command::Login});
        QCOMPARE(m_env->dialogs().shownTexts(), QStringList{lackOfRights()});
    }

    // Level 'U' does not open Configuration, so each click asks for a login again. The queue is
    // empty, so both attempts cancel and two messages follow.
    void anotherUserIsAskedToLogInOnEveryAttempt()
    {
        const auto panel = panelWithSecurity(true);
        TConfig::instance().SecurityLevel = u'U';
        button(*panel, u"btnConfig"_s)->click();
        button(*panel, u"btnConfig"_s)->click();
        QCOMPARE(m_log.opened, (QList<Command>{Command::Login, Command::Login}));
        QCOMPARE(m_env->dialogs().shownTexts(), (QStringList{lackOfRights(), lackOfRights()}));
    }

    // The flag file is checked again on each rights check: once it is removed the panel shows
    // "Cannot find" and then the lack of rights, and opens nothing, not even the login screen.
    void aFlagFileDeletedAfterStartUpIsReportedBeforeTheLackOfRights()
    {
        const auto panel = panelWithSecurity(true);
        const QString flagFile = FlagFileName(m_env->dataFolder());
        QVERIFY(QFile::remove(flagFile));
        button(*panel, u"btnDataManager"_s)->click();
        QCOMPARE(m_env->dialogs().shownTexts(), (QStringList{u"Cannot find "_s + flagFile, lackOfRights()}));
        QVERIFY(m_log.opened.isEmpty());
    }

    // After an 'A' login the caption gains the login ID and only Logout stays enabled. Later
    // manager screens open without another login, and a Rejected close still counts as opened.
    // Logout shows a message, clears SecurityLevel but keeps CurrentLoginID, leaves the menus as
    // they were, and the next manager screen asks for a login again.
    void anAdministratorOpensTheManagerScreensUntilLogout()
    {
        const auto panel = panelWithSecurity(true);
        m_logins = {{true, u'A', u"Manager"_s}};
        trigger(*panel, "Datamanager1");
        QCOMPARE(panel->windowTitle(), u"Kestrelvane Point Of Sale - Manager"_s);
        QVERIFY(menuState(*panel, false, true));
        m_bodies[Command::Configuration] = [] { return int(QDialog::Rejected); };
        trigger(*panel, "Configuration1");
        QCOMPARE(m_log.opened, (QList<Command>{Command::Login, Command::DataManager, Command::Configuration}));
        QVERIFY(m_env->dialogs().shown.isEmpty());

        trigger(*panel, "Logout1");
        QCOMPARE(m_env->dialogs().shownTexts(), QStringList{u"Logged out as Administrator"_s});
        QCOMPARE(panel->windowTitle(), u"Kestrelvane Point Of Sale"_s);
        QCOMPARE(TConfig::instance().SecurityLevel, QChar(0));
        QCOMPARE(TConfig::instance().CurrentLoginID, u"Manager"_s);
        QVERIFY(menuState(*panel, false, true));
        trigger(*panel, "Datamanager1");
        QCOMPARE(m_log.opened.last(), Command::Login);
    }

    // A 'U' logout raises no dialog and keeps the caption with the ID, even though SecurityLevel
    // is cleared to 0.
    void anotherUsersLogoutShowsNothingAndKeepsTheCaption()
    {
        const auto panel = panelWithSecurity(true);
        m_logins = {{true, u'U', u"Clerk"_s}};
        trigger(*panel, "Login1");
        QCOMPARE(panel->windowTitle(), u"Kestrelvane Point Of Sale - Clerk"_s);
        trigger(*panel, "Logout1");
        QVERIFY(m_env->dialogs().shown.isEmpty());
        QCOMPARE(panel->windowTitle(), u"Kestrelvane Point Of Sale - Clerk"_s);
        QCOMPARE(TConfig::instance().SecurityLevel, QChar(0));
        QVERIFY(menuState(*panel, false, true));
    }

    // The rows map to DoLogin results: -1 when the flag file is gone, 2 with no login screen or a
    // cancelled login, 1 when accepted. Only the accepted row changes the caption.
    void loginReturnsTheDialogsResult_data()
    {
        QTest::addColumn<bool>("flagFile");
        QTest::addColumn<bool>("loginScreen");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("caption");
        QTest::newRow("flag file missing") << false << true << true << -1 << u"Kestrelvane POS"_s;
        QTest::newRow("no login dialog yet") << true << false << true << 2 << u"Kestrelvane POS"_s;
        QTest::newRow("cancelled") << true << true << false << 2 << u"Kestrelvane POS"_s;
        QTest::newRow("OK") << true << true << true << 1 << u"Kestrelvane Point Of Sale - Manager"_s;
    }

    // The flag file is written before the panel so construction sees security on, and it is
    // removed only afterwards, so only DoLogin meets it missing. The Login screen is shown only
    // when both the file and the screen exist.
    void loginReturnsTheDialogsResult()
    {
        QFETCH(bool, flagFile);
        QFETCH(bool, loginScreen);
        QFETCH(bool, accepted);
        QFETCH(int, result);
        QFETCH(QString, caption);
        ScreenTable screens = fakeScreens();
        if (!loginScreen)
            screens = ScreenTable().add(Command::About, [this](QWidget *parent) {
                return std::make_unique<FakeScreen>(parent, m_log, [] { return int(QDialog::Accepted); });
            });
        writeFlagFile(1);
        TfrmMain panel(std::move(screens));
        if (!flagFile)
            QVERIFY(QFile::remove(FlagFileName(m_env->dataFolder())));
        m_logins = {{accepted, u'A', u"Manager"_s}};
        QCOMPARE(panel.DoLogin(), result);
        QCOMPARE(panel.windowTitle(), caption);
        QCOMPARE(m_log.opened.contains(Command::Login), flagFile && loginScreen);
        QCOMPARE(m_env->dialogs().shownTexts(),
                 flagFile ? QStringList() : QStringList{u"Cannot find "_s + FlagFileName(m_env->dataFolder())});
    }

    // OK applies the configuration's switch to security off, which disables both items and shows
    // the new store name. Cancel keeps the state the login left (Logout only) and an empty store
    // line.
    void theConfigurationClosedWithOkSetsTheLoginMenu_data()
    {
        QTest::addColumn<int>("closedWith");
        QTest::addColumn<bool>("login");
        QTest::addColumn<bool>("logout");
        QTest::addColumn<QString>("storeLine");
        QTest::newRow("OK: both follow the switch") << int(QDialog::Accepted) << false << false << u"Kiosk"_s;
        QTest::newRow("Cancel: as the login left them") << int(QDialog::Rejected) << false << true << QString();
    }

    // The configuration body turns security off and renames the store however it closes, so the
    // two rows differ only because the panel acts on Accepted.
    void theConfigurationClosedWithOkSetsTheLoginMenu()
    {
        QFETCH(int, closedWith);
        QFETCH(bool, login);
        QFETCH(bool, logout);
        QFETCH(QString, storeLine);
        m_bodies[Command::Configuration] = [closedWith] {
            TSecure::instance().Enabled = false;
            TConfig::instance().StoreName = u"Kiosk"_s;
            return closedWith;
        };
        const auto panel = panelWithSecurity(true);
        m_logins = {{true, u'A', u"Manager"_s}};
        trigger(*panel, "Login1");
        trigger(*panel, "Configuration1");
        QVERIFY(menuState(*panel, login, logout));
        QCOMPARE(panel->findChild<QLabel *>(u"lblStore"_s)->text(), storeLine);
    }

    // Contents, keyword search and the help key each make one request against the program's help
    // folder. Search sends an empty keyword, and the key opens topic 130.
    void theHelpCommandsOpenTheProgramsHelp()
    {
        const TfrmMain panel(fakeScreens());
        const QString programHelp = TConfig::instance().ProgramPath + u"help/"_s;
        trigger(panel, "Contents1");
        trigger(panel, "Index1");
        // Emitting activated directly stands in for pressing the shortcut's key.
        panel.findChild<QShortcut *>(u"HelpKey"_s)->activated();
        const QList<FakeShell::HelpRequest> &help = m_env->shell().help;
        QCOMPARE(help.size(), 3);
        QVERIFY(help[0].contents && help[0].file == programHelp);
        QVERIFY(help[1].search && help[1].keyword.isEmpty() && help[1].file == programHelp);
        QCOMPARE(help[2].file, programHelp);
        QCOMPARE(help[2].topic, 130);
    }

    // The command opens topic 40 in the other-products help folder, and afterwards HelpFile() is
    // back on the program's own help.
    void otherSoftwareOpensTopic40OfTheOtherHelpAndSwitchesBack()
    {
        const TfrmMain panel(fakeScreens());
        trigger(panel, "OtherKestrelvaneSoftware1");
        QCOMPARE(m_env->shell().help.size(), 1);
        QCOMPARE(m_env->shell().help[0].file, TConfig::instance().ProgramPath + u"help/kestrel/"_s);
        QCOMPARE(m_env->shell().help[0].topic, 40);
        QCOMPARE(HelpFile(), TConfig::instance().ProgramPath + u"help/"_s);
    }

    // Each row pairs a web menu item with the address the fake shell must receive.
    void theWebCommandsOpenTheirAddressesWithoutAsking_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("address");
        QTest::newRow("product") << u"Pointofsaleontheweb1"_s << u"https://www.kestrelvane.example/pos"_s;
        QTest::newRow("maker") << u"Kestrelvaneontheweb1"_s << u"https://www.kestrelvane.example"_s;
    }

    // The address must go to the shell with no confirmation dialog first.
    void theWebCommandsOpenTheirAddressesWithoutAsking()
    {
        QFETCH(QString, item);
        QFETCH(QString, address);
        const TfrmMain panel(fakeScreens());
        panel.findChild<QAction *>(item)->trigger();
        QCOMPARE(m_env->shell().urls, QStringList{address});
        QVERIFY(m_env->dialogs().shown.isEmpty());
    }

    // On Yes the mail link goes to the shell; on No nothing is opened.
    void feedbackAsksFirstAndWritesToSupportOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("yes") << int(Dialogs::Yes) << QStringList{u"mailto:support@kestrelvane.example"_s};
        QTest::newRow("no") << int(Dialogs::No) << QStringList();
    }

    // The answer has to be queued before the trigger, since the fake dialogs take their replies
    // from that queue when the question is asked; the question must be of the Ask type.
    void feedbackAsksFirstAndWritesToSupportOnYes()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, urls);
        const TfrmMain panel(fakeScreens());
        m_env->dialogs().answers.enqueue(Dialogs::Button(answer));
        trigger(panel, "Emailfeedback1");
        QCOMPARE(m_env->dialogs().shownTexts(),
                 QStringList{u"Have you searched the help and web site before requesting support?"_s});
        QCOMPARE(m_env->dialogs().shown.first().type, FakeDialogs::Shown::Type::Ask);
        QCOMPARE(m_env->shell().urls, urls);
    }

    // With the fake shell failing, exactly one dialog must follow; its text comes from the
    // launcher and is not checked.
    void aFailedBrowserLaunchShowsTheLaunchersMessage()
    {
        const TfrmMain panel(fakeScreens());
        m_env->shell().succeed = false;
        trigger(panel, "Kestrelvaneontheweb1");
        QCOMPARE(m_env->dialogs().shown.size(), 1);
    }

    // A directory in place of the data folder's KVTL.ini makes the save on destruction fail, shown
    // as "Unable to write to" with that path. Once the panel is gone, reaching either singleton
    // throws std::logic_error.
    void shutdownSavesTheConfigurationAndShowsAWriteError()
    {
        auto panel = std::make_unique<TfrmMain>(fakeScreens());
        TConfig::instance().StoreName = u"Corner Shop"_s;
        QVERIFY(QDir().mkpath(m_env->dataFolder() + u"KVTL.ini"_s));
        panel.reset();
        QCOMPARE(m_env->dialogs().shownTexts(),
                 QStringList{u"Unable to write to "_s + m_env->dataFolder() + u"KVTL.ini"_s});
        QVERIFY_THROWS_EXCEPTION(std::logic_error, TSecure::instance());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, TConfig::instance());
    }

    // With an empty backup folder the label starts hidden. After two zip files are added,
    // showLastBackup() shows the date taken from the newer file name, in the locale's short
    // format.
    void theBannerNamesTheDayOfTheNewestBackup()
    {
        const QString folder = m_env->dataFolder() + u"Backup/"_s;
        QVERIFY(QDir().mkpath(folder));
        TfrmMain panel(fakeScreens());
        const auto *line = panel.findChild<QLabel *>(u"lblLastBackup"_s);
        QVERIFY(line->isHidden());
        for (const QString &name : {u"2024-03-14_09-00-00.zip"_s, u"2024-03-02_18-30-00.zip"_s})
            QFile(folder + name).open(QIODevice::WriteOnly);
        panel.showLastBackup();
        QCOMPARE(line->text(), u"Last backup: "_s + QLocale().toString(QDate(2024, 3, 14), QLocale::ShortFormat));
        QVERIFY(!line->isHidden());
    }

    // A successful save on destruction raises no dialog, writes the store name into the data
    // folder's KVTL.ini, and also leaves a KVTL.ini in the user folder.
    void shutdownWritesBothSettingsFiles()
    {
        auto panel = std::make_unique<TfrmMain>(fakeScreens());
        TConfig::instance().StoreName = u"Corner Shop"_s;
        panel.reset();
        QVERIFY(m_env->dialogs().shown.isEmpty());
        QFile storeOptions(m_env->dataFolder() + u"KVTL.ini"_s);
        QVERIFY(storeOptions.open(QIODevice::ReadOnly));
        QVERIFY(storeOptions.readAll().contains("StoreName=Corner Shop"));
        QVERIFY(QFileInfo::exists(m_env->userFolder() + u"KVTL.ini"_s));
    }
};

// The Application must exist before any widget is built; qExec runs each private slot with init()
// before it and cleanup() after it.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestControlPanel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_controlpanel.moc"
