/*
 * Tests the login dialog and the password rules behind it by driving widgets through ScreenDriver
 * by object name, on a store fixture with security switched on. LoginStore seeds Security rows and
 * reads stored passwords back, and LoginScreen shows the dialog without blocking so that logIn can
 * type, press OK and report an accepted close. Message boxes take their answers from the queue in
 * the environment's fake dialogs. Modal forms such as the new-password form are filled by
 * callbacks registered with whenModalShown before the action that opens them. The tests check the
 * level stored in the configuration, rehashing of matched plain passwords, the offer to replace
 * the default password, and that no password ends up readable in files or messages.
 */
#include "app/Accounts.h"
#include "app/Passwords.h"
#include "app/ScreenTable.h"
#include "app/Secure.h"
#include "app/fLogin.h"
#include "app/fMain.h"
#include "config/Config.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include "Modal.h"
#include "ScreenDriver.h"
#include "StoreFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The password the Administrator row holds when the program adds it; theDialogAsItOpens checks the
// stored column equals this text.
QString defaultPassword() { return u"tovel"_s; }
QString newPassword() { return u"Kingfisher77"_s; }
QString offerText()
{
    // Must match the shown message character for character, because shownTexts is compared as a
    // whole list.
    return u"You logged in with the default password, which anybody who has this program may know. "
           "Do you want to set a new password now?"_s;
}

// A store whose Security table holds only the accounts a test adds (the
// administrator's is added by the program), with security switched on.
class LoginStore : public StoreFixture
{
public:
    // With security on, the dialog lists the Security accounts rather than the system user, as
    // withSecurityOffTheProgramsUsersAreOffered shows for the other case.
    LoginStore() { secure.Enabled = true; }

    // An account given as "LoginID|Password|Level".
    void addAccount(const QString &account)
    {
        // The text needs at least three fields; a trailing empty field stays an empty string, so
        // "Clerk|c1|" inserts an empty Level.
        const QStringList parts = account.split(u'|');
        // UserName repeats LoginID and Active is fixed at 1, so every added account can log in.
        exec(u"INSERT INTO Security (LoginID, UserName, Password, Level, Active) VALUES (?, ?, ?, ?, 1)"_s,
             {parts[0], parts[0], parts[1], parts[2]});
    }

    QString storedPassword(const QString &loginID)
    {
        // Reads the raw column, so a test can tell a plain stored password from its hash.
        return Sql::scalar(dm().DB(), u"SELECT Password FROM Security WHERE LoginID = ?"_s, {loginID}).toString();
    }

    bool passwordWorks(const QString &loginID, const QString &password)
    {
        // Only the match flag is returned; the level CheckLogin writes into its out parameter is
        // dropped.
        QChar level;
        return CheckLogin(dm(), loginID, password, level).passwordMatched;
    }

    // Tests may switch Enabled off again before building a screen, and pass this to
    // GrantsManagerRights.
    TSecure secure;
};

// The login dialog shown (not modally), as the control panel opens it.
struct LoginScreen : ScreenDriver {
    explicit LoginScreen(TDM &dm)
        : ScreenDriver(dialog)
        , dialog(dm)
    {
        // show() rather than exec() keeps control with the test, so logIn can fill the widgets;
        // the ID list and preselection are already loaded at this point.
        dialog.show();
    }

    // Types the ID and password and presses OK: whether the dialog closed with OK.
    bool logIn(const QString &loginID, const QString &password)
    {
        setText(u"LoginID"_s, loginID);
        setText(u"edtPassword"_s, password);
        click(u"OKBtn"_s);
        // Both conditions are required: a refused login leaves the dialog open, which the rules
        // test checks with isVisible.
        return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    }

    TfrmLogin dialog;
};

// Used from whenModalShown callbacks, since the new-password form runs modally and can only be
// driven from inside that callback.
void typeNewPassword(QDialog &dialog, const QString &first, const QString &second)
{
    ScreenDriver driver(dialog);
    driver.setText(u"edtNewPassword"_s, first);
    driver.setText(u"edtConfirmPassword"_s, second);
    driver.click(u"OKBtn"_s);
}

