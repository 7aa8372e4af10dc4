/*
 * Qt Test cases that check the user report templates shipped in the Reports folder. They confirm
 * the report list finds every template, and that each template's own statement runs against a
 * seeded demo shop and prints the expected lines. They also drive the report browser through
 * preview, print and the designer for each report, and check that a stock batch entered on the
 * inventory screen and drawn down by a sale shows in the stock report. DemoShop gives each test a
 * fresh data folder, configuration and database module. addMonthOfTrade seeds sales, sale items,
 * refunds and inventory changes into it before the reports run.
 */
#include "InitDb.h"
#include "app/ScreenTable.h"
#include "config/Config.h"
#include "report/Report.h"
#include "report/ReportDesigner.h"
#include "report/ReportRunning.h"
#include "selling/SaleRecord.h"
#include "selling/SaleStore.h"
#include "selling/StoredDocument.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "till/ReportBrowser.h"
#include "till/fInventory.h"
#include "till/fReports.h"

#include "Modal.h"
#include "ScreenDriver.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include <QDateEdit>
#include <QDir>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {
// The user reports shipped in the Reports folder beside the program.
QStringList shippedUserReports()
{
    // Walks the groups in the order UserReportGroups returns them, and each group's reports in
    // their own order, so the list order is the one everyShippedReportIsListed compares exactly.
    QStringList reports;
    // An empty QString is passed to ReportTemplatePath, and the path it returns is used as the
    // Reports folder.
    for (const ReportGroup &group : UserReportGroups(ReportTemplatePath(QString()))) {
        for (const QString &report : group.reports)
            reports.append(UserReportFileName(group.caption, report));
    }
    return reports;
}

// Sale rows: invoice, customer, time, net sale, discount, coupon, tax, payment type, work in progress.
void addSale(TDM &dm, const QString &invoice, const QVariant &customer, const QString &time, double net,
             double discount, int coupon, double tax, int paymentType, bool workInProgress = false)
{
    // Values bind in the order of the column list, and the store is fixed to S1 in the statement,
    // so every seeded sale belongs to store S1; customer is a QVariant so a plain number can be
    // bound.
    Sql::run(dm.DB(),
             u"INSERT INTO Sales (Invoice, CustID, DateTime, NetSale, Discount, Coupon, Tax, PaymentType, "
             "WorkInProgress, StoreID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'S1')"_s,
             {invoice, customer, time, net, discount, coupon, tax, paymentType, workInProgress});
}

// refunded defaults to 0; only the TUBE700 line of invoice 2403000001 is seeded with a refunded
// quantity of 1.
void addItem(TDM &dm, const QString &invoice, const QString &product, int quantity, int refunded = 0)
{
    Sql::run(dm.DB(),
             u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded, StoreID) VALUES (?, ?, ?, ?, 'S1')"_s,
             {invoice, product, quantity, refunded});
}

