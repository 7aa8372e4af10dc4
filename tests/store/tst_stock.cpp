/*
 * Tests DepleteStock and RestoreStock on a StoreFixture that holds InventoryAmounts batches and an
 * error log. Depletion is expected to take pieces from the oldest on-hand batch of one store and
 * product first. It logs a shortage once all batches are empty, and makes a negative batch when
 * there is none. Restoring adds to the newest batch, or makes one if there is no batch. The last
 * test checks that a Transaction left without commit undoes the stock change but keeps the log
 * line.
 */
#include "store/Stock.h"
#include "store/Transaction.h"
#include "store/fDM.h"

#include "StoreFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString Store = u"S1"_s;
const QString Product = u"P1"_s;

// Batches of 3 (January), 5 (March) and 4 (May), put in out of date order.
void addThreeBatches(StoreFixture &store)
{
    store.addBatch(Store, Product, QDate(2024, 5, 2), 4);
    store.addBatch(Store, Product, QDate(2024, 1, 10), 3);
    store.addBatch(Store, Product, QDate(2024, 3, 5), 5);
}
}

class TestStock : public QObject
{
    Q_OBJECT

private slots:
    void depletionTakesTheOldestFirst_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<QList<int>>("left");
        QTest::addColumn<QStringList>("log");
        // Six pieces: the January batch of 3 goes to 0, then 3 more come from March's 5, leaving
        // 2. May's 4 is untouched.
        QTest::newRow("six") << 6 << QList<int>{0, 2, 4} << QStringList{};
        // Fifteen against 12 on hand empties all three batches and logs the 3 missing pieces. No
        // batch goes below zero.
        QTest::newRow("fifteen") << 15 << QList<int>{0, 0, 0}
                                 << QStringList{u"Inventory error: P1 at S1 missing 3 pieces."_s};
        QTest::newRow("exactly the first") << 3 << QList<int>{0, 5, 4} << QStringList{};
        QTest::newRow("none") << 0 << QList<int>{3, 5, 4} << QStringList{};
        // A negative count is added back to the oldest batch: January's 3 plus 2 gives 5.
        QTest::newRow("negative") << -2 << QList<int>{5, 5, 4} << QStringList{};
    }

    void depletionTakesTheOldestFirst()
    {
        QFETCH(int, pieces);
        StoreFixture store;
        addThreeBatches(store);
        // told must equal the first log line, or a default QString when nothing was logged.
        const QString told = DepleteStock(store.dm(), Store, Product, pieces);
        QTEST(store.batchQuantities(Store, Product), "left");
        QTEST(store.errorLog(), "log");
        QCOMPARE(told, store.errorLog().value(0));
    }

    void otherStoresProductsAndKindsAreNeverTouched()
    {
        StoreFixture store;
        addThreeBatches(store);
        store.addBatch(u"S2"_s, Product, QDate(2023, 1, 1), 7);
        store.addBatch(Store, u"P2"_s, QDate(2023, 1, 1), 7);
        // A batch of InventoryType 1 and an older negative batch of the default kind. The listed
        // quantities leave out the type-1 batch, whose 7 is checked on its own below.
        store.addBatch(Store, Product, QDate(2023, 1, 1), 7, u"SUP"_s, 1);
        store.addBatch(Store, Product, QDate(2023, 2, 1), -2, u"OLD"_s);
        DepleteStock(store.dm(), Store, Product, 4);
        // The negative February 2023 batch is older than all the others but is skipped. The 4
        // pieces come from January's 3 and one of March's 5, giving -2, 0, 4, 4.
        QCOMPARE(store.batchQuantities(Store, Product), (QList<int>{-2, 0, 4, 4}));
        QCOMPARE(store.batchQuantities(u"S2"_s, Product), QList<int>{7});
        QCOMPARE(store.batchQuantities(Store, u"P2"_s), QList<int>{7});
        QCOMPARE(store.scalar(u"SELECT Quantity FROM InventoryAmounts WHERE InventoryType = 1"_s).toInt(), 7);
    }

    void quotesInNamesAreTakenAsText()
    {
        StoreFixture store;
        // The store and product IDs hold quotes. Both depletion and restoring must still find the
        // batch and change it: 5 minus 2, then plus 1.
        store.addBatch(u"O'Hara"_s, u"P'1"_s, QDate(2024, 1, 10), 5);
        DepleteStock(store.dm(), u"O'Hara"_s, u"P'1"_s, 2);
        QCOMPARE(store.batchQuantities(u"O'Hara"_s, u"P'1"_s), QList<int>{3});
        RestoreStock(store.dm(), u"O'Hara"_s, u"P'1"_s, 1);
        QCOMPARE(store.batchQuantities(u"O'Hara"_s, u"P'1"_s), QList<int>{4});
    }

    // A product sold twice in a day without stock keeps one negative batch of
    // today and a line per sale.
    void aProductWithoutStockGetsANegativeBatchOfToday()
    {
        StoreFixture store;
        // The only batch is of InventoryType 2, so each depletion finds no on-hand stock. The
        // first call creates a batch of -4, and the second adds -2 to that same batch, giving -6.
        store.addBatch(Store, Product, QDate(2024, 1, 10), 5, u"SUP"_s, 2);
        DepleteStock(store.dm(), Store, Product, 4);
        QCOMPARE(DepleteStock(store.dm(), Store, Product, 2),
                 u"Inventory error: P1 at S1 not found but 2 pieces sold."_s);
        QCOMPARE(store.scalar(u"SELECT count(*) FROM InventoryAmounts WHERE InventoryType = 0"_s).toInt(), 1);
        QCOMPARE(store.scalar(u"SELECT Quantity FROM InventoryAmounts WHERE InventoryType = 0"_s).toInt(), -6);
        // SQLite's || gives NULL if any operand is NULL. A result of "2024-03-15|" therefore means
        // SupplierID is stored as empty text, not NULL.
        QCOMPARE(store.scalar(u"SELECT PurchaseDate || '|' || SupplierID FROM InventoryAmounts "
                              "WHERE InventoryType = 0"_s).toString(),
                 u"2024-03-15|"_s);
        QCOMPARE(store.errorLog(), (QStringList{u"Inventory error: P1 at S1 not found but 4 pieces sold."_s,
                                                u"Inventory error: P1 at S1 not found but 2 pieces sold."_s}));
    }

    void restoringAddsToTheNewestBatch_data()
    {
        QTest::addColumn<bool>("batches");
        QTest::addColumn<QList<int>>("after");
        // Restoring 2 goes to May's 4, giving 6. With no batches, a new batch of 2 is created.
        QTest::newRow("newest batch") << true << QList<int>{3, 5, 6};
        QTest::newRow("no batch") << false << QList<int>{2};
    }

    void restoringAddsToTheNewestBatch()
    {
        QFETCH(bool, batches);
        StoreFixture store;
        if (batches)
            addThreeBatches(store);
        RestoreStock(store.dm(), Store, Product, 2);
        QTEST(store.batchQuantities(Store, Product), "after");
        QVERIFY(store.errorLog().isEmpty());
    }

    void restoringMayFillANegativeNewestBatch()
    {
        StoreFixture store;
        // With no batches, depleting 3 makes a batch of -3. Restoring 1 adds to it, giving -2,
        // instead of opening a new positive batch.
        DepleteStock(store.dm(), Store, Product, 3);
        RestoreStock(store.dm(), Store, Product, 1);
        QCOMPARE(store.batchQuantities(Store, Product), QList<int>{-2});
    }

    // The stock changes belong to the caller's transaction; the log does not.
    void aRolledBackSaleKeepsItsLogLines()
    {
        StoreFixture store;
        addThreeBatches(store);
        {
            // The transaction is destroyed at the end of the block without commit, which is
            // expected to roll back the depletion.
            Transaction transaction(store.dm().DB());
            // 20 against 12 on hand logs 8 missing pieces.
            DepleteStock(store.dm(), Store, Product, 20);
        }
        QCOMPARE(store.batchQuantities(Store, Product), (QList<int>{3, 5, 4}));
        QCOMPARE(store.errorLog(), QStringList{u"Inventory error: P1 at S1 missing 8 pieces."_s});
    }
};

QTEST_GUILESS_MAIN(TestStock)
#include "tst_stock.moc"
