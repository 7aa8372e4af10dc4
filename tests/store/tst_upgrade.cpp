/*
 * Tests the schema upgrade a TDM runs when it starts on a data folder made at version 1.0. init
 * builds that folder for every test: all tables are created, the versioned ones at 1.0 and the
 * rest at 1.1, and a few rows are added. Each test then starts a TDM with ShowInDialogs, which
 * upgrades the versioned tables to 1.1. The tests check the values, keys and indexes, the wait
 * cursor and the dialogs shown, and cases where another till holds the file or upgraded first, or
 * the file lacks a table or indexes.
 */
#include "StoreFile.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include "config/Config.h"
#include "store/EngineError.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "store/Transaction.h"
#include "store/Upgrade.h"
#include "store/fDM.h"

#include <QFile>
#include <QSqlRecord>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {
// The text a failed upgrade shows. Tests count it to check that it appears only once.
const QString UpdateFailed = u"Database Update Failed. This new version requires database updates. Make sure no one "
                             "else is using the software and restart."_s;
}

// A data folder from before the synchronisation fields: the four versioned
// tables at 1.0 with rows in them.
class TestUpgrade : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    QString file() const { return env->dataFolder() + u"kvtl.db"_s; }

    // Build::Nothing opens the file without creating a schema, so the tables come only from the
    // Schema calls. All of it runs in one transaction, committed at the end.
    void makeOldFolder()
    {
        StoreFile store(file(), StoreFile::Build::Nothing);
        Transaction building(store.db());
        Schema::createVersionTable(store.db());
        for (const QString &name : Schema::tableNames())
            Schema::createTable(store.db(), name,
                                Schema::versionedTables().contains(name) ? Version1_0 : Version1_1);
        store.run({
            u"INSERT INTO Customers (FirstName, LastName, HomePhone, Gender, Notes) VALUES ('Ann', 'Smith', '555-0101', 0, 'likes red')"_s,
            u"INSERT INTO Refunds (Invoice, DateTime, Amount, Tax, Reason, EmployeeID) VALUES ('2403000001', '2024-03-11 16:00:00', 2.5, 0.18, 'Wrong size', 'E1')"_s,
            u"INSERT INTO Refunds (Invoice, DateTime, Amount, Tax, Reason, EmployeeID) VALUES ('2403000002', '2024-03-12 09:00:00', NULL, NULL, '', 'E2')"_s,
            u"INSERT INTO Sales (Invoice, CustID, DateTime, NetSale, WorkInProgress, Notes) VALUES ('2403000001', 1, '2024-03-11 10:00:00', 12.5, True, 'rush')"_s,
            u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded) VALUES ('2403000001', 'P1', 3, 1)"_s,
        });
        building.commit();
    }

    // Joins every column of every row with a bar and writes <null> for NULL, so a NULL can be told
    // apart from an empty string.
    static QStringList rowTexts(const QSqlDatabase &db, const QString &sql)
    {
        QStringList rows;
        QSqlQuery query = Sql::run(db, sql);
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i).isNull() ? u"<null>"_s : query.value(i).toString());
            rows.append(row.join(u'|'));
        }
        return rows;
    }

    // QVERIFY2 reports the name of the table whose version did not match.
    void verifyVersions(const QSqlDatabase &db, SchemaVersion expected)
    {
        for (const QString &name : Schema::versionedTables())
            QVERIFY2(Schema::readVersion(db, name) == expected, qPrintable(name));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        makeOldFolder();
    }

    void cleanup() { env.reset(); }

    void upgradeKeepsEveryValue()
    {
        TConfig config;
        // Building the TDM opens the store and runs the upgrade. An empty dialog list means no
        // step failed.
        TDM dm(config, {}, &ShowInDialogs);
        QVERIFY(env->dialogs().shownTexts().isEmpty());
        const QSqlDatabase db = dm.DB();
        verifyVersions(db, Version1_1);
        QCOMPARE(rowTexts(db, u"SELECT * FROM Customers"_s),
                 QStringList{u"1|Ann|Smith|<null>|<null>|<null>|<null>|<null>|555-0101|<null>|<null>|<null>|0|likes red|0|0"_s});
        // In the refunds the new StoreID is empty text between EmployeeID and the two zeros. Sales
        // and SaleItems get NULL there instead.
        QCOMPARE(rowTexts(db, u"SELECT * FROM Refunds ORDER BY RefundID"_s),
                 (QStringList{u"1|2403000001|2024-03-11 16:00:00|2.5|0.18|Wrong size|E1||0|0"_s,
                              u"2|2403000002|2024-03-12 09:00:00|<null>|<null>||E2||0|0"_s}));
        QCOMPARE(rowTexts(db, u"SELECT Invoice, NetSale, WorkInProgress, Notes, StoreID, Modified, Deleted FROM Sales"_s),
                 QStringList{u"2403000001|12.5|1|rush|<null>|0|0"_s});
        QCOMPARE(rowTexts(db, u"SELECT * FROM SaleItems"_s), QStringList{u"2403000001|P1|3|1|<null>"_s});
        // An indexFields result of StoreID shows each of the three tables got an index on the new
        // field.
        for (const QString &table : {u"Refunds"_s, u"Sales"_s, u"SaleItems"_s}) {
            dm.OpenTable(*dm.table(table));
            QCOMPARE(dm.table(table)->indexFields(u"StoreID"_s), QStringList{u"StoreID"_s});
        }
        // Both old refunds now have an empty StoreID, and a lookup by that index returns RefundID
        // 1.
        QCOMPARE(dm.tblRefunds.findKey({u""_s}, u"StoreID"_s)->asInteger(u"RefundID"_s), 1);
        dm.OpenTable(dm.tblCustomers);
        QCOMPARE(dm.tblCustomers.fieldNames().indexOf(u"Modified"_s), 14);
        // StoreID comes at index 21 of Sales, after the existing fields. A Sales table that is not
        // upgraded has 21 fields, as otherVersionsAreLeftAlone checks.
        QCOMPARE(dm.tblSales.fieldNames().indexOf(u"StoreID"_s), 21);
    }

    // An upgrade may take long: the wait cursor shows meanwhile, and goes
    // also when the upgrade fails.
    void theUpgradeShowsTheWaitCursor()
    {
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        verifyVersions(dm.DB(), Version1_1);
        // The first start upgraded the tables and so showed the cursor. A depth of 0 means every
        // show was matched by a hide.
        const int shownBefore = env->busyCursor().shown;
        QVERIFY(shownBefore > 0);
        QCOMPARE(env->busyCursor().depth.load(), 0);

        // Setting Customers back to 1.0 and dropping its table makes the next UpgradeDatabase try
        // that table and fail. A dialog appears, and the cursor depth still returns to 0.
        Sql::run(dm.DB(), u"UPDATE SchemaVersions SET Major = 1, Minor = 0 WHERE TableName = 'Customers'"_s);
        Sql::run(dm.DB(), u"DROP TABLE Customers"_s);
        dm.UpgradeDatabase();
        QVERIFY(!env->dialogs().shownTexts().isEmpty());
        QVERIFY(env->busyCursor().shown > shownBefore);
        QCOMPARE(env->busyCursor().depth.load(), 0);
    }

    void upgradedRefundsAreKeyedByStore()
    {
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        dm.OpenTable(dm.tblRefunds);
        // After the upgrade, refunds are keyed by StoreID plus RefundID.
        QCOMPARE(dm.tblRefunds.keyFields(), (QStringList{u"StoreID"_s, u"RefundID"_s}));
        dm.tblRefunds.appendRecord({1, u"2403000009"_s, QDateTime(), 1.0, 0.0, u""_s, u""_s, u"S2"_s});
        QVERIFY_THROWS_EXCEPTION(EDBEngineError,
                                 dm.tblRefunds.appendRecord({1, u"2403000009"_s, QDateTime(), 1.0, 0.0, u""_s, u""_s, u""_s}));
        TRecord next = dm.tblRefunds.newRecord();
        next.setValue(u"StoreID"_s, u"S1"_s);
        dm.tblRefunds.post(next);
        // The next RefundID is 3, after the two old refunds, whatever the store.
        QCOMPARE(next.asInteger(u"RefundID"_s), 3);
    }

    void aLockedDatabaseIsReportedOnceAndTriedAgainLater()
    {
        StoreFile otherTill(file(), StoreFile::Build::Nothing);
        // While the other till holds a write lock, the start-up upgrade fails, shows UpdateFailed
        // once and leaves the tables at 1.0. After ROLLBACK, a later UpgradeDatabase succeeds and
        // shows nothing.
        Sql::run(otherTill.db(), u"BEGIN IMMEDIATE"_s);
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs, 50);
        QCOMPARE(env->dialogs().shownTexts().count(UpdateFailed), 1);
        verifyVersions(dm.DB(), Version1_0);
        Sql::run(otherTill.db(), u"ROLLBACK"_s);
        env->dialogs().clear();
        dm.UpgradeDatabase();
        QVERIFY(env->dialogs().shownTexts().isEmpty());
        verifyVersions(dm.DB(), Version1_1);
    }

    void aTableUpgradedByAnotherTillMeanwhileIsLeftAsItLeftIt()
    {
        // The flag is set only after the other thread's Transaction has begun, so the main
        // thread's upgradeTable runs while that transaction is open.
        std::atomic<bool> locked = false;
        std::thread other([&] {
            StoreFile till(file(), StoreFile::Build::Nothing);
            Transaction starting(till.db());
            locked = true;
            // Keeps the other thread's transaction open while the main thread tries its own
            // upgrade.
            QTest::qSleep(200);
            Upgrade::upgradeTable(till.db(), u"Refunds"_s);
            Sql::run(till.db(), u"UPDATE Refunds SET StoreID = 'S1', Modified = 1"_s);
            starting.commit();
        });
        while (!locked)
            std::this_thread::yield();
        StoreFile till(file(), StoreFile::Build::Nothing);
        // upgradeTable is expected to return false here, because the other till got to the table
        // first.
        QVERIFY(!Upgrade::upgradeTable(till.db(), u"Refunds"_s));
        other.join();
        // Both rows still show S1 and Modified 1, so the main thread did not redo the upgrade over
        // the other till's update.
        QCOMPARE(rowTexts(till.db(), u"SELECT RefundID, StoreID, Modified FROM Refunds ORDER BY RefundID"_s),
                 (QStringList{u"1|S1|1"_s, u"2|S1|1"_s}));
    }

    void anotherErrorIsShownAtOnceAndTheOtherTablesGoOn()
    {
        {
            // The inner block closes the file before the TDM opens it.
            StoreFile store(file(), StoreFile::Build::Nothing);
            Sql::run(store.db(), u"DROP TABLE Refunds"_s);
        }
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        // Only the engine error for the missing Refunds table is shown, not UpdateFailed, and the
        // other three tables still reach 1.1.
        QCOMPARE(env->dialogs().shownTexts(),
                 QStringList{u"Database Engine Error # 11010 Table 'Refunds' does not exist"_s});
        for (const QString &name : {u"Customers"_s, u"Sales"_s, u"SaleItems"_s})
            QVERIFY2(Schema::readVersion(dm.DB(), name) == Version1_1, qPrintable(name));
    }

    // A file made before the till's and history's indexes gets them at the
    // next start; fields, keys and versions stay as they are.
    void aFileWithoutTheNewerIndexesGetsThem()
    {
        const QStringList newer{u"Sales_Date"_s,        u"Sales_CustID"_s,   u"Sales_Modified"_s,
                                u"Refunds_Invoice"_s,   u"Refunds_Date"_s,   u"Refunds_RefundID"_s,
                                u"Customers_LastName"_s, u"PaidOuts_Date"_s, u"InventoryAmounts_ProductBatches"_s};
        // Removes init's old file, so StoreFile builds a new one with all current indexes. The
        // listed indexes are then dropped from it.
        QFile::remove(file());
        {
            StoreFile store(file());
            for (const QString &index : newer)
                Sql::run(store.db(), u"DROP INDEX "_s + Sql::quoted(index));
        }
        // Collects which of the listed indexes exist, sorted so the comparison ignores order.
        const auto presentOf = [&newer](const QSqlDatabase &db) {
            QStringList present;
            QSqlQuery indexes = Sql::run(db, u"SELECT name FROM sqlite_master WHERE type = 'index'"_s);
            while (indexes.next()) {
                if (newer.contains(indexes.value(0).toString()))
                    present.append(indexes.value(0).toString());
            }
            present.sort();
            return present;
        };
        {
            // While another till holds a write lock, the first start fails, shows UpdateFailed
            // once and adds none of the indexes.
            StoreFile otherTill(file(), StoreFile::Build::Nothing);
            Sql::run(otherTill.db(), u"BEGIN IMMEDIATE"_s);
            TConfig config;
            TDM dm(config, {}, &ShowInDialogs, 50);
            QCOMPARE(env->dialogs().shownTexts().count(UpdateFailed), 1);
            Sql::run(otherTill.db(), u"ROLLBACK"_s);
            QCOMPARE(presentOf(dm.DB()), QStringList());
        }
        env->dialogs().clear();
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        QVERIFY(env->dialogs().shownTexts().isEmpty());
        QStringList expected = newer;
        expected.sort();
        QCOMPARE(presentOf(dm.DB()), expected);
        verifyVersions(dm.DB(), Version1_1);
        // An integrity_check result of ok shows the added indexes agree with the table contents.
        QCOMPARE(Sql::scalar(dm.DB(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    }

    // A file whose day's and items' indexes were made with fewer fields gets
    // them again with the fields the till's closing figures add up, once:
    // the next start finds nothing to do.
    void indexesOfAnEarlierFormAreBuiltAgain()
    {
        QFile::remove(file());
        {
            StoreFile store(file());
            // Recreates Sales_Date and SaleItems_Invoice with fewer columns, and adds one sale
            // with one item so the rebuilt indexes have a row to cover.
            store.run({u"DROP INDEX Sales_Date"_s, u"CREATE INDEX \"Sales_Date\" ON \"Sales\" (date(\"DateTime\"))"_s,
                       u"DROP INDEX SaleItems_Invoice"_s,
                       u"CREATE INDEX \"SaleItems_Invoice\" ON \"SaleItems\" (\"Invoice\")"_s,
                       u"INSERT INTO Sales (Invoice, DateTime, NetSale, WorkInProgress) VALUES "
                       "('2403000001', '2024-03-11 10:00:00', 12.5, 0)"_s,
                       u"INSERT INTO SaleItems (Invoice, ProductID, Quantity) VALUES ('2403000001', 'P1', 3)"_s});
        }
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        QVERIFY(env->dialogs().shownTexts().isEmpty());
        const QString definitions = u"SELECT sql FROM sqlite_master WHERE name IN ('Sales_Date', 'SaleItems_Invoice') "
                                    "ORDER BY name"_s;
        // The definitions read from sqlite_master must match the full current forms of both
        // indexes.
        QCOMPARE(rowTexts(dm.DB(), definitions),
                 (QStringList{u"CREATE INDEX \"SaleItems_Invoice\" ON \"SaleItems\" (\"Invoice\", \"ProductID\", "
                              "\"Quantity\")"_s,
                              u"CREATE INDEX \"Sales_Date\" ON \"Sales\" (date(\"DateTime\"), \"WorkInProgress\", "
                              "\"PaymentType\", \"NetSale\", \"Discount\", \"Coupon\", \"Tax\", \"Invoice\")"_s}));
        QCOMPARE(rowTexts(dm.DB(), u"SELECT Invoice, Quantity FROM Sales JOIN SaleItems USING (Invoice) WHERE "
                                   "date(DateTime) = '2024-03-11'"_s),
                 QStringList{u"2403000001|3"_s});
        QCOMPARE(Sql::scalar(dm.DB(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        // addMissingIndexes returns false once everything is in place, so the next start has
        // nothing to do.
        QVERIFY(!Upgrade::addMissingIndexes(dm.DB()));
    }

    void otherVersionsAreLeftAlone()
    {
        {
            StoreFile store(file(), StoreFile::Build::Nothing);
            // Stamps Sales at 1.2. The start must leave it at 1.2 without a StoreID field, 21
            // fields in all, while SaleItems is still upgraded to 1.1.
            Schema::stampVersion(store.db(), u"Sales"_s, {1, 2});
        }
        TConfig config;
        TDM dm(config, {}, &ShowInDialogs);
        QVERIFY(Schema::readVersion(dm.DB(), u"Sales"_s) == (SchemaVersion{1, 2}));
        dm.OpenTable(dm.tblSales);
        QCOMPARE(dm.tblSales.fieldNames().size(), 21);
        QVERIFY(Schema::readVersion(dm.DB(), u"SaleItems"_s) == Version1_1);
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
