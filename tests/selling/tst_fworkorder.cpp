/*
 * Drives the work order entry screen with simulated keys and clicks against a fixture store, then
 * checks the widgets and the rows written to the store's tables. Each test builds a WorkOrderShop
 * first, so its products and customers exist, and then a WorkOrderScreen, which shows the screen
 * and waits until it is active before any key is sent. The shop's environment records dialogs,
 * previews, prints and help requests, and the screen consumes any answers queued into it; tests
 * read these lists afterwards. Most tests follow one path: the telephone step, grid lines, print,
 * then New or leaving.
 */
#include "app/ScreenTable.h"
#include "app/fMain.h"
#include "config/Config.h"
#include "selling/fWorkOrderEntry.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/MFStringGrid.h"
#include "widgets/RadioGroup.h"

#include "GridDriver.h"
#include "Modal.h"
#include "ScreenDriver.h"
#include "StoreFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Two products, and two customers who share a telephone number.
class WorkOrderShop : public StoreFixture
{
public:
    // Seeding runs in the constructor, so every test that creates the shop before the screen sees
    // two products and two customers with the same HomePhone.
    WorkOrderShop()
    {
        addProduct(u"P1"_s, u"Tape"_s, u"070123456789"_s, 3.10);
        addProduct(u"P2"_s, u"Glue"_s, u"4006381333931"_s, 4.99);
        // Gender is stored as 0 or 1, which the tests compare with the radio group's item index,
        // where 0 is Female and 1 is Male.
        exec(u"INSERT INTO Customers (CustID, FirstName, LastName, HomePhone, Gender) VALUES "
             "(1, 'Ada', 'Brook', '555-0101', 0), (2, 'Ben', 'Brook', '555-0101', 1)"_s);
    }
};

// The screen made before the drivers that reach into it.
struct WorkOrderEntry {
    TfrmWorkOrder screen;
};

// Base classes are built in the order they are listed, so WorkOrderEntry must stay first.
// ScreenDriver and GridDriver take the screen and its grid in their constructors, and listing
// either one ahead of it would hand them a widget not yet constructed.
class WorkOrderScreen : public WorkOrderEntry, public ScreenDriver, public GridDriver
{
public:
    WorkOrderScreen()
        : ScreenDriver(screen)
        , GridDriver(child<TMFStringGrid>(u"AdvStringGrid1"_s))
    {
        // The window has to be shown and active before QTest key events reach the focused widget.
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
    }

    // The telephone typed and left with Tab, as a clerk does.
    void enterPhone(const QString &phone) const
    {
        // The digits go to the phone box itself, but the Tab goes through pressKey to whatever has
        // focus, and that Tab is what runs the telephone step.
        QTest::keyClicks(child(u"edtPhone"_s), phone);
        pressKey(Qt::Key_Tab);
    }

    // The order is subtotal, tax, grand total, which is the order used by the expected lists in
    // the tests.
    QStringList totals() const { return {text(u"edtSubTotal"_s), text(u"edtTax"_s), text(u"edtGrandTotal"_s)}; }
    void print() const { click(u"btnPrint"_s); }
};
}

