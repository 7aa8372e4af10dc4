/*
 * Tests saving, finding and searching stock batches against a StoreFixture database. batch()
 * builds a BatchOnScreen as the form would hold it: a four-part key of store, supplier, product
 * and purchase date, with prices and quantities as typed text. Each test saves through SaveBatch,
 * then reads back either with plain SQL on the Inventory and InventoryAmounts tables or through
 * FindBatch and SearchBatches. A batch is one Inventory row plus one InventoryAmounts row per
 * quantity box that holds a number, indexed by box.
 */
#include "till/InventoryEntry.h"

#include "config/TextHelpers.h"
#include "store/EngineError.h"
#include "store/Query.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include "LocaleScope.h"
#include "StoreFixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QDate March15(2024, 3, 15);

// Only the first quantity box is filled. The remaining QuantityKinds boxes stay null strings,
// which store no row.
BatchOnScreen batch(const QString &onHand, const QString &product = u"P100"_s, const QString &supplier = u"ACME"_s)
{
    BatchOnScreen entered;
    entered.key = {u"S1"_s, supplier, product, March15};
    entered.purchasePrice = u"2.5"_s;
    entered.sellingPrice = u"4.99"_s;
    entered.quantities[0] = onHand;
    return entered;
}

// The amounts rows of a batch as "type:quantity", by type.
QStringList amountsOf(StoreFixture &store, const QString &product = u"P100"_s)
{
    QStringList rows;
    // Rows are ordered by InventoryType so that expected lists can be written in box order. Only
    // the product filters them.
    QSqlQuery query = Sql::run(store.dm().DB(),
                               u"SELECT InventoryType, Quantity FROM InventoryAmounts WHERE ProductID = ? "
                               "ORDER BY InventoryType"_s,
                               {product});
    while (query.next())
        rows.append(query.value(0).toString() + u':' + query.value(1).toString());
    return rows;
}

QStringList productsFound(const TQuery &found)
{
    QStringList products;
    // Products are collected in the order the query returns them. Callers sort them before
    // comparing.
    for (const TRecord &row : found.rows())
        products.append(row.asString(u"ProductID"_s));
    return products;
}
}

class TestInventoryEntry : public QObject
{
    Q_OBJECT

private slots:
    void aNewBatchStoresOneRowPerQuantityGiven()
    {
        StoreFixture store;
        SaveBatch(store.dm(), batch(u"10"_s));
        QCOMPARE(store.count(u"Inventory"_s), 1);
        // A new batch is stored with Modified set to 1, its date in ISO form, and its price text
        // parsed to a number.
        QCOMPARE(store.scalar(u"SELECT Modified FROM Inventory"_s).toInt(), 1);
        QCOMPARE(store.scalar(u"SELECT PurchaseDate FROM Inventory"_s).toString(), u"2024-03-15"_s);
        QCOMPARE(store.scalar(u"SELECT SellingPrice FROM Inventory"_s).toDouble(), 4.99);
        QCOMPARE(amountsOf(store), QStringList{u"0:10"_s});
    }

    // Saving again keeps a row whose quantity became 0; an empty box makes no row.
    void savingTwiceKeepsRowsAndAddsOnlyQuantitiesGiven()
    {
        StoreFixture store;
        SaveBatch(store.dm(), batch(u"10"_s));
        // Modified is reset so that the second save can be seen setting it again.
        store.exec(u"UPDATE Inventory SET Modified = 0"_s);
        BatchOnScreen again = batch(u"0"_s);
        // A null box 1 creates no row. Box 0, now "0", keeps its row as 0:0, and box 6 adds 6:3.
        again.quantities[1] = QString();
        again.quantities[6] = u"3"_s;
        SaveBatch(store.dm(), again);
        QCOMPARE(store.count(u"Inventory"_s), 1);
        QCOMPARE(store.scalar(u"SELECT Modified FROM Inventory"_s).toInt(), 1);
        QCOMPARE(amountsOf(store), (QStringList{u"0:0"_s, u"6:3"_s}));
    }

