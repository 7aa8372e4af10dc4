/*
 * Tests the refund screen against a shop of three products, each sold through the sale screen's
 * storing path. The tests cover loading an invoice's lines, entering returned counts, checking
 * those counts against what is left on the invoice, storing the refund with its tax, and printing,
 * previewing or reprinting its slip. RefundDriver works the screen through keys and cells as a
 * cashier does, and reads back the lines, the Returned column and the three amounts. RefundScreen
 * owns a TfrmRefunds and shows it. DemoStore opens the demo shop's data for the last test, which
 * drives the screen from the control panel.
 */
#include "RefundFixture.h"

#include "InitDb.h"
#include "app/ScreenTable.h"
#include "app/fMain.h"
#include "config/Config.h"
#include "selling/fRefunds.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "widgets/MFStringGrid.h"

#include "GridDriver.h"
#include "Modal.h"
#include "ScreenDriver.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QApplication>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Description is column 1 and has no name here. line() reads all four columns.
enum Column { Item = 0, Quantity = 2, Returned = 3 };
const QString SecondInvoice = u"2403000002"_s;
// The message shown when Print is pressed with no count on any line.
const QString NothingToRefund = u"Enter the number of pieces returned on at least one line."_s;

// Drives the refund screen as a cashier does.
class RefundDriver : public ScreenDriver
{
public:
    using ScreenDriver::ScreenDriver;

    TMFStringGrid *grid() const { return child<TMFStringGrid>(u"AdvStringGrid1"_s); }

    // Types the invoice number and leaves the box with Enter.
    void load(const QString &invoice) const
    {
        auto *box = child<QLineEdit>(u"edtInvoice"_s);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, invoice);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Each call makes a GridDriver over the current grid.
    QLineEdit *openEditor() const { return GridDriver(grid()).openEditor(); }

    // Types a Returned count into a line and leaves the cell with Enter.
    void enterReturned(int row, const QString &count) const
    {
        // The cursor moves to Returned, the only editable column, before the editor opens.
        grid()->goToCell(row, Returned);
        QLineEdit *editor = openEditor();
        editor->selectAll();
        QTest::keyClicks(editor, count);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QStringList line(int row) const
    {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells.append(grid()->cellText(row, column));
        return cells;
    }

    QStringList returnedColumn() const
    {
        QStringList cells;
        for (int row = 0; row < grid()->rowCount(); ++row)
            cells.append(grid()->cellText(row, Returned));
        return cells;
    }

    QStringList amounts() const { return {text(u"edtAmount"_s), text(u"edtTax"_s), text(u"edtTotal"_s)}; }
};

// Holding the screen in a base class listed before RefundDriver builds it before RefundDriver
// receives it in its constructor.
struct RefundsHolder {
    TfrmRefunds refunds;
};

// The refund screen shown as the control panel shows it.
class RefundScreen : public RefundsHolder, public RefundDriver
{
public:
    RefundScreen()
        : RefundDriver(refunds)
    {
        // The screen is shown but not activated. Tests that need focus call activate().
        refunds.show();
    }

    // For the tests that follow the focus: it moves only in the active window.
    bool activate()
    {
        refunds.activateWindow();
        return QTest::qWaitForWindowActive(&refunds);
    }
};

// The demo shop's data folder, as the program opens it.
struct DemoStore {
    static bool madeIn(const TestEnvironment &env)
    {
        CreateDataFolder(env.dataFolder(), true);
        return true;
    }

    TestEnvironment env;
    // Made before the configuration and the database module read it.
    const bool made = madeIn(env);
    TConfig config;
    TDM dm{config, nullptr, &ShowInDialogs};

    int scalar(const QString &statement, const QVariantList &values = {})
    {
        // Results are read as int, for the counts and sums the tests compare.
        return Sql::scalar(dm.DB(), statement, values).toInt();
    }
};
}