// A month of the demo bicycle shop, today being Friday 15 March 2024.
void addMonthOfTrade(TDM &dm)
{
    // The only February sale: the top-customers report counts it for customer 3 (29.99 + 2.10 =
    // 32.09, dated 2024-02-20), while the this-month report leaves it out.
    addSale(dm, u"2402000009"_s, 3, u"2024-02-20 15:00:00"_s, 29.99, 0, 0, 2.10, 3);
    addItem(dm, u"2402000009"_s, u"LIGHTSET"_s, 1);
    // Net 100 with a 0.1 discount and a coupon of 5 is printed as 85.00 for 1 March (100 × 0.9 −
    // 5), and with tax 5.95 it totals 90.95.
    addSale(dm, u"2403000001"_s, 1, u"2024-03-01 10:00:00"_s, 100, 0.1, 5, 5.95, 1);
    addItem(dm, u"2403000001"_s, u"TUBE700"_s, 1, 1);
    addItem(dm, u"2403000001"_s, u"LUBE"_s, 1);
    addSale(dm, u"2403000002"_s, 2, u"2024-03-10 11:00:00"_s, 34.95, 0, 0, 2.45, 2);
    addItem(dm, u"2403000002"_s, u"CHAIN11"_s, 1);
    addSale(dm, u"2403000003"_s, 1, u"2024-03-15 09:00:00"_s, 16.99, 0, 0, 1.19, 1);
    addItem(dm, u"2403000003"_s, u"BRAKEPAD"_s, 1);
    // Customer 0: this sale appears in the payments report but not among the top customers, whose
    // count of 4 sales covers customers 1 to 3 only.
    addSale(dm, u"2403000004"_s, 0, u"2024-03-15 10:00:00"_s, 89, 0, 0, 6.23, 5);
    addItem(dm, u"2403000004"_s, u"HELMET-M"_s, 1);
    // Marked work in progress; none of the expected totals include its 65 + 4.55, e.g. the month
    // total counts 4 sales, not 5.
    addSale(dm, u"2403000005"_s, 2, u"2024-03-15 10:15:00"_s, 65, 0, 0, 4.55, 0, true);
    addItem(dm, u"2403000005"_s, u"TUNEUP"_s, 1);
    Sql::run(dm.DB(),
             u"INSERT INTO Refunds (Invoice, DateTime, Reason, EmployeeID, StoreID) VALUES "
             "('2403000001', '2024-03-12 14:00:00', 'Wrong size', 'E01', 'S1'), "
             "('2402000009', '2024-02-21 09:00:00', 'Too early', 'E02', 'S1')"_s);
    // Inner tubes running low, some already on order; the lube nearly gone (one in each batch).
    Sql::run(dm.DB(), u"UPDATE InventoryAmounts SET Quantity = 0 WHERE ProductID = 'TUBE26' "
                      "AND PurchaseDate = '2024-01-08'"_s);
    // A second TUBE26 batch from supplier NORD, dated the day before the shop's today; its
    // trailing 20 reappears in the re-order line for TUBE26.
    Sql::run(dm.DB(), u"INSERT INTO InventoryAmounts VALUES ('S1', 'NORD', 'TUBE26', '2024-03-14', 1, 20)"_s);
    // Updates every LUBE row, so each batch holds one and the stock report prints 2 for LUBE.
    Sql::run(dm.DB(), u"UPDATE InventoryAmounts SET Quantity = 1 WHERE ProductID = 'LUBE'"_s);
}

// The demo shop's data folder, its store options and database module.
class DemoShop
{
public:
    // The data folder is created first, then the configuration, and then the database module,
    // which takes a reference to *config.
    DemoShop()
    {
        CreateDataFolder(env.dataFolder(), true);
        config = std::make_unique<TConfig>();
        dm = std::make_unique<TDM>(*config, nullptr, &ShowInDialogs);
    }

    // Declared before config and dm, so it is built first and destroyed last; dm is destroyed
    // before config, which it refers to.
    TestEnvironment env;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TDM> dm;

    // value(0) yields a default entry instead of failing when nothing has been previewed yet.
    QString previewed() { return env.printing().previewed.value(0).toPlainText(); }
};
}

class TestUserReports : public QObject
{
    Q_OBJECT

private slots:
    // Exact comparison: adding, removing or reordering a shipped template means changing this list
    // and the count of 9 checked in everyShippedReportRunsFromTheBrowser.
    void everyShippedReportIsListed()
    {
        const TestEnvironment env;
        const QStringList shipped = shippedUserReports();
        QCOMPARE(shipped,
                 (QStringList{u"InReorder.frf"_s, u"InStock.frf"_s, u"InValue.frf"_s, u"SaByProduct.frf"_s,
                              u"SaDaily.frf"_s, u"SaPayments.frf"_s, u"SaRefunds.frf"_s, u"SaThisMonth.frf"_s,
                              u"SaTopCustomers.frf"_s}));
    }

