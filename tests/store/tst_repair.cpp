#include "StoreFile.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include "InitDb.h"
#include "config/Config.h"
#include "store/EngineError.h"
#include "store/Sql.h"
#include "store/Maintenance.h"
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
        qint64 pageSize = 0;
        {
            StoreFile store(file(), StoreFile::Build::Nothing);
            page = Sql::scalar(store.db(), u"SELECT rootpage FROM sqlite_master WHERE name = ?"_s, {objectName}).toLongLong();
            pageSize = Sql::scalar(store.db(), u"PRAGMA page_size"_s).toLongLong();
        }
        QVERIFY(page > 1);
        QFile data(file());
        QVERIFY(data.open(QIODevice::ReadWrite));
        QVERIFY(data.seek((page - 1) * pageSize));
        data.write(QByteArray(int(pageSize), '\xAB'));
        data.close();
        StoreFile damaged(file(), StoreFile::Build::Nothing);
        QVERIFY(Sql::scalar(damaged.db(), u"PRAGMA quick_check(Products)"_s).toString() != u"ok"_s);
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
        damagePageOf(index);
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        env->busyCursor().shown = 0;
        dm.OpenTable(dm.tblProducts);
        QVERIFY(env->dialogs().shownTexts().isEmpty());
        // The repair may take long: the wait cursor shows meanwhile.
        QVERIFY(env->busyCursor().shown > 0);
        QCOMPARE(env->busyCursor().depth.load(), 0);
        QCOMPARE(dm.tblProducts.count(), 9);
        QCOMPARE(dm.tblProducts.findKey({u"062815002013"_s}, u"UPCCode"_s)->asString(u"ProductID"_s), u"CHAIN11"_s);
        QCOMPARE(dm.tblProducts.findKey({u"LUBE"_s})->asFloat(u"SellingPrice"_s), 9.5);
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
        damagePageOf(u"Products_UPCCode"_s);
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        std::atomic<bool> stop = false;
        std::atomic<int> stored = 0;
        QString failure;
        std::thread till([&] {
            StoreFile other(file(), StoreFile::Build::Nothing, 10000);
            try {
                while (!stop) {
                    Sql::run(other.db(), u"INSERT INTO Stores (StoreID, Name) VALUES (?, 'Other till')"_s,
                             {QVariant(u"T"_s + QString::number(stored + 1))});
                    ++stored;
                    QTest::qSleep(2);
                }
            } catch (const EDBEngineError &error) {
                failure = error.message();
            }
        });
        while (stored < 3)
            std::this_thread::yield();
        dm.OpenTable(dm.tblProducts);
        const int storedByTheRepair = stored;
        while (stored < storedByTheRepair + 3 && failure.isEmpty())
            std::this_thread::yield();
        stop = true;
        till.join();
        QCOMPARE(failure, QString());
        const QVariant kept = Sql::scalar(dm.DB(), u"SELECT count(*) FROM Stores WHERE Name = 'Other till'"_s);
        QCOMPARE(kept.toInt(), stored.load());
        QCOMPARE(Sql::scalar(dm.DB(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        QCOMPARE(dm.tblProducts.findKey({u"062815002013"_s}, u"UPCCode"_s)->asString(u"ProductID"_s), u"CHAIN11"_s);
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
        damagePageOf(u"Products_UPCCode"_s);
        const QStringList before = QDir(env->dataFolder()).entryList(QDir::Files);
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        dm.OpenTable(dm.tblProducts);
        QCOMPARE(QDir(env->dataFolder()).entryList(QDir::Files), before);
        QCOMPARE(QDir(env->root() + u"tmp/"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void damagedRecordsReachTheCaller()
    {
        damagePageOf(u"Products"_s);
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
};

QTEST_GUILESS_MAIN(TestRepair)
#include "tst_repair.moc"