class TestFrmRefunds : public QObject
{
    Q_OBJECT

private slots:
    void opensReadyForAnInvoice()
    {
        RefundStoreFixture store;
        RefundScreen screen;
        QCOMPARE(screen.refunds.windowTitle(), u"Refunds"_s);
        TMFStringGrid *grid = screen.grid();
        QVERIFY(!grid->isEnabled());
        // Five empty rows before any invoice is loaded, and the grid is disabled.
        QCOMPARE(grid->rowCount(), 5);
        const QStringList titles{u"Item"_s, u"Description"_s, u"Quantity"_s, u"Returned"_s};
        const QList<int> widths{114, 311, 64, 64};
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(grid->horizontalHeaderItem(column)->text(), titles[column]);
            // Description may be wider than its set width, while the other columns must match
            // exactly.
            if (column == 1)
                QVERIFY(grid->columnWidth(column) >= widths[column]);
            else
                QCOMPARE(grid->columnWidth(column), widths[column]);
        }
        const QList<QPair<QString, QString>> labels{
            {u"lblInvoice"_s, u"Invoice number:"_s}, {u"lblEmployee"_s, u"Employee:"_s},
            {u"lblReason"_s, u"Reason:"_s},          {u"lblAmount"_s, u"Amount:"_s},
            {u"lblTax"_s, u"Tax:"_s},                {u"lblTotal"_s, u"Total:"_s}};
        for (const auto &[name, text] : labels)
            QCOMPARE(screen.text(name), text);
        QCOMPARE(screen.child<QComboBox>(u"cboEmployee"_s)->count(), 0);
        const QList<QPair<QString, QString>> hints{{u"ToolButton1"_s, u"New refund (Ctrl+N)"_s},
                                                   {u"btnCancel"_s, u"Cancel refund"_s},
                                                   {u"ToolButton4"_s, u"Preview refund"_s},
                                                   {u"btnPrint"_s, u"Print refund (Ctrl+P)"_s},
                                                   {u"btnReprint"_s, u"Reprint refund slip (Ctrl+R)"_s},
                                                   {u"btnHome"_s, u"Return to control panel (Alt+H)"_s},
                                                   {u"ToolButton2"_s, u"Help (F1)"_s}};
        for (const auto &[name, hint] : hints)
            QCOMPARE(screen.child<QToolButton>(name)->toolTip(), hint);
        QCOMPARE(screen.amounts(), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    }

