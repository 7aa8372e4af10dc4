/*
 * Tests the sale screen in pick-up mode, where a stored work order is loaded by its invoice
 * number, paid and completed. PickUpShop stores two open orders through StoreWorkOrder, with stock
 * taken at S1, plus a quick sale that is already complete. PickUpScreen builds TfrmSale with
 * QuickSale off before its drivers attach, shows the screen, and types invoice numbers as a
 * cashier does. The tests check the lines and totals shown, one order replacing another, refused
 * invoices, payment in cash or by card, an order completed meanwhile by another till, leaving the
 * screen, and opening it from the control panel.
 */
#include "app/ScreenTable.h"
#include "app/fMain.h"
#include "config/Config.h"
#include "selling/WorkOrderStore.h"
#include "selling/fSale.h"
#include "store/fDM.h"
#include "widgets/MFStringGrid.h"
#include "widgets/RadioGroup.h"

#include "GridDriver.h"
#include "Modal.h"
#include "ScreenDriver.h"
#include "StoreFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// A shop with work orders waiting: 2403000001 for two pieces of tape and a
// tube of glue, 2403000002 for seven products, and a quick sale 2403000003.
class PickUpShop : public StoreFixture
{
public:
    PickUpShop()
    {
        const QStringList products{u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s, u"P5"_s, u"P6"_s, u"P7"_s};
        for (int at = 0; at < products.size(); ++at)
            addProduct(products[at], u"Thing "_s + products[at], QString::number(700000000000LL + at), 1.0 + at);
        exec(u"UPDATE Products SET Description = 'Tape', SellingPrice = 3.10 WHERE ProductID = 'P1'"_s);
        addPaymentTypes({u"Cash"_s, u"Visa"_s, u"Debit"_s});
        writeListFiles();
        exec(u"INSERT INTO Customers (CustID, FirstName, LastName, HomePhone) VALUES (1, 'Ada', 'Brook', '555-0101')"_s);
        // Tracking is on before the batch and the orders are added, so both orders take their P1
        // pieces from the batch of 10. Two for the first order and one for the second leave 7.
        config().UseInventoryTracking = true;
        addBatch(u"S1"_s, u"P1"_s, QDate(2024, 1, 10), 10);
        // The subtotal and tax passed here, 9.19 and 0.64, are not what the pick-up screen shows.
        // It shows 8.20, from the current prices: 2 x 3.10 + 2.00.
        takeOrder(u"2403000001"_s, {{u"P1"_s, {}, u"2"_s, {}}, {u"P2"_s, {}, u"1"_s, {}}}, u"9.19"_s, u"0.64"_s);
        QList<SaleLine> many;
        for (const QString &product : products)
            many.append({product, {}, u"1"_s, {}});
        takeOrder(u"2403000002"_s, many, u"28.00"_s, u"1.96"_s);
        // It is stored with WorkInProgress 0, so loading it gives the already-picked-up message.
        exec(u"INSERT INTO Sales (Invoice, CustID, WorkInProgress, Printed) VALUES ('2403000003', 0, 0, 1)"_s);
    }

    void takeOrder(const QString &invoice, const QList<SaleLine> &lines, const QString &subTotal, const QString &tax)
    {
        WorkOrderOnScreen order;
        order.phone = u"555-0101"_s;
        order.invoice = invoice;
        order.lines = lines;
        order.subTotal = subTotal;
        order.tax = tax;
        order.dayOfWeek = 1;
        order.requiredTime = QTime(17, 0);
        // This comment comes back as the sale's Notes once the order is picked up.
        order.comments = u"Call first"_s;
        order.storeID = u"S1"_s;
        order.depleteStock = true;
        StoredDocument printout;
        StoreWorkOrder(dm(), order, printout);
    }
};

struct PickUpMode {
    // As the first base class, PickUpMode is built before ScreenDriver and GridDriver. The sale
    // therefore exists, in pick-up mode, when they look up its widgets.
    PickUpMode() { sale.QuickSale = false; }
    TfrmSale sale;
};

class PickUpScreen : public PickUpMode, public ScreenDriver, public GridDriver
{
public:
    PickUpScreen()
        : ScreenDriver(sale)
        , GridDriver(child<TMFStringGrid>(u"AdvStringGrid1"_s))
    {
        sale.show();
        sale.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sale));
    }

    // The number typed into the invoice box and left with Enter.
    void load(const QString &invoice) const
    {
        auto *box = child<QLineEdit>(u"edtInvoice"_s);
        box->setFocus();
        // Selecting everything lets the new number replace any invoice already in the box, which a
        // second load relies on.
        box->selectAll();
        QTest::keyClicks(box, invoice);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QStringList totals() const { return {text(u"edtSubTotal"_s), text(u"edtTax"_s), text(u"edtGrandTotal"_s)}; }
    int payment() const { return child<TRadioGroup>(u"rgPaymentMethod"_s)->itemIndex(); }
    void choosePayment(int index) const
    {
        // Clicks the radio button at that index, as a cashier would, instead of setting the
        // group's value.
        child<TRadioGroup>(u"rgPaymentMethod"_s)->findChildren<QRadioButton *>().at(index)->click();
    }
};
}

