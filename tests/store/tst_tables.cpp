/*
 * Exercises TTable and TRecord on a store file that init builds fresh in a TestEnvironment data
 * folder for every test. A TTable is opened by connection name and table name. rows, count and
 * last take a Selection made of a filter with ? placeholders, its bound values and an index order;
 * findKey looks up by primary key or by a named index. Records come from newRecord or appendRecord
 * and are written with post or deleted with remove. withTransaction nests, ReadSnapshot groups
 * reads, and StatementTrace counts the statements one post runs.
 */
#include "StatementTrace.h"
#include "StoreFile.h"
#include "TestEnvironment.h"

#include "store/EngineError.h"
#include "store/Sql.h"
#include "store/Table.h"
#include "store/Transaction.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The table objects: reading in index order through selections with bound
// values, finding by key, appending, editing, deleting, and keeping several
// writes together.
class TestTables : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<StoreFile> store;

    // The table is opened before it is returned. open throws EDBEngineError for a missing table,
    // as aMissingTableDoesNotExist expects.
    TTable openTable(const QString &name)
    {
        TTable table(store->connectionName(), name);
        table.open();
        return table;
    }

    // Reads each value as text, so quantities and IDs compare as strings whatever type they are
    // stored as.
    static QStringList column(const QList<TRecord> &rows, const QString &field)
    {
        QStringList values;
        for (const TRecord &row : rows)
            values.append(row.asString(field));
        return values;
    }

    void addBatch(TTable &amounts, const QString &product, const QDate &bought, int type, int quantity)
    {
        // appendRecord takes values by column position, so this order must follow the
        // InventoryAmounts columns.
        amounts.appendRecord({u"S1"_s, u"SUP"_s, product, bought, type, quantity});
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        store = std::make_unique<StoreFile>(env->dataFolder() + u"kvtl.db"_s);
    }

    void cleanup()
    {
        // store is reset before env because its file lies inside env's data folder.
        store.reset();
        env.reset();
    }

    void readsInIndexOrderThroughAFilter()
    {
        TTable amounts = openTable(u"InventoryAmounts"_s);
        addBatch(amounts, u"P1"_s, QDate(2024, 5, 1), 0, 4);
        addBatch(amounts, u"P1"_s, QDate(2024, 1, 1), 0, 3);
        addBatch(amounts, u"P1"_s, QDate(2024, 3, 1), 0, 5);
        addBatch(amounts, u"P1"_s, QDate(2024, 2, 1), 1, 9);
        addBatch(amounts, u"P2"_s, QDate(2023, 1, 1), 0, 7);
        // The type-1 batch and the P2 batch fail the filter. Ordered by PurchaseDate, the three P1
        // batches come out as January 3, March 5 and May 4, not in the order they were added.
        const Selection onHand{u"StoreID=? AND ProductID=? AND InventoryType=0 AND Quantity >= 0"_s,
                               {u"S1"_s, u"P1"_s},
                               u"PurchaseDate"_s};
        QCOMPARE(column(amounts.rows(onHand), u"Quantity"_s), (QStringList{u"3"_s, u"5"_s, u"4"_s}));
        // last follows the same index order, so it is the May batch.
        QCOMPARE(amounts.last(onHand)->asDate(u"PurchaseDate"_s), QDate(2024, 5, 1));
        QCOMPARE(amounts.count(onHand), 3);
        // Without a selection, rows reads all five batches.
        QCOMPARE(amounts.rows().size(), 5);
    }

    // A value with quotes in it is matched as text, never read as part of the filter.
    void readsBySecondaryIndexWithBoundValues()
    {
        TTable customers = openTable(u"Customers"_s);
        // QVariant() for CustID leaves the key to the table, which numbers the customers 1 and 2,
        // as checked below.
        customers.appendRecord({QVariant(), u"Ann"_s, u"Smith"_s, {}, {}, {}, {}, {}, u"555-0101"_s});
        customers.appendRecord({QVariant(), u"Bo"_s, u"Wu"_s, {}, {}, {}, {}, {}, u"555-0000"_s});
        QCOMPARE(column(customers.rows({u"HomePhone = ?"_s, {u"555-0101"_s}, u"HomePhone"_s}), u"LastName"_s),
                 QStringList{u"Smith"_s});
        // The value with quotes is bound as a value, so it matches no phone and the count is 0
        // rather than every row.
        QCOMPARE(customers.count({u"HomePhone = ?"_s, {u"555-0101' OR '1'='1"_s}, u"HomePhone"_s}), 0);
        QCOMPARE(column(customers.rows(), u"CustID"_s), (QStringList{u"1"_s, u"2"_s}));
        // Given an index name, findKey searches that index instead of the primary key. A value not
        // found gives an empty result, as the next line checks.
        QCOMPARE(customers.findKey({u"555-0000"_s}, u"HomePhone"_s)->asInteger(u"CustID"_s), 2);
        QVERIFY(!customers.findKey({u"555-7777"_s}, u"HomePhone"_s));
    }

    void editsPostsAndDeletesByKey()
    {
        TTable hours = openTable(u"EmployeeHours"_s);
        // newRecord gives an empty row whose fields are set by name. post then stores it as a new
        // row.
        TRecord row = hours.newRecord();
        row.setValue(u"EmployeeID"_s, u"E1"_s);
        row.setValue(u"WorkDate"_s, QDate(2024, 3, 11));
        row.setValue(u"Hours"_s, 7.5);
        hours.post(row);
        hours.appendRecord({u"E1"_s, QDate(2024, 3, 12), 8.0});

        // The key is EmployeeID plus WorkDate. Posting a found and edited row changes that row in
        // place; it adds none.
        TRecord found = *hours.findKey({u"E1"_s, QDate(2024, 3, 11)});
        found.setValue(u"Hours"_s, 6.25);
        hours.post(found);
        // The date is given as ISO text here and as a QDate above, and both are expected to find
        // the same row.
        QCOMPARE(hours.findKey({u"E1"_s, u"2024-03-11"_s})->asFloat(u"Hours"_s), 6.25);
        QCOMPARE(hours.findKey({u"E1"_s, u"2024-03-12"_s})->asFloat(u"Hours"_s), 8.0);

        hours.remove(*hours.findKey({u"E1"_s, QDate(2024, 3, 12)}));
        QCOMPARE(hours.count(), 1);
    }

    void appendsWholeRecordsByPosition()
    {
        TTable products = openTable(u"Products"_s);
        // Seventeen values by position. Active is the last of them, so it reads back true.
        const TRecord stored = products.appendRecord({u"P1"_s, u"Chain"_s, u"012345678905"_s, u"12"_s, u"Parts"_s, 1,
                                                      2, u"each"_s, 1, 6.0, 15.5, 1, u"SUP"_s, 2, 20, false, true});
        QVERIFY(stored.asBoolean(u"Active"_s));
        QCOMPARE(stored.asString(u"Group"_s), u"Parts"_s);

        TTable stores = openTable(u"Stores"_s);
        QVariantList tooMany{u"S1"_s, u"Main"_s, 1, u"extra"_s};
        // A fourth value for a table of three columns makes appendRecord throw, and nothing is
        // stored.
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, stores.appendRecord(tooMany));
        QCOMPARE(stores.count(), 0);
    }

    void refundsAreNumberedAcrossStores()
    {
        TTable refunds = openTable(u"Refunds"_s);
        TRecord first = refunds.newRecord();
        first.setValue(u"StoreID"_s, u"S1"_s);
        first.setValue(u"Invoice"_s, u"2403000001"_s);
        refunds.post(first);
        TRecord second = refunds.newRecord();
        second.setValue(u"StoreID"_s, u"S2"_s);
        refunds.post(second);
        // post writes the new RefundID into the caller's record. It counts 1 then 2 even though
        // the stores differ. Fields left unset come back as stored: Amount 0.0 and Modified false.
        QCOMPARE(first.asInteger(u"RefundID"_s), 1);
        QCOMPARE(second.asInteger(u"RefundID"_s), 2);
        QCOMPARE(second.asFloat(u"Amount"_s), 0.0);
        QVERIFY(!second.asBoolean(u"Modified"_s));
        // RefundID 1 in S2 is new, because the existing refund 1 is in S1. Adding the same store
        // and ID pair again throws.
        refunds.appendRecord({1, u"2403000009"_s, QDateTime(), 0, 0, u""_s, u""_s, u"S2"_s});
        QVERIFY_THROWS_EXCEPTION(EDBEngineError,
                                 refunds.appendRecord({1, u"2403000009"_s, QDateTime(), 0, 0, u""_s, u""_s, u"S2"_s}));
    }

    // A posted row holds what the table stored, defaults and numbers
    // included; only a number given to a field of a composite key (a
    // refund's) is read back, with a second statement.
    void aPostedRowIsNotReadBack_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("statements");
        QTest::newRow("sale") << u"Sales"_s << u"Invoice"_s << QVariant(u"2403000001"_s) << 1;
        QTest::newRow("customer") << u"Customers"_s << u"LastName"_s << QVariant(u"Smith"_s) << 1;
        QTest::newRow("refund") << u"Refunds"_s << u"StoreID"_s << QVariant(u"S1"_s) << 2;
    }

    void aPostedRowIsNotReadBack()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        TTable opened = openTable(table);
        for (int n = 1; n <= 2; ++n) {
            TRecord row = opened.newRecord();
            // The second row gets the value with 2 appended, so it does not clash with the first
            // on that field.
            row.setValue(field, n == 1 ? value : QVariant(value.toString() + u'2'));
            // The trace is made after setValue and ends with each pass of the loop, so it counts
            // only the statements of the post: one for a sale or a customer, two for a refund.
            const StatementTrace trace(store->db());
            opened.post(row);
            QTEST(int(trace.statements().size()), "statements");
            QVariantList key;
            for (const QString &keyField : opened.keyFields())
                key.append(row.value(keyField));
            // Comparing the posted row with a fresh read by key checks that post filled in every
            // stored value itself.
            QCOMPARE(row.values(), opened.findKey(key)->values());
        }
    }

    // A statement kept from an earlier run never runs with a value of that
    // run in place of one the caller left out.
    void aKeptStatementTakesAllItsValues()
    {
        TTable stores = openTable(u"Stores"_s);
        stores.appendRecord({u"S1"_s, u"Main"_s, 1});
        const QString statement = u"SELECT Name FROM Stores WHERE StoreID = ? OR Name = ?"_s;
        // Two values for the two placeholders find the store named Main.
        QCOMPARE(Sql::select(store->db(), statement, {u"S9"_s, u"Main"_s}).count(), 1);
        // With only one value, the second placeholder must not reuse Main from the run before. A
        // throw is expected instead.
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, Sql::select(store->db(), statement, {u"S9"_s}));
    }

    void aTransactionKeepsAllOrNothing()
    {
        TTable stores = openTable(u"Stores"_s);
        // The inner withTransaction joins the outer one. The second S1 breaks the key, so the
        // whole outer block rolls back, S2 included, and the exception passes out to the caller.
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, withTransaction(store->db(), [&] {
            stores.appendRecord({u"S1"_s, u"Main"_s, 1});
            withTransaction(store->db(), [&] { stores.appendRecord({u"S2"_s, u"Mall"_s, 1}); });
            stores.appendRecord({u"S1"_s, u"Again"_s, 1});
        }));
        QCOMPARE(stores.count(), 0);
        withTransaction(store->db(), [&] {
            stores.appendRecord({u"S1"_s, u"Main"_s, 1});
            stores.appendRecord({u"S2"_s, u"Mall"_s, 1});
        });
        QCOMPARE(stores.count(), 2);
    }

    // Reads that belong together take the file's shared lock once: another
    // till's write waits until they are done and then goes through, and the
    // connection is back to its own transactions afterwards.
    void aReadSnapshotReadsAtOneMoment()
    {
        TTable stores = openTable(u"Stores"_s);
        // A second connection to the same file. Its 50 ms busy timeout makes its write fail
        // quickly while the snapshot is open.
        const Sql::ScopedConnection otherTill(env->dataFolder() + u"kvtl.db"_s, u"QSQLITE_BUSY_TIMEOUT=50"_s);
        const QString insert = u"INSERT INTO Stores (StoreID, Name, Status) VALUES ('S2', 'Mall', 1)"_s;
        {
            const ReadSnapshot snapshot(store->db());
            QCOMPARE(stores.count(), 0);
            QVERIFY_THROWS_EXCEPTION(EDBEngineError, Sql::write(otherTill.db(), insert));
            // Still 0 after the other till's failed write.
            QCOMPARE(stores.count(), 0);
            // Work that writes inside reads goes on as a part of it.
            withTransaction(store->db(), [&] { stores.appendRecord({u"S1"_s, u"Main"_s, 1}); });
        }
        // Once the snapshot has ended, the other till's insert goes through. The count of 2 is S1
        // and S2.
        Sql::write(otherTill.db(), insert);
        QCOMPARE(stores.count(), 2);
        // A plain transaction after the snapshot shows the connection is no longer inside it.
        withTransaction(store->db(), [&] { stores.appendRecord({u"S3"_s, u"Depot"_s, 1}); });
        QCOMPARE(stores.count(), 3);
    }

    void aMissingTableDoesNotExist()
    {
        // The table is dropped from the existing file, so opening it must fail.
        Sql::run(store->db(), u"DROP TABLE PaidOuts"_s);
        TTable paidOuts(store->connectionName(), u"PaidOuts"_s);
        try {
            paidOuts.open();
            QFAIL("a missing table opened");
        } catch (const EDBEngineError &error) {
            QCOMPARE(error.code(), int(EngineCode::TableNotFound));
            // The message carries both the code 11010 and the table name.
            QCOMPARE(error.message(), u"Database Engine Error # 11010 Table 'PaidOuts' does not exist"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
