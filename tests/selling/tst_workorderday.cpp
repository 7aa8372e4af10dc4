/*
 * Drives the work order and sale screens from the keyboard against a fresh demo data folder with
 * inventory tracking on, then checks what landed in Sales, InventoryAmounts and customer history.
 * takeWorkOrder and pickUp each open their screen, send a fixed sequence of keys and press Ctrl+P,
 * failing with the last dialog's text if nothing was printed. The environment's clock sets the
 * times that are stored, and its printing double counts the previews.
 */
#include "InitDb.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include "config/Config.h"
#include "selling/CustomerHistory.h"
#include "selling/fSale.h"
#include "selling/fWorkOrderEntry.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "widgets/MFStringGrid.h"

#include "GridDriver.h"
#include "ScreenDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
template <typename Shown>
void showActive(Shown &screen)
{
    // Keys typed through ScreenDriver only reach the window once it is active, so the test waits
    // for that before typing.
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
}
}

// A day of work orders at the demo shop, from the keyboard: one for a new
// customer, one for a customer who shares a telephone number with another,
// both picked up later, one paid in cash and one by card.
class TestWorkOrderDay : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TDM> dm;

    QVariant scalar(const QString &statement) { return Sql::scalar(dm->DB(), statement); }

    void takeWorkOrder(const std::function<void(const ScreenDriver &)> &customer, const QString &item)
    {
        TfrmWorkOrder order;
        showActive(order);
        const ScreenDriver driver(order);
        const GridDriver grid(driver.child<TMFStringGrid>(u"AdvStringGrid1"_s));
        // The customer callback fills the customer fields and leaves focus on the field that "sat"
        // goes into.
        customer(driver);
        ScreenDriver::typeKeys(u"sat"_s);
        ScreenDriver::pressKey(Qt::Key_Tab);
        ScreenDriver::typeKeys(u"100000"_s);
        ScreenDriver::pressKey(Qt::Key_Tab);
        // The product code goes into the grid, then a quantity of 2.
        grid.type(item, Qt::Key_Tab);
        grid.type(u"2"_s, Qt::Key_Return);
        ScreenDriver::pressKey(Qt::Key_P, Qt::ControlModifier);
        QVERIFY2(order.WorkOrderPrinted, qPrintable(env->dialogs().lastText()));
    }

    void pickUp(const QString &invoice, Qt::Key paymentKey, const QString &tendered)
    {
        TfrmSale sale;
        // Set before the screen is shown.
        sale.QuickSale = false;
        showActive(sale);
        // Typing an existing invoice number and Return recalls that work order on the sale screen.
        ScreenDriver::typeKeys(invoice);
        ScreenDriver::pressKey(Qt::Key_Return);
        ScreenDriver::pressKey(paymentKey);
        ScreenDriver::typeKeys(tendered);
        ScreenDriver::pressKey(Qt::Key_Return);
        ScreenDriver::pressKey(Qt::Key_P, Qt::ControlModifier);
        QVERIFY2(sale.ReceiptPrinted, qPrintable(env->dialogs().lastText()));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        CreateDataFolder(env->dataFolder(), true);
        config = std::make_unique<TConfig>();
        // With tracking on, the work order itself takes the parts from stock.
        config->UseInventoryTracking = true;
        dm = std::make_unique<TDM>(*config, nullptr, &ShowInDialogs);
        // Priya Raman's household shares her telephone number.
        Sql::run(dm->DB(), u"INSERT INTO Customers (CustID, FirstName, LastName, HomePhone, Gender) "
                           "VALUES (4, 'Arun', 'Raman', '555-0115', 1)"_s);
    }

    void cleanup()
    {
        dm.reset();
        config.reset();
        env.reset();
    }

    void twoWorkOrdersTakenAndPickedUp()
    {
        // Stock is read first, so the checks below are relative to whatever the demo data holds.
        const int lubeStock = scalar(u"SELECT sum(Quantity) FROM InventoryAmounts WHERE ProductID = 'LUBE'"_s).toInt();
        takeWorkOrder(
            [](const ScreenDriver &) {
                ScreenDriver::typeKeys(u"555-0888"_s);
                ScreenDriver::pressKey(Qt::Key_Tab);
                ScreenDriver::typeKeys(u"Vance"_s);
                ScreenDriver::pressKey(Qt::Key_Tab);
                ScreenDriver::typeKeys(u"Ida"_s);
                ScreenDriver::pressKey(Qt::Key_Tab);
                ScreenDriver::pressKey(Qt::Key_Tab);
            },
            u"LUBE"_s);
        // Ten minutes pass between the two work orders.
        env->clock().current = env->clock().current.addSecs(600);
        takeWorkOrder(
            [](const ScreenDriver &driver) {
                ScreenDriver::typeKeys(u"555-0115"_s);
                ScreenDriver::pressKey(Qt::Key_Tab);
                // Both customers with this number are offered.
                QCOMPARE(driver.child<QComboBox>(u"cboCustomer"_s)->count(), 2);
                ScreenDriver::pressKey(Qt::Key_Down);
                ScreenDriver::pressKey(Qt::Key_Down);
                ScreenDriver::pressKey(Qt::Key_Return);
                QCOMPARE(driver.text(u"edtFirstName"_s), u"Arun"_s);
                ScreenDriver::pressKey(Qt::Key_Tab);
            },
            u"TUBE26"_s);
        // The new customer was given CustID 5, and the second order went to customer 4. Both are
        // still work in progress.
        QCOMPARE(scalar(u"SELECT group_concat(Invoice || ':' || CustID || ':' || DayOfWeek, ' ') FROM (SELECT * "
                        "FROM Sales WHERE WorkInProgress = 1 ORDER BY Invoice)"_s)
                     .toString(),
                 u"2403000001:5:6 2403000002:4:6"_s);
        QCOMPARE(scalar(u"SELECT sum(Quantity) FROM InventoryAmounts WHERE ProductID = 'LUBE'"_s).toInt(),
                 lubeStock - 2);

        env->clock().current = QDateTime(QDate(2024, 3, 16), QTime(10, 0));
        // F5 with 30 tendered is stored as PaymentType 1. F6 with nothing tendered is stored as
        // PaymentType 2.
        pickUp(u"2403000001"_s, Qt::Key_F5, u"30"_s);
        pickUp(u"2403000002"_s, Qt::Key_F6, QString());
        QCOMPARE(scalar(u"SELECT group_concat(Invoice || ':' || PaymentType || ':' || Printed || ':' || "
                        "WorkInProgress || ':' || DateTime, ' ') FROM (SELECT * FROM Sales WHERE CustID IN (4, 5) "
                        "ORDER BY Invoice)"_s)
                     .toString(),
                 u"2403000001:1:1:0:2024-03-16 10:00:00 2403000002:2:1:0:2024-03-16 10:00:00"_s);
        // Picking up takes no more stock; the lube left stock once, with its work order.
        QCOMPARE(scalar(u"SELECT sum(Quantity) FROM InventoryAmounts WHERE ProductID = 'LUBE'"_s).toInt(),
                 lubeStock - 2);
        // Two work orders and two receipts were each previewed.
        QCOMPARE(env->printing().previewed.size(), 4);

        const TQuery history = CustomerHistory(*dm, {HistoryCondition::By::Phone, u"555-0115"_s});
        // The lookup by the shared number returns one row, the tube ordered for customer 4.
        QCOMPARE(history.rows().size(), 1);
        QCOMPARE(history.text(u"Description"_s), u"Inner tube 26x2.1"_s);
        QCOMPARE(CustomerHistory(*dm, {HistoryCondition::By::CustID, 5}).text(u"Description"_s),
                 u"Chain lube 120 ml"_s);
    }
};

QTEST_MAIN(TestWorkOrderDay)
#include "tst_workorderday.moc"