class TestPickUp : public QObject
{
    Q_OBJECT

private slots:
    void opensForAnInvoiceNumber()
    {
        PickUpShop shop;
        PickUpScreen screen;
        QVERIFY(screen.child(u"edtInvoice"_s)->isEnabled());
        QVERIFY(screen.child(u"edtInvoice"_s)->hasFocus());
        QCOMPARE(screen.text(u"edtInvoice"_s), QString());
        QVERIFY(!screen.grid()->isEnabled());
    }

    // What the customer owes: the lines with today's descriptions and
    // prices, and the totals with the order's discount and coupon.
    void aWorkOrderIsShownWithWhatIsOwed()
    {
        PickUpShop shop;
        // Discount 0.1 shows as 10, and PaymentType 2 shows as the second button, index 1. Totals:
        // 8.20 less 10% is 7.38, less the coupon of 1 is 6.38, and 0.45 tax brings it to 6.83.
        shop.exec(u"UPDATE Sales SET Discount = 0.1, Coupon = 1, DiscountType = 'Staff', PaymentType = 2 "
                  "WHERE Invoice = '2403000001'"_s);
        PickUpScreen screen;
        screen.load(u"2403000001"_s);
        QVERIFY(shop.env().dialogs().shown.isEmpty());
        QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"2"_s, u"3.10"_s}));
        QCOMPARE(screen.line(1), (QStringList{u"P2"_s, u"Thing P2"_s, u"1"_s, u"2.00"_s}));
        QVERIFY(!screen.grid()->rowHasText(2));
        QCOMPARE(screen.text(u"cboDiscount"_s), u"10"_s);
        QCOMPARE(screen.text(u"cboDiscountType"_s), u"Staff"_s);
        QCOMPARE(screen.text(u"cboCoupon"_s), u"1"_s);
        QCOMPARE(screen.payment(), 1);
        QCOMPARE(screen.totals(), (QStringList{u"8.20"_s, u"0.45"_s, u"6.83"_s}));
    }

    // A second order on the same screen replaces the first, with rows added
    // for its seven items.
    void aSecondLoadReplacesTheFirst()
    {
        PickUpShop shop;
        PickUpScreen screen;
        screen.load(u"2403000001"_s);
        screen.load(u"2403000002"_s);
        // The grid grows from the first order's two rows to seven.
        QCOMPARE(screen.grid()->rowCount(), 7);
        QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"1"_s, u"3.10"_s}));
        QCOMPARE(screen.line(6).at(0), u"P7"_s);
        screen.grid()->setCurrentCell(0, 0);
        // Remove line is pressed on row 0, yet P1 stays first and the totals still cover all seven
        // lines: 30.10, 2.11 tax and 32.21.
        screen.trigger(u"btnRemoveLine"_s);
        QCOMPARE(screen.line(0).at(0), u"P1"_s);
        QCOMPARE(screen.totals(), (QStringList{u"30.10"_s, u"2.11"_s, u"32.21"_s}));
        screen.load(u"2403000001"_s);
        // Loading the two-line order again must leave no text in row 2 from the seven-line order.
        QVERIFY(!screen.grid()->rowHasText(2));
    }

    void onlyAnOpenWorkOrderIsShown_data()
    {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such invoice") << u"2403000099"_s << u"That work order does not exist."_s;
        QTest::newRow("a quick sale") << u"2403000003"_s << u"This work order has already been picked up."_s;
    }

    void onlyAnOpenWorkOrderIsShown()
    {
        QFETCH(QString, invoice);
        PickUpShop shop;
        PickUpScreen screen;
        screen.load(u"2403000001"_s);
        screen.load(invoice);
        QTEST(shop.env().dialogs().lastText(), "message");
        // The refused invoice leaves the earlier order on the screen.
        QCOMPARE(screen.line(0).at(0), u"P1"_s);
        // Print completes no other order than the one shown.
        screen.choosePayment(1);
        screen.click(u"btnPrint"_s);
        QCOMPARE(shop.env().dialogs().shown.size(), 2);
        // The quick sale is stored with WorkInProgress 0, which accounts for that one.
        QCOMPARE(shop.scalar(u"SELECT count(*) FROM Sales WHERE WorkInProgress = 0"_s).toInt(), 1);
    }

    // Paid in cash or by card; the stock was taken when the order was taken.
    void aWorkOrderIsPickedUpAndPaid_data()
    {
        QTest::addColumn<int>("payment");
        QTest::addColumn<QString>("status");
        QTest::newRow("cash") << 0 << u"Work order 2403000001 picked up. Change 0.23."_s;
        QTest::newRow("card") << 1 << u"Work order 2403000001 picked up."_s;
    }

    void aWorkOrderIsPickedUpAndPaid()
    {
        QFETCH(int, payment);
        PickUpShop shop;
        // The clock is fixed so the stored DateTime can be compared: 2024-03-18 09:15:00.
        shop.env().clock().current = QDateTime(QDate(2024, 3, 18), QTime(9, 15));
        PickUpScreen screen;
        screen.load(u"2403000001"_s);
        screen.choosePayment(payment);
        if (payment == 0) {
            // With no discount, the total is 8.20 plus 0.57 tax, 8.77. Tendering 8 falls short and
            // Print refuses. Tendering 9 gives the change of 0.23 shown in the cash status.
            QCOMPARE(screen.text(u"edtGrandTotal"_s), u"8.77"_s);
            screen.setText(u"edtCashTendered"_s, u"8"_s);
            screen.click(u"btnPrint"_s);
            QCOMPARE(shop.env().dialogs().lastText(), u"You must enter the amount of cash tendered."_s);
            screen.setText(u"edtCashTendered"_s, u"9"_s);
            screen.sale.edtCashTenderedExit();
        }
        screen.click(u"btnPrint"_s);
        QVERIFY2(screen.sale.ReceiptPrinted, qPrintable(shop.env().dialogs().lastText()));
        QTEST(screen.text(u"lblStatus"_s), "status");
        // PaymentType is the button index plus one, the order's comment becomes Notes, and NetSale
        // is the 8.20 subtotal.
        QCOMPARE(shop.scalar(u"SELECT CustID || ',' || WorkInProgress || ',' || Printed || ',' || PaymentType || ',' "
                             "|| DateTime || ',' || NetSale || ',' || Notes FROM Sales WHERE Invoice = '2403000001'"_s)
                     .toString(),
                 u"1,0,1,%1,2024-03-18 09:15:00,8.2,Call first"_s.arg(payment + 1));
        // Nine items: the first order's two lines and the second order's seven, with none added at
        // pick-up.
        QCOMPARE(shop.count(u"SaleItems"_s), 9);
        // Still 7 of the 10: pick-up takes no more stock than the orders already took.
        QCOMPARE(shop.batchQuantities(u"S1"_s, u"P1"_s), QList<int>{7});
        QCOMPARE(shop.env().printing().previewed.size(), 1);
        QCOMPARE(shop.env().printing().previewed.first().title(), u"Receipt 2403000001"_s);
        screen.click(u"ToolButton1"_s);
        screen.load(u"2403000001"_s);
        // Once completed, the order is refused when it is loaded again.
        QCOMPARE(shop.env().dialogs().lastText(), u"This work order has already been picked up."_s);
    }

    // Another till completed the order after this one loaded it.
    void anOrderPickedUpMeanwhileIsNotCompletedAgain()
    {
        PickUpShop shop;
        PickUpScreen screen;
        screen.load(u"2403000001"_s);
        screen.choosePayment(1);
        // Another till completes the order behind the screen with payment type 3. Print must leave
        // that payment alone and print nothing.
        shop.exec(u"UPDATE Sales SET WorkInProgress = 0, PaymentType = 3 WHERE Invoice = '2403000001'"_s);
        screen.click(u"btnPrint"_s);
        QCOMPARE(shop.env().dialogs().lastText(),
                 u"The sale was not stored. This work order has already been picked up."_s);
        QVERIFY(!screen.sale.ReceiptPrinted);
        QCOMPARE(shop.scalar(u"SELECT PaymentType FROM Sales WHERE Invoice = '2403000001'"_s).toInt(), 3);
        QVERIFY(shop.env().printing().previewed.isEmpty());
    }

    // Nothing is lost by leaving: the order stays stored.
    void leavingALoadedOrderAsksNothing()
    {
        PickUpShop shop;
        PickUpScreen screen;
        screen.load(u"2403000001"_s);
        screen.click(u"btnHome"_s);
        QVERIFY(!screen.sale.isVisible());
        QVERIFY(shop.env().dialogs().shown.isEmpty());
    }

    void pickUpOnTheControlPanelOpensThePickUpMode()
    {
        PickUpShop shop;
        const TfrmMain panel(ProgramScreens());
        bool pickUp = false;
        // The handler checks that the modal screen the button opens is a TfrmSale with QuickSale
        // off, then rejects it so click() returns.
        whenModalShown([&](QDialog &dialog) {
            auto *sale = qobject_cast<TfrmSale *>(&dialog);
            pickUp = sale && !sale->QuickSale;
            dialog.reject();
        });
        panel.findChild<QToolButton *>(u"btnPickUp"_s)->click();
        QVERIFY(pickUp);
    }
};

QTEST_MAIN(TestPickUp)
#include "tst_fpickup.moc"