// Everything below the folder that holds the text as it reads (UTF-8 or UTF-16).
QStringList filesHolding(const QString &folder, const QString &text)
{
    QStringList found;
    // Hidden includes dot-files and Subdirectories walks every level below the folder.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // Files that cannot be opened are skipped without a report.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // The QString's UTF-16 code units taken as raw bytes in host order, two bytes each, so
        // "ab" becomes four bytes.
        const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        if (bytes.contains(text.toUtf8()) || bytes.contains(utf16))
            found.append(file.fileName());
    }
    return found;
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void theDialogAsItOpens()
    {
        LoginStore store;
        // LastLoginID decides which entry the combo box preselects when the dialog opens.
        store.config().LastLoginID = u"Clerk"_s;
        store.addAccount(u"Clerk|c1|U"_s);
        LoginScreen screen(store.dm());
        TfrmLogin &dialog = screen.dialog;
        QCOMPARE(dialog.windowTitle(), u"Login Dialog"_s);
        // Without the system menu hint the title bar offers no close button, and equal minimum and
        // maximum sizes make the window non-resizable.
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.font().family(), u"Arial"_s);
        QCOMPARE(screen.text(u"lblLoginID"_s), u"Enter LoginID:"_s);
        QCOMPARE(screen.text(u"Label1"_s), u"Enter password:"_s);
        QCOMPARE(screen.text(u"OKBtn"_s), u"&OK"_s);
        QCOMPARE(screen.text(u"CancelBtn"_s), u"Cancel"_s);
        QCOMPARE(screen.text(u"BitBtn1"_s), u"&Help"_s);
        QVERIFY(screen.child<QPushButton>(u"OKBtn"_s)->isDefault());
        QCOMPARE(screen.child<QLineEdit>(u"edtPassword"_s)->echoMode(), QLineEdit::Password);
        QCOMPARE(screen.text(u"LoginID"_s), u"Clerk"_s);
        QStringList offered;
        auto *list = screen.child<QComboBox>(u"LoginID"_s);
        for (int i = 0; i < list->count(); ++i)
            offered.append(list->itemText(i));
        // Administrator comes first even though the test added only Clerk; the program inserts
        // that row, as the next check confirms.
        QCOMPARE(offered, (QStringList{u"Administrator"_s, u"Clerk"_s}));
        QCOMPARE(store.storedPassword(u"Administrator"_s), defaultPassword());

        QStringList order;
        // Walks the focus chain from the combo box and keeps only named widgets that take tab
        // focus, until five have been collected.
        for (QWidget *widget = list; order.size() < 5; widget = widget->nextInFocusChain()) {
            if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty())
                order.append(widget->objectName());
        }
        QCOMPARE(order, (QStringList{u"LoginID"_s, u"edtPassword"_s, u"OKBtn"_s, u"CancelBtn"_s, u"BitBtn1"_s}));

        screen.click(u"BitBtn1"_s);
        // Calling the signal emits it directly, standing for a press of the help key, so help is
        // opened twice: once by the button and once by the shortcut.
        dialog.findChild<QShortcut *>(u"HelpKey"_s)->activated();
        QCOMPARE(store.env().shell().help.size(), 2);
        QCOMPARE(store.env().shell().help[0].topic, 280);
        QCOMPARE(store.env().shell().help[1].topic, 280);

        screen.click(u"CancelBtn"_s);
        // Cancel rejects the dialog, leaves SecurityLevel at the zero character and shows no
        // message.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(store.config().SecurityLevel, QChar(0));
        QVERIFY(store.env().dialogs().shown.isEmpty());
    }

    void withSecurityOffTheProgramsUsersAreOffered()
    {
        LoginStore store;
        store.secure.Enabled = false;
        LoginScreen screen(store.dm());
        auto *list = screen.child<QComboBox>(u"LoginID"_s);
        QCOMPARE(list->count(), 1);
        // With security off, the only choice is the operating-system user name from the
        // environment.
        QCOMPARE(list->itemText(0), store.env().system().user);
    }

    void theLevelAndPasswordRules_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("loginID");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QChar>("level");
        const QChar none(0);
        // An empty account means no row is added; an empty refusal means the login must succeed
        // with the given level, and none marks a refused login.
        QTest::newRow("the administrator row added when missing")
            << QString() << u"Administrator"_s << u"tovel"_s << QString() << QChar(u'A');
        QTest::newRow("blanks around a typed password")
            << QString() << u"Administrator"_s << u"  tovel \t"_s << QString() << QChar(u'A');
        QTest::newRow("letter case counts") << QString() << u"Administrator"_s << u"Tovel"_s
                                            << u"Password incorrect."_s << none;
        // A typed password is trimmed before comparison, so a stored value with blanks cannot be
        // matched.
        QTest::newRow("a stored password with blanks never matches")
            << u"Clerk| c1 |U"_s << u"Clerk"_s << u" c1 "_s << u"Password incorrect."_s << none;
        // Any level letter is stored as given; only upper-case A grants manager rights, as the
        // test body checks through GrantsManagerRights.
        QTest::newRow("lower-case a logs in with no rights") << u"Clerk|c1|a"_s << u"Clerk"_s << u"c1"_s << QString()
                                                             << QChar(u'a');
        QTest::newRow("an empty level logs in as U") << u"Clerk|c1|"_s << u"Clerk"_s << u"c1"_s << QString()
                                                     << QChar(u'U');
        QTest::newRow("another letter") << u"Clerk|c1|M"_s << u"Clerk"_s << u"c1"_s << QString() << QChar(u'M');
        QTest::newRow("an unknown ID") << QString() << u"Nobody"_s << u"tovel"_s << u"Invalid LoginID."_s << none;
        // Only the password is trimmed, so a leading blank in the ID makes the lookup fail.
        QTest::newRow("the ID is not trimmed") << QString() << u" Administrator"_s << u"tovel"_s
                                               << u"Invalid LoginID."_s << none;
        // The typed " s3cret" is trimmed before it is checked against the hash of s3cret.
        QTest::newRow("a hashed password") << u"Clerk|HASH|U"_s << u"Clerk"_s << u" s3cret"_s << QString()
                                           << QChar(u'U');
        QTest::newRow("a hashed password typed wrong")
            << u"Clerk|HASH|U"_s << u"Clerk"_s << u"S3cret"_s << u"Password incorrect."_s << none;
    }

    // Through the dialog: who logs in, at which level, and that a plain
    // stored password that matched is then stored as its hash only.
    void theLevelAndPasswordRules()
    {
        QFETCH(QString, account);
        QFETCH(QString, loginID);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        QFETCH(QChar, level);
        LoginStore store;
        if (!account.isEmpty())
            store.addAccount(account.replace(u"HASH"_s, HashPassword(u"s3cret"_s)));
        // Answers the default-password offer with No; rows that never show the offer leave this
        // answer unused.
        store.env().dialogs().answers.enqueue(Dialogs::No);
        LoginScreen screen(store.dm());
        // The " Administrator" row needs the trimmed ID to read an existing row and show that a
        // refusal left it unchanged.
        const QString storedID = loginID.trimmed();
        const QString before = store.storedPassword(storedID);

        QCOMPARE(screen.logIn(loginID, password), refusal.isEmpty());
        QCOMPARE(store.config().SecurityLevel, level);
        QCOMPARE(GrantsManagerRights(store.secure, level), level == QChar(u'A'));
        if (!refusal.isEmpty()) {
            // On refusal, the only message is the refusal text, the dialog stays open for another
            // attempt, and CurrentLoginID stays empty.
            QCOMPARE(store.env().dialogs().shownTexts(), QStringList{refusal});
            QVERIFY(screen.dialog.isVisible());
            QCOMPARE(store.storedPassword(storedID), before);
            QCOMPARE(store.config().CurrentLoginID, QString());
            return;
        }
        QCOMPARE(store.config().CurrentLoginID, loginID);
        // After any successful login the column holds an argon2id hash, and the password as typed,
        // blanks included, still verifies against it.
        QVERIFY(IsPasswordHash(store.storedPassword(loginID)));
        QVERIFY(store.storedPassword(loginID).startsWith(u"$argon2id$"_s));
        QVERIFY(store.passwordWorks(loginID, password));
    }

    void aWrongPasswordKeepsTheLevelOfTheLoginBefore()
    {
        LoginStore store;
        store.addAccount(u"Manager|m1|A"_s);
        store.addAccount(u"Clerk|c1|U"_s);
        LoginScreen first(store.dm());
        QVERIFY(first.logIn(u"Manager"_s, u"m1"_s));
        LoginScreen second(store.dm());
        QVERIFY(!second.logIn(u"Clerk"_s, u"wrong"_s));
        // A refused login does not reset SecurityLevel, so the A from the previous login stays in
        // force.
        QCOMPARE(store.config().SecurityLevel, QChar(u'A'));
    }

    void twoLoginsInOneRun()
    {
        LoginStore store;
        store.addAccount(u"Manager|m1|A"_s);
        store.addAccount(u"Clerk|c1|"_s);
        QVERIFY(LoginScreen(store.dm()).logIn(u"Manager"_s, u"m1"_s));
        QVERIFY(LoginScreen(store.dm()).logIn(u"Clerk"_s, u"c1"_s));
        QCOMPARE(store.config().SecurityLevel, QChar(u'U'));
        // A new dialog still preselects Manager, the first login of the run, while the user file
        // already names Clerk, the latest.
        QCOMPARE(LoginScreen(store.dm()).text(u"LoginID"_s), u"Manager"_s);
        QFile userSettings(store.config().UserIniFile);
        QVERIFY(userSettings.open(QIODevice::ReadOnly));
        QVERIFY(userSettings.readAll().contains("LastLoginID=Clerk"));
    }

    void theDefaultPasswordMayBeReplaced_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("typedAgain");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("declined") << int(Dialogs::No) << QString() << QStringList{offerText()} << false;
        QTest::newRow("typed twice") << int(Dialogs::Yes) << newPassword()
                                     << QStringList{offerText(), u"The new password is stored."_s} << true;
        QTest::newRow("typed differently, then cancelled")
            << int(Dialogs::Yes) << u"Kingfisher7"_s
            << QStringList{offerText(), u"The two passwords are not the same. Please type the new password again."_s}
            << false;
    }

    void theDefaultPasswordMayBeReplaced()
    {
        QFETCH(int, answer);
        QFETCH(QString, typedAgain);
        QFETCH(QStringList, messages);
        QFETCH(bool, replaced);
        LoginStore store;
        // Queued for the default-password offer; the int column is cast back to the button enum.
        store.env().dialogs().answers.enqueue(Dialogs::Button(answer));
        // The new-password form opens only after a Yes, so its callback is registered only then.
        if (answer == Dialogs::Yes)
            whenModalShown(u"frmNewPassword"_s,
                           [&](QDialog &dialog) { typeNewPassword(dialog, newPassword(), typedAgain); });
        QVERIFY(LoginScreen(store.dm()).logIn(u"Administrator"_s, defaultPassword()));
        QCOMPARE(store.env().dialogs().shownTexts(), messages);
        QCOMPARE(store.config().SecurityLevel, QChar(u'A'));
        // Even when the offer is declined, the matched plain default is stored as a hash.
        QVERIFY(IsPasswordHash(store.storedPassword(u"Administrator"_s)));
        // Exactly one of the two passwords works afterwards, depending on whether the replacement
        // was stored.
        QCOMPARE(store.passwordWorks(u"Administrator"_s, defaultPassword()), !replaced);
        QCOMPARE(store.passwordWorks(u"Administrator"_s, newPassword()), replaced);
    }

    void aBlankNewPasswordIsRefused()
    {
        LoginStore store;
        store.env().dialogs().answers.enqueue(Dialogs::Yes);
        // Blanks count as no password: the form shows a prompt and the default password stays in
        // force.
        whenModalShown(u"frmNewPassword"_s, [](QDialog &dialog) { typeNewPassword(dialog, u"  "_s, u"  "_s); });
        QVERIFY(LoginScreen(store.dm()).logIn(u"Administrator"_s, defaultPassword()));
        QCOMPARE(store.env().dialogs().lastText(), u"Please type a new password."_s);
        QVERIFY(store.passwordWorks(u"Administrator"_s, defaultPassword()));
    }

    void noPasswordIsWrittenReadable()
    {
        LoginStore store;
        store.env().dialogs().answers.enqueue(Dialogs::Yes);
        whenModalShown(u"frmNewPassword"_s,
                       [](QDialog &dialog) { typeNewPassword(dialog, newPassword(), newPassword()); });
        QVERIFY(LoginScreen(store.dm()).logIn(u"Administrator"_s, defaultPassword()));
        // The second login goes through the hashed path, with a leading blank that is trimmed.
        QVERIFY(LoginScreen(store.dm()).logIn(u"Administrator"_s, u" "_s + newPassword()));
        for (const QString &password : {defaultPassword(), newPassword()}) {
            // Neither password may appear anywhere under the environment root, in UTF-8 or UTF-16,
            // or in any message that was shown.
            QCOMPARE(filesHolding(store.env().root(), password), QStringList());
            for (const QString &shown : store.env().dialogs().shownTexts())
                QVERIFY(!shown.contains(password));
        }
    }

    // The hash takes a noticeable time: the windows are painted meanwhile.
    void theEventLoopRunsWhileAPasswordIsChecked()
    {
        LoginStore store;
        store.addAccount(u"Clerk|"_s + HashPassword(u"c1"_s) + u"|U"_s);
        LoginScreen screen(store.dm());
        bool ranMeanwhile = false;
        // The zero timer can only fire if logIn processes events, because the test never returns
        // to the event loop itself.
        QTimer::singleShot(0, [&] { ranMeanwhile = true; });
        QVERIFY(screen.logIn(u"Clerk"_s, u"c1"_s));
        QVERIFY(ranMeanwhile);
    }

    // Security switched on in the Configuration, the program started again:
    // the Configuration asks for a login, the administrator replaces the
    // installation's password, and Logout locks the manager screens again.
    void fromSwitchingSecurityOnToLogout()
    {
        LoginStore store;
        {
            // The first panel lives in its own scope, so it is destroyed before the second one is
            // built, as on a restart.
            const TfrmMain panel(ProgramScreens());
            // The callback is registered before the click that opens the options dialog modally;
            // it ticks security on and confirms.
            whenModalShown(u"frmOptions"_s, [](QDialog &options) {
                options.findChild<QCheckBox *>(u"chkEnableSecurity"_s)->setChecked(true);
                ScreenDriver(options).click(u"OKBtn"_s);
            });
            panel.findChild<QToolButton *>(u"btnConfig"_s)->click();
            QVERIFY(panel.findChild<QAction *>(u"Login1"_s)->isEnabled());
        }
        FakeDialogs &dialogs = store.env().dialogs();
        // Switching security on shows no message.
        QVERIFY(dialogs.shown.isEmpty());

        const TfrmMain panel(ProgramScreens());
        // The setting made through the options dialog is in force for the new panel.
        QVERIFY(TSecure::instance().Enabled);
        bool optionsShown = false;
        dialogs.answers.enqueue(Dialogs::Yes);
        // The three callbacks serve the forms in the order the Config button leads to them: login,
        // new password, then options.
        whenModalShown(u"frmLogin"_s, [](QDialog &login) {
            ScreenDriver driver(login);
            driver.setText(u"LoginID"_s, u"Administrator"_s);
            driver.setText(u"edtPassword"_s, defaultPassword());
            driver.click(u"OKBtn"_s);
        });
        whenModalShown(u"frmNewPassword"_s,
                       [](QDialog &dialog) { typeNewPassword(dialog, newPassword(), newPassword()); });
        whenModalShown(u"frmOptions"_s, [&](QDialog &) { optionsShown = true; });
        // With security on, the Config button first asks for a login; the options dialog opens
        // only after an administrator logs in.
        panel.findChild<QToolButton *>(u"btnConfig"_s)->click();
        QVERIFY(optionsShown);
        QCOMPARE(dialogs.shownTexts(), (QStringList{offerText(), u"The new password is stored."_s}));
        // After the login, the window title ends with the login ID.
        QCOMPARE(panel.windowTitle(), u"Kestrelvane Point Of Sale - Administrator"_s);
        QVERIFY(store.storedPassword(u"Administrator"_s).startsWith(u"$argon2id$"_s));
        QVERIFY(!store.passwordWorks(u"Administrator"_s, defaultPassword()));

        // Messages are cleared so the next check sees only those caused by logging out.
        dialogs.clear();
        panel.findChild<QAction *>(u"Logout1"_s)->trigger();
        // The login dialog is rejected, so nobody is logged in and the Config button refuses with
        // a rights message.
        whenModalShown(u"frmLogin"_s, [](QDialog &login) { login.reject(); });
        panel.findChild<QToolButton *>(u"btnConfig"_s)->click();
        QCOMPARE(dialogs.shownTexts(), (QStringList{u"Logged out as Administrator"_s,
                                                    u"You lack security rights to view this."_s}));
    }
};

// QTEST_MAIN creates a full application object, which the widgets under test need.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
