/*
 * Drives the data manager screen's synchronization command against a real CentralServer and checks
 * what the screen shows. SyncScreen opens the screen, selects the list of one table by clicking
 * its radio button, and reads the status bar and the grid's model. The tests cover the status
 * messages of a run, the grid reloaded after it, an edit not yet posted that is sent with the run,
 * a run the server refuses, and a run that waits for a link that is down and takes place after the
 * screen has closed.
 */
#include "SyncFixture.h"

#include "ScreenDriver.h"

#include "datamanager/DataViews.h"
#include "datamanager/TableModel.h"
#include "datamanager/fTables.h"
#include "widgets/RadioGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The data manager as the control panel shows it, on the list of a table.
class SyncScreen : public ScreenDriver
{
public:
    SyncScreen(TDM &dm, const QString &table)
        : ScreenDriver(m_screen)
        , m_screen(dm)
    {
        m_screen.show();
        // The radio buttons are clicked by position, so the n-th button must match the n-th list
        // entry; a table with no entry leaves the selection as it was.
        const QList<ListEntry> entries = ListEntries();
        for (int entry = 0; entry < entries.size(); ++entry) {
            if (entries.at(entry).table == table)
                child<TRadioGroup>(u"RadioGroup1"_s)->buttons().at(entry)->click();
        }
    }

    QStatusBar *statusBar() const { return child<QStatusBar>(u"StatusBar1"_s); }
    // The grid's model as a TTableModel; the cast gives null for a model of any other type.
    TTableModel *gridTable() const { return qobject_cast<TTableModel *>(child<QTableView>(u"DBGrid1"_s)->model()); }

    // The displayed value of one field on every grid row, top to bottom.
    QStringList gridColumn(const QString &field) const
    {
        QStringList values;
        const TTableModel *table = gridTable();
        for (int row = 0; row < table->rowCount(); ++row)
            values.append(table->index(row, table->fieldIndex(field)).data().toString());
        return values;
    }

private:
    TfrmTables m_screen;
};

} // namespace