    void quantitiesAreReadLeniently_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        // A negative number is stored as typed, and "12 pcs" keeps its leading 12. Text with no
        // number, or an empty box, stores no row, while the Inventory row is still saved.
        QTest::newRow("negative") << u"-2"_s << QStringList{u"0:-2"_s};
        QTest::newRow("no number") << u"abc"_s << QStringList();
        QTest::newRow("number in words") << u"12 pcs"_s << QStringList{u"0:12"_s};
        QTest::newRow("empty") << QString() << QStringList();
    }

    void quantitiesAreReadLeniently()
    {
        QFETCH(QString, typed);
        StoreFixture store;
        SaveBatch(store.dm(), batch(typed));
        QTEST(amountsOf(store), "stored");
        QCOMPARE(store.count(u"Inventory"_s), 1);
    }

    // Nothing of a batch is stored when any part of it cannot be.
    void aFailedSaveStoresNothing_data()
    {
        QTest::addColumn<QString>("inTransit");
        QTest::addColumn<QString>("sellingPrice");
        QTest::addColumn<QString>("reason");
        QTest::newRow("quantity too large") << u"99999999999"_s << u"4.99"_s
                                            << u"'99999999999' is not a valid integer value"_s;
        QTest::newRow("price no number") << u"2"_s << u"cheap"_s << u"'cheap' is not a valid floating point value"_s;
        QTest::newRow("database refuses") << u"7"_s << u"4.99"_s
                                          << u"Database Engine Error # 11949 no stock in transit"_s;
    }

    void aFailedSaveStoresNothing()
    {
        QFETCH(QString, inTransit);
        QFETCH(QString, sellingPrice);
        QFETCH(QString, reason);
        StoreFixture store;
        // The trigger lets the database itself refuse any amount of 7, which the "database
        // refuses" row puts in box 3.
        store.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON InventoryAmounts WHEN NEW.Quantity = 7 "
                   "BEGIN SELECT RAISE(ABORT, 'no stock in transit'); END"_s);
        BatchOnScreen entered = batch(u"5"_s);
        entered.quantities[3] = inTransit;
        entered.sellingPrice = sellingPrice;
        try {
            SaveBatch(store.dm(), entered);
            QFAIL("the batch was stored");
        } catch (const AppError &error) {
            // Each failure reaches the caller as an AppError. BatchNotStoredMessage prefixes its
            // text with the fixed sentence.
            QCOMPARE(BatchNotStoredMessage(error.message()), u"The stock purchase was not stored. "_s + reason);
        }
        // Neither table keeps a row, including the Inventory row and the box 0 amount written
        // before the failing part.
        QCOMPARE(store.count(u"Inventory"_s), 0);
        QCOMPARE(store.count(u"InventoryAmounts"_s), 0);
    }

    void anEmptyPriceClearsIt()
    {
        StoreFixture store;
        SaveBatch(store.dm(), batch(u"1"_s));
        BatchOnScreen cleared = batch(u"1"_s);
        // A price of only spaces is stored as NULL, not as zero.
        cleared.purchasePrice = u"  "_s;
        SaveBatch(store.dm(), cleared);
        QVERIFY(store.scalar(u"SELECT PurchasePrice FROM Inventory"_s).isNull());
    }

    void aStoredBatchIsFoundWithItsQuantities()
    {
        StoreFixture store;
        BatchOnScreen entered = batch(u"10"_s);
        entered.quantities[2] = u"4"_s;
        SaveBatch(store.dm(), entered);
        // Rows the fixture adds itself do not change the saved quantities that FindBatch returns.
        store.addBatch(u"S1"_s, u"P100"_s, March15, 9, u"ACME"_s, 8);
        const std::optional<BatchOnScreen> found = FindBatch(store.dm(), entered.key);
        QVERIFY(found);
        QCOMPARE(found->key.productID, u"P100"_s);
        QCOMPARE(found->key.purchaseDate, March15);
        QCOMPARE(found->purchasePrice, u"2.5"_s);
        QCOMPARE(found->sellingPrice, u"4.99"_s);
        // Boxes that were never filled come back as null strings, not as "0".
        const std::array<QString, QuantityKinds> quantities{u"10"_s, {}, u"4"_s, {}, {}, {}, {}};
        QCOMPARE(found->quantities, quantities);
    }

    void aBatchIsFoundOnlyByAllFourKeyValues_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QDate>("date");
        QTest::newRow("other store") << u"S2"_s << u"ACME"_s << u"P100"_s << March15;
        QTest::newRow("other supplier") << u"S1"_s << u"BOLT"_s << u"P100"_s << March15;
        QTest::newRow("other product") << u"S1"_s << u"ACME"_s << u"P200"_s << March15;
        QTest::newRow("other day") << u"S1"_s << u"ACME"_s << u"P100"_s << March15.addDays(1);
    }

    // Each data row changes exactly one key value against the saved batch, and nothing is found.
    void aBatchIsFoundOnlyByAllFourKeyValues()
    {
        QFETCH(QString, store);
        QFETCH(QString, supplier);
        QFETCH(QString, product);
        QFETCH(QDate, date);
        StoreFixture fixture;
        SaveBatch(fixture.dm(), batch(u"10"_s));
        QVERIFY(!FindBatch(fixture.dm(), {store, supplier, product, date}));
    }

    // A price is shown as the locale writes it, so that saving it again reads the same number.
    void aLoadedPriceSavesAgainUnderACommaLocale()
    {
        // Under the German locale the comma is the decimal separator, so "4,99" is read as 4.99
        // and shown again as "4,99".
        const LocaleScope comma(QLocale::German);
        StoreFixture store;
        BatchOnScreen entered = batch(u"1"_s);
        entered.purchasePrice = u"2,5"_s;
        entered.sellingPrice = u"4,99"_s;
        SaveBatch(store.dm(), entered);
        const std::optional<BatchOnScreen> found = FindBatch(store.dm(), entered.key);
        QCOMPARE(found->sellingPrice, u"4,99"_s);
        SaveBatch(store.dm(), *found);
        QCOMPARE(store.scalar(u"SELECT SellingPrice FROM Inventory"_s).toDouble(), 4.99);
    }

    void searchTakesTheIDsGiven_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("found");
        // An empty ID places no condition on its column, so all three batches are found.
        QTest::newRow("every batch") << QString() << QString() << QString()
                                     << QStringList{u"O'Neil"_s, u"P100"_s, u"P200"_s};
        QTest::newRow("store and product") << u"S1"_s << QString() << u"P100"_s << QStringList{u"P100"_s};
        QTest::newRow("supplier") << QString() << u"BOLT"_s << QString() << QStringList{u"P200"_s};
        // An ID holding an apostrophe is matched as typed.
        QTest::newRow("apostrophe") << QString() << QString() << u"O'Neil"_s << QStringList{u"O'Neil"_s};
        QTest::newRow("nothing matches") << u"S9"_s << QString() << QString() << QStringList();
    }

    void searchTakesTheIDsGiven()
    {
        QFETCH(QString, store);
        QFETCH(QString, supplier);
        QFETCH(QString, product);
        StoreFixture fixture;
        SaveBatch(fixture.dm(), batch(u"1"_s));
        SaveBatch(fixture.dm(), batch(u"2"_s, u"P200"_s, u"BOLT"_s));
        SaveBatch(fixture.dm(), batch(u"3"_s, u"O'Neil"_s));
        // The first four columns of the result must be the key columns in this order.
        const TQuery found = SearchBatches(fixture.dm(), store, supplier, product);
        QStringList products = productsFound(found);
        products.sort();
        QTEST(products, "found");
        QCOMPARE(found.fieldNames().mid(0, 4),
                 (QStringList{u"StoreID"_s, u"SupplierID"_s, u"ProductID"_s, u"PurchaseDate"_s}));
    }
};

QTEST_MAIN(TestInventoryEntry)
#include "tst_inventoryentry.moc"