    // Each report's own statement runs on the demo shop and fills every field the template prints.
    void everyShippedReportRunsOnItsOwnStatement_data()
    {
        // Each row pairs a template file with lines that must each appear somewhere in the
        // whitespace-simplified report text.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lines");
        const QStringList none;
        // 2 × 9.50 = 19.00 for LUBE and 8 × 7.49 = 59.92 for TUBE26.
        QTest::newRow("stock") << u"InStock.frf"_s
                               << QStringList{u"LUBE Chain lube 120 ml 2 9.50 19.00"_s,
                                              u"TUBE26 Inner tube 26x2.1 8 7.49 59.92"_s};
        QTest::newRow("value") << u"InValue.frf"_s
                               << QStringList{u"Care"_s, u"LUBE Chain lube 120 ml 2 3.20 6.40"_s,
                                              u"TUBE26 Inner tube 26x2.1 8 2.60 20.80"_s};
        // In both product lines the last figure is the third less the first and the fourth: 48 − 2
        // − 0 = 46 and 60 − 8 − 20 = 32.
        QTest::newRow("reorder") << u"InReorder.frf"_s
                                 << QStringList{u"NORD — Nordwheel Distribution"_s,
                                                u"LUBE Chain lube 120 ml 2 6 48 0 46"_s,
                                                u"TUBE26 Inner tube 26x2.1 8 10 60 20 32"_s,
                                                u"Products to re-order: 2"_s};
        QTest::newRow("daily") << u"SaDaily.frf"_s << QStringList{u"2403000003"_s, u"Sales: 2"_s};
        // Only today's finished sales: 16.99 + 1.19 = 18.18 paid with type 1, 89 + 6.23 = 95.23
        // with type 5, together 113.41.
        QTest::newRow("payments") << u"SaPayments.frf"_s
                                  << QStringList{u"Cash 1 09:00 09:00 18.18"_s, u"Debit 1 10:00 10:00 95.23"_s,
                                                 u"All payments 2 113.41"_s};
        // 15 March: 16.99 + 89 = 105.99 net, 1.19 + 6.23 = 7.42 tax, 113.41 total, 56.71 average;
        // month: 85 + 34.95 + 105.99 = 225.94, tax 15.82, total 241.76, 241.76 / 4 = 60.44.
        QTest::newRow("this month") << u"SaThisMonth.frf"_s
                                    << QStringList{u"Friday, 1 March 2024 1 85.00 5.95 90.95 90.95"_s,
                                                   u"Friday, 15 March 2024 2 105.99 7.42 113.41 56.71"_s,
                                                   u"Month total 4 225.94 15.82 241.76 60.44"_s};
        // 140.94 is 16.99 + 34.95 + 89.00, the nets of the single-item sales of 10 and 15 March.
        QTest::newRow("by product") << u"SaByProduct.frf"_s
                                    << QStringList{u"CHAIN11 Chain 11-speed 1 34.95"_s,
                                                   u"HELMET-M Road helmet, medium 1 89.00"_s,
                                                   u"All products: 3 3 140.94"_s};
        // Customer 1 has 90.95 + 18.18 = 109.13; with customer 2's 37.40 and customer 3's 32.09
        // the total is 178.62 over 4 sales.
        QTest::newRow("top customers") << u"SaTopCustomers.frf"_s
                                       << QStringList{u"1 Maren Okafor 555-0142 2 2024-03-15 109.13"_s,
                                                      u"3 Priya Raman 555-0115 1 2024-02-20 32.09"_s,
                                                      u"Customers: 3 4 178.62"_s};
        // Only the March refund is expected, for invoice 2403000001 and its one refunded unit.
        QTest::newRow("refunds") << u"SaRefunds.frf"_s
                                 << QStringList{u"14:00 2403000001 Dana Whitfield Wrong size 1"_s,
                                                u"Refunds: 1 1"_s};
    }