class TestFrmWorkOrder : public QObject
{
    Q_OBJECT

private slots:
    // Before a number is entered only the telephone box and the pickup time are usable. The loop
    // passes each widget's name as the failure message, so a failing widget is identified.
    void opensWaitingForTheTelephone()
    {
        WorkOrderShop shop;
        WorkOrderScreen order;
        QCOMPARE(order.screen.windowTitle(), u"Kestrelvane POS - Work Order Entry Screen"_s);
        QVERIFY(order.child(u"edtPhone"_s)->hasFocus());
        for (const QString &disabled : {u"edtLastName"_s, u"edtFirstName"_s, u"cboCustomer"_s, u"rgGender"_s,
                                        u"cboPickupDay"_s, u"edtInvoice"_s, u"AdvStringGrid1"_s, u"edtSubTotal"_s,
                                        u"edtTax"_s, u"edtGrandTotal"_s, u"edtComments"_s, u"lblLastName"_s,
                                        u"lblCustomer"_s, u"lblComments"_s})
            QVERIFY2(!order.child(disabled)->isEnabled(), qPrintable(disabled));
        QVERIFY(order.child(u"edtPickupTime"_s)->isEnabled());
        QCOMPARE(order.child<QTimeEdit>(u"edtPickupTime"_s)->time(), QTime(0, 0));
        QCOMPARE(order.child<TRadioGroup>(u"rgGender"_s)->items(), (QStringList{u"Female"_s, u"Male"_s}));
        QCOMPARE(order.child<TRadioGroup>(u"rgGender"_s)->itemIndex(), -1);
        QCOMPARE(order.child<QComboBox>(u"cboPickupDay"_s)->count(), 7);
        QCOMPARE(order.child<QComboBox>(u"cboPickupDay"_s)->itemText(0), u"Sunday"_s);
        QCOMPARE(order.grid()->rowCount(), 5);
        QCOMPARE(order.grid()->columnWidth(0), 100);
        QCOMPARE(order.totals(), (QStringList{u"0"_s, u"0"_s, u"0"_s}));
        const QList<QPair<QString, QString>> hints{{u"ToolButton1"_s, u"New workorder (Ctrl+N)"_s},
                                                   {u"btnCancel"_s, u"Cancel workorder"_s},
                                                   {u"btnPrint"_s, u"Print workorder (Ctrl+P)"_s},
                                                   {u"btnHome"_s, u"Return to control panel (Alt+H)"_s},
                                                   {u"ToolButton2"_s, u"Help (F1)"_s}};
        for (const auto &[name, hint] : hints)
            QCOMPARE(order.child<QToolButton>(name)->toolTip(), hint);
        for (const auto &[name, caption] : {std::pair{u"grpCustomerInformation"_s, u"Customer information"_s},
                                            {u"grpRequiredBy"_s, u"Required by"_s},
                                            {u"grpSalesDetails"_s, u"Sales details"_s}})
            QCOMPARE(order.child<QGroupBox>(name)->title(), caption);
        QVERIFY(!order.screen.WorkOrderPrinted);
        // No dialog appears on opening, so the employee prompt depends on the configuration flag
        // set in the next test.
        QVERIFY(shop.env().dialogs().shown.isEmpty());
    }

    void theEmployeeIsAskedOncePerOpening()
    {
        WorkOrderShop shop;
        // The flag has to be set before the screen is built, because the prompt is shown while the
        // screen opens. The queued text is the answer the dialog returns.
        shop.config().PromptEmployeeOnNewWO = true;
        shop.env().dialogs().texts.enqueue(u"E7"_s);
        WorkOrderScreen order;
        QCOMPARE(shop.env().dialogs().shown.size(), 1);
        QCOMPARE(shop.env().dialogs().shown.first().title, u"Employee ID Entry Dialog"_s);
        QCOMPARE(shop.env().dialogs().shown.first().text, u"Enter Employee ID:"_s);
        // Two full orders are entered, printed and cleared with New on one opening. The dialog
        // count must still be one afterwards, and both Sales rows must carry the single answer.
        for (const QString &phone : {u"555-0300"_s, u"555-0301"_s}) {
            order.enterPhone(phone);
            order.grid()->goToCell(0, 0);
            order.type(u"P1"_s, Qt::Key_Return);
            order.print();
            order.click(u"ToolButton1"_s);
        }
        QCOMPARE(shop.env().dialogs().shown.size(), 1);
        QCOMPARE(shop.scalar(u"SELECT group_concat(EmployeeID, ' ') FROM Sales"_s).toString(), u"E7 E7"_s);
    }

