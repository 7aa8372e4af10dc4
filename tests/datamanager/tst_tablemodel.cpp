/*
 * Tests TTableModel against a new DemoStore that init builds before each test and cleanup destroys
 * after it. The tests cover paged reading, sorting only along an index's leading field and posting
 * edits and inserts with the Modified mark. They also cover refused posts, ticking and deleting
 * rows, the hashed password field and the shift-click walk from RangeSelection. Three helpers do
 * the shared work: one builds an opened model for a named table, one reads a field down every
 * loaded row, and one sets a single cell and fails the test if setData refuses.
 */
#include "DemoStore.h"
#include "StatementTrace.h"

#include "app/Passwords.h"
#include "datamanager/RangeSelection.h"
#include "datamanager/TableModel.h"
#include "store/fDM.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;

// A table of the database module as the data manager reads and writes it.
class TestTableModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<DemoStore> store;

    // The name must be a table the store's data module knows, since the result of table() is
    // dereferenced directly; openData runs the first read, so the model returned already holds its
    // first rows.
    std::unique_ptr<TTableModel> opened(const QString &table)
    {
        auto model = std::make_unique<TTableModel>(store->dm(), *store->dm().table(table));
        model->openData();
        return model;
    }

    // Reads only the rows loaded so far; rows that canFetchMore would still bring are left out, so
    // callers on large tables fetch everything first.
    QStringList column(const TTableModel &model, const QString &field)
    {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row)
            values.append(model.data(model.index(row, model.fieldIndex(field))).toString());
        return values;
    }

    void edit(TTableModel &model, int row, const QString &field, const QVariant &value)
    {
        QVERIFY(model.setData(model.index(row, model.fieldIndex(field)), value));
    }