    // Only Returned takes a count; a line is selected whole elsewhere, and
    // the keys that add lines to a sale never add one here.
    void leavingTheInvoiceListsItsLines()
    {
        RefundStoreFixture store;
        store.sell({{u"P2"_s, 2}, {u"P1"_s, 3}});
        RefundScreen screen;
        QVERIFY(screen.activate());
        screen.load(FirstInvoice);
        TMFStringGrid *grid = screen.grid();
        QVERIFY(grid->isEnabled());
        QCOMPARE(grid->rowCount(), 2);
        // Lines come in product order, P1 before P2, not in the order they were sold.
        QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"3"_s, QString()}));
        QCOMPARE(screen.line(1), (QStringList{u"P2"_s, u"Glue"_s, u"2"_s, QString()}));
        // Enter went on to the first count.
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), int(Returned));
        QVERIFY(screen.openEditor()->hasFocus());
        for (int column = 0; column < 4; ++column)
            QCOMPARE(bool(grid->item(0, column)->flags() & Qt::ItemIsEditable), column == Returned);

        // Moving to a cell outside Returned selects the whole row. Moving to Returned selects just
        // that cell. A mouse click on the Item cell selects row 1 whole again.
        grid->setCurrentCell(0, 1);
        QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
        grid->setCurrentCell(1, Returned);
        QVERIFY(!grid->selectionModel()->isRowSelected(1, {}));
        QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, Item)).center());
        QVERIFY(grid->selectionModel()->isRowSelected(1, {}));

        // On the last row, neither Down nor Return adds a line: the count is entered, the grid
        // stays at two rows, and row 1 stays current.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
            screen.enterReturned(1, u"1"_s);
            grid->goToCell(1, Returned);
            QTest::keyClick(screen.openEditor(), key);
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->currentRow(), 1);
        }
    }

    void leavingTheInvoiceBoxByTabLoadsTheLinesToo()
    {
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        RefundScreen screen;
        QVERIFY(screen.activate());
        screen.typeInto(u"edtInvoice"_s, FirstInvoice);
        // Tab loads the lines too, as soon as focus leaves the invoice box.
        ScreenDriver::pressKey(Qt::Key_Tab);
        QVERIFY(!screen.child(u"edtInvoice"_s)->hasFocus());
        QCOMPARE(screen.grid()->rowCount(), 1);
        QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"3"_s, QString()}));
    }

    // A cashier tabs from the reason into the lines and types the count at once.
    void aCountTypedOnTabbingIntoTheLinesIsKept()
    {
        RefundStoreFixture store;
        store.sell({{u"P2"_s, 2}, {u"P1"_s, 3}});
        RefundScreen screen;
        QVERIFY(screen.activate());
        screen.typeInto(u"edtInvoice"_s, FirstInvoice);
        ScreenDriver::pressKey(Qt::Key_Tab);
        // Focus is put in the reason box once the lines are loaded, so the next Tab goes into the
        // grid.
        screen.child(u"edtReason"_s)->setFocus();
        ScreenDriver::pressKey(Qt::Key_Tab);
        QVERIFY(screen.grid()->hasFocus() || screen.grid()->isAncestorOf(QApplication::focusWidget()));
        // The 1 is typed into whatever holds focus, so it lands in the first line's Returned cell
        // and must be kept.
        QTest::keyClicks(QApplication::focusWidget(), u"1"_s);
        ScreenDriver::pressKey(Qt::Key_Return);
        QCOMPARE(screen.returnedColumn(), (QStringList{u"1"_s, QString()}));
    }

    void anInvoiceWithoutLinesLeavesNoItemRows()
    {
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        RefundScreen screen;
        screen.load(u"2403999999"_s);
        // An invoice with no lines clears the five blank rows as well, leaving none.
        QCOMPARE(screen.grid()->rowCount(), 0);
        screen.click(u"btnPrint"_s);
        QCOMPARE(store.env().dialogs().lastText(), NothingToRefund);
        QCOMPARE(store.count(u"Refunds"_s), 0);
    }

    // Two of three P1 back from a sale at 10% off: 2 x 2.79 and 7% tax.
    void aRefundIsShownStoredAndPrintedOnce()
    {
        RefundStoreFixture store;
        store.config().PrintPreview = true;
        store.sell({{u"P1"_s, 3}, {u"P2"_s, 2}}, u"10%"_s);
        RefundScreen screen;
        screen.load(FirstInvoice);
        screen.setText(u"cboEmployee"_s, u"Dana Whitfield"_s);
        screen.setText(u"edtReason"_s, u"Damaged box"_s);
        screen.enterReturned(0, u"2"_s);
        // 3.10 less 10% is 2.79, and 2 x 2.79 = 5.58. 7% of that is 0.3906, shown as 0.39, and
        // 5.58 + 0.39 = 5.97.
        QCOMPARE(screen.amounts(), (QStringList{u"5.58"_s, u"0.39"_s, u"5.97"_s}));

        screen.click(u"btnPrint"_s);
        QCOMPARE(store.env().dialogs().shownTexts(), QStringList());
        QCOMPARE(store.count(u"Refunds"_s), 1);
        QCOMPARE(store.scalar(u"SELECT Amount FROM Refunds"_s).toDouble(), 5.58);
        QCOMPARE(store.scalar(u"SELECT EmployeeID FROM Refunds"_s).toString(), u"E1"_s);
        // The line's Quantity drops from 3 to 1 and Refunded rises to 2. The grid then shows the
        // new quantity and clears the count.
        QCOMPARE(store.line(u"P1"_s), (QPair<int, int>(1, 2)));
        QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"1"_s, QString()}));
        QCOMPARE(screen.amounts(), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s}));
        QCOMPARE(screen.text(u"lblStatus"_s), u"Refund 1 stored: 2 pieces, amount 5.58, tax 0.39."_s);
        // PrintPreview is on, yet Print prints the slip and previews nothing.
        QCOMPARE(store.env().printing().printed.size(), 1);
        QVERIFY(store.env().printing().previewed.isEmpty());
        const PreparedReport &slip = store.env().printing().printed.first();
        QCOMPARE(slip.title(), u"Refund 1"_s);
        QVERIFY(slip.toPlainText().contains(u"5.58"_s));

        // Another press gives the same slip again and stores nothing.
        screen.click(u"btnPrint"_s);
        // With no new count, Print and ToolButton4 give the stored refund's slip again instead of
        // storing another refund.
        screen.click(u"ToolButton4"_s);
        QCOMPARE(store.env().printing().printed.size(), 2);
        QCOMPARE(store.env().printing().previewed.size(), 1);
        QCOMPARE(store.env().printing().previewed.first().title(), u"Refund 1"_s);
        QCOMPARE(store.count(u"Refunds"_s), 1);
        QCOMPARE(store.line(u"P1"_s), (QPair<int, int>(1, 2)));

        // A count entered after it is a refund of its own.
        screen.enterReturned(1, u"1"_s);
        // The new count on P2 makes the preview store refund 2 first.
        screen.click(u"ToolButton4"_s);
        QCOMPARE(store.count(u"Refunds"_s), 2);
        QCOMPARE(store.env().printing().previewed.last().title(), u"Refund 2"_s);
    }

    void theCountsAreCheckedAgainstTheInvoice_data()
    {
        QTest::addColumn<QString>("returned");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("refunded");
        // A count of 2.7 is taken as 2 whole pieces, leaving 1 on the line. A count over the 3
        // sold, a negative count or no count stores nothing and leaves the line at 3.
        QTest::newRow("all of the line") << u"3"_s << true << QString() << 0 << 3;
        QTest::newRow("one more than sold")
            << u"4"_s << true << u"You are trying to refund 4 of P1 when only 3 were purchased"_s << 3 << 0;
        QTest::newRow("a fraction counts whole pieces") << u"2.7"_s << true << QString() << 1 << 2;
        QTest::newRow("negative") << u"-1"_s << false
                                  << u"The number of pieces returned of P1 must be greater than 0."_s << 3 << 0;
        QTest::newRow("nothing entered") << QString() << true << NothingToRefund << 3 << 0;
    }

    void theCountsAreCheckedAgainstTheInvoice()
    {
        QFETCH(QString, returned);
        QFETCH(bool, typed);
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        RefundScreen screen;
        screen.load(FirstInvoice);
        if (typed)
            screen.enterReturned(0, returned);
        else
            screen.grid()->setCellText(0, Returned, returned);
        screen.click(u"btnPrint"_s);
        QTEST(store.env().dialogs().lastText(), "message");
        QFETCH(QString, message);
        // When a row expects no message, exactly one refund is stored and one slip printed.
        // Otherwise nothing is stored or printed.
        QCOMPARE(store.count(u"Refunds"_s), message.isEmpty() ? 1 : 0);
        QFETCH(int, quantity);
        QFETCH(int, refunded);
        QCOMPARE(store.line(u"P1"_s), (QPair<int, int>(quantity, refunded)));
        QCOMPARE(screen.line(0).at(Quantity), QString::number(quantity));
        QCOMPARE(store.env().printing().printed.size(), message.isEmpty() ? 1 : 0);
    }

    void aSecondRefundIsMeasuredAgainstWhatIsLeft()
    {
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        RefundScreen screen;
        screen.load(FirstInvoice);
        screen.enterReturned(0, u"2"_s);
        screen.click(u"btnPrint"_s);
        // The second count of 2 is checked against the 1 left after the first refund. The refused
        // count stays in the cell.
        screen.enterReturned(0, u"2"_s);
        screen.click(u"btnPrint"_s);
        QCOMPARE(store.env().dialogs().lastText(), u"You are trying to refund 2 of P1 when only 1 were purchased"_s);
        QCOMPARE(store.count(u"Refunds"_s), 1);
        QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"1"_s, u"2"_s}));
    }

    // The lines shown are checked again when the refund is stored: another
    // till may have refunded some of them meanwhile.
    void anotherTillsRefundMeanwhileIsCountedIn()
    {
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        RefundScreen screen;
        screen.load(FirstInvoice);
        screen.enterReturned(0, u"2"_s);
        // Another till refunds 2 directly through StoreRefund after the screen loaded the line at
        // 3. Print reads the invoice again and finds only 1 left.
        store.refund({{u"P1"_s, u"2"_s}});
        screen.click(u"btnPrint"_s);
        QCOMPARE(store.env().dialogs().lastText(), u"You are trying to refund 2 of P1 when only 1 were purchased"_s);
        QCOMPARE(store.count(u"Refunds"_s), 1);
        QCOMPARE(store.line(u"P1"_s), (QPair<int, int>(1, 2)));
    }

    void theEmployeeIsFoundByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("employeeID");
        QTest::newRow("known") << u"Luis Ortega"_s << u"E2"_s;
        QTest::newRow("unknown") << u"Someone Else"_s << QString();
    }

    void theEmployeeIsFoundByName()
    {
        QFETCH(QString, name);
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        RefundScreen screen;
        screen.load(FirstInvoice);
        // An unknown name still stores the refund, but with an empty EmployeeID.
        screen.setText(u"cboEmployee"_s, name);
        screen.enterReturned(0, u"1"_s);
        screen.click(u"btnPrint"_s);
        QCOMPARE(store.count(u"Refunds"_s), 1);
        QTEST(store.scalar(u"SELECT EmployeeID FROM Refunds"_s).toString(), "employeeID");
    }

    // Counts typed for one invoice are never taken for another's lines.
    void anotherInvoiceNewAndCancelStartAfresh_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("another invoice") << QString();
        QTest::newRow("new refund") << u"ToolButton1"_s;
        QTest::newRow("cancel refund") << u"btnCancel"_s;
    }

    void anotherInvoiceNewAndCancelStartAfresh()
    {
        QFETCH(QString, command);
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        store.sell({{u"P1"_s, 2}}, u"0%"_s, SecondInvoice);
        RefundScreen screen;
        screen.load(FirstInvoice);
        screen.setText(u"cboEmployee"_s, u"Dana Whitfield"_s);
        screen.setText(u"edtReason"_s, u"Wrong size"_s);
        screen.enterReturned(0, u"2"_s);
        // Loading another invoice, New and Cancel must each drop the count of 2 typed for the
        // first invoice.
        if (command.isEmpty()) {
            screen.load(SecondInvoice);
            QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"2"_s, QString()}));
        } else {
            screen.trigger(command);
            for (const QString &box : {u"edtInvoice"_s, u"cboEmployee"_s, u"edtReason"_s, u"lblStatus"_s})
                QCOMPARE(screen.text(box), QString());
            screen.load(SecondInvoice);
        }
        // The second invoice has one P1 line, and its Returned cell must be empty.
        QCOMPARE(screen.returnedColumn(), QStringList{QString()});
        QCOMPARE(screen.amounts(), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s}));
        screen.click(u"btnPrint"_s);
        QCOMPARE(store.env().dialogs().lastText(), NothingToRefund);
        QCOMPARE(store.count(u"Refunds"_s), 0);
    }

    // Print with the number of another invoice typed and not yet left: the
    // refund is never taken against lines that are not that invoice's.
    void anInvoiceTypedButNotLeftIsLoadedFirst()
    {
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        store.sell({{u"P1"_s, 2}}, u"0%"_s, SecondInvoice);
        RefundScreen screen;
        screen.load(FirstInvoice);
        screen.enterReturned(0, u"1"_s);
        // The second invoice's number is typed into the box, but the box is never left. Print
        // loads that invoice first, which clears the count, so nothing is refunded and the grid
        // shows the invoice's quantity of 2.
        screen.setText(u"edtInvoice"_s, SecondInvoice);
        screen.click(u"btnPrint"_s);
        QCOMPARE(store.env().dialogs().lastText(), NothingToRefund);
        QCOMPARE(store.count(u"Refunds"_s), 0);
        QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"2"_s, QString()}));
    }

    void aSlipNotPrintedCanBePrintedAgain_data()
    {
        QTest::addColumn<FakePrinting::PrintAnswer>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << FakePrinting::PrintAnswer::Cancel
                                   << u"The slip of refund 1 was not printed. The refund is stored; Reprint (Ctrl+R) "
                                      "prints its slip."_s;
        QTest::newRow("failed") << FakePrinting::PrintAnswer::Fail
                                << u"The slip of refund 1 could not be printed: Unable to print to Receipt printer\n"
                                   "The refund is stored; Reprint (Ctrl+R) prints its slip."_s;
    }

    void aSlipNotPrintedCanBePrintedAgain()
    {
        QFETCH(FakePrinting::PrintAnswer, answer);
        RefundStoreFixture store;
        // The fake printer cancels the slip or fails to print it. The refund is stored anyway.
        store.env().printing().answer = answer;
        store.sell({{u"P1"_s, 3}});
        RefundScreen screen;
        screen.load(FirstInvoice);
        screen.enterReturned(0, u"1"_s);
        screen.click(u"btnPrint"_s);
        QTEST(store.env().dialogs().lastText(), "message");
        // One P1 at 3.10 carries 7% tax, 0.217, shown as 0.22.
        QCOMPARE(screen.text(u"lblStatus"_s), u"Refund 1 stored: 1 piece, amount 3.10, tax 0.22. The slip was not "
                                              "printed: Reprint (Ctrl+R) prints it."_s);
        // The printer answers normally again before Reprint.
        store.env().printing().answer = FakePrinting::PrintAnswer::Print;
        QCOMPARE(screen.child<QToolButton>(u"btnReprint"_s)->defaultAction()->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_R));
        screen.trigger(u"btnReprint"_s);
        QCOMPARE(store.env().printing().printed.size(), 1);
        QCOMPARE(store.env().printing().printed.first().title(), u"Refund 1"_s);
        QCOMPARE(store.count(u"Refunds"_s), 1);
        // Quantity 2 and Refunded 1 show that the reprint stored nothing more.
        QCOMPARE(store.line(u"P1"_s), (QPair<int, int>(2, 1)));
    }

    void reprintBeforeAnyRefundSaysSo()
    {
        RefundStoreFixture store;
        RefundScreen screen;
        screen.trigger(u"btnReprint"_s);
        QCOMPARE(store.env().dialogs().lastText(),
                 u"No refund has been stored on this screen yet, so there is no slip to print again."_s);
        QVERIFY(store.env().printing().printed.isEmpty());
    }

    void withoutAPrinterNothingIsStored()
    {
        RefundStoreFixture store;
        // Without a default printer the preview is refused before anything is stored, and the
        // typed count stays in the cell.
        store.env().printing().printer.clear();
        store.sell({{u"P1"_s, 3}});
        RefundScreen screen;
        screen.load(FirstInvoice);
        screen.enterReturned(0, u"1"_s);
        screen.click(u"ToolButton4"_s);
        QCOMPARE(store.env().dialogs().lastText(), u"You do not have a default printer defined.\n\n"
                                                   "Please select a printer before running a report."_s);
        QCOMPARE(store.count(u"Refunds"_s), 0);
        QCOMPARE(screen.line(0).at(Returned), u"1"_s);
    }

    void theReturnedPiecesGoBackOnStockWithTracking_data()
    {
        QTest::addColumn<bool>("tracking");
        QTest::addColumn<int>("stock");
        // 20 on hand less 3 sold is 17. With tracking, the 2 returned pieces go back for 19;
        // without it, they do not.
        QTest::newRow("tracking on") << true << 19;
        QTest::newRow("tracking off") << false << 17;
    }

    void theReturnedPiecesGoBackOnStockWithTracking()
    {
        QFETCH(bool, tracking);
        RefundStoreFixture store;
        store.config().UseInventoryTracking = tracking;
        store.sell({{u"P1"_s, 3}});
        RefundScreen screen;
        screen.load(FirstInvoice);
        screen.enterReturned(0, u"2"_s);
        screen.click(u"btnPrint"_s);
        QTEST(store.stock(u"P1"_s), "stock");
    }

    void helpOpensTopic170()
    {
        RefundStoreFixture store;
        RefundScreen screen;
        screen.click(u"ToolButton2"_s);
        QCOMPARE(store.env().shell().help.size(), 1);
        QCOMPARE(store.env().shell().help.first().topic, 170);
    }

    void homeClosesTheScreen()
    {
        RefundStoreFixture store;
        RefundScreen screen;
        screen.click(u"btnHome"_s);
        QVERIFY(!screen.refunds.isVisible());
        // Home closes the screen by accepting the dialog.
        QCOMPARE(screen.refunds.result(), int(QDialog::Accepted));
    }

    // On the demo shop: a sale of three products, refunded in two steps from
    // the control panel, and a second press of Print gives the slip again.
    void aSaleIsRefundedInTwoStepsFromTheControlPanel()
    {
        DemoStore demo;
        // The sale is stored in the demo data before the control panel is built.
        SellAsTheSaleScreenDoes(demo.dm, FirstInvoice, {{u"TUBE700"_s, 2}, {u"LUBE"_s, 3}, {u"LIGHTSET"_s, 1}});
        const TfrmMain panel(ProgramScreens());
        // The control panel reads the settings of its own.
        TConfig::instance().UseInventoryTracking = true;
        auto *button = panel.findChild<QToolButton *>(u"btnRefund"_s);
        QVERIFY(button->isEnabled());
        QVERIFY(panel.findChild<QAction *>(u"Refund1"_s)->isEnabled());
        bool shown = false;
        // The whole refund runs inside the handler while the modal screen is open. Home closes the
        // screen so click() returns.
        whenModalShown([&](QDialog &dialog) {
            QVERIFY(qobject_cast<TfrmRefunds *>(&dialog));
            shown = true;
            const RefundDriver screen(dialog);
            screen.load(FirstInvoice);
            QCOMPARE(screen.grid()->rowCount(), 3);
            screen.setText(u"cboEmployee"_s, u"Luis Ortega"_s);
            screen.setText(u"edtReason"_s, u"Changed mind"_s);
            screen.enterReturned(1, u"2"_s); // LUBE
            screen.enterReturned(2, u"1"_s); // TUBE700
            screen.click(u"btnPrint"_s);
            screen.enterReturned(0, u"1"_s); // LIGHTSET
            screen.enterReturned(1, u"1"_s); // LUBE
            screen.click(u"btnPrint"_s);
            // A third Print with no new counts prints refund 2's slip again, which is why two
            // printed slips carry that title.
            screen.click(u"btnPrint"_s);
            QCOMPARE(screen.line(1), (QStringList{u"LUBE"_s, u"Chain lube 120 ml"_s, u"0"_s, QString()}));
            screen.click(u"btnHome"_s);
        });
        button->click();
        QVERIFY(shown);
        // No message box appeared during either refund or the reprint.
        QCOMPARE(demo.env.dialogs().shownTexts(), QStringList());
        const Sql::Rows refunds = Sql::select(
            demo.dm.DB(), u"SELECT RefundID, Invoice, Amount, Tax, EmployeeID, StoreID, Reason FROM Refunds "
                          "ORDER BY RefundID"_s);
        QCOMPARE(refunds.count(), 2);
        // 2 x 9.50 + 7.99, then 29.99 + 9.50; 7% tax.
        QCOMPARE(refunds.row(0), (QVariantList{1, FirstInvoice, 26.99, 1.89, u"E02"_s, u"S1"_s, u"Changed mind"_s}));
        QCOMPARE(refunds.row(1), (QVariantList{2, FirstInvoice, 39.49, 2.76, u"E02"_s, u"S1"_s, u"Changed mind"_s}));
        const QList<QPair<QString, QList<int>>> lines{
            {u"TUBE700"_s, {1, 1}}, {u"LUBE"_s, {0, 3}}, {u"LIGHTSET"_s, {0, 1}}};
        for (const auto &[product, quantities] : lines) {
            const QVariantList key{FirstInvoice, product};
            QCOMPARE(demo.scalar(u"SELECT Quantity FROM SaleItems WHERE Invoice = ? AND ProductID = ?"_s, key),
                     quantities.at(0));
            QCOMPARE(demo.scalar(u"SELECT Refunded FROM SaleItems WHERE Invoice = ? AND ProductID = ?"_s, key),
                     quantities.at(1));
        }
        // 4 and 8 pieces of each bought; only the tube kept is gone.
        for (const auto &[product, onHand] : QList<QPair<QString, int>>{{u"TUBE700"_s, 11}, {u"LUBE"_s, 12},
                                                                         {u"LIGHTSET"_s, 12}})
            QCOMPARE(demo.scalar(u"SELECT sum(Quantity) FROM InventoryAmounts WHERE ProductID = ?"_s, {product}),
                     onHand);
        const QList<PreparedReport> &printed = demo.env.printing().printed;
        QCOMPARE(printed.size(), 3);
        QCOMPARE(printed.at(0).title(), u"Refund 1"_s);
        QCOMPARE(printed.at(1).title(), u"Refund 2"_s);
        QCOMPARE(printed.at(2).title(), u"Refund 2"_s);
        QVERIFY(printed.at(0).toPlainText().contains(u"Harbour Street Cycles"_s));
        QVERIFY(printed.at(0).toPlainText().contains(u"26.99"_s));
        QVERIFY(printed.at(1).toPlainText().contains(u"39.49"_s));
    }
};

QTEST_MAIN(TestFrmRefunds)
#include "tst_frefunds.moc"