    // A number no customer has: a new customer, entered from the keyboard.
    void aNewCustomerFromTheKeyboard()
    {
        WorkOrderShop shop;
        WorkOrderScreen order;
        order.enterPhone(u"555-0300"_s);
        // A number that matches no customer draws the invoice number at once, locks the phone and
        // customer boxes and moves focus to the last name.
        QCOMPARE(order.text(u"edtInvoice"_s), u"2403000001"_s);
        QVERIFY(!order.child(u"edtPhone"_s)->isEnabled());
        QVERIFY(!order.child(u"cboCustomer"_s)->isEnabled());
        QVERIFY(order.child(u"edtLastName"_s)->hasFocus());
        order.typeKeys(u"Quill"_s);
        order.pressKey(Qt::Key_Tab);
        order.typeKeys(u"Dora"_s);
        order.pressKey(Qt::Key_Tab);
        // Space checks the first radio button, Female, which is stored as Gender 0.
        order.pressKey(Qt::Key_Space);
        QCOMPARE(order.child<TRadioGroup>(u"rgGender"_s)->itemIndex(), 0);
        order.pressKey(Qt::Key_Tab);
        QVERIFY(order.child(u"cboPickupDay"_s)->hasFocus());
        // Typing "fri" selects Friday by prefix. Item 0 is Sunday, so Friday is index 5, which is
        // the DayOfWeek checked below.
        order.typeKeys(u"fri"_s);
        order.pressKey(Qt::Key_Tab);
        QVERIFY(order.child(u"edtPickupTime"_s)->hasFocus());
        order.typeKeys(u"163000"_s);
        order.pressKey(Qt::Key_Tab);
        // The bar code line gets quantity 2 and the P1 line keeps its default of 1. Both are
        // product P1, so three pieces at 3.10 give the 9.30 subtotal, and SaleItems holds a single
        // row with Quantity 3.
        order.type(u"070123456789"_s, Qt::Key_Tab);
        order.type(u"2"_s, Qt::Key_Tab);
        order.type(u"P1"_s, Qt::Key_Return);
        QCOMPARE(order.totals(), (QStringList{u"9.30"_s, u"0.65"_s, u"9.95"_s}));
        // Ctrl+Tab leaves the grid, where a plain Tab only moves between cells.
        order.pressKey(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(order.child(u"edtComments"_s)->hasFocus());
        order.typeKeys(u"Gift wrap"_s);
        order.pressKey(Qt::Key_P, Qt::ControlModifier);
        // On failure the message is the last dialog text, which is where the screen reports why an
        // order was not stored.
        QVERIFY2(order.screen.WorkOrderPrinted, qPrintable(shop.env().dialogs().lastText()));
        QCOMPARE(order.text(u"lblStatus"_s), u"Work order 2403000001 stored."_s);
        // CustID 3 is the customer the order added after the two seeded ones.
        QCOMPARE(shop.scalar(u"SELECT LastName || ',' || FirstName || ',' || Gender FROM Customers WHERE CustID = 3"_s)
                     .toString(),
                 u"Quill,Dora,0"_s);
        QCOMPARE(shop.scalar(u"SELECT CustID || ',' || DayOfWeek || ',' || Time || ',' || Notes || ',' || NetSale "
                             "|| ',' || WorkInProgress FROM Sales"_s)
                     .toString(),
                 u"3,5,16:30:00,Gift wrap,9.3,1"_s);
        QCOMPARE(shop.scalar(u"SELECT Quantity FROM SaleItems"_s).toInt(), 3);
        QCOMPARE(shop.env().printing().previewed.size(), 1);
        QCOMPARE(shop.env().printing().previewed.first().title(), u"Work order 2403000001"_s);
    }

    // Two customers share the number: both are offered, the one chosen is
    // stored, and with none chosen the first.
    void customersSharingATelephone_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("custID");
        QTest::newRow("second chosen") << 1 << 2;
        QTest::newRow("none chosen") << -1 << 1;
    }