// The data manager's command that synchronises the store with the central server.
class TestSyncScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<CentralServer>(QStringList{u"S1"_s});
        QVERIFY2(m_server->isUp(), qPrintable(m_server->error()));
    }

    void cleanupTestCase() { m_server.reset(); }

    // Clears the pushed tables before each test so rows of one test do not reach the next.
    void init() { m_server->admin(u"TRUNCATE InventoryAmounts, Inventory, SaleItems, Sales, Refunds"_s); }

    // Each step shows in the status bar, the marked sale reaches the
    // server, and the list shows the catalogue the server holds.
    void theRunReportsInTheStatusBarAndTheListShowsItsRows()
    {
        SyncFixture sync(*m_server);
        sync.addSale(u"2403000001"_s, {u"P1"_s});
        sync.link();
        m_server->admin(u"INSERT INTO Suppliers (SupplierID, Name) VALUES ('FROMSERVER', 'New supplier')"_s);
        // Taken after the insert, so the expected list includes FROMSERVER.
        const QStringList serverSuppliers = m_server->adminRows(u"SELECT SupplierID FROM Suppliers ORDER BY SupplierID"_s);
        SyncScreen screen(sync.dm(), u"Suppliers"_s);
        QVERIFY(screen.child<QAction>(u"SyncronizewithServer1"_s)->isEnabled());
        // Before the run the grid shows only the till's suppliers.
        QVERIFY(!screen.gridColumn(u"SupplierID"_s).contains(u"FROMSERVER"_s));
        // Records every status message shown, in order.
        QSignalSpy shown(screen.statusBar(), &QStatusBar::messageChanged);

        screen.trigger(u"SyncronizewithServer1"_s);
        // Removed once the run is done, so the row reaches no other test.
        m_server->admin(u"DELETE FROM Suppliers WHERE SupplierID='FROMSERVER'"_s);

        QStringList texts;
        // The first argument of each messageChanged signal is the message text.
        for (const QList<QVariant> &signal : std::as_const(shown))
            texts.append(signal.first().toString());
        const QStringList steps{u"Synchronizing Inventory tables..."_s,  u"Synchronizing PaymentTypes table..."_s,
                                u"Synchronizing Products table..."_s,    u"Synchronizing Sales tables..."_s,
                                u"Synchronizing Refunds table..."_s,     u"Synchronizing Stores table..."_s,
                                u"Synchronizing Suppliers table..."_s,   u"Synchronization complete."_s};
        QCOMPARE(texts, steps);
        QCOMPARE(screen.statusBar()->currentMessage(), u"Synchronization complete."_s);
        // After the run the grid shows exactly the server's suppliers, FROMSERVER included.
        QCOMPARE(screen.gridColumn(u"SupplierID"_s), serverSuppliers);
        QCOMPARE(sync.marked(u"Sales"_s), 0);
        QCOMPARE(m_server->admin(u"SELECT Invoice FROM Sales"_s), u"2403000001"_s);
        // A run that went through opens no dialog.
        QVERIFY(sync.dialogs().shown.isEmpty());
    }

    // What is typed into the list and not yet posted travels with the run.
    void aRowBeingEditedIsPostedAndSent()
    {
        SyncFixture sync(*m_server);
        sync.addSale(u"2403000002"_s, {u"P1"_s});
        sync.link();
        SyncScreen screen(sync.dm(), u"Sales"_s);
        TTableModel *sales = screen.gridTable();
        // The edit stays in the model, not yet posted to the store; the command must post it
        // before it sends.
        QVERIFY(sales->setData(sales->index(0, sales->fieldIndex(u"Notes"_s)), u"typed here"_s));

        screen.trigger(u"SyncronizewithServer1"_s);

        QCOMPARE(m_server->admin(u"SELECT Notes FROM Sales WHERE Invoice='2403000002'"_s), u"typed here"_s);
        QCOMPARE(sync.marked(u"Sales"_s), 0);
    }

    // A run the server ends is told; the status bar keeps the step that
    // failed, and the list shows which rows went through.
    void aRefusedRunIsToldAndTheListShowsWhatWasSent()
    {
        SyncFixture sync(*m_server);
        for (const QString &invoice : {u"A1"_s, u"A2"_s, u"A3"_s})
            sync.addSale(invoice, {u"P1"_s});
        sync.store().exec(u"UPDATE Sales SET CustID=NULL WHERE Invoice='A2'"_s);
        sync.link();
        SyncScreen screen(sync.dm(), u"Sales"_s);
        // All three sales start marked.
        QCOMPARE(screen.gridColumn(u"Modified"_s), (QStringList{u"1"_s, u"1"_s, u"1"_s}));

        screen.trigger(u"SyncronizewithServer1"_s);

        // The refusal is told in exactly one dialog.
        QCOMPARE(sync.dialogs().shown.size(), 1);
        QCOMPARE(screen.statusBar()->currentMessage(), u"Synchronizing Sales tables..."_s);
        QCOMPARE(screen.gridColumn(u"Invoice"_s), (QStringList{u"A1"_s, u"A2"_s, u"A3"_s}));
        // The grid is reloaded: only A1, sent before the refused A2, has its mark cleared.
        QCOMPARE(screen.gridColumn(u"Modified"_s), (QStringList{u"0"_s, u"1"_s, u"1"_s}));
    }

    // With the link down the command only starts a connection attempt and
    // the status bar stays as it was; the run takes place when the link
    // comes up, after the screen has closed, and never touches it.
    void withTheLinkDownTheRunWaitsAndOutlivesTheScreen()
    {
        SyncFixture sync(*m_server);
        sync.addSale(u"WAIT1"_s, {u"P1"_s});
        sync.addSale(u"WAIT2"_s, {u"P1"_s});
        m_server->stop();
        // A new link on the stopped server's port, so the link is down when the command runs.
        TAstaDM &link = sync.newLink(m_server->port());
        QVERIFY(attemptFails(link));
        // The retry offered after the failed connection is declined.
        sync.dialogs().answers.enqueue(Dialogs::No);
        auto screen = std::make_unique<SyncScreen>(sync.dm(), u"Sales"_s);
        auto *grid = screen->child<QTableView>(u"DBGrid1"_s);
        // A current cell is set so the check below can show that the command does not move it.
        grid->setCurrentIndex(grid->model()->index(1, 2));

        screen->trigger(u"SyncronizewithServer1"_s);

        // The failed connection attempt is told in one dialog.
        QTRY_COMPARE(sync.dialogs().shown.size(), 1);
        QVERIFY(sync.dialogs().shown.first().text.startsWith(u"Design time socket Error"_s));
        // Nothing is written to the status bar while the link is down.
        QVERIFY(screen->statusBar()->currentMessage().isEmpty());
        // The run waits on the link, and both sales stay marked.
        QVERIFY(link.SyncPending);
        QCOMPARE(sync.marked(u"Sales"_s), 2);
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 2));

        // The screen is destroyed before the server comes back, so the waiting run starts with no
        // screen.
        screen.reset();
        m_server->start();
        link.activate();
        // The run takes place as the link comes up, within 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!link.SyncPending, 20000);
        QCOMPARE(sync.marked(u"Sales"_s), 0);
        QCOMPARE(m_server->adminRows(u"SELECT Invoice FROM Sales ORDER BY Invoice"_s),
                 (QStringList{u"WAIT1"_s, u"WAIT2"_s}));
        // The run leaves sync.told() empty.
        QVERIFY(sync.told().isEmpty());
    }

private:
    std::unique_ptr<CentralServer> m_server;
};

QTEST_MAIN(TestSyncScreen)
#include "tst_syncscreen.moc"