private slots:
    // Every test and every data row starts on a new demo store, so rows that addSales adds never
    // carry over into the next test.
    void init() { store = std::make_unique<DemoStore>(); }
    void cleanup() { store.reset(); }

    void readsTheFirstRowsOnlyUntilMoreAreAskedFor()
    {
        // 3000 rows is more than FirstRows, so the opening read has to stop short and leave rows
        // for fetchMore.
        store->addSales(1, 3000, false);
        const auto sales = opened(u"Sales"_s);
        QVERIFY(sales->rowCount() < 3000);
        // rowCount counts loaded rows only, so right after opening it equals FirstRows exactly.
        QCOMPARE(sales->rowCount(), TTableModel::FirstRows);
        QVERIFY(sales->canFetchMore());
        while (sales->canFetchMore())
            sales->fetchMore();
        QCOMPARE(sales->rowCount(), 3000);
    }

    // A read let go of in between (for a backup) goes on where it stopped.
    void aReadLetGoOfGoesOnWhereItStopped()
    {
        // Sized so that the opening read and one fetchMore still leave unread rows at the moment
        // stopReading lets go of the read.
        const int count = TTableModel::FirstRows + 2 * TTableModel::MoreRows;
        store->addSales(1, count, false);
        const auto sales = opened(u"Sales"_s);
        sales->fetchMore();
        // After letting go, canFetchMore must still report the remaining rows, and the later
        // fetches must resume without repeating or skipping any; the invoice check below proves
        // this row by row.
        sales->stopReading();
        QVERIFY(sales->canFetchMore());
        while (sales->canFetchMore())
            sales->fetchMore();
        const QStringList invoices = column(*sales, u"Invoice"_s);
        QCOMPARE(invoices.size(), count);
        // Each expected invoice is 2403 plus the 1-based row number padded to six digits; for
        // example, row 0 gives 2403000001. A gap or a repeat at the resume point therefore shows
        // up here.
        for (int row = 0; row < invoices.size(); ++row)
            QCOMPARE(invoices.at(row), u"2403%1"_s.arg(row + 1, 6, 10, QChar(u'0')));
    }

    // A field sorts only when it is the first column of an index. ProductID inside Inventory's
    // composite key, City with no index, a DateTime indexed only by its date, and an unknown name
    // are all refused.
    void sortsOnlyByAFieldThatLeadsAnIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("secondary index") << u"Customers"_s << u"LastName"_s << true;
        QTest::newRow("primary key") << u"Customers"_s << u"CustID"_s << true;
        QTest::newRow("no index") << u"Customers"_s << u"City"_s << false;
        QTest::newRow("first of a composite key") << u"Inventory"_s << u"StoreID"_s << true;
        QTest::newRow("inside a composite key") << u"Inventory"_s << u"ProductID"_s << false;
        QTest::newRow("index on the date of a field") << u"Sales"_s << u"DateTime"_s << false;
        QTest::newRow("no such field") << u"Sales"_s << u"Nothing"_s << false;
    }

    void sortsOnlyByAFieldThatLeadsAnIndex()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(bool, sorted);
        const auto model = opened(table);
        QCOMPARE(model->sortByField(field), sorted);
        // A refused sort leaves sortField empty on a freshly opened model.
        QCOMPARE(model->sortField(), sorted ? field : QString());
    }

    // Most sales are the walk-in customer's: the read must follow the
    // index as it stands rather than sort that customer's sales.
    void readsInIndexOrderWithoutSortingAnyRows_data()
    {
        // An empty field stands for the primary-key order of openData; the other rows go through
        // sortByField.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::newRow("sales, primary order") << u"Sales"_s << QString();
        QTest::newRow("sales by customer") << u"Sales"_s << u"CustID"_s;
        QTest::newRow("sales waiting for the server") << u"Sales"_s << u"Modified"_s;
        QTest::newRow("customers by last name") << u"Customers"_s << u"LastName"_s;
        QTest::newRow("amounts, primary order") << u"InventoryAmounts"_s << QString();
        QTest::newRow("refunds, primary order") << u"Refunds"_s << QString();
    }

    void readsInIndexOrderWithoutSortingAnyRows()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        // The model is not opened yet, so the trace started on the next line sees the very first
        // read.
        TTableModel model(store->dm(), *store->dm().table(table));
        const StatementTrace trace(store->dm().DB());
        if (field.isEmpty())
            model.openData();
        else
            QVERIFY(model.sortByField(field));
        // Only statements that name this table in double quotes count, and at least one must have
        // run.
        const QStringList reads = trace.reads().filter(u"FROM \""_s + table + u'"');
        QVERIFY(!reads.isEmpty());
        for (const QString &read : reads) {
            // A TEMP B-TREE line in the plan means the engine sorts rows itself instead of walking
            // an index, which this test forbids.
            const QString plan = QueryPlan(store->dm().DB(), read).join(u'\n');
            QVERIFY2(!plan.contains(u"TEMP B-TREE"_s), qPrintable(read + u'\n' + plan));
        }
    }

    // The primary-key order and the LastName index give different sequences of names. A refused
    // sort on City leaves the index order in place. Clearing the order and reopening brings the
    // primary order back.
    void rowsFollowTheChosenIndexAndReturnToThePrimaryOrder()
    {
        const auto customers = opened(u"Customers"_s);
        QCOMPARE(column(*customers, u"LastName"_s), (QStringList{u"Okafor"_s, u"Lindqvist"_s, u"Raman"_s}));
        QVERIFY(customers->sortByField(u"LastName"_s));
        QCOMPARE(column(*customers, u"LastName"_s), (QStringList{u"Lindqvist"_s, u"Okafor"_s, u"Raman"_s}));
        QVERIFY(!customers->sortByField(u"City"_s));
        QCOMPARE(column(*customers, u"LastName"_s), (QStringList{u"Lindqvist"_s, u"Okafor"_s, u"Raman"_s}));
        customers->clearSortOrder();
        customers->openData();
        QCOMPARE(column(*customers, u"LastName"_s), (QStringList{u"Okafor"_s, u"Lindqvist"_s, u"Raman"_s}));
    }

    // Editing any field sets the row's Modified mark to 1. Setting Modified itself to 0 stores 0,
    // so the mark is not forced on by that edit.
    void anEditedRowIsPostedAndMarkedForTheServer_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("modified");
        QTest::newRow("a field") << u"Notes"_s << QVariant(u"Called back"_s) << 1;
        QTest::newRow("the mark itself") << u"Modified"_s << QVariant(0) << 0;
    }

    void anEditedRowIsPostedAndMarkedForTheServer()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, modified);
        // Two unmarked sales; only the second row is edited, so the first row's mark must stay 0.
        store->addSales(1, 2, false);
        const auto sales = opened(u"Sales"_s);
        edit(*sales, 1, field, value);
        QVERIFY(sales->submit());
        QCOMPARE(store->scalar(u"SELECT "_s + field + u" FROM Sales WHERE Invoice = '2403000002'"_s), value);
        QCOMPARE(store->scalar(u"SELECT Modified FROM Sales WHERE Invoice = '2403000002'"_s).toInt(), modified);
        QCOMPARE(store->scalar(u"SELECT Modified FROM Sales WHERE Invoice = '2403000001'"_s).toInt(), 0);
        // The model must show the mark it wrote, without the test reading the table again.
        QCOMPARE(sales->data(sales->index(1, sales->fieldIndex(u"Modified"_s))).toInt(), modified);
    }

    // Editing an item of the first sale marks that sale in Sales, matched by Invoice, and leaves
    // the other sale unmarked.
    void anEditedItemMarksItsSaleForTheServer()
    {
        store->addSales(1, 2, false);
        const auto items = opened(u"SaleItems"_s);
        edit(*items, 0, u"Quantity"_s, 3);
        QVERIFY(items->submit());
        QCOMPARE(store->scalar(u"SELECT Quantity FROM SaleItems WHERE Invoice = '2403000001'"_s).toInt(), 3);
        QCOMPARE(store->scalar(u"SELECT Modified FROM Sales WHERE Invoice = '2403000001'"_s).toInt(), 1);
        QCOMPARE(store->scalar(u"SELECT Modified FROM Sales WHERE Invoice = '2403000002'"_s).toInt(), 0);
    }

    // The row is appended after the three demo customers. On posting, the table gives it CustID 4,
    // and the model shows that number at once. The second edit then updates that same row rather
    // than inserting another, so the table ends with 4 rows.
    void anInsertedRowShowsTheNumberTheTableGaveIt()
    {
        const auto customers = opened(u"Customers"_s);
        QVERIFY(customers->insertRow(3));
        edit(*customers, 3, u"FirstName"_s, u"Ada"_s);
        QVERIFY(customers->submit());
        QCOMPARE(customers->data(customers->index(3, customers->fieldIndex(u"CustID"_s))).toInt(), 4);
        edit(*customers, 3, u"City"_s, u"Elmtown"_s);
        QVERIFY(customers->submit());
        QCOMPARE(store->count(u"Customers"_s), 4);
        QCOMPARE(store->scalar(u"SELECT City FROM Customers WHERE CustID = 4"_s).toString(), u"Elmtown"_s);
    }

    // The engine refuses EmployeeID E01. postFailed then carries the engine's message exactly
    // once, the typed row stays in the model and dirty, and the table keeps its 2 rows. Changing
    // the key to E03 lets the same row post.
    void aRefusedPostTellsTheEngineMessageAndKeepsTheRow()
    {
        const auto employees = opened(u"Employees"_s);
        QSignalSpy refused(employees.get(), &TTableModel::postFailed);
        QVERIFY(employees->insertRow(0));
        edit(*employees, 0, u"EmployeeID"_s, u"E01"_s);
        edit(*employees, 0, u"Name"_s, u"Twin"_s);
        QVERIFY(!employees->submit());
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().first().toString().startsWith(u"Database Engine Error # 9729"_s),
                 qPrintable(refused.first().first().toString()));
        QCOMPARE(employees->data(employees->index(0, 1)).toString(), u"Twin"_s);
        QVERIFY(employees->isDirty());
        QCOMPARE(store->count(u"Employees"_s), 2);
        edit(*employees, 0, u"EmployeeID"_s, u"E03"_s);
        QVERIFY(employees->submit());
        QCOMPARE(store->scalar(u"SELECT Name FROM Employees WHERE EmployeeID = 'E03'"_s).toString(), u"Twin"_s);
    }

    // Submitting a blank new row writes nothing to the table but keeps the row in the model, which
    // shows 3 rows over 2 stored; dropEmptyNewRow removes it from the model only.
    void aNewRowWithNothingTypedIsDropped()
    {
        const auto stores = opened(u"Stores"_s);
        QVERIFY(stores->insertRow(0));
        QVERIFY(stores->submit());
        QCOMPARE(store->count(u"Stores"_s), 2);
        QCOMPARE(stores->rowCount(), 3);
        stores->dropEmptyNewRow();
        QCOMPARE(stores->rowCount(), 2);
        QCOMPARE(store->count(u"Stores"_s), 2);
    }

    void countsTheRowsThatWaitForTheServer_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("unsent");
        QTest::newRow("sales") << u"Sales"_s << 2;
        QTest::newRow("their items") << u"SaleItems"_s << 2;
        QTest::newRow("stock purchases") << u"Inventory"_s << 0;
        QTest::newRow("not sent") << u"Customers"_s << 0;
    }

    void countsTheRowsThatWaitForTheServer()
    {
        QFETCH(QString, table);
        QFETCH(int, unsent);
        // The two calls differ only in the third argument. The rows expect only sales it marks,
        // and their items, to be counted, while Inventory and Customers report none.
        store->addSales(1, 2, true);
        store->addSales(3, 3, false);
        QCOMPARE(opened(table)->unsentRows(), unsent);
    }

    // The Password field never shows its value: a set one reads as "(set)". Writing "(set)" back,
    // or an empty string, leaves the model clean. Other text loses its outer spaces, is hashed and
    // is stored, and the display stays "(set)".
    void showsOnlyWhetherAPasswordIsSetAndStoresANewOneAsItsHash()
    {
        const auto security = opened(u"Security"_s);
        const QModelIndex password = security->index(0, security->fieldIndex(u"Password"_s));
        const QString before = store->scalar(u"SELECT Password FROM Security"_s).toString();
        QCOMPARE(security->data(password).toString(), u"(set)"_s);
        QVERIFY(security->setData(password, u"(set)"_s));
        QVERIFY(security->setData(password, QString()));
        QVERIFY(!security->isDirty());
        QVERIFY(security->setData(password, u" kestrel9 "_s));
        QVERIFY(security->submit());
        const QString stored = store->scalar(u"SELECT Password FROM Security"_s).toString();
        QVERIFY(stored != before);
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(PasswordMatches(stored, u"kestrel9"_s));
        QCOMPARE(security->data(password).toString(), u"(set)"_s);
    }

    // Ticks on rows 1 and 4 survive a sort by UPCCode and a reopen in primary order. The second
    // row's first-field text is kept so the test can check afterwards that its ProductID is gone.
    // Products goes from 9 rows to 7.
    void tickedRowsStayTickedAcrossReadsAndAreDeletedTogether()
    {
        const auto products = opened(u"Products"_s);
        products->setRowTicked(1, true);
        products->setRowTicked(4, true);
        const QString second = products->firstFieldText(1);
        QVERIFY(products->sortByField(u"UPCCode"_s));
        products->clearSortOrder();
        products->openData();
        QVERIFY(products->rowTicked(1) && products->rowTicked(4));
        QCOMPARE(products->tickedCount(), 2);
        products->deleteTickedRows();
        QCOMPARE(store->count(u"Products"_s), 7);
        QCOMPARE(store->scalar(u"SELECT count(*) FROM Products WHERE ProductID = ?"_s, {second}).toInt(), 0);
        QCOMPARE(products->tickedCount(), 0);
        QCOMPARE(products->rowCount(), 7);
    }

    // deleteAllRows empties InventoryAmounts in one statement, while Inventory keeps its 14 rows.
    void deletesEveryRowInOneGo()
    {
        const auto amounts = opened(u"InventoryAmounts"_s);
        amounts->deleteAllRows();
        QCOMPARE(store->count(u"InventoryAmounts"_s), 0);
        QCOMPARE(amounts->rowCount(), 0);
        QCOMPARE(store->count(u"Inventory"_s), 14);
    }

    // The walk starts next to the clicked row and heads toward the anchor's row, marking each row
    // it passes, including the row whose text matches, and returns where it stopped. For example,
    // a click on 4 with b at row 1 marks 3, 2, 1 and returns 1. If the text is not met on the way,
    // it runs on to the end. With no anchor row it walks up. A click on the anchor marks nothing.
    void aShiftClickWalksToTheAnchor_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("anchorText");
        QTest::addColumn<int>("anchorRow");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("stop");
        QTest::newRow("below the anchor") << 4 << u"b"_s << 1 << QList<int>{3, 2, 1} << 1;
        QTest::newRow("above the anchor") << 0 << u"c"_s << 2 << QList<int>{1, 2} << 2;
        QTest::newRow("on the anchor") << 2 << u"c"_s << 2 << QList<int>{} << 2;
        QTest::newRow("anchor gone, walking up") << 3 << u"x"_s << 1 << QList<int>{2, 1, 0} << 0;
        QTest::newRow("anchor gone, walking down") << 1 << u"x"_s << 3 << QList<int>{2, 3, 4} << 4;
        QTest::newRow("anchor past the click's direction") << 3 << u"e"_s << 1 << QList<int>{2, 1, 0} << 0;
        QTest::newRow("no anchor yet") << 2 << QString() << -1 << QList<int>{1, 0} << 0;
    }

    void aShiftClickWalksToTheAnchor()
    {
        QFETCH(int, clicked);
        QFETCH(QString, anchorText);
        QFETCH(int, anchorRow);
        QFETCH(QList<int>, ticked);
        QFETCH(int, stop);
        const QStringList texts{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
        QList<int> marks;
        // RangeRows takes a row check, a row's text and a marker; here they cover five fixed texts
        // and record the marked rows in order.
        const RangeRows rows{[&](int row) { return row >= 0 && row < texts.size(); },
                             [&](int row) { return texts.at(row); }, [&](int row) { marks.append(row); }};
        QCOMPARE(WalkToAnchor(clicked, {anchorText, anchorRow}, rows), stop);
        QCOMPARE(marks, ticked);
    }
};

// Runs with a core application only, since the model shows no widgets.
QTEST_GUILESS_MAIN(TestTableModel)
#include "tst_tablemodel.moc"
