/*
 * Checks the waiting queue of the server, the rows whose Modified mark is set, from the counts up
 * to the control panel. It covers whole and per-day counts, the SyncQueue changed signal sent when
 * a document or purchase is stored, and the time of the last synchronization kept in the
 * configuration. It also covers the queue text and the main panel's lblServerQueue label, which
 * stays hidden until a database module exists and shows ServerQueueText after tellChanged.
 */
#include "app/ScreenTable.h"
#include "app/fMain.h"
#include "config/Config.h"
#include "report/PreparedReport.h"
#include "selling/StoredDocument.h"
#include "store/DataFiles.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "sync/SyncQueue.h"
#include "till/InventoryEntry.h"

#include "StoreFile.h"
#include "StoreFixture.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSyncQueue : public QObject
{
    Q_OBJECT

private slots:
    // Marked purchases, sales and refunds wait; SaleItems follow their sale.
    void theQueueIsTheModifiedMarks()
    {
        StoreFixture store;
        // An empty store has nothing waiting.
        QCOMPARE(WaitingRows(store.dm()), 0);
        store.exec(u"INSERT INTO Sales (Invoice, DateTime, StoreID, Modified) VALUES"
                   " ('A', '2024-03-15 09:00:00', 'S1', 1), ('B', '2024-03-14 23:59:59', 'S1', 1),"
                   " ('C', '2024-03-15 10:00:00', 'S1', 0)"_s);
        store.exec(u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, StoreID) VALUES ('A', 'P1', 1, 'S1')"_s);
        store.exec(u"INSERT INTO Refunds (RefundID, Invoice, DateTime, StoreID, Modified) VALUES"
                   " (1, 'C', '2024-03-15 18:00:00', 'S1', 1), (2, 'C', '2024-03-16 00:00:00', 'S1', 1)"_s);
        store.exec(u"INSERT INTO Inventory (StoreID, SupplierID, ProductID, PurchaseDate, Modified)"
                   " VALUES ('S1', 'SUP', 'P1', '2024-03-15', 1)"_s);
        // Five rows: sales A and B, both refunds, and the Inventory row. Sale C is not marked, and
        // A's item is not counted apart from its sale.
        QCOMPARE(WaitingRows(store.dm()), 5);
        // On 15 March only sale A and refund 1 count. B falls on the 14th and refund 2 on the
        // 16th, and the Inventory row is not counted by day.
        QCOMPARE(WaitingRowsOfDay(store.dm(), QDate(2024, 3, 15)), 2);
        QCOMPARE(WaitingRowsOfDay(store.dm(), QDate(2024, 3, 13)), 0);
    }

    // A stored sale, refund or purchase changes the queue; one that failed does not.
    void storingTellsTheQueue()
    {
        StoreFixture store;
        QSignalSpy changed(&SyncQueue::instance(), &SyncQueue::changed);
        StoredDocument document;
        const auto write = [&] {
            store.exec(u"INSERT INTO Sales (Invoice, StoreID, Modified) VALUES ('A', 'S1', 1)"_s);
        };
        document.store(store.dm(), {&store.dm().tblSales}, write, [] { return PreparedReport(); });
        // A document that was stored sends exactly one change.
        QCOMPARE(changed.size(), 1);
        // Storing the same write a second time throws, and the count of changes stays at one.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 document.store(store.dm(), {&store.dm().tblSales}, write,
                                                [] { return PreparedReport(); }));
        QCOMPARE(changed.size(), 1);

        // Storing a purchase batch also tells the queue; the marked sale and the new Inventory row
        // make two waiting rows.
        SaveBatch(store.dm(), {{u"S1"_s, u"NORD"_s, u"LUBE"_s, QDate(2024, 1, 8)}, u"3.2"_s, u"9.5"_s, {u"4"_s}});
        QCOMPARE(changed.size(), 2);
        QCOMPARE(WaitingRows(store.dm()), 2);
    }

    void theLastSynchronizationIsKeptInTheDataFolder()
    {
        StoreFixture store;
        // Before any run is recorded the time is invalid, which the text shows as never.
        QVERIFY(!LastSynchronization(store.config()).isValid());
        const QDateTime completed(QDate(2024, 3, 15), QTime(14, 5, 9));
        RecordSynchronization(store.config(), completed);
        QCOMPARE(LastSynchronization(store.config()), completed);
        // The store's own options written at shutdown leave it in place.
        store.config().SaveStoreOptions();
        QCOMPARE(LastSynchronization(store.config()), completed);
    }

    void queueTexts_data()
    {
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QString>("text");
        // One row is singular, any other count plural; the time is shown to the minute.
        QTest::newRow("never") << 0 << QDateTime() << u"Nothing waits for the server\nLast synchronization: never"_s;
        QTest::newRow("one") << 1 << QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9))
                             << u"1 row waits for the server\nLast synchronization: 2024-03-15 14:05"_s;
        QTest::newRow("many") << 12 << QDateTime() << u"12 rows wait for the server\nLast synchronization: never"_s;
    }

    void queueTexts()
    {
        QFETCH(int, waiting);
        QFETCH(QDateTime, last);
        QTEST(ServerQueueText(waiting, last), "text");
    }

    // The control panel's banner follows the queue once the database module is there.
    void theControlPanelShowsTheQueue()
    {
        TestEnvironment env;
        {
            // The block ends the StoreFile's life before the panel is built.
            const StoreFile built(DatabaseFileName(env.dataFolder()));
        }
        TfrmMain panel{ScreenTable()};
        auto *queue = panel.findChild<QLabel *>(u"lblServerQueue"_s);
        QVERIFY(queue);
        // With no database module yet, the queue label stays hidden.
        QVERIFY(queue->isHidden());

        TDM dm(TConfig::instance(), [](QString &) { return false; }, &ShowInDialogs);
        // The change signal reaches the label only once a module exists, and shows it.
        SyncQueue::tellChanged();
        QVERIFY(!queue->isHidden());
        QCOMPARE(queue->text(), ServerQueueText(0, {}));

        // A plain SQL insert sends no change, so the queue is told by hand.
        Sql::run(dm.DB(), u"INSERT INTO Sales (Invoice, StoreID, Modified) VALUES ('A', 'S1', 1)"_s);
        SyncQueue::tellChanged();
        QCOMPARE(queue->text(), ServerQueueText(1, {}));
    }
};

QTEST_MAIN(TestSyncQueue)
#include "tst_syncqueue.moc"
