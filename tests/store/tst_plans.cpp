/*
 * Checks the query plans the SQLite engine makes for the end-of-day and end-of-week statements,
 * the purchase history, receipts, the rows waiting to be sent, the stock walk, the lookups and the
 * refund numbering trigger. Each test gets a fresh StoreFixture through init and asks for a
 * statement's plan through QueryPlan. verifyUsesIndexes then demands the named indexes, no
 * automatic index and an exact list of tables read whole. tablesReadWhole finds those tables from
 * the SCAN steps and excuses an index walk that a LIMIT stops early. Where the code itself issues
 * the statements, a StatementTrace on the connection records its reads, and the traced text is
 * what gets planned.
 */
#include "StatementTrace.h"
#include "StoreFixture.h"

#include "store/DayTotals.h"
#include "store/Dialect.h"
#include "store/Lookups.h"
#include "store/Schema.h"
#include "store/Stock.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "till/EndOfDay.h"
#include "till/EndOfWeek.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tables a plan reads whole ("SCAN Sales", "SCAN T1", ...), by the name
// or alias that the plan gives. A walk in index order that a LIMIT stops
// (the last invoice) reads only as far as the limit.
QStringList tablesReadWhole(const QString &statement, const QStringList &plan)
{
    // Captures the name or alias after SCAN at the start of a step. SEARCH steps, which go through
    // a key, are never counted.
    static const QRegularExpression scan(u"^SCAN (\\w+)"_s);
    static const QRegularExpression limited(u"LIMIT (\\d+|\\?)$"_s);
    // A walk counts as stopped early only when the statement ends in LIMIT with a number or a
    // placeholder and no step sorts into a temp b-tree. SCAN Sales USING INDEX with LIMIT 1 is
    // excused. The same scan with USE TEMP B-TREE FOR ORDER BY must read every row first, so it is
    // counted.
    const bool stopsEarly = limited.match(statement).hasMatch() && !plan.join(u'\n').contains(u"TEMP B-TREE"_s);
    QStringList scanned;
    for (const QString &step : plan) {
        const auto match = scan.match(step);
        // A plain scan always counts. An index scan counts unless the limit stops it.
        if (match.hasMatch() && !(stopsEarly && step.contains(u" INDEX "_s)))
            scanned.append(match.captured(1));
    }
    return scanned;
}

QString described(const QString &statement, const QStringList &plan)
{
    // Gives the statement, then each plan step on its own indented line, for failure messages.
    return statement + u"\n  "_s + plan.join(u"\n  "_s);
}

} // namespace

// The plans the engine makes for the till's, the history's and the
// synchronisation's statements, after the dialect, on a file built by the
// schema code: each finds its rows through an index instead of reading a
// growing table whole.
class TestPlans : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;

    // Plans the statement on the fixture's connection, one step per entry.
    QStringList planOf(const QString &statement) { return QueryPlan(store->dm().DB(), statement); }

    // The statement finds its rows through the indexes, reads no other
    // table than wholeReads from end to end, and needs no index that the
    // engine would have to build for itself.
    void verifyUsesIndexes(const QString &statement, const QStringList &indexes, const QStringList &wholeReads)
    {
        const QStringList plan = planOf(statement);
        const QString steps = plan.join(u'\n') + u'\n';
        for (const QString &index : indexes) {
            // The word boundary keeps an index name from matching a longer name that starts with
            // it. The name is escaped because it goes into a pattern.
            const QRegularExpression uses(u"INDEX "_s + QRegularExpression::escape(index) + u"\\b"_s);
            QVERIFY2(uses.match(steps).hasMatch(), qPrintable(described(statement, plan)));
        }
        // AUTOMATIC marks an index the engine would build for this statement at run time, because
        // no index the schema makes serves it.
        QVERIFY2(!steps.contains(u"AUTOMATIC"_s), qPrintable(described(statement, plan)));
        // The comparison is exact: the order and count of the tables read whole must equal
        // wholeReads, and an empty list means none at all.
        QVERIFY2(tablesReadWhole(statement, plan) == wholeReads, qPrintable(described(statement, plan)));
    }