    // With two matching customers the drop-down opens by itself, and no row is current until the
    // clerk picks one.
    void customersSharingATelephone()
    {
        QFETCH(int, chosen);
        WorkOrderShop shop;
        WorkOrderScreen order;
        order.enterPhone(u"555-0101"_s);
        auto *customers = order.child<TColumnComboBox>(u"cboCustomer"_s);
        QVERIFY(customers->isEnabled());
        QVERIFY(customers->view()->isVisible());
        QCOMPARE(customers->rowCountOfItems(), 2);
        // Row 1 is the second seeded customer: column 0 holds the CustID, column 1 the last name
        // and column 3 the first name.
        QCOMPARE(customers->columnText(1, 0), u"2"_s);
        QCOMPARE(customers->columnText(1, 1), u"Brook"_s);
        QCOMPARE(customers->columnText(1, 3), u"Ben"_s);
        QCOMPARE(customers->currentIndex(), -1);
        if (chosen >= 0) {
            // The index starts at -1 and the first Down reaches row 0, so chosen + 1 presses land
            // on row chosen. For chosen 1, two presses select the second customer.
            for (int step = 0; step <= chosen; ++step)
                order.pressKey(Qt::Key_Down);
            order.pressKey(Qt::Key_Return);
            QCOMPARE(order.text(u"edtFirstName"_s), u"Ben"_s);
            QCOMPARE(customers->currentText(), u"Brook"_s);
            QCOMPARE(order.child<TRadioGroup>(u"rgGender"_s)->itemIndex(), 1);
        } else {
            // Escape closes the list without a choice, and the sale is then stored with CustID 1,
            // the first of the two.
            order.pressKey(Qt::Key_Escape);
        }
        order.pressKey(Qt::Key_Tab);
        QVERIFY(order.child(u"cboPickupDay"_s)->hasFocus());
        order.grid()->goToCell(0, 0);
        order.type(u"P2"_s, Qt::Key_Return);
        order.print();
        QVERIFY2(order.screen.WorkOrderPrinted, qPrintable(shop.env().dialogs().lastText()));
        QTEST(shop.scalar(u"SELECT CustID FROM Sales"_s).toInt(), "custID");
        // Choosing an existing customer adds no Customers row.
        QCOMPARE(shop.count(u"Customers"_s), 2);
        // No pickup day is picked on this path, so DayOfWeek is stored as -1.
        QCOMPARE(shop.scalar(u"SELECT DayOfWeek FROM Sales"_s).toInt(), -1);
    }

