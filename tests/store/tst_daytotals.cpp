#include "StoreFixture.h"

#include "store/DayTotals.h"
#include "store/Sql.h"
#include "store/Upgrade.h"
#include "store/fDM.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Two days of completed sales, one on each of two payment types and one
// without amounts, and a work order not yet paid.
const QStringList TradedSales{
    u"INSERT INTO Sales (Invoice, DateTime, PaymentType, NetSale, Discount, Coupon, Tax, WorkInProgress) VALUES "
    "('A1', '2024-03-15T09:00:00', 1, 10.1, 0, 0, 0.5, 0), "
    "('A2', '2024-03-15T10:00:00', 2, 20.2, 0.1, 1, 1.5, 0), "
    "('A3', '2024-03-16T11:00:00', 1, 0.3, NULL, NULL, NULL, 0), "
    "('W1', '2024-03-15T12:00:00', 1, 40, 0, 0, 2, 1)"_s,
    u"INSERT INTO SaleItems (Invoice, ProductID, Quantity) VALUES "
    "('A1', 'P1', 2), ('A1', 'P2', 1), ('A2', 'P1', 3), ('A3', 'P3', 1), ('W1', 'P1', 5)"_s,
};

QStringList rowTexts(const Sql::Rows &rows)
{
    QStringList texts;
    for (int row = 0; row < rows.count(); ++row) {
        QStringList values;
        for (const QVariant &value : rows.row(row))
            values.append(value.isNull() ? u"null"_s : value.toString());
        texts.append(values.join(u" | "_s));
    }
    return texts;
}

// The totals kept, as the closing figures read them: by payment type
// (wholeDay 0) or over every payment type (wholeDay 1).
QStringList keptTotals(TDM &dm, int wholeDay)
{
    return rowTexts(Sql::select(
        dm.DB(),
        u"SELECT Day, PaymentType, SaleCount, Customers, CASE WHEN SalesCounted > 0 THEN round(Sales, 6) END, "
        "round(Paid, 6), CASE WHEN ItemsCounted > 0 THEN Items END FROM DayTotals WHERE WholeDay = ? AND SaleCount > 0 "
        "ORDER BY Day, PaymentType"_s,
        {wholeDay}));
}

// The same totals worked out from the sales and their lines themselves.
QStringList totalsOfTheSales(TDM &dm, int wholeDay)
{
    const QString paymentType = wholeDay ? u"NULL"_s : u"s.PaymentType"_s;
    const QString sameType = wholeDay ? QString() : u" AND x.PaymentType IS s.PaymentType"_s;
    return rowTexts(Sql::select(
        dm.DB(),
        u"SELECT date(s.DateTime), "_s + paymentType
            + u" AS Type, count(*), count(s.Invoice), round(sum(s.NetSale), 6), "
              "round(total(s.NetSale * (1 - COALESCE(s.Discount, 0)) - COALESCE(s.Coupon, 0) + COALESCE(s.Tax, 0)), 6), "
              "(SELECT sum(i.Quantity) FROM Sales x JOIN SaleItems i ON i.Invoice = x.Invoice WHERE x.WorkInProgress = 0 "
              "AND date(x.DateTime) = date(s.DateTime)"_s
            + sameType
            + u") FROM Sales s WHERE s.WorkInProgress = 0 AND date(s.DateTime) IS NOT NULL GROUP BY 1, 2 ORDER BY 1, 2"_s));
}

} // namespace

// The day totals that the store keeps beside the sales for the till's
// closing figures: whatever writes the sales or their lines, the totals
// stay those of the sales themselves.
class TestDayTotals : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;

    void trade()
    {
        for (const QString &statement : TradedSales)
            store->exec(statement);
    }

    void verifyTotalsAreThoseOfTheSales()
    {
        QCOMPARE(keptTotals(store->dm(), 0), totalsOfTheSales(store->dm(), 0));
        QCOMPARE(keptTotals(store->dm(), 1), totalsOfTheSales(store->dm(), 1));
        // A day and payment type left with no sale keeps nothing, not even dust.
        QCOMPARE(store->scalar(u"SELECT count(*) FROM DayTotals WHERE SaleCount = 0 AND (Customers <> 0 OR "
                               "Sales <> 0 OR SalesCounted <> 0 OR Paid <> 0 OR Items <> 0 OR ItemsCounted <> 0)"_s)
                     .toInt(),
                 0);
    }