private slots:
    // Each test starts on a new StoreFixture, so no plan is shaped by rows an earlier test added.
    void init() { store = std::make_unique<StoreFixture>(); }
    void cleanup() { store.reset(); }

    void tillAndHistoryStatements_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("indexes");
        // The tables the statement reads whole, by its definition.
        QTest::addColumn<QStringList>("wholeReads");

        // The day's statements select by the date of DateTime and must find those rows through
        // Sales_Date, reading no table whole.
        QTest::newRow("end of day: customers and sales")
            << u"SELECT Count(Sales.[Invoice]) AS CustCount, Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE "
               "((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)=?)"_s
            << QStringList{u"Sales_Date"_s} << QStringList{};
        QTest::newRow("end of day: items")
            << u"SELECT Sum([SaleItems].Quantity) AS Items FROM Sales INNER JOIN [SaleItems] ON Sales.[Invoice] = "
               "[SaleItems].[Invoice] WHERE (((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)=?))"_s
            << QStringList{u"Sales_Date"_s} << QStringList{};
        QTest::newRow("end of day: refunds")
            << u"SELECT Sum(Refunds.Amount) AS Refunds FROM Refunds WHERE (CAST([DateTime] AS DATE)=?)"_s
            << QStringList{u"Refunds_Date"_s} << QStringList{};
        QTest::newRow("end of day: payment types")
            << u"SELECT Sales.[PaymentType], Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE (CAST([DateTime] AS "
               "DATE)=?) GROUP BY Sales.[PaymentType]"_s
            << QStringList{u"Sales_Date"_s} << QStringList{};
        QTest::newRow("end of day: paid-outs")
            << u"SELECT Sum(PaidOuts.Amount) AS PaidOuts FROM PaidOuts WHERE (CAST([DateTime] AS DATE)=?)"_s
            << QStringList{u"PaidOuts_Date"_s} << QStringList{};

        // The week's figures sum every row ever stored; each is one pass over
        // one table, and every join goes through an index.
        QTest::newRow("end of week: sales per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count(Sales.[Invoice]) AS CustCount, "
               "Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE ((Sales.WorkInProgress)=False) GROUP BY Day"_s
            << QStringList{} << QStringList{u"Sales"_s};
        QTest::newRow("end of week: refunds per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count([Invoice]) AS CustCount, Sum(Amount) AS "
               "Sales FROM Refunds GROUP BY Day"_s
            << QStringList{} << QStringList{u"Refunds"_s};
        // Sales has no date filter here, so SaleItems is read whole. Each line then finds its sale
        // through the primary key index of Sales.
        QTest::newRow("end of week: items per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Sum([SaleItems].Quantity) AS Items FROM Sales "
               "INNER JOIN [SaleItems] ON Sales.[Invoice] = [SaleItems].[Invoice] WHERE "
               "((Sales.WorkInProgress)=False) GROUP BY Day"_s
            << QStringList{u"sqlite_autoindex_Sales_1"_s} << QStringList{u"SaleItems"_s};
        // Only Refunds may be read whole. SaleItems has to be searched for each refund, though no
        // index name is demanded.
        QTest::newRow("end of week: refunded items per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Sum([SaleItems].Quantity) AS Items FROM Refunds "
               "INNER JOIN [SaleItems] ON Refunds.[Invoice] = [SaleItems].[Invoice] GROUP BY Day"_s
            << QStringList{} << QStringList{u"Refunds"_s};

        // What the end of day and the end of week run: the day's payment
        // types with their paid amounts, the refunds with their tax, and the
        // week's rows, each a range of the date index.
        QTest::newRow("end of day: payment types as paid")
            << u"SELECT Sales.[PaymentType], Sum(Sales.[NetSale]) AS Sales, Sum(Sales.[NetSale] * (1 - "
               "COALESCE(Sales.[Discount], 0)) - COALESCE(Sales.[Coupon], 0) + COALESCE(Sales.[Tax], 0)) AS Paid "
               "FROM Sales WHERE ((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)=?) GROUP BY "
               "Sales.[PaymentType]"_s
            << QStringList{u"Sales_Date"_s} << QStringList{};
        QTest::newRow("end of day: refunds paid back")
            << u"SELECT Sum(Refunds.Amount) AS Refunds, Sum(Refunds.Amount + COALESCE(Refunds.Tax, 0)) AS PaidBack "
               "FROM Refunds WHERE (CAST([DateTime] AS DATE)=?)"_s
            << QStringList{u"Refunds_Date"_s} << QStringList{};
        // BETWEEN gives a range of Sales_Date, so only the week's rows are read however many are
        // stored.
        QTest::newRow("end of week: the week's sales per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count(Sales.[Invoice]) AS CustCount, "
               "Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE ((Sales.WorkInProgress)=False) AND "
               "(CAST([DateTime] AS DATE) BETWEEN ? AND ?) GROUP BY CAST([DateTime] AS DATE)"_s
            << QStringList{u"Sales_Date"_s} << QStringList{};
        QTest::newRow("end of week: the week's refunds per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count([Invoice]) AS CustCount, Sum(Amount) AS "
               "Sales FROM Refunds WHERE (CAST([DateTime] AS DATE) BETWEEN ? AND ?) GROUP BY CAST([DateTime] AS DATE)"_s
            << QStringList{u"Refunds_Date"_s} << QStringList{};
        // Both sides of the join must be searched: the week's sales through Sales_Date, and their
        // lines through SaleItems_Invoice.
        QTest::newRow("end of week: the week's items per weekday")
            << u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Sum([SaleItems].Quantity) AS Items FROM Sales "
               "INNER JOIN [SaleItems] ON Sales.[Invoice] = [SaleItems].[Invoice] WHERE "
               "((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE) BETWEEN ? AND ?) "
               "GROUP BY CAST([DateTime] AS DATE)"_s
            << QStringList{u"Sales_Date"_s, u"SaleItems_Invoice"_s} << QStringList{};
        QTest::newRow("end of week: the week's refund total")
            << u"SELECT Sum(Refunds.Amount) AS Refund FROM Refunds WHERE (CAST([DateTime] AS DATE) BETWEEN ? AND ?)"_s
            << QStringList{u"Refunds_Date"_s} << QStringList{};

        // The shared start of the history statements; each row appends its condition on the
        // customer.
        const QString history = u"SELECT DISTINCT DateTime, Description, PLU, SellingPrice FROM Sales AS T1, "
                                 "SaleItems AS T2, Products AS T3, Customers AS T4 WHERE T2.Invoice=T1.Invoice AND "
                                 "T3.ProductID=T2.ProductID AND T4.CustID=T1.CustID AND "_s;
        QTest::newRow("history by customer") << history + u"T4.CustID=?"_s << QStringList{u"Sales_CustID"_s}
                                             << QStringList{};
        // A last name is found through Customers_LastName, and then that customer's sales through
        // Sales_CustID.
        QTest::newRow("history by last name")
            << history + u"T4.Lastname=?"_s << QStringList{u"Customers_LastName"_s, u"Sales_CustID"_s}
            << QStringList{};
        QTest::newRow("history by telephone")
            << history + u"T4.HomePhone=?"_s << QStringList{u"Customers_HomePhone"_s, u"Sales_CustID"_s}
            << QStringList{};

        QTest::newRow("refunds of an invoice") << u"SELECT * FROM Refunds WHERE Invoice=?"_s
                                               << QStringList{u"Refunds_Invoice"_s} << QStringList{};
        // The filter outside the subquery must still reach the primary key index of Sales instead
        // of running over every joined row.
        QTest::newRow("receipt header")
            << u"SELECT * FROM (SELECT s.Invoice, s.Discount, s.Coupon, s.Tax, s.NetSale, p.PaymentType FROM "
               "PaymentTypes p INNER JOIN Sales s ON (p.ID = s.PaymentType)) WHERE Invoice=?"_s
            << QStringList{u"sqlite_autoindex_Sales_1"_s} << QStringList{};
        // The receipt lines demand no named index, but they read no table whole either.
        QTest::newRow("receipt lines")
            << u"SELECT * FROM (SELECT p.Description, p.SellingPrice, si.ProductID, si.Quantity, si.Invoice FROM "
               "Products p INNER JOIN SaleItems si ON (p.ProductID = si.ProductID)) WHERE Invoice=?"_s
            << QStringList{} << QStringList{};
    }

    void tillAndHistoryStatements()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, indexes);
        QFETCH(QStringList, wholeReads);
        // The rows are written in the dialect the till uses, with brackets, CAST AS DATE, EXTRACT
        // and False. TranslateDialect turns them into the engine's SQL before planning.
        verifyUsesIndexes(TranslateDialect(statement), indexes, wholeReads);
    }

    // The till's closing figures, as the code asks for them: one statement
    // for the day and one for the week, reading the day totals the store
    // keeps through their index, never the sales or their lines, and
    // sorting nothing.
    void theClosingFiguresReadTheDayTotals()
    {
        TDM &dm = store->dm();
        // From here on, the trace records each statement read through the connection.
        StatementTrace trace(dm.DB());
        GatherEndOfDay(dm, QDate(2024, 3, 15), 100);
        // Only statements over DayTotals are kept from the traced reads.
        const QStringList day = trace.reads().filter(u"FROM DayTotals"_s);
        // Cleared so that the week's list holds only what GatherEndOfWeek read.
        trace.clear();
        GatherEndOfWeek(dm, QDate(2024, 3, 15));
        const QStringList week = trace.reads().filter(u"FROM DayTotals"_s);
        // Each set of figures comes from exactly one DayTotals statement.
        QCOMPARE(day.size(), 1);
        QCOMPARE(week.size(), 1);
        for (const QString &statement : day + week) {
            const QStringList plan = planOf(statement);
            const QString steps = plan.join(u'\n');
            // The search must use the covering DayTotals_Day index, with WholeDay fixed and a
            // condition on Day, so no row of the table itself is visited.
            QVERIFY2(steps.contains(u"SEARCH DayTotals USING COVERING INDEX DayTotals_Day (WholeDay=? AND Day"_s),
                     qPrintable(described(statement, plan)));
            QVERIFY2(!steps.contains(u"TEMP B-TREE"_s), qPrintable(described(statement, plan)));
            for (const QString &scanned : tablesReadWhole(statement, plan)) {
                // Scans are allowed only of names that are neither schema tables nor the day
                // totals table.
                const bool storeTable = Schema::tableNames().contains(scanned) || scanned == DayTotals::TableName;
                QVERIFY2(!storeTable, qPrintable(described(statement, plan)));
            }
            // Sales and SaleItems must not be read at all, whichever step would reach them.
            QVERIFY2(!ReadsTableRows(dm.DB(), statement, u"Sales"_s), qPrintable(described(statement, plan)));
            QVERIFY2(!ReadsTableRows(dm.DB(), statement, u"SaleItems"_s), qPrintable(described(statement, plan)));
        }
    }

    // The rows waiting for the server, read the way the table object reads them.
    void waitingRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::newRow("sales") << u"Sales"_s << u"Sales_Modified"_s;
    }

    void waitingRows()
    {
        QFETCH(QString, table);
        QFETCH(QString, index);
        TDM &dm = store->dm();
        // The table is opened before the trace starts, so the reads of opening it are not
        // recorded.
        dm.OpenTable(*dm.table(table));
        const StatementTrace trace(dm.DB());
        // One rows call with the filter Modified=True must give exactly one statement, and that
        // statement must use the named index.
        dm.table(table)->rows({u"Modified=True"_s, {}, {}});
        QCOMPARE(trace.reads().size(), 1);
        verifyUsesIndexes(trace.reads().first(), {index}, {});
    }

    void theStockWalkReadsOnlyTheProductsBatches()
    {
        TDM &dm = store->dm();
        store->addBatch(u"S1"_s, u"P1"_s, QDate(2024, 1, 5), 3);
        // Opened before tracing, so only the walk's statements are recorded.
        dm.OpenTable(dm.tblInventoryAmounts);
        const StatementTrace trace(dm.DB());
        DepleteStock(dm, u"S1"_s, u"P1"_s, 1);
        RestoreStock(dm, u"S1"_s, u"P1"_s, 1);
        // Guards against the loop passing with nothing traced.
        QVERIFY(!trace.reads().isEmpty());
        for (const QString &statement : trace.reads()) {
            if (statement.contains(u"ProductID\" = ?"_s))
                continue; // the key lookup of today's batch
            verifyUsesIndexes(statement, {u"InventoryAmounts_ProductBatches"_s}, {});
        }
    }

    void everyLookupSearchesAnIndex()
    {
        TDM &dm = store->dm();
        // Every table is opened first, so the trace below holds only the lookups' statements.
        for (TTable *table : dm.tables())
            dm.OpenTable(*table);
        const StatementTrace trace(dm.DB());
        NextInvoiceNumber(dm);
        CustomerIDByPhone(dm, u"555-0101"_s);
        CustomerComboRows(dm, u"555-0101"_s);
        GetCustomer(dm, u"7"_s);
        GetProduct(dm, u"P1"_s);
        ProductIDByUPC(dm, u"012345678905"_s);
        PaymentTypeName(dm, 1);
        PaymentTypeID(dm, u"Cash"_s);
        EmployeeIDByName(dm, u"Ann"_s);
        ProductIDsStartingWith(dm, u"ch"_s, 20);
        PhonesStartingWith(dm, u"555"_s, 20);
        // Eleven lookups run above, one statement each. A lookup that read twice, or not at all,
        // would change the count.
        QCOMPARE(trace.reads().size(), 11);
        for (const QString &statement : trace.reads()) {
            const QStringList plan = planOf(statement);
            // On an empty store the check rests on the plan alone: no table may be scanned whole,
            // except by a walk that a LIMIT stops.
            QVERIFY2(tablesReadWhole(statement, plan).isEmpty(), qPrintable(described(statement, plan)));
        }
    }

    // A refund takes the next number over every store from the index of
    // RefundID, not from a pass over the table.
    void theRefundNumberingUsesAnIndex()
    {
        // The numbering lives in a trigger on Refunds, whose SQL text is read from sqlite_master.
        const QString trigger =
            store->scalar(u"SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Refunds'"_s)
                .toString();
        // Takes the parenthesised SELECT before WHERE rowid. Because .* is greedy, the match runs
        // to the last such closing parenthesis.
        static const QRegularExpression numbering(u"\\((SELECT .*)\\) WHERE rowid"_s);
        const auto match = numbering.match(trigger);
        QVERIFY2(match.hasMatch(), qPrintable(trigger));
        // Planned on its own, the numbering SELECT must search Refunds_RefundID and read no table
        // whole.
        verifyUsesIndexes(match.captured(1), {u"Refunds_RefundID"_s}, {});
    }
};

QTEST_GUILESS_MAIN(TestPlans)
#include "tst_plans.moc"
