/*
 * Drives TDM through start-up and shutdown against data folders built by CreateDataFolder or
 * altered by hand. It also checks two StoreFile connections on one file for locking. init gives
 * each slot a fresh TestEnvironment, whose fake clock, recorded dialogs and busy cursor the
 * assertions read. askedFolders collects every folder offered to the scripted data-missing dialog.
 * TDM takes the config, the dialog function and a hand for its messages; the slots check whether
 * it connects, what it writes to Users and what it reports. Threads stand in for a second till,
 * with an atomic flag and a sleep to order the first till's commit after the second has started.
 */
#include "StoreFile.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include "InitDb.h"
#include "config/Config.h"
#include "store/EngineError.h"
#include "store/Sql.h"
#include "store/Transaction.h"
#include "store/fDM.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

// Opening the data folder: the data-missing loop, connecting, the Users
// record of the start and the end, and two tills on one file.
class TestDM : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Records the folder each dialog call was offered, before any answer replaces it.
    QStringList askedFolders;

    // Answers the data-missing dialog from a script of folders (nullopt is Cancel).
    AskDataFolderFn scriptedAnswers(QList<std::optional<QString>> answers)
    {
        // Each call pops the next scripted answer. A folder answer overwrites the offered folder
        // and returns true. nullopt, or a script that has run out, returns false, as Cancel would.
        return [this, answers](QString &folder) mutable {
            askedFolders.append(folder);
            const std::optional<QString> answer = answers.isEmpty() ? std::nullopt : answers.takeFirst();
            if (answer)
                folder = *answer;
            return answer.has_value();
        };
    }

    // Assumes the cashier row exists; findKey's result is dereferenced without a check.
    TRecord userRow(TDM &dm)
    {
        dm.OpenTable(dm.tblUsers);
        return *dm.tblUsers.findKey({u"cashier"_s});
    }