    void everyShippedReportRunsOnItsOwnStatement()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        // A fresh shop for each data row, so rows never see each other's data.
        DemoShop shop;
        addMonthOfTrade(*shop.dm);
        Report report;
        // Looked up ignoring case, so the listed name matches the file whatever its case on disk.
        const QString path = *FindFileIgnoringCase(ReportTemplatePath(QString()), file);
        ReportRun run;
        run.report = &report;
        run.templatePath = path;
        // LoadUserReport fills report from the template and returns the data bound to the
        // template's dataset name frDBDataSet3.
        run.datasets = {{u"frDBDataSet3"_s, LoadUserReport(*shop.dm, report, path)}};
        // StoreName supplies the heading checked a few lines below.
        run.variables = {{u"StoreName"_s, shop.config->StoreName}, {u"StoreLocation"_s, shop.config->StoreLocation}};
        const PreparedReport prepared = PrepareReport(run);
        // Any name the template uses that the run did not supply would be listed here, so an empty
        // list means every printed field was resolved.
        QCOMPARE(report.unknownNames(), QList<UnknownName>());
        // simplified collapses runs of whitespace, so the expected lines are matched as
        // single-spaced text.
        const QString text = prepared.toPlainText().simplified();
        QVERIFY2(text.startsWith(u"Harbour Street Cycles"_s), qPrintable(text));
        for (const QString &line : lines)
            QVERIFY2(text.contains(line), qPrintable(line + u" is not in: "_s + text));
    }

    // The browser offers each of them; each previews, prints and opens in the designer.
    void everyShippedReportRunsFromTheBrowser()
    {
        DemoShop shop;
        addMonthOfTrade(*shop.dm);
        TfrmReports browser;
        ScreenDriver screen(browser);
        browser.show();
        auto *tree = screen.child<QTreeWidget>(u"TreeView1"_s);
        QCOMPARE(tree->topLevelItemCount(), 2);
        int edited = 0;
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            for (int child = 0; child < tree->topLevelItem(top)->childCount(); ++child) {
                tree->setCurrentItem(tree->topLevelItem(top)->child(child));
                screen.click(u"btnPreview"_s);
                screen.click(u"btnPrint"_s);
                // Registered before the click, so the modal opened by btnEditReport is accepted
                // instead of blocking; only ReportDesigner dialogs are counted.
                whenModalShown([&edited](QDialog &dialog) {
                    if (qobject_cast<ReportDesigner *>(&dialog))
                        ++edited;
                    dialog.accept();
                });
                screen.click(u"btnEditReport"_s);
            }
        }
        // No message dialog may appear while going through the reports.
        QCOMPARE(shop.env.dialogs().shownTexts(), QStringList());
        // Nine previews, prints and designer openings, one per template in the shipped list.
        QCOMPARE(shop.env.printing().previewed.size(), 9);
        QCOMPARE(shop.env.printing().printed.size(), 9);
        QCOMPARE(edited, 9);
    }

    // A batch entered, found, loaded, changed and saved; a sale with tracking
    // on takes the older batches first and then draws on it; the stock report
    // shows what is left.
    void aNewBatchIsDrawnOnAndShownInTheStockReport()
    {
        DemoShop shop;
        {
            TfrmInventory inventory;
            ScreenDriver screen(inventory);
            inventory.show();
            // The first save creates a LUBE batch of 10 from NORD at 3.10.
            screen.setText(u"cboProductID"_s, u"LUBE"_s);
            screen.setText(u"cboSupplierID"_s, u"NORD"_s);
            screen.setText(u"edtPurchasePrice"_s, u"3.10"_s);
            screen.setText(u"edtOnHand"_s, u"10"_s);
            screen.click(u"btnSave"_s);
            screen.click(u"btnNew"_s);
            screen.setText(u"cboProductID"_s, u"LUBE"_s);
            screen.click(u"btnSearch"_s);
            auto *grid = screen.child<QTableWidget>(u"DBGrid1"_s);
            // Three LUBE batches: the two already in the demo data plus the one just saved.
            QCOMPARE(grid->rowCount(), 3);
            int today = 0;
            // Row order is not relied on; the new batch is found by its date in column 3, which is
            // the shop's today.
            while (grid->item(today, 3)->text() != u"2024-03-15"_s)
                ++today;
            grid->setCurrentCell(today, 0);
            // The double-click loads the batch into the form, and an on-hand value of 10 confirms
            // it is the batch just saved.
            emit grid->cellDoubleClicked(today, 0);
            QCOMPARE(screen.text(u"edtOnHand"_s), u"10"_s);
            screen.setText(u"edtOnHand"_s, u"16"_s);
            screen.click(u"btnSave"_s);
        }
        SaleOnScreen sale;
        sale.invoice = u"2403000001"_s;
        sale.lines = {{u"LUBE"_s, u"Chain lube 120 ml"_s, u"14"_s, u"9.50"_s}};
        // 14 × 9.50 = 133.00, and 9.31 is 7% of 133.00.
        sale.subTotal = u"133.00"_s;
        sale.tax = u"9.31"_s;
        sale.discount = u"0%"_s;
        sale.coupon = u"0"_s;
        sale.paymentTypeName = u"Visa"_s;
        sale.storeID = u"S1"_s;
        // With depleteStock set, StoreSale draws the sold quantity from the inventory batches.
        sale.depleteStock = true;
        StoredDocument receipt;
        StoreSale(*shop.dm, ReadSale(sale), receipt);
        // Oldest batch first: the new batch went from 16 to 14, so the two older batches gave the
        // other 12 of the 14 sold and are now empty.
        QCOMPARE(Sql::scalar(shop.dm->DB(), u"SELECT group_concat(Quantity, ' ') FROM (SELECT Quantity FROM "
                                            "InventoryAmounts WHERE ProductID = 'LUBE' ORDER BY PurchaseDate)"_s)
                     .toString(),
                 u"0 0 14"_s);
        TfrmReports browser;
        ScreenDriver screen(browser);
        browser.show();
        auto *tree = screen.child<QTreeWidget>(u"TreeView1"_s);
        tree->setCurrentItem(tree->findItems(u"Stock"_s, Qt::MatchExactly | Qt::MatchRecursive).first());
        screen.click(u"btnPreview"_s);
        // 14 units left at 9.50 print as 133.00.
        QVERIFY2(shop.previewed().simplified().contains(u"LUBE Chain lube 120 ml 14 9.50 133.00"_s),
                 qPrintable(shop.previewed()));
    }
};

QTEST_MAIN(TestUserReports)
#include "tst_userreports.moc"
