/*
 * Checks that statements in the till's SQL dialect are translated for the engine and return the
 * expected rows. initTestCase fills one shared store with four sales, their items, two refunds and
 * two paid outs, and every slot that queries reads that same data, so a slot that left lasting
 * changes would alter the others' expected rows. translatesTheDialect compares TranslateDialect
 * output as text. The data-driven slots run whole statements through TQuery, by way of rowsOf and
 * compareRows, and compare sorted rows of strings. Other slots check weekday numbering, record
 * filters, value binding and the error for a missing table.
 */
#include "StoreFile.h"
#include "TestEnvironment.h"

#include "store/Dialect.h"
#include "store/EngineError.h"
#include "store/Query.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The statements of the till, receipt and history screens, run as written
// against a small day of trade on Friday 15 March 2024.
class TestDialect : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Opened once in initTestCase and kept until cleanupTestCase, so all slots share its rows.
    std::unique_ptr<StoreFile> store;

    // Runs sql with an optional record filter and its bound values, turns each value into text,
    // and sorts the rows. Because of the sort, expected lists must be written in sorted order and
    // the statement's own row order never matters. For example, "Chain" comes before "Tune-up".
    QList<QStringList> rowsOf(const QString &sql, const QString &filter = {}, const QVariantList &values = {})
    {
        TQuery query(store->db(), sql);
        // An empty filter with no values leaves the statement as it is, which is how compareRows
        // calls it.
        query.setFilter(filter, values);
        query.open();
        QList<QStringList> rows;
        for (const TRecord &record : query.rows()) {
            QStringList row;
            for (const QVariant &value : record.values())
                row.append(value.toString());
            rows.append(row);
        }
        // Compares whole rows as string lists, so ties on the first column are broken by the next
        // one.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

private slots:
    // The rows are chosen so that each filter in the statements below cuts something. Invoice
    // 2403000003 is work in progress. Invoice 2403000004 and one refund and one paid out fall on
    // other days. The doubled quote in O''Neil checks that quoted text survives translation.
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        // The store lives in the environment's data folder, so it goes away when env is reset.
        store = std::make_unique<StoreFile>(env->dataFolder() + u"kvtl.db"_s);
        store->run({
            u"INSERT INTO Customers (CustID, FirstName, LastName, HomePhone) VALUES (1, 'Ann', 'Smith', '555-0101')"_s,
            u"INSERT INTO Customers (CustID, FirstName, LastName, HomePhone) VALUES (2, 'Bo', 'O''Neil', '555-0202')"_s,
            u"INSERT INTO Products (ProductID, Description, PLU, SellingPrice) VALUES ('P1', 'Tune-up', '11', 40)"_s,
            u"INSERT INTO Products (ProductID, Description, PLU, SellingPrice) VALUES ('P2', 'Chain', '12', 15.5)"_s,
            u"INSERT INTO Sales (Invoice, CustID, DateTime, NetSale, Tax, PaymentType, WorkInProgress, DayOfWeek) "
            "VALUES ('2403000001', 1, '2024-03-15 09:10:00', 10, 0.7, 1, False, 2)"_s,
            u"INSERT INTO Sales (Invoice, CustID, DateTime, NetSale, Tax, PaymentType, WorkInProgress, DayOfWeek) "
            "VALUES ('2403000002', 2, '2024-03-15 11:00:00', 20.5, 1.4, 2, False, 9)"_s,
            u"INSERT INTO Sales (Invoice, CustID, DateTime, NetSale, Tax, PaymentType, WorkInProgress, DayOfWeek) "
            "VALUES ('2403000003', 1, '2024-03-15 12:00:00', 100, 7, 1, True, 5)"_s,
            u"INSERT INTO Sales (Invoice, CustID, DateTime, NetSale, Tax, PaymentType, WorkInProgress, DayOfWeek) "
            "VALUES ('2403000004', 2, '2024-03-10 10:00:00', 5, 0.35, 1, False, 0)"_s,
            u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded) VALUES ('2403000001', 'P1', 2, 0)"_s,
            u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded) VALUES ('2403000001', 'P2', 1, 0)"_s,
            u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded) VALUES ('2403000002', 'P1', 3, 0)"_s,
            u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded) VALUES ('2403000003', 'P2', 4, 0)"_s,
            u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded) VALUES ('2403000004', 'P2', 1, 0)"_s,
            u"INSERT INTO Refunds (StoreID, Invoice, DateTime, Amount) VALUES ('S1', '2403000004', '2024-03-15 13:00:00', 5)"_s,
            u"INSERT INTO Refunds (StoreID, Invoice, DateTime, Amount) VALUES ('S1', '2403000001', '2024-03-11 16:00:00', 2.5)"_s,
            u"INSERT INTO PaidOuts (DateTime, Amount) VALUES ('2024-03-15 08:00:00', 12.25)"_s,
            u"INSERT INTO PaidOuts (DateTime, Amount) VALUES ('2024-03-14 08:00:00', 99)"_s,
        });
    }

    // The store is released before the environment that holds its folder.
    void cleanupTestCase()
    {
        store.reset();
        env.reset();
    }

    // Each row pairs a dialect statement with the exact engine text expected from
    // TranslateDialect.
    void translatesTheDialect_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("engine");
        QTest::newRow("bracket names") << u"SELECT [SaleItems].[Invoice] FROM [SaleItems]"_s
                                       << u"SELECT \"SaleItems\".\"Invoice\" FROM \"SaleItems\""_s;
        // False and TRUE become 0 and 1 in any letter case.
        QTest::newRow("truth values") << u"WHERE (Sales.WorkInProgress)=False OR x = TRUE"_s
                                      << u"WHERE (Sales.WorkInProgress)=0 OR x = 1"_s;
        // Inside quotes, nothing is translated: not True, not brackets, not IF or THEN.
        QTest::newRow("literals untouched") << u"WHERE Reason = 'True [x] IF (a THEN b)'"_s
                                            << u"WHERE Reason = 'True [x] IF (a THEN b)'"_s;
        // Only CAST to DATE becomes date(). The next row shows that other casts pass through.
        QTest::newRow("cast to date") << u"WHERE CAST([DateTime] AS DATE)='2024-03-15'"_s
                                      << u"WHERE date(\"DateTime\")='2024-03-15'"_s;
        QTest::newRow("other casts kept") << u"SELECT CAST(x AS INTEGER)"_s << u"SELECT CAST(x AS INTEGER)"_s;
        // strftime counts Sunday as 0. Adding 6, taking the remainder by 7 and adding 1 gives
        // Monday 1 to Sunday 7. Friday gives (5 + 6) % 7 + 1 = 5, and Sunday gives (0 + 6) % 7 + 1
        // = 7.
        QTest::newRow("day of week") << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day"_s
                                     << u"SELECT ((CAST(strftime('%w', DateTime) AS INTEGER) + 6) % 7 + 1) AS Day"_s;
        // Each IF (... THEN ... ELSE ...) becomes a bracketed CASE, and a nested IF in the ELSE
        // becomes a nested CASE.
        QTest::newRow("nested if") << u"IF (a = 0 THEN 'x' ELSE IF (a = 1 THEN 'y' ELSE ''))"_s
                                   << u"(CASE WHEN a = 0 THEN 'x' ELSE (CASE WHEN a = 1 THEN 'y' ELSE '' END) END)"_s;
        // IF followed by EXISTS is not taken as the dialect's IF.
        QTest::newRow("if exists kept") << u"DROP TABLE IF EXISTS x"_s << u"DROP TABLE IF EXISTS x"_s;
    }

    void translatesTheDialect()
    {
        QFETCH(QString, statement);
        QFETCH(QString, engine);
        QCOMPARE(TranslateDialect(statement), engine);
    }

    // Expected totals for 15 March. Only invoices 2403000001 and 2403000002 are not work in
    // progress on that day: 10 + 20.5 = 30.5 from 2 invoices, with items 2 + 1 + 3 = 6.
    void endOfDayStatementsCountTheDay_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<QStringList>>("rows");
        // Quotes included, so each statement ends in ='2024-03-15' like the screen's text.
        const QString d = u"'2024-03-15'"_s;
        QTest::newRow("customers and sales")
            << u"SELECT Count(Sales.[Invoice]) AS CustCount, Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE ((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)="_s + d + u")"_s
            << QList<QStringList>{{u"2"_s, u"30.5"_s}};
        QTest::newRow("items")
            << u"SELECT Sum([SaleItems].Quantity) AS Items FROM Sales INNER JOIN [SaleItems] ON Sales.[Invoice] = [SaleItems].[Invoice] WHERE (((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)="_s + d + u"))"_s
            << QList<QStringList>{{u"6"_s}};
        QTest::newRow("refunds")
            << u"SELECT Sum(Refunds.Amount) AS Refunds FROM Refunds WHERE (CAST([DateTime] AS DATE)="_s + d + u")"_s
            << QList<QStringList>{{u"5"_s}};
        // This statement has no work-in-progress filter. Payment type 1 sums 10 + 100 = 110,
        // taking in invoice 2403000003, and type 2 is 20.5.
        QTest::newRow("payment types")
            << u"SELECT Sales.[PaymentType], Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE (CAST([DateTime] AS DATE)="_s + d + u")"_s + u" GROUP BY Sales.[PaymentType]"_s
            << QList<QStringList>{{u"1"_s, u"110"_s}, {u"2"_s, u"20.5"_s}};
        // The 99 paid out on 14 March falls outside the day.
        QTest::newRow("paid outs")
            << u"SELECT Sum(PaidOuts.Amount) AS PaidOuts FROM PaidOuts WHERE (CAST([DateTime] AS DATE)="_s + d + u")"_s
            << QList<QStringList>{{u"12.25"_s}};
    }

    void endOfDayStatementsCountTheDay() { compareRows(); }

    // Weekdays come from each row's DateTime, not from the stored DayOfWeek column. Sales on
    // Friday give day 5 with 2 invoices and 30.5. The sale of Sunday 10 March gives day 7 with 1
    // invoice and 5.
    void endOfWeekStatementsCountByWeekday_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("sales per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count(Sales.[Invoice]) AS CustCount, Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE ((Sales.WorkInProgress)=False) GROUP BY Day"_s
            << QList<QStringList>{{u"5"_s, u"2"_s, u"30.5"_s}, {u"7"_s, u"1"_s, u"5"_s}};
        // Refunds are grouped by the refund's own date: Monday 11 March gives day 1 with 2.5, and
        // Friday 15 March gives day 5 with 5.
        QTest::newRow("refunds per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count([Invoice]) AS CustCount, Sum(Amount) AS Sales FROM Refunds GROUP BY Day"_s
            << QList<QStringList>{{u"1"_s, u"1"_s, u"2.5"_s}, {u"5"_s, u"1"_s, u"5"_s}};
        QTest::newRow("items per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Sum([SaleItems].Quantity) AS Items FROM Sales INNER JOIN [SaleItems] ON Sales.[Invoice] = [SaleItems].[Invoice] WHERE ((Sales.WorkInProgress)=False) GROUP BY Day"_s
            << QList<QStringList>{{u"5"_s, u"6"_s}, {u"7"_s, u"1"_s}};
        // Each refund brings in the items of the invoice it refunds. The Monday refund of
        // 2403000001 counts 2 + 1 = 3 items on day 1, and the Friday refund of 2403000004 counts 1
        // item on day 5.
        QTest::newRow("refunded items per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Sum([SaleItems].Quantity) AS Items FROM Refunds INNER JOIN [SaleItems] ON Refunds.[Invoice] = [SaleItems].[Invoice] GROUP BY Day"_s
            << QList<QStringList>{{u"1"_s, u"3"_s}, {u"5"_s, u"1"_s}};
        // Adds both refunds, whatever their dates: 5 + 2.5 = 7.5.
        QTest::newRow("refund total") << u"SELECT Sum(Refunds.Amount) AS Refund FROM Refunds"_s
                                      << QList<QStringList>{{u"7.5"_s}};
    }

    void endOfWeekStatementsCountByWeekday() { compareRows(); }

    // Monday 11 March to Sunday 17 March 2024, midnight and the last second alike.
    void theDayOfTheWeekIsIsoNumbered_data()
    {
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<int>("weekday");
        // Starts from Monday 11 March, so day offset 0 to 6 maps to expected weekday 1 to 7. Both
        // ends of each day are tested so that the time of day cannot shift the date.
        for (int day = 0; day < 7; ++day) {
            const QString date = QDate(2024, 3, 11).addDays(day).toString(Qt::ISODate);
            QTest::addRow("%s start", qPrintable(date)) << date + u" 00:00:00"_s << day + 1;
            QTest::addRow("%s end", qPrintable(date)) << date + u" 23:59:59"_s << day + 1;
        }
    }

    void theDayOfTheWeekIsIsoNumbered()
    {
        QFETCH(QString, dateTime);
        QFETCH(int, weekday);
        // The date-time is bound to the placeholder, so EXTRACT is tested on a bound value rather
        // than on a column.
        TQuery query(store->db(), u"SELECT EXTRACT(DAYOFWEEK FROM ?) AS Day"_s, {dateTime});
        query.open();
        QCOMPARE(query.value(u"Day"_s).toInt(), weekday);
    }

    // History rows are deduplicated over date, description, PLU and price, and no work-in-progress
    // filter applies, so invoice 2403000003 is listed.
    void customerHistoryListsDistinctPurchases_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<QStringList>>("rows");
        // Each row appends one customer condition to the shared join of sales, items, products and
        // customers.
        const QString start = u"SELECT DISTINCT DateTime, Description, PLU, SellingPrice FROM Sales AS T1, SaleItems AS T2, Products AS T3, Customers AS T4 WHERE T2.Invoice=T1.Invoice AND T3.ProductID=T2.ProductID AND T4.CustID=T1.CustID AND "_s;
        // CustID 1 has invoice 2403000001, with both products at 09:10, and invoice 2403000003,
        // with the chain at 12:00. That makes three distinct rows.
        const QList<QStringList> smith{{u"2024-03-15 09:10:00"_s, u"Chain"_s, u"12"_s, u"15.5"_s},
                                       {u"2024-03-15 09:10:00"_s, u"Tune-up"_s, u"11"_s, u"40"_s},
                                       {u"2024-03-15 12:00:00"_s, u"Chain"_s, u"12"_s, u"15.5"_s}};
        QTest::newRow("by number") << start + u"T4.CustID=1"_s << smith;
        // The doubled quote is the SQL escape for O'Neil. Lastname is spelled with a lower-case n
        // here while the table uses LastName, and the row is expected to match anyway.
        QTest::newRow("by last name") << start + u"T4.Lastname='O''Neil'"_s
                                      << QList<QStringList>{{u"2024-03-10 10:00:00"_s, u"Chain"_s, u"12"_s, u"15.5"_s},
                                                            {u"2024-03-15 11:00:00"_s, u"Tune-up"_s, u"11"_s, u"40"_s}};
        QTest::newRow("by telephone") << start + u"T4.HomePhone='555-0101'"_s << smith;
        // A phone number that nobody has gives an empty result rather than an error.
        QTest::newRow("nobody") << start + u"T4.HomePhone='555-9999'"_s << QList<QStringList>{};
    }

    void customerHistoryListsDistinctPurchases() { compareRows(); }

    // The expected day comes from the stored DayOfWeek column through the nested IF: 2 is Tuesday,
    // 9 matches no branch and gives '', and 0 is Sunday. Invoice 2403000001 is a Friday sale by
    // date but holds 2.
    void workOrderQueriesHonourTheRecordFilter_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("lastName");
        QTest::newRow("Tuesday") << u"2403000001"_s << u"Tuesday"_s << u"Smith"_s;
        QTest::newRow("no such weekday") << u"2403000002"_s << u""_s << u"O'Neil"_s;
        QTest::newRow("Sunday") << u"2403000004"_s << u"Sunday"_s << u"O'Neil"_s;
    }

    void workOrderQueriesHonourTheRecordFilter()
    {
        QFETCH(QString, number);
        QFETCH(QString, day);
        QFETCH(QString, lastName);
        // Two table aliases are joined, so the filter's unqualified Invoice below must still
        // resolve to s.Invoice.
        TQuery invoice(store->db(), u"SELECT s.Invoice, s.Discount, s.Coupon, s.Tax, s.NetSale, s.Notes, s.Time, s.DayOfWeek, c.FirstName, c.LastName, c.HomePhone, IF (s.DayOfWeek = 0 THEN 'Sunday' ELSE IF (s.DayOfWeek = 1 THEN 'Monday' ELSE IF (s.DayOfWeek = 2 THEN 'Tuesday'  ELSE IF (s.DayOfWeek = 3 THEN 'Wednesday' ELSE IF (s.DayOfWeek = 4 THEN 'Thursday' ELSE IF (s.DayOfWeek = 5 THEN 'Friday' ELSE IF (s.DayOfWeek = 6 THEN 'Saturday' ELSE ''))))))) AS Day FROM Customers c INNER JOIN Sales s ON (c.CustID = s.CustID)"_s);
        invoice.open();
        // Unfiltered, every one of the four sales joins its customer.
        QCOMPARE(invoice.rows().size(), 4);
        // Changing the filter takes effect on the next open, so the query is opened again.
        invoice.setFilter(u"Invoice=?"_s, {number});
        invoice.open();
        QCOMPARE(invoice.rows().size(), 1);
        QCOMPARE(invoice.text(u"Day"_s), day);
        QCOMPARE(invoice.text(u"LastName"_s), lastName);
    }

    // Filters the receipt join down to one invoice. The two lines come back sorted by description.
    void receiptLinesHonourTheRecordFilter()
    {
        const QList<QStringList> lines = rowsOf(
            u"SELECT p.Description, p.SellingPrice, si.ProductID, si.Quantity, si.Invoice FROM Products p INNER JOIN SaleItems si ON (p.ProductID = si.ProductID)"_s,
            u"Invoice=?"_s, {u"2403000001"_s});
        QCOMPARE(lines, (QList<QStringList>{{u"Chain"_s, u"15.5"_s, u"P2"_s, u"1"_s, u"2403000001"_s},
                                            {u"Tune-up"_s, u"40"_s, u"P1"_s, u"2"_s, u"2403000001"_s}}));
    }

    // The statement's values fill its marks, the filter's values the filter's.
    void aQueryBindsItsValues()
    {
        // The statement's own placeholder is bound to O'Neil, whose invoices are 2403000002 and
        // 2403000004.
        TQuery history(store->db(),
                       u"SELECT T1.Invoice, T4.LastName FROM Sales AS T1, Customers AS T4 "
                       "WHERE T4.CustID=T1.CustID AND T4.Lastname=?"_s,
                       {u"O'Neil"_s});
        // The filter's placeholder takes its own value. Removing 2403000002 leaves exactly one
        // row, 2403000004.
        history.setFilter(u"Invoice<>?"_s, {u"2403000002"_s});
        history.open();
        QCOMPARE(history.rows().size(), 1);
        QCOMPARE(history.text(u"Invoice"_s), u"2403000004"_s);
        // Sets the price to itself, so the shared data stays as it is while execSQL reports the
        // one Products row that matches P1.
        TQuery touch(store->db(), u"UPDATE Products SET SellingPrice = SellingPrice WHERE ProductID = ?"_s,
                     {u"P1"_s});
        QCOMPARE(touch.execSQL(), 1);
    }

    // The engine error must carry this exact numbered message, the same text the TDM tests expect
    // for a dropped table.
    void aQueryOnAMissingTableIsAnEngineError()
    {
        TQuery query(store->db(), u"SELECT * FROM NoSuchTable"_s);
        try {
            query.open();
            QFAIL("a query on a missing table ran");
        } catch (const EDBEngineError &error) {
            QCOMPARE(error.message(), u"Database Engine Error # 11010 Table 'NoSuchTable' does not exist"_s);
        }
    }

private:
    // The shared body of the three row-comparing slots. It needs sql and rows columns in the
    // current data row.
    void compareRows()
    {
        QFETCH(QString, sql);
        QFETCH(QList<QStringList>, rows);
        QCOMPARE(rowsOf(sql), rows);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