private slots:
    void init()
    {
        // A fresh environment per slot, so no folder, clock or dialog record carries over.
        env = std::make_unique<TestEnvironment>();
        askedFolders.clear();
    }

    void cleanup() { env.reset(); }

    void aNewDataFolderOpensWithoutTheDialogAndRecordsTheUser()
    {
        CreateDataFolder(env->dataFolder(), false);
        TConfig config;
        {
            // An empty script means any dialog call would count as Cancel. askedFolders staying
            // empty proves that the dialog was not asked.
            TDM dm(config, scriptedAnswers({}), &ShowInDialogs);
            QVERIFY(askedFolders.isEmpty());
            QVERIFY(dm.connected());
            QVERIFY(env->dialogs().shownTexts().isEmpty());
            QCOMPARE(&TDM::instance(), &dm);
            const TRecord started = userRow(dm);
            // LastIn takes the fake clock's time when the module is built.
            QCOMPARE(started.asDateTime(u"LastIn"_s), env->clock().current);
            QVERIFY(started.isNull(u"LastOut"_s));
            QVERIFY(dm.passwordRegistered(u"plintok"_s));
            // Moving the clock on an hour before the module is destroyed makes LastOut differ from
            // LastIn.
            env->clock().current = env->clock().current.addSecs(3600);
        }
        // The scope has ended, so the module has been destroyed and has taken its instance with
        // it.
        QVERIFY(!TDM::exists());
        StoreFile file(env->dataFolder() + u"kvtl.db"_s, StoreFile::Build::Nothing);
        TTable users(file.connectionName(), u"Users"_s);
        users.open();
        QCOMPARE(users.count(), 1);
        const TRecord left = *users.findKey({u"cashier"_s});
        // The recorded 10:30 start and 11:30 end show the environment clock starting at 10:30 on
        // 15 March 2024, plus the 3600 seconds added above.
        QCOMPARE(left.asDateTime(u"LastIn"_s), QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
        QCOMPARE(left.asDateTime(u"LastOut"_s), QDateTime(QDate(2024, 3, 15), QTime(11, 30)));
    }

    void cancelStartsWithTheTablesThereAre()
    {
        CreateDataFolder(env->dataFolder(), false);
        {
            StoreFile file(env->dataFolder() + u"kvtl.db"_s, StoreFile::Build::Nothing);
            // Dropping one table makes the folder count as missing data, so the dialog is asked
            // for the configured folder.
            Sql::run(file.db(), u"DROP TABLE Suppliers"_s);
        }
        TConfig config;
        // Cancel is answered. The module still connects to the file and works with the tables that
        // remain.
        TDM dm(config, scriptedAnswers({std::nullopt}), &ShowInDialogs);
        QCOMPARE(askedFolders, QStringList{env->dataFolder()});
        QVERIFY(dm.connected());
        dm.OpenTable(dm.tblProducts);
        QVERIFY(dm.tblProducts.active());
        try {
            dm.OpenTable(dm.tblSuppliers);
            QFAIL("a missing table opened");
        } catch (const EDBEngineError &error) {
            QCOMPARE(error.message(), u"Database Engine Error # 11010 Table 'Suppliers' does not exist"_s);
        }
    }

    void aMissingUsersTableIsReportedAtStartAndAtShutdown()
    {
        CreateDataFolder(env->dataFolder(), false);
        {
            // Unlike a dropped Suppliers, a dropped Users table does not bring up the dialog.
            StoreFile file(env->dataFolder() + u"kvtl.db"_s, StoreFile::Build::Nothing);
            Sql::run(file.db(), u"DROP TABLE Users"_s);
        }
        TConfig config;
        const QString missing = u"Database Engine Error # 11010 Table 'Users' does not exist"_s;
        {
            TDM dm(config, scriptedAnswers({}), &ShowInDialogs);
            QVERIFY(askedFolders.isEmpty());
            // Reported once when the start is recorded.
            QCOMPARE(env->dialogs().shownTexts(), QStringList{missing});
        }
        // Reported a second time when the module's destruction tries to record the end.
        QCOMPARE(env->dialogs().shownTexts(), (QStringList{missing, missing}));
    }

    // The module itself shows nothing: its problems go to the hand start-up gives it.
    void problemsGoToTheGivenHandNotToADialog()
    {
        CreateDataFolder(env->dataFolder(), false);
        {
            StoreFile file(env->dataFolder() + u"kvtl.db"_s, StoreFile::Build::Nothing);
            Sql::run(file.db(), u"DROP TABLE Users"_s);
        }
        TConfig config;
        QStringList told;
        {
            // Messages go to this lambda, so the environment's dialog record must stay empty.
            TDM dm(config, scriptedAnswers({}), [&told](const QString &text) { told.append(text); });
        }
        const QString missing = u"Database Engine Error # 11010 Table 'Users' does not exist"_s;
        QCOMPARE(told, (QStringList{missing, missing}));
        QVERIFY(env->dialogs().shownTexts().isEmpty());
    }

    void theDialogComesBackUntilAFolderHoldsTheData()
    {
        // Created empty, so it still fails the data check after being chosen.
        const QString empty = env->root() + u"empty/"_s;
        const QString good = env->root() + u"shop/"_s;
        QDir().mkpath(empty);
        CreateDataFolder(good, false);
        TConfig config;
        // The first answer, the empty folder, is itself checked and offered again. Only the second
        // answer holds data.
        TDM dm(config, scriptedAnswers({empty, good}), &ShowInDialogs);
        QCOMPARE(askedFolders, (QStringList{env->dataFolder(), empty}));
        QCOMPARE(config.DataPath, good);
        QVERIFY(dm.connected());
        QFile userIni(config.UserIniFile);
        QVERIFY(userIni.open(QIODevice::ReadOnly));
        // The chosen folder is saved to the user settings file as a DataPath line.
        QVERIFY(QString::fromUtf8(userIni.readAll()).contains(u"DataPath="_s + good));
    }

    void anUnwritableSettingsFileIsShownAndStartUpGoesOn()
    {
        const QString good = env->root() + u"shop/"_s;
        CreateDataFolder(good, false);
        // The settings file's folder is a plain file, so it can never be written.
        QFile plain(env->root() + u"plain"_s);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        TConfig config;
        config.UserIniFile = env->root() + u"plain/KVTL.ini"_s;
        TDM dm(config, scriptedAnswers({good}), &ShowInDialogs);
        // The failed write is shown, and start-up still takes the chosen folder and connects.
        QCOMPARE(env->dialogs().shownTexts(), QStringList{u"Unable to write to "_s + config.UserIniFile});
        QCOMPARE(config.DataPath, good);
        QVERIFY(dm.connected());
    }

    // A till commits while another starts: the check waits for the commit
    // instead of reading the held file as missing, and a file held beyond
    // the wait is reported as held.
    void aHeldFileIsWaitedForNotReadAsMissing_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<QString>("verdict");
        // A 10 s wait outlasts a 200 ms hold, so the check sees the data. A 100 ms wait against a
        // 1 s hold ends in the access-denied message with the file path filled in for %1.
        QTest::newRow("released within the wait") << 10000 << 200 << u"present"_s;
        QTest::newRow("held beyond the wait")
            << 100 << 1000 << u"Database Engine Error # 11013 Access denied to table '%1'"_s;
    }

    void aHeldFileIsWaitedForNotReadAsMissing()
    {
        QFETCH(int, waitMs);
        QFETCH(int, heldMs);
        QFETCH(QString, verdict);
        CreateDataFolder(env->dataFolder(), false);
        const QString file = env->dataFolder() + u"kvtl.db"_s;
        StoreFile first(file, StoreFile::Build::Nothing);
        // An exclusive transaction with a write holds the file against the other connection until
        // COMMIT.
        Sql::run(first.db(), u"BEGIN EXCLUSIVE"_s);
        Sql::run(first.db(), u"INSERT INTO Stores (StoreID, Name) VALUES ('S1', 'First')"_s);
        std::atomic<bool> checking = false;
        QString seen;
        std::thread second([&] {
            // Set before the check starts, so the main thread knows the thread is running. The
            // sleep that follows gives the check time to reach the lock.
            checking = true;
            try {
                seen = DataFilesPresent(env->dataFolder(), waitMs) ? u"present"_s : u"missing"_s;
            } catch (const EDBEngineError &error) {
                seen = error.message();
            }
        });
        while (!checking)
            std::this_thread::yield();
        QTest::qSleep(heldMs);
        // Commits after heldMs, which releases the lock. The second thread either gets through
        // within waitMs or has already failed.
        Sql::run(first.db(), u"COMMIT"_s);
        second.join();
        QCOMPARE(seen, verdict.arg(file));
    }

    // What a till that died mid-transaction left: a journal beside a file
    // that already holds part of the transaction.
    void theJournalOfADeadTillIsRolledBack()
    {
        CreateDataFolder(env->dataFolder(), false);
        const QString crashed = env->root() + u"crashed/"_s;
        QVERIFY(QDir().mkpath(crashed));
        {
            StoreFile till(env->dataFolder() + u"kvtl.db"_s, StoreFile::Build::Nothing);
            // A tiny cache makes the engine write changed pages into the file before the commit.
            Sql::run(till.db(), u"PRAGMA cache_size = 1"_s);
            Sql::run(till.db(), u"BEGIN"_s);
            for (int row = 0; row < 200; ++row) {
                Sql::run(till.db(), u"INSERT INTO Stores (StoreID, Name) VALUES (?, ?)"_s,
                         {QString(u"S"_s + QString::number(row)), QString(200, u'x')});
            }
            QVERIFY(QFile::exists(env->dataFolder() + u"kvtl.db-journal"_s));
            // Copies taken while the transaction is open reproduce what a crash would leave: a
            // partly changed file beside its journal.
            for (const QString &name : {u"kvtl.db"_s, u"kvtl.db-journal"_s})
                QVERIFY(QFile::copy(env->dataFolder() + name, crashed + name));
            // Rolls back the original, so only the copies keep the half-done state.
            Sql::run(till.db(), u"ROLLBACK"_s);
        }
        // Checking the copied folder brings the journal back into the file. The journal is gone
        // afterwards, no Stores rows survive, and the integrity check answers ok.
        QVERIFY(DataFilesPresent(crashed));
        QVERIFY(!QFile::exists(crashed + u"kvtl.db-journal"_s));
        StoreFile recovered(crashed + u"kvtl.db"_s, StoreFile::Build::Nothing);
        QCOMPARE(Sql::scalar(recovered.db(), u"SELECT count(*) FROM Stores"_s).toInt(), 0);
        QCOMPARE(Sql::scalar(recovered.db(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    }

    void aDamagedFileIsShownAsDamagedNotAsMissing()
    {
        const QString file = env->dataFolder() + u"kvtl.db"_s;
        QFile garbage(file);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // 8192 bytes of one repeated value sit where the database goes, so the file exists but has
        // no valid header.
        garbage.write(QByteArray(8192, '\xAB'));
        garbage.close();
        TConfig config;
        TDM dm(config, scriptedAnswers({}), &ShowInDialogs);
        // A damaged file does not bring up the data-missing dialog; its header error is the first
        // message shown.
        QVERIFY(askedFolders.isEmpty());
        QVERIFY(!env->dialogs().shownTexts().isEmpty());
        QCOMPARE(env->dialogs().shownTexts().first(),
                 u"Database Engine Error # 8961 Header information corrupt in the table '"_s + file + u"'"_s);
    }

    void withoutADatabaseFileNothingIsCreated()
    {
        TConfig config;
        // No data folder was created, so the dialog is asked and cancelled. The module neither
        // connects nor creates a file, and opening a table throws.
        TDM dm(config, scriptedAnswers({std::nullopt}), &ShowInDialogs);
        QVERIFY(!dm.connected());
        QVERIFY(!QFile::exists(env->dataFolder() + u"kvtl.db"_s));
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, dm.OpenTable(dm.tblSales));
    }

    void aSecondTillWaitsForTheFirst()
    {
        const QString file = env->dataFolder() + u"kvtl.db"_s;
        // No CreateDataFolder runs here, so the Stores table the inserts use comes from this first
        // StoreFile's default build.
        StoreFile first(file);
        std::atomic<bool> writing = false;
        QString secondResult;
        // IMMEDIATE takes the write lock at once, so the second till's insert must wait for it.
        Sql::run(first.db(), u"BEGIN IMMEDIATE"_s);
        Sql::run(first.db(), u"INSERT INTO Stores (StoreID, Name) VALUES ('S1', 'First')"_s);
        std::thread second([&] {
            // A 10 s wait lets the insert outlast the first till's 200 ms hold.
            StoreFile till(file, StoreFile::Build::Nothing, 10000);
            writing = true;
            try {
                Sql::run(till.db(), u"INSERT INTO Stores (StoreID, Name) VALUES ('S2', 'Second')"_s);
                secondResult = u"stored"_s;
            } catch (const EDBEngineError &error) {
                secondResult = error.message();
            }
        });
        while (!writing)
            std::this_thread::yield();
        QTest::qSleep(200);
        Sql::run(first.db(), u"COMMIT"_s);
        second.join();
        QCOMPARE(secondResult, u"stored"_s);
        // Both inserts are stored, the second after the first till's commit.
        QCOMPARE(Sql::scalar(first.db(), u"SELECT count(*) FROM Stores"_s).toInt(), 2);
    }

    // Waiting for another till's lock shows the wait cursor: at the data
    // check and when a transaction starts, also when the wait ends in failure.
    void waitingForAnotherTillShowsTheWaitCursor()
    {
        const QString file = env->dataFolder() + u"kvtl.db"_s;
        StoreFile first(file);
        StoreFile second(file, StoreFile::Build::Nothing, 50);
        FakeBusyCursor &cursor = env->busyCursor();
        // Reset after the environment and the two connections are built, so only the steps below
        // are counted.
        cursor.shown = 0;
        QVERIFY(DataFilesPresent(env->dataFolder(), 50));
        // The data check shows the cursor once.
        QCOMPARE(cursor.shown.load(), 1);
        Sql::run(first.db(), u"BEGIN IMMEDIATE"_s);
        // The write lock is held, so starting a transaction on the 50 ms connection fails. The
        // cursor is still counted as shown, and depth back at 0 shows it was taken down on the
        // failure path.
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, Transaction(second.db()));
        QCOMPARE(cursor.shown.load(), 2);
        QCOMPARE(cursor.depth.load(), 0);
        Sql::run(first.db(), u"ROLLBACK"_s);
    }

    void aTillThatWaitsTooLongIsDeniedAccess()
    {
        const QString file = env->dataFolder() + u"kvtl.db"_s;
        StoreFile first(file);
        StoreFile second(file, StoreFile::Build::Nothing, 50);
        Sql::run(first.db(), u"BEGIN IMMEDIATE"_s);
        try {
            // The last argument names the table that goes into the access-denied message.
            Sql::run(second.db(), u"INSERT INTO Stores (StoreID, Name) VALUES ('S2', 'Second')"_s, {}, u"Stores"_s);
            QFAIL("the write went through a held lock");
        } catch (const EDBEngineError &error) {
            QCOMPARE(error.message(), u"Database Engine Error # 11013 Access denied to table 'Stores'"_s);
        }
        // Releases the lock so the file can be removed when the environment goes.
        Sql::run(first.db(), u"ROLLBACK"_s);
    }
};

QTEST_GUILESS_MAIN(TestDM)
#include "tst_dm.moc"