private slots:
    void init() { store = std::make_unique<StoreFixture>(); }
    void cleanup() { store.reset(); }

    void writesKeepTheTotals_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("as written") << QStringList{};
        QTest::newRow("lines before their sale")
            << QStringList{u"INSERT INTO SaleItems (Invoice, ProductID, Quantity) VALUES ('B1', 'P1', 4)"_s,
                           u"INSERT INTO Sales (Invoice, DateTime, PaymentType, NetSale, WorkInProgress) "
                           "VALUES ('B1', '2024-03-15T13:00:00', 3, 5, 0)"_s};
        QTest::newRow("work order paid") << QStringList{u"UPDATE Sales SET WorkInProgress = 0 WHERE Invoice = 'W1'"_s};
        QTest::newRow("sale reopened") << QStringList{u"UPDATE Sales SET WorkInProgress = 1 WHERE Invoice = 'A1'"_s};
        QTest::newRow("sale moved to another day")
            << QStringList{u"UPDATE Sales SET DateTime = '2024-03-17T09:00:00' WHERE Invoice = 'A2'"_s};
        QTest::newRow("time changed within the day")
            << QStringList{u"UPDATE Sales SET DateTime = '2024-03-15T18:00:00' WHERE Invoice = 'A1'"_s};
        QTest::newRow("date taken away") << QStringList{u"UPDATE Sales SET DateTime = NULL WHERE Invoice = 'A1'"_s};
        QTest::newRow("payment type changed") << QStringList{u"UPDATE Sales SET PaymentType = 3 WHERE Invoice = 'A1'"_s};
        QTest::newRow("payment type emptied")
            << QStringList{u"UPDATE Sales SET PaymentType = NULL WHERE Invoice IN ('A1', 'A2')"_s};
        QTest::newRow("amounts changed")
            << QStringList{u"UPDATE Sales SET NetSale = 11, Discount = 0.2, Coupon = 2, Tax = 1 WHERE Invoice = 'A2'"_s};
        QTest::newRow("amount emptied") << QStringList{u"UPDATE Sales SET NetSale = NULL WHERE Invoice = 'A3'"_s};
        QTest::newRow("invoice renumbered") << QStringList{u"UPDATE Sales SET Invoice = 'A9' WHERE Invoice = 'A1'"_s};
        QTest::newRow("other fields changed")
            << QStringList{u"UPDATE Sales SET Printed = 1, Modified = 1, Notes = 'x'"_s};
        QTest::newRow("quantity changed")
            << QStringList{u"UPDATE SaleItems SET Quantity = 7 WHERE Invoice = 'A1' AND ProductID = 'P1'"_s};
        QTest::newRow("quantity emptied") << QStringList{u"UPDATE SaleItems SET Quantity = NULL WHERE Invoice = 'A3'"_s};
        QTest::newRow("line moved to another sale")
            << QStringList{u"UPDATE SaleItems SET Invoice = 'A3' WHERE Invoice = 'A1' AND ProductID = 'P2'"_s};
        QTest::newRow("line deleted") << QStringList{u"DELETE FROM SaleItems WHERE Invoice = 'A2'"_s};
        QTest::newRow("sale deleted") << QStringList{u"DELETE FROM Sales WHERE Invoice = 'A1'"_s};
        QTest::newRow("every sale deleted") << QStringList{u"DELETE FROM Sales"_s};
        QTest::newRow("every line deleted") << QStringList{u"DELETE FROM SaleItems"_s};
        QTest::newRow("sale without a date")
            << QStringList{u"INSERT INTO Sales (Invoice, DateTime, PaymentType, NetSale, WorkInProgress) "
                           "VALUES ('N1', NULL, 1, 5, 0)"_s,
                           u"INSERT INTO SaleItems (Invoice, ProductID, Quantity) VALUES ('N1', 'P1', 1)"_s};
    }

    void writesKeepTheTotals()
    {
        QFETCH(QStringList, statements);
        trade();
        for (const QString &statement : statements)
            store->exec(statement);
        verifyTotalsAreThoseOfTheSales();
    }

    // Money added and taken off again comes back to the cent: no binary
    // dust for the boxes to show.
    void moneySumsKeepNoDust()
    {
        store->exec(u"INSERT INTO Sales (Invoice, DateTime, PaymentType, NetSale, Tax, WorkInProgress) VALUES "
                    "('D1', '2024-03-20T09:00:00', 1, 0.1, 0.01, 0), ('D2', '2024-03-20T09:01:00', 1, 0.2, 0.02, 0), "
                    "('D3', '2024-03-20T09:02:00', 1, 0.7, 0.07, 0)"_s);
        store->exec(u"DELETE FROM Sales WHERE Invoice IN ('D1', 'D2')"_s);
        // The payment type's row and the whole day's.
        const QString sums = u"SELECT group_concat(Sales || ' ' || Paid, '; ') FROM DayTotals WHERE Day = '2024-03-20'"_s;
        QCOMPARE(store->scalar(sums).toString(), u"0.7 0.77; 0.7 0.77"_s);
        store->exec(u"DELETE FROM Sales WHERE Invoice = 'D3'"_s);
        QCOMPARE(store->scalar(sums).toString(), u"0.0 0.0; 0.0 0.0"_s);
    }

    // A store made before the totals were kept gets them once, adding up
    // the sales it holds; a store that has them is left as it is.
    void anEarlierStoreIsAddedUpOnce()
    {
        trade();
        const QSqlDatabase db = store->dm().DB();
        DayTotals::drop(db);
        QVERIFY(!DayTotals::isCurrent(db));
        QVERIFY(Upgrade::addDayTotals(db));
        QVERIFY(DayTotals::isCurrent(db));
        verifyTotalsAreThoseOfTheSales();
        QVERIFY(!Upgrade::addDayTotals(db));
    }

    // A trigger of another form (an earlier version's, or one changed by
    // hand) is replaced, and the totals are added up again.
    void anAlteredTriggerIsBuiltAgain()
    {
        const QSqlDatabase db = store->dm().DB();
        store->exec(u"DROP TRIGGER DayTotals_LineAdded"_s);
        store->exec(u"CREATE TRIGGER DayTotals_LineAdded AFTER INSERT ON SaleItems BEGIN SELECT 1; END"_s);
        trade();
        QVERIFY(keptTotals(store->dm(), 0) != totalsOfTheSales(store->dm(), 0));
        QVERIFY(Upgrade::addDayTotals(db));
        verifyTotalsAreThoseOfTheSales();
        store->exec(u"INSERT INTO SaleItems (Invoice, ProductID, Quantity) VALUES ('A1', 'P9', 6)"_s);
        verifyTotalsAreThoseOfTheSales();
    }
};

QTEST_GUILESS_MAIN(TestDayTotals)
#include "tst_daytotals.moc"