    // Switching to another window, or closing the screen, leaves the
    // telephone box without taking the step.
    void theTelephoneStepWaitsForTheClerk()
    {
        WorkOrderShop shop;
        WorkOrderScreen order;
        // keyClicks types without leaving the box, so the telephone step has not run yet.
        QTest::keyClicks(order.child(u"edtPhone"_s), u"555-01"_s);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // These two checks show the step did not run, since it would have disabled the box and
        // filled in the invoice number.
        QVERIFY(order.child(u"edtPhone"_s)->isEnabled());
        QCOMPARE(order.text(u"edtInvoice"_s), QString());
        order.screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&order.screen));
        // Pressing Home while the number is still unconfirmed must not draw an invoice number
        // either.
        order.click(u"btnHome"_s);
        QCOMPARE(order.text(u"edtInvoice"_s), QString());
    }

    // Whole pieces only: 1.5 stops the totals (the sale screen counts it).
    void halfAPieceStopsTheTotals()
    {
        WorkOrderShop shop;
        WorkOrderScreen order;
        order.enterPhone(u"555-0300"_s);
        order.grid()->goToCell(0, 0);
        order.type(u"P1"_s, Qt::Key_Tab);
        // The quantity cell is left holding 1.5, which raises the integer message. The expected
        // totals are those of one piece at 3.10 (0.22 tax, 3.32 total), so the 1.5 is not counted.
        order.type(u"1.5"_s, Qt::Key_Tab);
        QCOMPARE(shop.env().dialogs().lastText(), u"'1.5' is not a valid integer value"_s);
        QCOMPARE(order.totals(), (QStringList{u"3.10"_s, u"0.22"_s, u"3.32"_s}));
    }

    // The clerk is told why a work order was not stored; nothing of it is.
    void aWorkOrderNotStoredSaysWhy_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("no items") << QString() << u"The work order was not stored. You must enter at least one item."_s;
        QTest::newRow("half a piece")
            << u"1.5"_s << u"The work order was not stored. The quantity '1.5' of item P1 is not a whole number."_s;
    }

    void aWorkOrderNotStoredSaysWhy()
    {
        QFETCH(QString, quantity);
        WorkOrderShop shop;
        WorkOrderScreen order;
        order.enterPhone(u"555-0300"_s);
        // The null-quantity row enters no line at all. The other row writes the quantity straight
        // into the cell at column 2, so the refusal has to come from the print step.
        if (!quantity.isNull()) {
            order.grid()->goToCell(0, 0);
            order.type(u"P1"_s, Qt::Key_Tab);
            order.grid()->setCellText(0, 2, quantity);
        }
        order.print();
        QTEST(shop.env().dialogs().lastText(), "message");
        QVERIFY(!order.screen.WorkOrderPrinted);
        for (const QString &table : {u"Sales"_s, u"SaleItems"_s})
            QCOMPARE(shop.count(table), 0);
        // Only the two seeded customers remain, so the new customer is not stored either.
        QCOMPARE(shop.count(u"Customers"_s), 2);
        QVERIFY(shop.env().printing().previewed.isEmpty());
        // The invoice number drawn at the telephone step stays on screen after the refusal.
        QCOMPARE(order.text(u"edtInvoice"_s), u"2403000001"_s);
    }

    // Printed once; New starts the next order with the number drawn afresh.
    void printOnceThenNew()
    {
        WorkOrderShop shop;
        WorkOrderScreen order;
        order.enterPhone(u"555-0300"_s);
        // Cancelling right after the telephone step must not use up the invoice number, so the
        // next telephone entry shows the same first number.
        order.screen.btnCancelClick();
        order.enterPhone(u"555-0300"_s);
        QCOMPARE(order.text(u"edtInvoice"_s), u"2403000001"_s);
        order.grid()->goToCell(0, 0);
        order.type(u"P1"_s, Qt::Key_Return);
        order.print();
        // The second print only shows a message, and the Sales count confirms that no second sale
        // is stored.
        order.print();
        QCOMPARE(shop.env().dialogs().shownTexts(), QStringList{u"This work order has already been printed."_s});
        QCOMPARE(shop.count(u"Sales"_s), 1);
        order.click(u"ToolButton1"_s);
        QVERIFY(order.child(u"edtPhone"_s)->isEnabled());
        QCOMPARE(order.text(u"edtPhone"_s), QString());
        QCOMPARE(order.text(u"edtInvoice"_s), QString());
        // After New the pickup time reads 12:00 and is disabled, unlike its 00:00, enabled state
        // on opening.
        QCOMPARE(order.child<QTimeEdit>(u"edtPickupTime"_s)->time(), QTime(12, 0));
        QVERIFY(!order.child(u"edtPickupTime"_s)->isEnabled());
        QVERIFY(!order.grid()->rowHasText(0));
        QCOMPARE(order.totals(), (QStringList{u"0"_s, u"0"_s, u"0"_s}));
        QVERIFY(!order.screen.WorkOrderPrinted);
        order.enterPhone(u"555-0101"_s);
        // The next order draws the following number, one above the first.
        QCOMPARE(order.text(u"edtInvoice"_s), u"2403000002"_s);
    }

    void aWorkOrderNotPrintedCanBePrintedAgain()
    {
        WorkOrderShop shop;
        // With preview off, the printer's queued answer decides. Cancel dismisses the print, yet
        // the order is still stored, as the message says.
        shop.config().PrintPreview = false;
        shop.env().printing().answer = FakePrinting::PrintAnswer::Cancel;
        WorkOrderScreen order;
        order.enterPhone(u"555-0300"_s);
        order.grid()->goToCell(0, 0);
        order.type(u"P1"_s, Qt::Key_Return);
        order.print();
        QCOMPARE(shop.env().dialogs().lastText(),
                 u"Work order 2403000001 was not printed. It is stored; Reprint (Ctrl+R) prints it."_s);
        QCOMPARE(shop.count(u"Sales"_s), 1);
        shop.env().printing().answer = FakePrinting::PrintAnswer::Print;
        // Ctrl+R prints the stored order without storing a second Sales row, and the status line
        // reads as after a successful print.
        order.pressKey(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(shop.env().printing().printed.size(), 1);
        QCOMPARE(shop.count(u"Sales"_s), 1);
        QCOMPARE(order.text(u"lblStatus"_s), u"Work order 2403000001 stored."_s);
    }

    // Home, the window's close button and New ask before they throw away
    // an order that was not stored; the answer that keeps it is the default.
    void leavingAsksBeforeDiscardingAnOrderNotStored_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Home") << u"btnHome"_s << true;
        QTest::newRow("close") << QString() << true;
        QTest::newRow("New") << u"ToolButton1"_s << false;
    }

    void leavingAsksBeforeDiscardingAnOrderNotStored()
    {
        QFETCH(QString, way);
        QFETCH(bool, closes);
        WorkOrderShop shop;
        FakeDialogs &dialogs = shop.env().dialogs();
        WorkOrderScreen order;
        // An empty way closes the window directly, which must raise the same question as the
        // buttons.
        const auto leave = [&] {
            if (way.isEmpty())
                order.screen.close();
            else
                order.click(way);
        };
        order.enterPhone(u"555-0300"_s);
        order.grid()->goToCell(0, 0);
        order.type(u"P1"_s, Qt::Key_Return);
        // No answer is queued yet, so the dialog returns its default, and the default keeps the
        // order: the screen stays visible and the grid still holds P1.
        leave();
        QCOMPARE(dialogs.shownTexts(), QStringList{u"This work order has not been stored. Throw it away?"_s});
        QVERIFY(order.screen.isVisible());
        QCOMPARE(order.line(0).at(0), u"P1"_s);
        dialogs.answers.enqueue(Dialogs::Yes);
        leave();
        // After Yes, Home and close hide the screen, while New keeps it open but clears the first
        // grid line.
        QCOMPARE(order.screen.isVisible(), !closes);
        QVERIFY(closes || !order.grid()->rowHasText(0));
    }

    void helpOpensTopic150()
    {
        WorkOrderShop shop;
        WorkOrderScreen order;
        order.click(u"ToolButton2"_s);
        QCOMPARE(shop.env().shell().help.size(), 1);
        QCOMPARE(shop.env().shell().help.first().topic, 150);
    }

    void workOrderOnTheControlPanelOpensThisScreen()
    {
        WorkOrderShop shop;
        const TfrmMain panel(ProgramScreens());
        QPointer<TfrmWorkOrder> shown;
        // The hook runs when the screen is shown modally. Rejecting it hands control back so
        // click() returns, and the cast checks that the dialog opened is the work order screen.
        whenModalShown([&](QDialog &dialog) {
            shown = qobject_cast<TfrmWorkOrder *>(&dialog);
            QVERIFY(shown);
            dialog.reject();
        });
        QToolButton *command = panel.findChild<QToolButton *>(u"btnWorkOrder"_s);
        QVERIFY(command->isEnabled());
        command->click();
        // Opening the screen from the panel raises no dialog.
        QVERIFY(shop.env().dialogs().shown.isEmpty());
    }
};

QTEST_MAIN(TestFrmWorkOrder)
#include "tst_fworkorder.moc"
