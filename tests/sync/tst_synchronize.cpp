/*
 * Runs Synchronize against a real CentralServer and checks what reaches it. The tests cover the
 * exact statements a push sends and their order, updates of rows sent again, locale-independent
 * values, and a refused row that stops the run. They also cover replacement of the pulled tables,
 * a pull that fails half-way, a second request during a run, per-store row security and a server
 * crash in the middle of a push. One server lives for the whole test case; init empties its pushed
 * tables before each test, and takeStatements hands back and clears the statements the server has
 * recorded so far.
 */
#include "SyncFixture.h"

#include "LocaleScope.h"

#include "platform/AppError.h"
#include "sync/RemoteError.h"
#include "store/fDM.h"
#include "sync/Synchronize.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The invoice number shared by the tests that need only one sale.
const QString Invoice = u"2403000001"_s;

// The two pulled-table reads that come right after the Inventory push and before the Sales push.
QStringList catalogueAsks()
{
    return {u"SELECT * FROM PaymentTypes"_s, u"SELECT * FROM Products"_s};
}

// The pulled-table reads that close every run, after Refunds.
QStringList lastAsks() { return {u"SELECT * FROM Stores"_s, u"SELECT * FROM Suppliers"_s}; }

} // namespace

class TestSynchronize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<CentralServer>();
        // If the server did not come up, its own error text is shown and the whole case stops.
        QVERIFY2(m_server->isUp(), qPrintable(m_server->error()));
    }

    void cleanupTestCase() { m_server.reset(); }

    void init()
    {
        // Clears the tables a till pushes into, so rows pushed by one test are not counted by the
        // next.
        m_server->admin(u"TRUNCATE InventoryAmounts, Inventory, SaleItems, Sales, Refunds"_s);
        // Drops the statements recorded so far, so each test starts with an empty record.
        m_server->takeStatements();
    }

    // What the server receives is exactly the statements as the store writes
    // them; a second run right after sends nothing for the pushed tables.
    void theServerReceivesTheStatementsAsWritten()
    {
        SyncFixture sync(*m_server);
        sync.addPurchase(u"P1"_s, QDate(2024, 3, 15), {10, 2});
        sync.addSale(Invoice, {u"P1"_s, u"P2"_s});
        sync.addRefund(7, Invoice, 4.5);
        // Connecting first and then taking the statements keeps the connection's own traffic out
        // of the expected list.
        sync.link();
        m_server->takeStatements();

        sync.synchronize();

        // The full key of the one Inventory row; every Inventory and InventoryAmounts statement
        // uses it.
        const QString k = u"StoreID='S1' AND SupplierID='SUP' AND ProductID='P1' AND PurchaseDate='2024-03-15'"_s;
        const QString sale = u"StoreID='S1' AND Invoice='2403000001'"_s;
        // Each pushed row is first looked up by key; the writes then go in one transaction. The
        // amounts are deleted and inserted again, one row per InventoryType (0 with 10, 1 with 2).
        QStringList expected{
            u"SELECT Modified FROM Inventory WHERE "_s + k,
            u"BEGIN TRANSACTION"_s,
            u"INSERT INTO Inventory (StoreID,SupplierID,ProductID,PurchaseDate,PurchasePrice,SellingPrice,Deleted)"
            " VALUES ('S1','SUP','P1','2024-03-15',2.5,4.99,False)"_s,
            u"DELETE FROM InventoryAmounts WHERE "_s + k,
            u"INSERT INTO InventoryAmounts (StoreID,SupplierID,ProductID,PurchaseDate,InventoryType,Quantity)"
            " VALUES ('S1','SUP','P1','2024-03-15',0,10)"_s,
            u"INSERT INTO InventoryAmounts (StoreID,SupplierID,ProductID,PurchaseDate,InventoryType,Quantity)"
            " VALUES ('S1','SUP','P1','2024-03-15',1,2)"_s,
            u"COMMIT"_s};
        expected += catalogueAsks();
        expected += QStringList{
            u"SELECT Modified FROM Sales WHERE "_s + sale,
            u"SELECT Quantity FROM SaleItems WHERE "_s + sale + u" AND ProductID='P1'"_s,
            u"SELECT Quantity FROM SaleItems WHERE "_s + sale + u" AND ProductID='P2'"_s,
            u"BEGIN TRANSACTION"_s,
            u"INSERT INTO Sales (StoreID,Invoice,CustID,DateTime,Coupon,Discount,DiscountType,Tax,NetSale,"
            "PaymentType,WorkInProgress,PrePaid,Printed,AddTo,WorkType,WorkDesc,DayOfWeek,Time,Notes,EmployeeID,"
            "Premium,EnvHandling,Deleted) VALUES ('S1','2403000001',0,'2024-03-15 14:05:09',0,10,'%',0.7,9.95,1,"
            "False,False,True,False,'','',5,'14:05','note','EMP1',False,False,False)"_s,
            u"INSERT INTO SaleItems (StoreID,Invoice,ProductID,Quantity,Refunded) VALUES ('S1','2403000001','P1',1,1)"_s,
            u"INSERT INTO SaleItems (StoreID,Invoice,ProductID,Quantity,Refunded) VALUES ('S1','2403000001','P2',2,2)"_s,
            u"COMMIT"_s,
            u"SELECT Modified FROM Refunds WHERE StoreID='S1' AND RefundID=7"_s,
            u"BEGIN TRANSACTION"_s,
            u"INSERT INTO Refunds (StoreID,RefundID,Invoice,DateTime,Amount,Tax,Reason,EmployeeID,Deleted) VALUES"
            " ('S1',7,'2403000001','2024-03-16 09:00:00',4.5,0.07,'broken','EMP1',False)"_s,
            u"UPDATE SaleItems SET Refunded=1 WHERE "_s + sale + u" AND ProductID='P1'"_s,
            u"UPDATE SaleItems SET Refunded=2 WHERE "_s + sale + u" AND ProductID='P2'"_s,
            u"COMMIT"_s};
        expected += lastAsks();
        QCOMPARE(m_server->takeStatements(), expected);
        QCOMPARE(sync.statusTexts(),
                 (QStringList{u"Synchronizing Inventory tables..."_s, u"Synchronizing PaymentTypes table..."_s,
                              u"Synchronizing Products table..."_s, u"Synchronizing Sales tables..."_s,
                              u"Synchronizing Refunds table..."_s, u"Synchronizing Stores table..."_s,
                              u"Synchronizing Suppliers table..."_s, u"Synchronization complete."_s}));
        // A row that reached the server has its Modified mark cleared.
        for (const QString &table : {u"Inventory"_s, u"Sales"_s, u"Refunds"_s})
            QCOMPARE(sync.marked(table), 0);
        // A run that went through leaves no pending run on the link.
        QVERIFY(!sync.link().SyncPending);

        sync.synchronize();
        // With nothing marked, a second run only reads the pulled tables.
        QCOMPARE(m_server->takeStatements(), catalogueAsks() + lastAsks());
    }

    // A row sent again is updated in place; its items are updated, not doubled.
    void aChangedRowIsSentAgainAsAnUpdate()
    {
        SyncFixture sync(*m_server);
        sync.addSale(Invoice, {u"P1"_s});
        sync.synchronize();
        // Setting Modified=1 marks the sale again, so the next run sends it.
        sync.store().exec(u"UPDATE Sales SET Notes='changed', Modified=1"_s);
        sync.store().exec(u"UPDATE SaleItems SET Quantity=4"_s);
        m_server->takeStatements();

        sync.synchronize();

        const QStringList sent = m_server->takeStatements();
        // An item already on the server is sent as an UPDATE keyed by its product.
        QVERIFY(sent.contains(u"UPDATE SaleItems SET Quantity=4 WHERE StoreID='S1' AND Invoice='2403000001'"
                              " AND ProductID='P1'"_s));
        QVERIFY(std::any_of(sent.begin(), sent.end(), [](const QString &statement) {
            // The Sales update is matched by this exact prefix, written as the store writes it.
            return statement.startsWith(u"Update Sales SET CustID=0,"_s)
                   && statement.endsWith(u" WHERE StoreID='S1' AND Invoice='2403000001'"_s);
        }));
        // adminRows joins the columns of each row with a bar.
        QCOMPARE(m_server->adminRows(u"SELECT Notes, (SELECT Quantity FROM SaleItems) FROM Sales"_s),
                 QStringList{u"changed|4"_s});
    }

    // Text with an apostrophe, a day of the week without digits, and
    // numbers under a comma locale all arrive as they were meant.
    void valuesArriveAsMeant()
    {
        // The comma locale holds for the whole test, the store writes and the run included.
        LocaleScope comma(u"de_DE"_s);
        SyncFixture sync(*m_server);
        sync.addSale(Invoice, {u"P1"_s}, u"it's Bob's"_s);
        sync.store().exec(u"UPDATE Sales SET DayOfWeek='Fri', Discount=12.5"_s);

        sync.synchronize();

        const QStringList sent = m_server->takeStatements();
        QVERIFY(std::any_of(sent.begin(), sent.end(), [](const QString &statement) {
            // The apostrophes are doubled, DayOfWeek 'Fri' is written as 0, and Discount keeps a
            // point: ,0,12.5,'%',0.7, means CustID 0, Discount 12.5, DiscountType, then Tax.
            return statement.startsWith(u"INSERT INTO Sales"_s) && statement.contains(u",'it''s Bob''s',"_s)
                   && statement.contains(u",0,12.5,'%',0.7,"_s) && statement.contains(u",'','',0,'14:05',"_s);
        }));
        QCOMPARE(m_server->adminRows(u"SELECT Notes, DayOfWeek, Discount FROM Sales"_s),
                 QStringList{u"it's Bob's|0|12.5"_s});
    }

    // A row the server refuses (an empty number leaves a gap in its
    // statement) ends the run; the rows before it are through, it and the
    // rows after it stay marked.
    void aRefusedRowEndsTheRunAfterTheRowsBeforeIt()
    {
        SyncFixture sync(*m_server);
        for (const QString &invoice : {u"A1"_s, u"A2"_s, u"A3"_s})
            sync.addSale(invoice, {u"P1"_s});
        // A NULL CustID in the middle sale is the row the server refuses.
        sync.store().exec(u"UPDATE Sales SET CustID=NULL WHERE Invoice='A2'"_s);

        // The refusal comes out of the run as ERemoteError.
        QVERIFY_THROWS_EXCEPTION(ERemoteError, sync.synchronize());

        // Only A1, pushed before A2, is on the server.
        QCOMPARE(m_server->adminRows(u"SELECT Invoice FROM Sales"_s), QStringList{u"A1"_s});
        // The refused row and the row after it keep their marks for the next run.
        QCOMPARE(sync.store().scalar(u"SELECT group_concat(Invoice) FROM Sales WHERE Modified=1"_s).toString(),
                 u"A2,A3"_s);
        // The last step shown is the one that failed; no completion text follows it.
        QCOMPARE(sync.statusTexts().last(), u"Synchronizing Sales tables..."_s);
    }

    // The catalogue is replaced by the server's, prices kept to four decimals.
    void thePulledTablesAreReplaced()
    {
        SyncFixture sync(*m_server);
        // A product that exists only on the till; the pull should remove it.
        sync.store().addProduct(u"OLD"_s, u"gone after the pull"_s, u"1"_s, 1);
        // A price with five decimals, so rounding on the way in can be checked.
        m_server->admin(u"INSERT INTO Products (ProductID, Description, SellingPrice) VALUES ('ODD', 'odd price', 1.23456)"_s);

        sync.synchronize();
        // Removed right after the run, so the row reaches no other test.
        m_server->admin(u"DELETE FROM Products WHERE ProductID='ODD'"_s);

        // 1.23456 arrives as 1.2346.
        QCOMPARE(sync.store().scalar(u"SELECT SellingPrice FROM Products WHERE ProductID='ODD'"_s).toDouble(), 1.2346);
        QCOMPARE(sync.store().scalar(u"SELECT count(*) FROM Products WHERE ProductID='OLD'"_s).toInt(), 0);
        // Five products are left: the catalogue the server holds, ODD among them, with OLD gone.
        QCOMPARE(sync.store().count(u"Products"_s), 5);
        QCOMPARE(sync.store().scalar(u"SELECT \"Group\" FROM Products WHERE ProductID='MUG'"_s).toString(), u"Kitchen"_s);
        QCOMPARE(sync.store().count(u"PaymentTypes"_s), 5);
        QCOMPARE(sync.store().count(u"Stores"_s), 2);
        QCOMPARE(sync.store().count(u"Suppliers"_s), 2);
    }

    // A copy that fails half-way keeps the rows the till had.
    void aFailedPullKeepsThePreviousRows()
    {
        SyncFixture sync(*m_server);
        sync.store().exec(u"INSERT INTO Suppliers (SupplierID, Name) VALUES ('KEPT', 'kept')"_s);
        // Each supplier twice: the second copy of a row cannot be stored.
        m_server->admin(u"ALTER TABLE Suppliers RENAME TO SuppliersKept;"
                        " CREATE VIEW Suppliers AS SELECT * FROM SuppliersKept UNION ALL SELECT * FROM SuppliersKept;"
                        " GRANT SELECT ON Suppliers TO kvtl_stores"_s);
        // Puts the server's table back even when a check below fails and leaves the test early.
        const auto restore = qScopeGuard([this] {
            m_server->admin(u"DROP VIEW Suppliers; ALTER TABLE SuppliersKept RENAME TO Suppliers"_s);
        });

        QVERIFY_THROWS_EXCEPTION(AppError, sync.synchronize());

        // The till keeps its own supplier list; none of the server's rows replace it.
        QCOMPARE(sync.store().scalar(u"SELECT group_concat(SupplierID) FROM Suppliers"_s).toString(), u"KEPT"_s);
        QCOMPARE(sync.statusTexts().last(), u"Synchronizing Suppliers table..."_s);
        // A failed run stays pending on the link.
        QVERIFY(sync.link().SyncPending);
    }

    void aSecondRequestWhileOneRunsIsRefused()
    {
        SyncFixture sync(*m_server);
        QString refusal;
        // The callback starts a second run when the first one reaches the Products step, then
        // keeps the refusal's message.
        Synchronize(sync.dm(), sync.link(), [&](const QString &text) {
            if (text != u"Synchronizing Products table..."_s)
                return;
            try {
                // The inner run gets an empty callback; it is refused before it reports anything.
                Synchronize(sync.dm(), sync.link(), {});
            } catch (const AppError &error) {
                refusal = error.message();
            }
        });
        QCOMPARE(refusal, u"A synchronization with the server is already running."_s);
        // The outer run still finishes, so nothing is left pending.
        QVERIFY(!sync.link().SyncPending);
    }

    void purchasesKeepTheServersPricesAndReplaceTheirAmounts()
    {
        SyncFixture sync(*m_server);
        sync.addPurchase(u"P1"_s, QDate(2024, 3, 15), {10, 2});
        sync.synchronize();
        // The server's price differs from the till's 9; the till's row is marked so it is pushed
        // again.
        m_server->admin(u"UPDATE Inventory SET PurchasePrice=3"_s);
        sync.store().exec(u"UPDATE Inventory SET PurchasePrice=9, Modified=1"_s);
        sync.store().exec(u"DELETE FROM InventoryAmounts WHERE InventoryType=1"_s);

        sync.synchronize();
        // The server keeps its own purchase price of 3 and does not take the till's.
        QCOMPARE(m_server->adminRows(u"SELECT PurchasePrice FROM Inventory"_s), QStringList{u"3"_s});
        // The amounts are replaced: with type 1 deleted on the till, only 0:10 is left on the
        // server.
        QCOMPARE(m_server->adminRows(u"SELECT InventoryType || ':' || Quantity FROM InventoryAmounts"_s),
                 QStringList{u"0:10"_s});

        sync.store().exec(u"DELETE FROM InventoryAmounts"_s);
        sync.store().exec(u"UPDATE Inventory SET Modified=1"_s);
        sync.synchronize();
        // A purchase with no amounts left on the till clears every amount on the server.
        QCOMPARE(m_server->admin(u"SELECT count(*) FROM InventoryAmounts"_s), u"0"_s);
    }

    void twoRefundsOfOneInvoiceArriveAsTwoRows()
    {
        SyncFixture sync(*m_server);
        sync.addSale(Invoice, {u"P1"_s, u"P2"_s});
        sync.addRefund(1, Invoice, 1);
        sync.addRefund(2, Invoice, 2);
        sync.synchronize();
        // Both refunds of one invoice reach the server as separate rows, told apart by RefundID.
        QCOMPARE(m_server->adminRows(u"SELECT RefundID || ':' || Amount FROM Refunds ORDER BY RefundID"_s),
                 (QStringList{u"1:1"_s, u"2:2"_s}));
    }

    // Two tills with their own StoreIDs push to one server; each role
    // reads and writes only its own store's rows.
    void eachStoreSeesAndWritesOnlyItsOwnRows()
    {
        for (const QString &store : {u"S1"_s, u"S2"_s}) {
            // Each fixture is a till with its own StoreID, both pushing to the one server.
            SyncFixture sync(*m_server, store);
            sync.addSale(u"INV-"_s + store, {u"P1"_s});
            sync.synchronize();
            QCOMPARE(sync.marked(u"Sales"_s), 0);
            // Each till pulls the same four products.
            QCOMPARE(sync.store().count(u"Products"_s), 4);
        }
        QCOMPARE(m_server->adminRows(u"SELECT StoreID || ':' || Invoice FROM Sales ORDER BY StoreID"_s),
                 (QStringList{u"S1:INV-S1"_s, u"S2:INV-S2"_s}));

        SyncFixture sync(*m_server, u"S1"_s);
        TAstaDM &link = sync.link();
        // run returns one result per statement; the first result holds only S1's sale, so S2's
        // rows cannot be read.
        QCOMPARE(link.run(QStringList{u"SELECT Invoice FROM Sales"_s}).at(0).count(), 1);
        QCOMPARE(link.run(QStringList{u"SELECT Invoice FROM SaleItems"_s}).at(0).count(), 1);
        // Writes to another store, changing a row's store, writing to the catalogue or Stores,
        // deleting sales, switching role and turning off row security must each fail on the
        // server.
        const QStringList refused{
            u"INSERT INTO Sales (StoreID,Invoice) VALUES ('S2','FORGED')"_s,
            u"INSERT INTO SaleItems (StoreID,Invoice,ProductID,Quantity) VALUES ('S2','INV-S2','P9',1)"_s,
            u"UPDATE Sales SET StoreID='S2' WHERE Invoice='INV-S1'"_s,
            u"INSERT INTO Products (ProductID) VALUES ('FORGED')"_s,
            u"UPDATE Stores SET Name='forged'"_s,
            u"DELETE FROM Sales"_s,
            u"SET ROLE \"kvtl_store_S2\""_s,
            u"ALTER TABLE Sales DISABLE ROW LEVEL SECURITY"_s};
        for (const QString &statement : refused)
            QVERIFY_THROWS_EXCEPTION(ERemoteError, link.run(QStringList{statement}));
        // Another store's rows are out of reach: an update finds none of them.
        link.run(QStringList{u"UPDATE Sales SET Notes='forged' WHERE StoreID='S2'"_s,
                             u"DELETE FROM InventoryAmounts WHERE StoreID='S2'"_s});
        // Both stores' notes are as pushed; the update aimed at S2 changed nothing.
        QCOMPARE(m_server->adminRows(u"SELECT StoreID || ':' || Notes FROM Sales ORDER BY StoreID"_s),
                 (QStringList{u"S1:note"_s, u"S2:note"_s}));
        QCOMPARE(m_server->admin(u"SELECT count(*) FROM Products WHERE ProductID='FORGED'"_s), u"0"_s);
    }

    // The server crashes at a random moment of a push and comes back: after
    // the next run it holds every sale once, each with all its items, and no
    // row the server has is left marked.
    void aServerCrashMidPushLosesAndDoublesNothing()
    {
        SyncFixture sync(*m_server);
        // A retry offered while the server is down is declined.
        for (int box = 0; box < 20; ++box)
            sync.dialogs().answers.enqueue(Dialogs::No);
        constexpr int sales = 1500;
        // All the sales are added inside one local transaction.
        sync.store().dm().withTransaction([&] {
            for (int sale = 0; sale < sales; ++sale)
                sync.addSale(u"24030%1"_s.arg(sale, 5, 10, QChar(u'0')), {u"P1"_s, u"P2"_s, u"P3"_s});
        });
        TAstaDM &link = sync.link();
        // A delay from 50 to 599 ms, so the crash falls at a different point of the push on each
        // run of the test.
        const int delayMs = QRandomGenerator::global()->bounded(50, 600);
        std::thread crash([this, delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            m_server->crash();
        });
        // Stays false when the push finished before the crash.
        bool failed = false;
        try {
            sync.synchronize();
        } catch (const AppError &) {
            failed = true;
        }
        // The crash thread is joined before the server is restarted, so the two never overlap.
        crash.join();
        qInfo("crash after %d ms; the run %s", delayMs, failed ? "failed" : "was through before it");

        m_server->start();
        // Whole sales or none: never a sale without its items.
        QCOMPARE(m_server->admin(u"SELECT count(*) FROM Sales s WHERE (SELECT count(*) FROM SaleItems i"
                                 " WHERE i.StoreID=s.StoreID AND i.Invoice=s.Invoice) <> 3"_s),
                 u"0"_s);
        const int onServer = m_server->admin(u"SELECT count(*) FROM Sales"_s).toInt();
        // Nothing is lost: every sale is either on the server or still marked on the till.
        QVERIFY(onServer + sync.marked(u"Sales"_s) >= sales);

        // The spy exists before activate, so a connection made at once is not missed.
        QSignalSpy up(&link, &TAstaDM::connected);
        link.activate();
        // Either the link is already up or it comes up within 20 seconds.
        QVERIFY(link.active() || up.wait(20000));
        // A run that failed is still waiting, and the link ran it as it came up.
        QCOMPARE(sync.marked(u"Sales"_s), 0);
        QVERIFY(!link.SyncPending);

        QCOMPARE(sync.marked(u"Sales"_s), 0);
        // The row count equals the distinct invoice count, and both equal 1500, so no sale is
        // doubled.
        QCOMPARE(m_server->admin(u"SELECT count(*) || ':' || count(DISTINCT Invoice) FROM Sales"_s),
                 u"%1:%1"_s.arg(sales));
        QCOMPARE(m_server->admin(u"SELECT count(*) FROM SaleItems"_s), QString::number(3 * sales));
        // The items' quantities add up to six per sale, so no item was doubled or lost.
        QCOMPARE(m_server->admin(u"SELECT sum(Quantity) FROM SaleItems"_s), QString::number(6 * sales));
    }

private:
    std::unique_ptr<CentralServer> m_server;
};

QTEST_GUILESS_MAIN(TestSynchronize)
#include "tst_synchronize.moc"
