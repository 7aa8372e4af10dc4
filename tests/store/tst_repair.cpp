#include "OtherTill.h"
#include "StoreFile.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include "InitDb.h"
#include "config/Config.h"
#include "store/EngineError.h"
#include "store/Lookups.h"
#include "store/Sql.h"
#include "store/Maintenance.h"
#include "store/Transaction.h"
#include "store/fDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

// A real data folder whose file is damaged on disk, page by page.
class TestRepair : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    QString file() const { return env->dataFolder() + u"kvtl.db"_s; }

    // Overwrites the page where an index or table starts with garbage.
    void damagePageOf(const QString &objectName)
    {
        qint64 page = 0;
        {
            StoreFile store(file(), StoreFile::Build::Nothing);
            page = Sql::scalar(store.db(), u"SELECT rootpage FROM sqlite_master WHERE name = ?"_s, {objectName}).toLongLong();
        }
        damagePage(page);
    }

    void damagePage(qint64 page)
    {
        qint64 pageSize = 0;
        {
            StoreFile store(file(), StoreFile::Build::Nothing);
            pageSize = Sql::scalar(store.db(), u"PRAGMA page_size"_s).toLongLong();
        }
        QVERIFY(page > 1);
        QFile data(file());
        QVERIFY(data.open(QIODevice::ReadWrite));
        QVERIFY(data.seek((page - 1) * pageSize));
        data.write(QByteArray(int(pageSize), '\xAB'));
        data.close();
        QVERIFY(!fileIsSound());
    }

    // The catalogue and the store list are open when an index of the
    // catalogue is damaged under them.
    void damageIndexUnderOpenTables(TDM &dm)
    {
        dm.OpenTable(dm.tblProducts);
        dm.OpenTable(dm.tblStores);
        damagePageOf(u"Products_UPCCode"_s);
    }

    bool fileIsSound() const
    {
        StoreFile store(file(), StoreFile::Build::Nothing);
        return Sql::scalar(store.db(), u"PRAGMA quick_check"_s).toString() == u"ok"_s;
    }

    // The file as a till leaves it that died in the middle of a write: part
    // of its changes already in the file (a small cache spills them there),
    // the journal that undoes them beside it, and no lock held on either.
    void leaveInterruptedWrite()
    {
        const QString journal = file() + u"-journal"_s;
        const QString keptFile = env->root() + u"kept.db"_s;
        const QString keptJournal = keptFile + u"-journal"_s;
        {
            StoreFile till(file(), StoreFile::Build::Nothing);
            Sql::run(till.db(), u"PRAGMA cache_size = 10"_s);
            Sql::run(till.db(), u"BEGIN IMMEDIATE"_s);
            for (int n = 0; n < 500; ++n)
                Sql::run(till.db(), u"INSERT INTO Customers (LastName, Notes) VALUES ('Half', ?)"_s,
                         {u"half written "_s.repeated(20)});
            QVERIFY(QFile::copy(file(), keptFile));
            QVERIFY(QFile::copy(journal, keptJournal));
            Sql::run(till.db(), u"ROLLBACK"_s);
        }
        QVERIFY(QFile::remove(file()));
        QVERIFY(QFile::copy(keptFile, file()));
        QVERIFY(QFile::copy(keptJournal, journal));
    }

    static const QString &chainCode()
    {
        static const QString code = u"062815002013"_s;
        return code;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        CreateDataFolder(env->dataFolder(), true);
    }

    void cleanup() { env.reset(); }

    void aDamagedIndexIsRepairedSilently_data()
    {
        QTest::addColumn<QString>("index");
        QTest::newRow("secondary index") << u"Products_UPCCode"_s;
        QTest::newRow("primary index") << u"sqlite_autoindex_Products_1"_s;
    }

    void aDamagedIndexIsRepairedSilently()
    {
        QFETCH(QString, index);
        DamagePageOf(file(), index);
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        env->busyCursor().shown = 0;
        dm.OpenTable(dm.tblProducts);
        QCOMPARE(dm.tblProducts.count(), 9);
        QCOMPARE(dm.tblProducts.findKey({chainCode()}, u"UPCCode"_s)->asString(u"ProductID"_s), u"CHAIN11"_s);
        QCOMPARE(dm.tblProducts.findKey({u"LUBE"_s})->asFloat(u"SellingPrice"_s), 9.5);
        QVERIFY(env->dialogs().shownTexts().isEmpty());
        // The repair may take long: the wait cursor shows meanwhile.
        QVERIFY(env->busyCursor().shown > 0);
        QCOMPARE(env->busyCursor().depth.load(), 0);
        QCOMPARE(Sql::scalar(dm.DB(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        dm.OpenTable(dm.tblCustomers);
        TRecord customer = dm.tblCustomers.newRecord();
        customer.setValue(u"LastName"_s, u"New"_s);
        dm.tblCustomers.post(customer);
        QCOMPARE(customer.asInteger(u"CustID"_s), 4);
    }

    // Another till keeps storing while this one repairs: every row it was
    // told was stored is in the repaired file.
    void whatAnotherTillStoresDuringTheRepairIsKept()
    {
        DamagePageOf(file(), u"Products_UPCCode"_s);
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        OtherTill till(file());
        till.waitForRows(3);
        Maintenance::repair(dm.DB(), u"Products"_s);
        dm.OpenTable(dm.tblProducts);
        till.waitForRows(till.stored() + 3);
        const int stored = till.stop();
        QCOMPARE(till.failure(), QString());
        const QVariant kept = Sql::scalar(dm.DB(), u"SELECT count(*) FROM Stores WHERE Name = 'Other till'"_s);
        QCOMPARE(kept.toInt(), stored);
        QCOMPARE(Sql::scalar(dm.DB(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        QCOMPARE(dm.tblProducts.findKey({u"062815002013"_s}, u"UPCCode"_s)->asString(u"ProductID"_s), u"CHAIN11"_s);
    }

    // A till in the middle of storing a sale when a repair or a restore
    // takes the file finishes first: taking the file waits for it, and does
    // not hold on to the file meanwhile, which would leave both waiting
    // until the till gave up. Once taken, the file is this connection's alone.
    void aTillStoringWhenTheFileIsTakenFinishesFirst()
    {
        const StoreFile till(file(), StoreFile::Build::Nothing, 3000);
        Sql::run(till.db(), u"BEGIN IMMEDIATE"_s);
        Sql::run(till.db(), u"INSERT INTO Stores (StoreID, Name) VALUES ('T1', 'Other till')"_s);
        std::atomic<bool> taken = false;
        std::atomic<bool> checked = false;
        QString refused;
        std::thread restore([this, &taken, &checked, &refused] {
            const StoreFile restoring(file(), StoreFile::Build::Nothing, 10000);
            try {
                const Maintenance::ExclusiveUse held(restoring.db(), u"Stores"_s);
                taken = true;
                while (!checked)
                    std::this_thread::yield();
            } catch (const EDBEngineError &error) {
                refused = error.message();
            }
        });
        QTest::qSleep(300);
        const bool takenTooEarly = taken;
        QString tillRefused;
        try {
            Sql::run(till.db(), u"COMMIT"_s);
        } catch (const EDBEngineError &error) {
            tillRefused = error.message();
        }
        while (!taken && refused.isEmpty())
            std::this_thread::yield();
        bool excluded = false;
        try {
            const Sql::ScopedConnection another(file(), Maintenance::connectOptions(50));
            Sql::run(another.db(), u"SELECT count(*) FROM Stores"_s);
        } catch (const EDBEngineError &error) {
            excluded = error.code() == EngineCode::AccessDenied;
        }
        checked = true;
        restore.join();
        QVERIFY(!takenTooEarly);
        QCOMPARE(tillRefused, QString());
        QCOMPARE(refused, QString());
        QVERIFY(excluded);
        QCOMPARE(Sql::scalar(till.db(), u"SELECT count(*) FROM Stores WHERE StoreID = 'T1'"_s).toInt(), 1);
    }

    void aCopyLeftByAKilledRepairIsClearedAtTheNextOpen()
    {
        const QString copy = Maintenance::repairCopyFileName(file());
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(file()).absolutePath());
        for (const QString &leftover : QStringList{copy, copy + u"-journal"_s}) {
            QFile left(leftover);
            QVERIFY(left.open(QIODevice::WriteOnly));
            left.write(QByteArray(4096, 'x'));
        }
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        QVERIFY(dm.connected());
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!QFile::exists(copy + u"-journal"_s));
    }

    // Another till that holds the file may be repairing it with that very copy.
    void aCopyIsLeftAloneWhileAnotherTillHoldsTheFile()
    {
        const QString copy = Maintenance::repairCopyFileName(file());
        QFile left(copy);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        StoreFile repairing(file(), StoreFile::Build::Nothing);
        Sql::run(repairing.db(), u"BEGIN EXCLUSIVE"_s);
        {
            const Sql::ScopedConnection starting(file(), Maintenance::connectOptions(50));
            Maintenance::removeRepairLeftovers(starting.db());
        }
        QVERIFY(QFile::exists(copy));
        Sql::run(repairing.db(), u"COMMIT"_s);
    }

    void aRepairLeavesNoCopyBehind()
    {
        DamagePageOf(file(), u"Products_UPCCode"_s);
        const QStringList before = QDir(env->dataFolder()).entryList(QDir::Files);
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        dm.OpenTable(dm.tblProducts);
        QCOMPARE(QDir(env->dataFolder()).entryList(QDir::Files), before);
        QCOMPARE(QDir(env->root() + u"tmp/"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void damagedRecordsReachTheCaller()
    {
        DamagePageOf(file(), u"Products"_s);
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        try {
            dm.OpenTable(dm.tblProducts);
            QFAIL("a table with damaged records opened");
        } catch (const EDBEngineError &error) {
            QCOMPARE(error.message(), u"Database Engine Error # 8962 Data record buffers corrupt in the table 'Products'"_s);
        }
        QVERIFY(!dm.tblProducts.active());
        dm.OpenTable(dm.tblStores);
        QCOMPARE(dm.tblStores.count(), 2);
    }

    // Opening reads no more than the start of a table; damage further in is
    // met by the statement that reads it, which repairs the file once and
    // runs again.
    void damageMetByAStatementIsRepairedAndTheStatementRunsAgain()
    {
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        dm.OpenTable(dm.tblProducts);
        damagePageOf(u"Products_UPCCode"_s);
        QCOMPARE(ProductIDByUPC(dm, chainCode()), u"CHAIN11"_s);
        QVERIFY(env->dialogs().shownTexts().isEmpty());
        QVERIFY(fileIsSound());
        QCOMPARE(GetProduct(dm, u"LUBE"_s).description, u"Chain lube 120 ml"_s);
    }

    // Inside a transaction the work is undone first; the repair follows the
    // rollback, and work run by the module's transaction runs once more.
    void damageMetInsideATransactionIsRepairedAfterTheRollback()
    {
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        damageIndexUnderOpenTables(dm);
        const auto addStoreAndFindChain = [&dm] {
            dm.tblStores.appendRecord({u"S9"_s, u"Kiosk"_s, 1});
            return ProductIDByUPC(dm, chainCode());
        };
        try {
            Transaction transaction(dm.DB());
            addStoreAndFindChain();
            QFAIL("damage went unnoticed");
        } catch (const EDBEngineError &error) {
            QVERIFY(error.isDamage());
        }
        QVERIFY(!dm.tblStores.findKey({u"S9"_s}));
        QVERIFY(fileIsSound());
        QVERIFY(env->dialogs().shownTexts().isEmpty());
    }

    void workOfTheModulesTransactionRunsOnceMoreAfterTheRepair()
    {
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        damageIndexUnderOpenTables(dm);
        int runs = 0;
        const QString found = dm.withTransaction([&] {
            ++runs;
            dm.tblStores.appendRecord({u"S9"_s, u"Kiosk"_s, 1});
            return ProductIDByUPC(dm, chainCode());
        });
        QCOMPARE(found, u"CHAIN11"_s);
        QCOMPARE(runs, 2);
        QCOMPARE(dm.tblStores.count({u"StoreID=?"_s, {u"S9"_s}, {}}), 1);
        QVERIFY(fileIsSound());
        QVERIFY(env->dialogs().shownTexts().isEmpty());
    }

    // A row that cannot be read in the middle of a walk is an error, not
    // the end of the rows.
    void aDamagedPageInTheMiddleOfAReadIsAnError()
    {
        qint64 lastLeaf = 0;
        {
            StoreFile store(file(), StoreFile::Build::Nothing);
            Transaction filling(store.db());
            for (int n = 0; n < 2000; ++n)
                Sql::run(store.db(), u"INSERT INTO Products (ProductID, Description) VALUES (?, ?)"_s,
                         {u"Z%1"_s.arg(n, 5, 10, QLatin1Char('0')), u"Filler product number %1"_s.arg(n)});
            filling.commit();
            lastLeaf = Sql::scalar(store.db(), u"SELECT pageno FROM dbstat WHERE name = 'Products' AND pagetype = "
                                               "'leaf' ORDER BY path DESC LIMIT 1"_s)
                           .toLongLong();
        }
        damagePage(lastLeaf);
        StoreFile store(file(), StoreFile::Build::Nothing);
        TTable products(store.connectionName(), u"Products"_s);
        products.open();
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, products.rows());
    }

    void aNormalStartDoesNotReadTheWholeFile()
    {
        damagePageOf(u"Products_UPCCode"_s);
        {
            TConfig config;
            TDM dm(config, {}, &ShowInDialogs);
            QVERIFY(dm.connected());
        }
        QVERIFY(!fileIsSound());
    }

    void aStartAfterAnInterruptedWriteChecksAndRepairsTheFile()
    {
        damagePageOf(u"Products_UPCCode"_s);
        leaveInterruptedWrite();
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        QVERIFY(dm.connected());
        QVERIFY(env->dialogs().shownTexts().isEmpty());
        QVERIFY(!QFile::exists(file() + u"-journal"_s));
        QVERIFY(fileIsSound());
        QCOMPARE(Sql::scalar(dm.DB(), u"SELECT count(*) FROM Customers WHERE LastName = 'Half'"_s).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRepair)
#include "tst_repair.moc"
