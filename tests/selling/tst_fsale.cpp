/*
 * Drives the quick-sale screen TfrmSale through its own widgets, keys and mouse clicks as a
 * cashier would, and checks what it shows, stores in the database, prints and asks. Every test
 * builds a SaleStoreFixture first and a screen after it, so the screen always opens over that
 * store. SaleScreen wraps one screen and adds the few steps the tests repeat: reading the totals,
 * choosing a payment, tendering cash and printing. The fixture's fake dialogs, printing and shell
 * record every message, receipt and help request, and answers queued on the dialogs decide each
 * question the screen asks. Slots ending in _data fill the rows that the slot of the same name
 * fetches.
 */
#include "app/ScreenTable.h"
#include "app/fMain.h"
#include "config/Config.h"
#include "selling/fSale.h"
#include "widgets/AmountEdit.h"
#include "widgets/CompletingComboBox.h"
#include "widgets/MFStringGrid.h"
#include "widgets/RadioGroup.h"

#include "store/EngineError.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include "GridDriver.h"
#include "IconTheme.h"
#include "Modal.h"
#include "StoreFixture.h"
#include "ScreenDriver.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QPointer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// A store with a small catalogue, three payment types and the list files.
class SaleStoreFixture : public StoreFixture
{
public:
    // Fills the store before any screen opens, since the screen reads products, payment types and
    // list files while it is being built. Later numbers in the tests rest on these prices: 3.10
    // for P1, 4.99 for P2 and 13.37 for P3.
    SaleStoreFixture()
    {
        // P1 has a twelve-digit code as well as its ID, so the tests can ring it up by typing
        // either one; both lead to the same line.
        addProduct(u"P1"_s, u"Tape"_s, u"070123456789"_s, 3.10);
        addProduct(u"P2"_s, u"Glue"_s, u"4006381333931"_s, 4.99);
        addProduct(u"P3"_s, u"Twine"_s, u"070123456796"_s, 13.37);
        // The order here is the order of the radio buttons. Index 0 is Cash, 1 is Visa and 2 is
        // Debit, and the stored PaymentType comes out as the index plus one (Cash 1, Debit 3).
        addPaymentTypes({u"Cash"_s, u"Visa"_s, u"Debit"_s});
        // Without these files the screen refuses to open; aMissingListFileKeepsTheScreenClosed
        // deletes coupons.txt to show this.
        writeListFiles();
    }
};

// The sale screen made for a quick sale, before the driver that reaches into it.
struct QuickSaleScreen {
    // QuickSale is set in a base class that SaleScreen lists first, so the flag is already set
    // when ScreenDriver and GridDriver are built on the screen. A member of SaleScreen would only
    // be built after those bases.
    QuickSaleScreen() { sale.QuickSale = true; }
    // Owned by value, so the screen lives exactly as long as the driver that wraps it.
    TfrmSale sale;
};

// The sale screen as the control panel shows it for a quick sale.
class SaleScreen : public QuickSaleScreen, public ScreenDriver, public GridDriver
{
public:
    // ScreenDriver must be listed before GridDriver: the grid is found through ScreenDriver's
    // child lookup, and base classes are built in the order they are declared.
    SaleScreen()
        : ScreenDriver(sale)
        , GridDriver(child<TMFStringGrid>(u"AdvStringGrid1"_s))
    {
        // Shown without exec, so tests go on running while the screen is up. Tests that need key
        // focus still wait for the window to become active.
        sale.show();
    }

    // Sub-total, tax and grand total in that order, as read from the boxes. Tests compare all
    // three in one go.
    QStringList totals() const { return {text(u"edtSubTotal"_s), text(u"edtTax"_s), text(u"edtGrandTotal"_s)}; }

    // The index counts the group's radio buttons in the order findChildren lists them (0 is Cash,
    // 2 is Debit). A real click is sent, so the screen's handlers run and the cash boxes are
    // enabled or disabled.
    void choosePayment(int index) const
    {
        child<TRadioGroup>(u"rgPaymentMethod"_s)->findChildren<QRadioButton *>().at(index)->click();
    }

    // Setting the text alone does not leave the box, so the exit handler is called directly. This
    // makes the screen work out the change just as it would when focus moves on.
    void tender(const QString &cash)
    {
        setText(u"edtCashTendered"_s, cash);
        sale.edtCashTenderedExit();
    }

    // Clicking, not triggering the action, keeps focus where it was. This lets print find an open
    // grid cell still open.
    void print() const { click(u"btnPrint"_s); }
};
}

// One screen and one fresh store per slot, so no test sees another's sales, numbers or queued
// answers.
class TestFrmSale : public QObject
{
    Q_OBJECT

private slots:
    // Checks the whole starting state: a disabled invoice box showing the first number, a 5×4 grid
    // with the cursor at the top-left cell, no payment chosen, zeros in every read-only total, and
    // the tool-button hints.
    void opensReadyForTheFirstItem()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        QCOMPARE(screen.sale.windowTitle(), u"Sale Screen"_s);
        QCOMPARE(screen.text(u"edtInvoice"_s), u"2403000001"_s);
        QVERIFY(!screen.child(u"edtInvoice"_s)->isEnabled());
        TMFStringGrid *grid = screen.grid();
        QVERIFY(grid->isEnabled());
        // Five empty rows from the start; newSaleClearsTheScreen expects the same count after a
        // new sale.
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->columnCount(), 4);
        const QStringList titles{u"Item"_s, u"Description"_s, u"Quantity"_s, u"Price"_s};
        // Fixed widths for Item, Quantity and Price. For Description only a lower bound holds,
        // because it takes whatever width the grid gets.
        const QList<int> widths{105, 321, 64, 64};
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(grid->horizontalHeaderItem(column)->text(), titles[column]);
            // Description takes the room the window gives the grid.
            if (column == 1)
                QVERIFY(grid->columnWidth(column) >= widths[column]);
            else
                QCOMPARE(grid->columnWidth(column), widths[column]);
        }
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 0);
        QCOMPARE(screen.child<TRadioGroup>(u"rgPaymentMethod"_s)->items(),
                 (QStringList{u"Cash"_s, u"Visa"_s, u"Debit"_s}));
        // -1 means no payment chosen yet, which is why the cash box starts disabled.
        QCOMPARE(screen.child<TRadioGroup>(u"rgPaymentMethod"_s)->itemIndex(), -1);
        QCOMPARE(screen.child<QComboBox>(u"cboDiscount"_s)->itemText(1), u"10%"_s);
        QCOMPARE(screen.child<QComboBox>(u"cboDiscountType"_s)->itemText(1), u"Staff"_s);
        // Three entries in the coupon list. The discount and discount-type lists are checked only
        // by their second entry.
        QCOMPARE(screen.child<QComboBox>(u"cboCoupon"_s)->count(), 3);
        QCOMPARE(screen.text(u"cboDiscount"_s), u"0%"_s);
        QCOMPARE(screen.text(u"cboDiscountType"_s), QString());
        QCOMPARE(screen.text(u"cboCoupon"_s), u"0"_s);
        for (const QString &box : {u"edtSubTotal"_s, u"edtTax"_s, u"edtGrandTotal"_s, u"edtChange"_s}) {
            QCOMPARE(screen.text(box), u"0"_s);
            QVERIFY(screen.child<QLineEdit>(box)->isReadOnly());
            QVERIFY(screen.child<QLineEdit>(box)->alignment() & Qt::AlignRight);
        }
        QVERIFY(!screen.child(u"edtCashTendered"_s)->isEnabled());
        QVERIFY(!screen.child(u"edtChange"_s)->isEnabled());
        // The hints are compared text for text, spelling included.
        const QList<QPair<QString, QString>> hints{{u"ToolButton1"_s, u"New sale (Ctrl+N)"_s},
                                                   {u"btnCancel"_s, u"Cancel sale"_s},
                                                   {u"btnPrint"_s, u"Print reciept (Ctrl+P)"_s},
                                                   {u"btnRemoveLine"_s, u"Remove line (Ctrl+Del)"_s},
                                                   {u"btnHome"_s, u"Return to control panel (Alt+H)"_s},
                                                   {u"ToolButton2"_s, u"Help (F1)"_s}};
        for (const auto &[name, hint] : hints)
            QCOMPARE(screen.child<QToolButton>(name)->toolTip(), hint);
        QCOMPARE(screen.child<QLabel>(u"lblCashTendered"_s)->text(), u"Cash tendered:"_s);
        QVERIFY(!screen.sale.ReceiptPrinted);
    }

    // Builds the real control panel and catches the modal sale screen as it opens. The hook
    // rejects it at once so the click returns.
    void quickSaleOnTheControlPanelOpensThisScreen()
    {
        SaleStoreFixture store;
        const TfrmMain panel(ProgramScreens());
        QPointer<TfrmSale> shown;
        bool quickSale = false;
        // Runs inside exec of whatever dialog the click opens. It only records what it saw and
        // closes the dialog.
        whenModalShown([&](QDialog &dialog) {
            shown = qobject_cast<TfrmSale *>(&dialog);
            quickSale = shown && shown->QuickSale;
            dialog.reject();
        });
        panel.findChild<QToolButton *>(u"btnQuickSale"_s)->click();
        QVERIFY(quickSale);
        // The guarded pointer is null once the click returns, so the panel's screen no longer
        // exists after it was rejected.
        QVERIFY(shown.isNull());
        // No message box came up on the way, so the screen opened cleanly over the fixture's
        // files.
        QVERIFY(store.env().dialogs().shown.isEmpty());
    }

    // Uses exec, not SaleScreen, because the screen is expected to refuse to open: exec returns
    // Rejected and the one message names the missing file by its full path.
    void aMissingListFileKeepsTheScreenClosed()
    {
        SaleStoreFixture store;
        QFile::remove(store.env().dataFolder() + u"coupons.txt"_s);
        TfrmSale sale;
        sale.QuickSale = true;
        QCOMPARE(sale.exec(), int(QDialog::Rejected));
        QCOMPARE(store.env().dialogs().shownTexts(),
                 QStringList{u"Cannot open file "_s + store.env().dataFolder() + u"coupons.txt"_s});
    }

    // Two of P1 (scanned) and one of P2, 10% off, coupon 1, tax 7%.
    void theWorkedExampleFromTheKeyboard()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        // Scanned by its long code, the line is filled in with ID, name, quantity 1 and price, and
        // the cursor moves to the start of the next row.
        screen.type(u"070123456789"_s);
        QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"1"_s, u"3.10"_s}));
        QCOMPARE(screen.grid()->currentRow(), 1);
        QCOMPARE(screen.grid()->currentColumn(), 0);
        // Tab from the item cell jumps to Quantity (column 2) and skips Description.
        screen.type(u"P2"_s, Qt::Key_Tab);
        QCOMPARE(screen.grid()->currentColumn(), 2);
        screen.typeAt(0, 2, u"2"_s);
        // 2 × 3.10 + 4.99 = 11.19. Tax 0.07 × 11.19 = 0.783 becomes 0.78, and 11.19 + 0.78 =
        // 11.97.
        QCOMPARE(screen.totals(), (QStringList{u"11.19"_s, u"0.78"_s, u"11.97"_s}));
        screen.setText(u"cboDiscount"_s, u"10%"_s);
        screen.setText(u"cboCoupon"_s, u"1"_s);
        // Calling the exit handler directly recomputes the totals after both boxes were set
        // without focus moving.
        screen.sale.cboDiscountExit();
        // The expected figures work out as 10% off 11.19 giving 10.071, less the coupon of 1
        // giving 9.07, tax 0.635 shown as 0.63, and 9.07 + 0.63 = 9.70. The sub-total stays the
        // undiscounted 11.19.
        QCOMPARE(screen.totals(), (QStringList{u"11.19"_s, u"0.63"_s, u"9.70"_s}));
    }

    // Leaving the item cell looks the code up again even when it has not changed. The new lookup
    // resets the quantity to 1, so the sub-total drops from 4 × 3.10 = 12.40 back to 3.10.
    void completingAgainResetsTheQuantity()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.typeAt(0, 2, u"4"_s);
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"12.40"_s);
        // Reopens the item cell of the line already filled in; the Down key then leaves it the way
        // a cashier would.
        screen.grid()->goToCell(0, 0);
        QTest::keyClick(screen.openEditor(), Qt::Key_Down);
        QCOMPARE(screen.line(0).at(2), u"1"_s);
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"3.10"_s);
    }

    // The same lookup happens when the item cell is clicked from another cell with the mouse. The
    // cursor is first moved to row 1, column 1 so that the click is a change of cell.
    void clickingAnItemLooksItUpAgain()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.typeAt(0, 2, u"4"_s);
        TMFStringGrid *grid = screen.grid();
        grid->goToCell(1, 1);
        // Clicks the middle of the item cell of row 0, as measured in viewport coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 0)).center());
        QCOMPARE(screen.line(0), (QStringList{u"P1"_s, u"Tape"_s, u"1"_s, u"3.10"_s}));
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"3.10"_s);
    }

    // Typed or scanned, a code that no product has adds nothing: the cashier
    // is told, hears a beep and finds the code selected in its cell.
    void anUnknownCodeIsLeftForCorrection_data()
    {
        // Enter, Tab and Down all leave the cell, and each must give the same refusal. The last
        // row uses a code of scanner length that no product has.
        QTest::addColumn<QString>("code");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("typed, Enter") << u"XYZ123"_s << Qt::Key_Return;
        QTest::newRow("typed, Tab") << u"XYZ123"_s << Qt::Key_Tab;
        QTest::newRow("typed, Down") << u"XYZ123"_s << Qt::Key_Down;
        QTest::newRow("scanned") << u"999999999999"_s << Qt::Key_Return;
    }

    void anUnknownCodeIsLeftForCorrection()
    {
        QFETCH(QString, code);
        QFETCH(Qt::Key, key);
        SaleStoreFixture store;
        SaleScreen screen;
        // A good first line means a refused second line can be seen not to touch the sub-total of
        // 3.10.
        screen.type(u"P1"_s);
        screen.type(code, key);
        QCOMPARE(store.env().dialogs().shownTexts(), QStringList{u"Item "_s + code + u" not found."_s});
        QCOMPARE(screen.grid()->currentRow(), 1);
        QCOMPARE(screen.grid()->currentColumn(), 0);
        // The editor is open again on the bad code, with the text selected, so the next typing
        // replaces it.
        QCOMPARE(screen.openEditor()->selectedText(), code);
        // Only the typed code stays; the other three cells of the row remain empty.
        QCOMPARE(screen.line(1), (QStringList{code, QString(), QString(), QString()}));
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"3.10"_s);

        // Corrected (in any letter case), the line is completed.
        screen.type(u"p2"_s);
        // The lookup ignores letter case and stores the product's own ID "P2". The sub-total
        // becomes 3.10 + 4.99 = 8.09.
        QCOMPARE(screen.line(1), (QStringList{u"P2"_s, u"Glue"_s, u"1"_s, u"4.99"_s}));
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"8.09"_s);
    }

    // A code typed over a line takes the old product's price out of the sale.
    void anUnknownCodeOverALineEmptiesIt()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.type(u"P2"_s);
        screen.typeAt(0, 0, u"XYZ123"_s, Qt::Key_Return);
        QCOMPARE(screen.line(0), (QStringList{u"XYZ123"_s, QString(), QString(), QString()}));
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"4.99"_s);
    }

    // Print enters what the open cell holds, as leaving it would: a code is
    // looked up (and refused when unknown), a quantity counts in the totals.
    void printEntersTheOpenCell_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("sales");
        QTest::addColumn<QString>("netSale");
        // In the known case the open code is completed before storing, so P1 × 3 at 3.10 (9.30)
        // plus P2's 4.99 gives a NetSale of 14.29. In the unknown case nothing is stored, so
        // NetSale reads as an empty string.
        QTest::newRow("known code") << u"p2"_s << QString() << 1 << u"14.29"_s;
        QTest::newRow("unknown code") << u"XYZ123"_s << u"Item XYZ123 not found."_s << 0 << QString();
    }

    void printEntersTheOpenCell()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        // Both cells are typed with the editor left open and never closed by a key. Print alone
        // has to enter them.
        screen.grid()->goToCell(0, 2);
        QTest::keyClicks(screen.openEditor(), u"3"_s);
        screen.grid()->goToCell(1, 0);
        QTest::keyClicks(screen.openEditor(), code);
        // Visa, so there is no cash check to pass before the lines are entered.
        screen.choosePayment(1);
        screen.print();
        QCOMPARE(store.env().dialogs().lastText(), message);
        QTEST(store.count(u"Sales"_s), "sales");
        QTEST(store.scalar(u"SELECT NetSale FROM Sales"_s).toString(), "netSale");
        // When the code was refused, the cell is reopened with the code selected, just as when a
        // key leaves it.
        if (!message.isEmpty())
            QCOMPARE(screen.openEditor()->selectedText(), code);
    }

    // Letters cannot be typed into Quantity; a cell that holds no number
    // all the same (given by other means than typing) stops the totals.
    void aQuantityThatIsNoNumberStopsTheTotals()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        // The editor refuses letters, so the quantity keeps its 1. "2x" keeps only the "2", which
        // gives 2 × 3.10 = 6.20.
        screen.typeAt(0, 2, u"abc"_s);
        QCOMPARE(screen.line(0).at(2), u"1"_s);
        screen.typeAt(0, 2, u"2x"_s);
        QCOMPARE(screen.line(0).at(2), u"2"_s);
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"6.20"_s);
        QVERIFY(store.env().dialogs().shown.isEmpty());
        // Writes straight into the cell, past the editor's filter, to reach a case that typing
        // cannot make.
        screen.grid()->setCellText(0, 2, u"abc"_s);
        screen.grid()->goToCell(0, 2);
        QTest::keyClick(screen.openEditor(), Qt::Key_Down);
        // The message is shown on leaving the cell, and the sub-total keeps the last good 6.20
        // instead of being recomputed.
        QCOMPARE(store.env().dialogs().lastText(), u"'abc' is not a valid floating point value"_s);
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"6.20"_s);
    }

    // A code typed and left with an arrow key is looked up, wherever the caret is.
    void leftAndRightCompleteTheLineBeingTyped_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("left") << int(Qt::Key_Left);
        QTest::newRow("right") << int(Qt::Key_Right);
    }

    void leftAndRightCompleteTheLineBeingTyped()
    {
        QFETCH(int, key);
        SaleStoreFixture store;
        SaleScreen screen;
        // The key is one press after typing, with the caret at the end. Left and Right, which
        // might only move the caret, must still leave the cell and complete the line.
        screen.type(u"P2"_s, Qt::Key(key));
        QCOMPARE(screen.line(0), (QStringList{u"P2"_s, u"Glue"_s, u"1"_s, u"4.99"_s}));
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"4.99"_s);
    }

    // Nothing of a line stays behind to count in the total once its item is gone.
    void aLineIsTakenOutByClearingItsItemOrByCtrlDelete_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QStringList>("items");
        // Clearing the item of row 1 leaves a gap in that row. Ctrl+Delete closes the gap, and P3
        // moves up to row 1.
        QTest::newRow("item cleared") << false << QStringList{u"P1"_s, QString(), u"P3"_s, QString()};
        QTest::newRow("Ctrl+Delete") << true << QStringList{u"P1"_s, u"P3"_s, QString(), QString()};
    }

    void aLineIsTakenOutByClearingItsItemOrByCtrlDelete()
    {
        QFETCH(bool, byKey);
        QFETCH(QStringList, items);
        SaleStoreFixture store;
        SaleScreen screen;
        for (const QString &item : {u"P1"_s, u"P2"_s, u"P3"_s})
            screen.type(item);
        screen.grid()->goToCell(1, 0);
        QLineEdit *item = screen.openEditor();
        if (byKey) {
            QTest::keyClick(item, Qt::Key_Delete, Qt::ControlModifier);
        } else {
            // Empties the item cell and leaves it with Down, which is how a cashier clears a line
            // without the Remove command.
            item->selectAll();
            QTest::keyClick(item, Qt::Key_Backspace);
            QTest::keyClick(item, Qt::Key_Down);
        }
        QStringList shown;
        for (int row = 0; row < 4; ++row)
            shown.append(screen.line(row).at(0));
        QCOMPARE(shown, items);
        // The row that the removed line left behind holds no text in any column, so no quantity or
        // price is left over.
        QVERIFY(!screen.grid()->rowHasText(byKey ? 2 : 1));
        // P1 3.10 + P3 13.37 = 16.47. P2's 4.99 is gone in both ways of removing it.
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"16.47"_s);
        screen.choosePayment(1);
        screen.print();
        // group_concat with a space joins the stored IDs in one string, and only P1 and P3 reach
        // the sale's items.
        QCOMPARE(store.scalar(u"SELECT group_concat(ProductID, ' ') FROM SaleItems"_s).toString(), u"P1 P3"_s);
    }

    // Sorting puts the empty rows below the lines and the cursor on the first
    // of them, so the next scan adds a line instead of replacing one.
    void theScanAfterSortingAddsALine()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P2"_s);
        screen.type(u"P1"_s);
        QHeaderView *titles = screen.grid()->horizontalHeader();
        // Clicks 10 pixels inside the first column's title, halfway down the header. This sorts
        // the grid by Item, so P2, P1 becomes P1, P2.
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(0) + 10, titles->height() / 2));
        for (const QString &item : {u"P3"_s, u"070123456789"_s})
            screen.type(item);
        QStringList shown;
        for (int row = 0; row < 4; ++row)
            shown.append(screen.line(row).at(0));
        // The two new lines fill rows 2 and 3 and do not overwrite a sorted line. 3.10 + 4.99 +
        // 13.37 + 3.10 = 24.56.
        QCOMPARE(shown, (QStringList{u"P1"_s, u"P2"_s, u"P3"_s, u"P1"_s}));
        QCOMPARE(screen.text(u"edtSubTotal"_s), u"24.56"_s);
    }

    void numbersAreRightAlignedAndTheOpenCellStandsOut()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        TMFStringGrid *grid = screen.grid();
        for (int column : {2, 3})
            QVERIFY(grid->item(0, column)->textAlignment() & Qt::AlignRight);
        QVERIFY(grid->item(0, 1)->textAlignment() & Qt::AlignLeft);
        // Grabs the viewport as drawn. Each colour is sampled 6 pixels inside the right edge of
        // the item cell, halfway down it.
        const QImage shown = grid->viewport()->grab().toImage();
        const auto colourAt = [&](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            return shown.pixelColor(cell.right() - 6, cell.center().y());
        };
        QCOMPARE(grid->currentRow(), 1);
        // Row 1 is the current row with its editor open, and row 2 is empty. A different colour
        // shows that the open cell is drawn apart from the others.
        QVERIFY(colourAt(1) != colourAt(2));
    }

    // Down from a list box takes the entry after the one shown, the first
    // when the text shown is none of its entries; also after New sale.
    void downInAListBoxTakesTheNextEntry_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        // An empty box and a text that is in no entry both go to the first entry after the blank
        // one. The discount goes from "0%" to "10%" and the coupon from "0" to "1".
        QTest::newRow("empty discount type") << u"cboDiscountType"_s << QString() << u"Senior"_s;
        QTest::newRow("typed discount type") << u"cboDiscountType"_s << u"Friend"_s << u"Senior"_s;
        QTest::newRow("discount") << u"cboDiscount"_s << u"0%"_s << u"10%"_s;
        QTest::newRow("coupon") << u"cboCoupon"_s << u"0"_s << u"1"_s;
    }

    void downInAListBoxTakesTheNextEntry()
    {
        QFETCH(QString, box);
        QFETCH(QString, shown);
        SaleStoreFixture store;
        SaleScreen screen;
        auto *list = screen.child<QComboBox>(box);
        // Runs once on a fresh screen and once after New sale. This checks that New sale leaves
        // the list boxes working the same way. No answer is queued because an empty sale asks
        // nothing.
        for (int sale = 0; sale < 2; ++sale) {
            screen.setText(box, shown);
            QTest::keyClick(list, Qt::Key_Down);
            QTEST(list->currentText(), "next");
            // A second Down moves the box past the expected entry, so the next round's setText has
            // to bring it back.
            QTest::keyClick(list, Qt::Key_Down);
            screen.click(u"ToolButton1"_s);
        }
    }

    void changeAndThePaymentMethodRule()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P3"_s);
        screen.choosePayment(0);
        QVERIFY(screen.child(u"edtCashTendered"_s)->isEnabled());
        QVERIFY(screen.child(u"edtChange"_s)->isEnabled());
        // Cash enables both boxes. The grand total is 13.37 plus tax 0.936 shown as 0.94, which is
        // 14.31, and 20 − 14.31 = 5.69.
        screen.tender(u"20"_s);
        QCOMPARE(screen.text(u"edtGrandTotal"_s), u"14.31"_s);
        QCOMPARE(screen.text(u"edtChange"_s), u"5.69"_s);
        // Changing to Visa disables the cash box but keeps its text "20".
        screen.choosePayment(1);
        QVERIFY(!screen.child(u"edtCashTendered"_s)->isEnabled());
        QCOMPARE(screen.text(u"edtCashTendered"_s), u"20"_s);
    }

    void newSaleClearsTheScreen()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.type(u"P2"_s);
        screen.setText(u"cboDiscount"_s, u"10%"_s);
        screen.setText(u"cboDiscountType"_s, u"Staff"_s);
        screen.choosePayment(0);
        screen.tender(u"50"_s);
        // One Yes is queued for the question that a sale with lines asks, and exactly one message
        // is expected to come up.
        store.env().dialogs().answers.enqueue(Dialogs::Yes);
        screen.click(u"ToolButton1"_s);
        QCOMPARE(store.env().dialogs().shown.size(), 1);
        QCOMPARE(screen.grid()->rowCount(), 5);
        for (int row = 0; row < 5; ++row)
            QVERIFY(!screen.grid()->rowHasText(row));
        QCOMPARE(screen.text(u"cboDiscount"_s), u"0%"_s);
        QCOMPARE(screen.text(u"cboDiscountType"_s), QString());
        for (const QString &box : {u"edtSubTotal"_s, u"edtTax"_s, u"edtGrandTotal"_s, u"edtCashTendered"_s,
                                   u"edtChange"_s})
            QCOMPARE(screen.text(box), u"0"_s);
        QCOMPARE(screen.child<TRadioGroup>(u"rgPaymentMethod"_s)->itemIndex(), -1);
        QVERIFY(!screen.child(u"edtCashTendered"_s)->isEnabled());
        // No sale was stored, so the next sale keeps the same invoice number.
        QCOMPARE(screen.text(u"edtInvoice"_s), u"2403000001"_s);
    }

    // The tool bar takes no focus, so Print and New sale find the cell being
    // typed into still open.
    void theToolBarActsOnWhatTheOpenCellShows()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.grid()->goToCell(0, 2);
        // Selects the quantity's 1 so that typing 3 replaces it rather than adding to it.
        screen.openEditor()->selectAll();
        QTest::keyClicks(screen.openEditor(), u"3"_s);
        screen.choosePayment(1);
        screen.print();
        QVERIFY(screen.sale.ReceiptPrinted);
        // The stored quantity is the 3 still in the open editor, which shows that clicking Print
        // did not take focus from it first.
        QCOMPARE(store.scalar(u"SELECT Quantity FROM SaleItems"_s).toInt(), 3);

        screen.grid()->goToCell(1, 0);
        QTest::keyClicks(screen.openEditor(), u"P2"_s);
        // The sale was stored, so New sale asks nothing, even with P2 typed in the open cell. It
        // then empties that open editor too.
        screen.click(u"ToolButton1"_s);
        QCOMPARE(screen.openEditor()->text(), QString());
        // Leaving the emptied editor must not bring P2 back into any row.
        QTest::keyClick(screen.openEditor(), Qt::Key_Tab);
        for (int row = 0; row < 5; ++row)
            QVERIFY(!screen.grid()->rowHasText(row));
    }

    // The desktop theme's picture of each command, or our drawing of it.
    void toolBarPicturesShowTheCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("themeName");
        QTest::addColumn<QString>("ownName");
        QTest::newRow("print") << u"btnPrint"_s << u"document-print"_s << u"print"_s;
        QTest::newRow("remove line") << u"btnRemoveLine"_s << u"list-remove"_s << u"remove-line"_s;
        QTest::newRow("home") << u"btnHome"_s << u"go-home"_s << u"home"_s;
        QTest::newRow("help") << u"ToolButton2"_s << u"help-contents"_s << u"help"_s;
    }

    void toolBarPicturesShowTheCommands()
    {
        QFETCH(QString, button);
        QFETCH(QString, themeName);
        QFETCH(QString, ownName);
        SaleStoreFixture store;
        {
            // In its own scope, so this icon theme, offering only the one name, is undone before
            // the second screen is made.
            const TestIconTheme theme(store.env().root(), {themeName});
            SaleScreen screen;
            // With the theme offering the name, the action's icon is the theme's icon by that
            // name.
            QCOMPARE(screen.child<QAction>(button)->icon().name(), themeName);
        }
        // A theme folder with no icons, so the screen falls back to its own drawing from the
        // resources.
        const TestIconTheme bare(store.env().root() + u"bare"_s, {});
        SaleScreen screen;
        // The expected picture is loaded at 24 pixels from the resource path by its own name. It
        // must exist, or the comparison would pass on two empty images.
        const QImage drawn(u":/icons/24/%1.png"_s.arg(ownName));
        QVERIFY(!drawn.isNull());
        // Both images are converted to ARGB32 so that only the pixels are compared and not the
        // storage format.
        QCOMPARE(screen.child<QAction>(button)->icon().pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32),
                 drawn.convertToFormat(QImage::Format_ARGB32));
    }

    // Home, its key, the window's close button (and Alt+F4), Cancel sale and
    // New sale all ask before they throw away lines that were not stored.
    void leavingAsksBeforeDiscardingLinesNotStored_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("closes");
        // closes tells which ways shut the window after Yes. Cancel sale and New sale keep it open
        // and empty the grid instead.
        for (const auto &[way, closes] : {std::pair{u"Home"_s, true}, {u"Alt+H"_s, true}, {u"close"_s, true},
                                          {u"Cancel sale"_s, false}, {u"New sale"_s, false}})
            QTest::newRow(qPrintable(way)) << way << closes;
    }

    void leavingAsksBeforeDiscardingLinesNotStored()
    {
        QFETCH(QString, way);
        QFETCH(bool, closes);
        SaleStoreFixture store;
        FakeDialogs &dialogs = store.env().dialogs();
        SaleScreen screen;
        // Alt+H and the close event need the window to be active, so the test waits for it before
        // any key is sent.
        screen.sale.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.sale));
        const auto leave = [&] {
            if (way == u"Home"_s)
                screen.click(u"btnHome"_s);
            else if (way == u"Alt+H"_s)
                screen.pressKey(Qt::Key_H, Qt::AltModifier);
            else if (way == u"close"_s)
                screen.sale.close();
            else
                screen.click(way == u"New sale"_s ? u"ToolButton1"_s : u"btnCancel"_s);
        };
        screen.type(u"P1"_s);
        // The first answer, No, must keep both the window and the line.
        dialogs.answers.enqueue(Dialogs::No);
        leave();
        QCOMPARE(dialogs.shownTexts(), QStringList{u"This sale has not been stored. Throw its items away?"_s});
        QVERIFY(screen.sale.isVisible());
        QCOMPARE(screen.line(0).at(0), u"P1"_s);

        dialogs.answers.enqueue(Dialogs::Yes);
        leave();
        QCOMPARE(dialogs.shown.size(), 2);
        // After Yes, the three leaving ways hide the window. The other two keep it, and row 0 is
        // emptied.
        QCOMPARE(screen.sale.isVisible(), !closes);
        QVERIFY(closes || !screen.grid()->rowHasText(0));
    }

    void leavingAnEmptyOrStoredSaleAsksNothing()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        // Cancel on an empty sale asks nothing. Closing after a stored and printed sale asks
        // nothing either, so no message at all is shown in the whole test.
        screen.click(u"btnCancel"_s);
        screen.type(u"P1"_s);
        screen.choosePayment(1);
        screen.print();
        QVERIFY(screen.sale.ReceiptPrinted);
        screen.sale.close();
        QVERIFY(!screen.sale.isVisible());
        QVERIFY(store.env().dialogs().shown.isEmpty());
    }

    // The window can be resized and maximised; the grid and its Description
    // take the room, and the size is what the next sale screen opens at.
    void theScreenGrowsWithItsWindowAndRemembersItsSize()
    {
        SaleStoreFixture store;
        // The large size is taken from the primary screen's free area with some margin, so that it
        // fits on any machine the test runs on.
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
        const QSize small(660, 500);
        const QSize large(room.width() - 20, room.height() - 40);
        {
            SaleScreen screen;
            QVERIFY(screen.sale.windowFlags() & Qt::WindowMaximizeButtonHint);
            QVERIFY(screen.sale.isSizeGripEnabled());
            QVERIFY(screen.sale.width() <= room.width() && screen.sale.height() <= room.height());
            TMFStringGrid *grid = screen.grid();
            // The grid's width and height, then its columns' widths.
            const auto measuresAt = [&](const QSize &size) {
                screen.sale.resize(size);
                // Delivers the resize and layout events now, so the widths read next belong to the
                // new size.
                QCoreApplication::sendPostedEvents();
                return QList<int>{grid->width(), grid->height(), grid->columnWidth(0), grid->columnWidth(1),
                                  grid->columnWidth(2), grid->columnWidth(3)};
            };
            const QList<int> before = measuresAt(small);
            const QList<int> after = measuresAt(large);
            QCOMPARE(screen.sale.size(), large);
            QVERIFY(after.at(0) > before.at(0));
            // Description (index 3) grows by exactly what the grid gained in width. Item (index
            // 2), Quantity and Price (indexes 4 and 5) keep their widths.
            QCOMPARE(after.at(3) - before.at(3), after.at(0) - before.at(0));
            QVERIFY(after.at(1) > before.at(1));
            QCOMPARE(after.at(2), before.at(2));
            QCOMPARE(after.mid(4), before.mid(4));
            // Leaving by Home stores the window's size in the config; the check after the block
            // depends on this.
            screen.click(u"btnHome"_s);
        }
        QCOMPARE(store.config().saleScreenSize(), large);
        // Saves, clears and loads the config again, so the size is read back from the saved
        // settings and not from memory.
        store.config().SaveUserSettings();
        store.config().setSaleScreenSize(QSize());
        store.config().LoadUserSettings();
        QCOMPARE(store.config().saleScreenSize(), large);
        SaleScreen next;
        QCOMPARE(next.sale.size(), large);
    }

    // A size remembered on a larger screen is fitted to this one.
    void aRememberedSizeIsFittedToTheScreen()
    {
        SaleStoreFixture store;
        // 4000 × 3000 is larger than the screens the test expects to run on. The window must open
        // within the available area of its own screen.
        store.config().setSaleScreenSize(QSize(4000, 3000));
        SaleScreen screen;
        const QSize room = screen.sale.screen()->availableGeometry().size();
        QVERIFY(screen.sale.width() <= room.width() && screen.sale.height() <= room.height());
    }

    // The grand total and the change are read from the customer's side of
    // the counter: twice the size of the other texts at least, and shown
    // whole. The lines are a size larger too.
    void theTotalAndTheChangeReadFromAfar()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        // The grid's font is at least 1.2 times the dialog's font. The grand total and change are
        // at least twice it, in bold.
        QVERIFY(screen.grid()->font().pointSizeF() >= 1.2 * screen.sale.font().pointSizeF());
        for (const QString &name : {u"edtGrandTotal"_s, u"edtChange"_s}) {
            auto *box = screen.child<QLineEdit>(name);
            QVERIFY(box->font().pointSizeF() >= 2 * screen.sale.font().pointSizeF());
            QVERIFY(box->font().bold());
            const QFontMetrics metrics(box->font());
            QVERIFY(box->height() >= metrics.height());
            // The box must fit a five-digit amount with two decimals in its own font, both in
            // width and in height.
            QVERIFY(box->width() >= metrics.horizontalAdvance(u"99999.99"_s));
        }
    }

    void escapeKeepsTheSale()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        // Escape is sent to the open editor, then to the grid, then to a list box. None of them
        // may close the dialog or clear the line.
        QTest::keyClick(screen.openEditor(), Qt::Key_Escape);
        QTest::keyClick(screen.grid(), Qt::Key_Escape);
        QTest::keyClick(screen.child(u"cboCoupon"_s), Qt::Key_Escape);
        QVERIFY(screen.sale.isVisible());
        QCOMPARE(screen.line(0).at(0), u"P1"_s);
    }

    void helpOpensTopic140()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.click(u"ToolButton2"_s);
        QCOMPARE(store.env().shell().help.size(), 1);
        // Exactly one help request, and it asks for topic 140.
        QCOMPARE(store.env().shell().help.first().topic, 140);
    }

    void completionChecksInOrder_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("payment");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("message");
        // Each row breaks exactly one check, with the earlier checks passing, so the message shown
        // tells which check comes first. No printer is tested before the payment type, and the
        // payment type before the cash.
        QTest::newRow("no printer") << QString() << 0 << u"0"_s
                                    << u"You do not have a default printer defined.\n\n"
                                       "Please select a printer before running a report."_s;
        QTest::newRow("no payment") << u"Receipt"_s << -1 << u"0"_s << u"You must choose a payment type."_s;
        // 3 is less than P1's grand total of 3.10 + 0.22 = 3.32, so the cash is short.
        QTest::newRow("short cash") << u"Receipt"_s << 0 << u"3"_s << u"You must enter the amount of cash tendered."_s;
    }

    void completionChecksInOrder()
    {
        QFETCH(QString, printer);
        QFETCH(int, payment);
        QFETCH(QString, tendered);
        SaleStoreFixture store;
        // An empty printer name stands for having no default printer.
        store.env().printing().printer = printer;
        SaleScreen screen;
        screen.type(u"P1"_s);
        if (payment >= 0)
            screen.choosePayment(payment);
        // Tendered even when no payment is chosen. The box is then disabled, so only the
        // short-cash row is affected by it.
        screen.tender(tendered);
        screen.print();
        QTEST(store.env().dialogs().lastText(), "message");
        QCOMPARE(store.count(u"Sales"_s), 0);
        QCOMPARE(store.count(u"SaleItems"_s), 0);
        QCOMPARE(screen.line(0).at(0), u"P1"_s);
        QVERIFY(store.env().printing().previewed.isEmpty());
    }

    // P1 costs 3.10; a card payment, so the cash check does not come first.
    void aDiscountOrCouponBeyondTheSaleIsRefused_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<QString>("message");
        const QString discountMessage = u"The discount must be between 0% and 100%."_s;
        const QString couponMessage = u"The coupon must be between 0 and the amount of the sale."_s;
        // P1 costs 3.10. At 50% it costs 1.55, so a coupon of 2 is beyond the discounted sale even
        // though it is below the full price.
        QTest::newRow("two lines read as one") << u"712.5%"_s << u"0"_s << discountMessage;
        QTest::newRow("negative discount") << u"-5%"_s << u"0"_s << discountMessage;
        QTest::newRow("coupon above the sale") << u"0%"_s << u"5"_s << couponMessage;
        QTest::newRow("coupon above the discounted sale") << u"50%"_s << u"2"_s << couponMessage;
        QTest::newRow("negative coupon") << u"0%"_s << u"-1"_s << couponMessage;
    }

    void aDiscountOrCouponBeyondTheSaleIsRefused()
    {
        QFETCH(QString, discount);
        QFETCH(QString, coupon);
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.setText(u"cboDiscount"_s, discount);
        screen.setText(u"cboCoupon"_s, coupon);
        screen.sale.cboDiscountExit();
        screen.choosePayment(1);
        screen.print();
        QTEST(store.env().dialogs().lastText(), "message");
        QCOMPARE(store.count(u"Sales"_s), 0);
        QCOMPARE(store.count(u"SaleItems"_s), 0);
        QVERIFY(store.env().printing().previewed.isEmpty());
    }

    void aCompletedSaleIsStoredWithItsReceipt()
    {
        SaleStoreFixture store;
        // With inventory tracking on, the stock is taken from P1's batches in date order. The
        // January batch of 3 and the March batch of 5 must end at 0 and 4.
        store.config().UseInventoryTracking = true;
        store.config().StoreName = u"Harbour Street Cycles"_s;
        store.config().StoreLocation = u"Port Alder"_s;
        store.addBatch(u"S1"_s, u"P1"_s, QDate(2024, 1, 10), 3);
        store.addBatch(u"S1"_s, u"P1"_s, QDate(2024, 3, 5), 5);
        SaleScreen screen;
        screen.type(u"070123456789"_s);
        screen.type(u"P2"_s);
        screen.type(u"070123456789"_s);
        // Row 2 is the second scan of P1. It gets quantity 3, so P1 is on two lines, with 1 and 3.
        screen.typeAt(2, 2, u"3"_s);
        screen.setText(u"cboDiscount"_s, u"10%"_s);
        screen.setText(u"cboDiscountType"_s, u"Staff"_s);
        screen.setText(u"cboCoupon"_s, u"1"_s);
        screen.sale.cboDiscountExit();
        // 3.10 + 4.99 + 9.30 = 17.39. With 10% off and the coupon of 1 this is 14.65, tax 1.03,
        // and 14.65 + 1.03 = 15.68.
        QCOMPARE(screen.totals(), (QStringList{u"17.39"_s, u"1.03"_s, u"15.68"_s}));
        screen.choosePayment(0);
        // Exactly the grand total, so the cash check passes and the change is zero.
        screen.tender(u"15.68"_s);
        screen.print();
        QVERIFY2(store.env().dialogs().shown.isEmpty(), qPrintable(store.env().dialogs().lastText()));
        QVERIFY(screen.sale.ReceiptPrinted);
        QCOMPARE(store.env().printing().previewed.size(), 1);
        const QString receipt = store.env().printing().previewed.first().toPlainText();
        for (const QString &shown : {u"Harbour Street Cycles"_s, u"Port Alder"_s, u"2403000001"_s, u"Tape"_s,
                                     u"Glue"_s, u"17.39"_s, u"1.03"_s, u"Cash"_s})
            QVERIFY2(receipt.contains(shown), qPrintable(receipt));

        // One row per sale. The NetSale stored is the undiscounted 17.39, the discount is stored
        // as 0.1, and PaymentType 1 is Cash (index 0).
        QCOMPARE(store.scalar(u"SELECT Invoice || '|' || CustID || '|' || DateTime || '|' || Coupon || '|' || "
                              "Discount || '|' || DiscountType || '|' || Tax || '|' || NetSale || '|' || PaymentType "
                              "|| '|' || WorkInProgress || '|' || Printed || '|' || Modified || '|' || StoreID "
                              "FROM Sales"_s)
                     .toString(),
                 u"2403000001|0|2024-03-15 10:30:00|1|0.1|Staff|1.03|17.39|1|0|1|1|S1"_s);
        // The two P1 lines are stored as one item, P1 with 1 + 3 = 4, in the order the products
        // were first rung up.
        QCOMPARE(store.scalar(u"SELECT group_concat(ProductID || ':' || Quantity || ':' || StoreID, ' ') FROM "
                              "(SELECT * FROM SaleItems ORDER BY rowid)"_s)
                     .toString(),
                 u"P1:4:S1 P2:1:S1"_s);
        // 4 pieces empty the older batch of 3, and the one left over comes from the batch of 5.
        QCOMPARE(store.batchQuantities(u"S1"_s, u"P1"_s), (QList<int>{0, 4}));
        // P2 has no batch at S1, so the sale still goes through and the shortfall is written to
        // the error log.
        QCOMPARE(store.errorLog(), QStringList{u"Inventory error: P2 at S1 not found but 1 pieces sold."_s});

        // Print on a sale already stored refuses, and adds neither items nor a receipt.
        screen.print();
        QCOMPARE(store.env().dialogs().lastText(), u"This receipt has already been printed."_s);
        QCOMPARE(store.count(u"SaleItems"_s), 2);
        QCOMPARE(store.env().printing().previewed.size(), 1);

        screen.click(u"btnCancel"_s);
        // Cancel after a stored sale clears the screen and moves on to the next invoice number.
        QCOMPARE(screen.text(u"edtInvoice"_s), u"2403000002"_s);
        QVERIFY(!screen.sale.ReceiptPrinted);
    }

    // Nothing is stored for a sale without items or with a quantity that no
    // sale has; refunds have a screen of their own.
    void linesThatCannotBeSoldAreRefused_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        const QString noQuantity = u"Enter a quantity greater than 0 for item P1."_s;
        QTest::newRow("no items") << QString() << u"You must enter at least one item."_s;
        QTest::newRow("zero") << u"0"_s << noQuantity;
        QTest::newRow("negative") << u"-2"_s << noQuantity;
        // The limit of 9999 also catches a bar code scanned into the quantity cell by mistake.
        QTest::newRow("absurd") << u"99999999"_s << u"The quantity 99999999 of item P1 is too large (at most 9999)."_s;
        QTest::newRow("bar code in the quantity")
            << u"4006381333931"_s << u"The quantity 4006381333931 of item P1 is too large (at most 9999)."_s;
    }

    void linesThatCannotBeSoldAreRefused()
    {
        QFETCH(QString, quantity);
        SaleStoreFixture store;
        store.config().UseInventoryTracking = true;
        store.addBatch(u"S1"_s, u"P1"_s, QDate(2024, 1, 10), 3);
        SaleScreen screen;
        // A null quantity is the no-items row: nothing is rung up at all.
        if (!quantity.isNull()) {
            screen.type(u"P1"_s);
            // Written past the editor, since the editor would not let some of these values be
            // typed.
            screen.grid()->setCellText(0, 2, quantity);
        }
        screen.choosePayment(1);
        screen.print();
        QTEST(store.env().dialogs().lastText(), "message");
        QCOMPARE(store.count(u"Sales"_s), 0);
        QCOMPARE(store.count(u"SaleItems"_s), 0);
        // The batch of 3 is untouched and the log is empty, so each refusal comes before any stock
        // is taken.
        QCOMPARE(store.batchQuantities(u"S1"_s, u"P1"_s), QList<int>{3});
        QCOMPARE(store.errorLog(), QStringList());
        QVERIFY(!screen.sale.ReceiptPrinted);
        QVERIFY(store.env().printing().previewed.isEmpty());
    }

    // The amounts, the change and any stock problem stay on the screen
    // until the next sale; a cash receipt shows the cash and the change.
    void theStatusLineAndTheReceiptSayWhatWasStored()
    {
        SaleStoreFixture store;
        store.config().UseInventoryTracking = true;
        // Without preview, the receipt goes straight to the printer and lands in printed, not in
        // previewed.
        store.config().PrintPreview = false;
        store.addBatch(u"S1"_s, u"P1"_s, QDate(2024, 1, 10), 5);
        SaleScreen screen;
        screen.type(u"P3"_s);
        screen.choosePayment(0);
        screen.tender(u"20"_s);
        screen.print();
        // P3 at 13.37 comes to 14.31 with tax, so 20 tendered leaves 5.69. P3 has no batch at S1,
        // so the status line ends with the stock problem too.
        QCOMPARE(screen.text(u"lblStatus"_s),
                 u"Sale 2403000001 stored. Change 5.69. Inventory error: P3 at S1 not found but 1 pieces sold."_s);
        QCOMPARE(store.env().printing().printed.size(), 1);
        const PreparedReport &receipt = store.env().printing().printed.first();
        QCOMPARE(receipt.title(), u"Receipt 2403000001"_s);
        const QString text = receipt.toPlainText();
        // The tendered amount is printed with two decimals, 20.00, followed by the change, with
        // any spacing between them.
        QVERIFY2(text.contains(QRegularExpression(u"Cash tendered +20\\.00\\s+Change +5\\.69"_s)), qPrintable(text));

        screen.click(u"ToolButton1"_s);
        // New sale clears the status line.
        QCOMPARE(screen.text(u"lblStatus"_s), QString());
        screen.type(u"P1"_s);
        screen.choosePayment(1);
        screen.print();
        QCOMPARE(screen.text(u"lblStatus"_s), u"Sale 2403000002 stored."_s);
        // A card receipt has no line for cash tendered.
        QVERIFY(!store.env().printing().printed.last().toPlainText().contains(u"Cash tendered"_s));
    }

    // The store file is free before the receipt is shown: another till
    // stores, and sees this sale, while the preview is open.
    void anotherTillWritesWhileTheReceiptIsShown()
    {
        SaleStoreFixture store;
        QString otherTill;
        // Called by the fake printing while the receipt is shown. It opens a second connection to
        // the same database file to play another till.
        store.env().printing().whileShown = [&] {
            const StoreFile other(store.dm().databaseFile(), StoreFile::Build::Nothing, 100);
            try {
                // Both a write and a read go through while the preview is open. Any engine error
                // is kept as the result instead, which would fail the comparison below.
                Sql::run(other.db(), u"INSERT INTO Stores (StoreID, Name) VALUES ('S3', 'Other till')"_s);
                otherTill = u"sees "_s + Sql::scalar(other.db(), u"SELECT Invoice FROM Sales"_s).toString();
            } catch (const EDBEngineError &error) {
                otherTill = error.message();
            }
        };
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.choosePayment(1);
        screen.print();
        // The other till sees this sale's invoice, so the sale was committed before the receipt
        // was shown.
        QCOMPARE(otherTill, u"sees 2403000001"_s);
        QCOMPARE(store.env().printing().previewed.size(), 1);
    }

    // A print that was cancelled or failed leaves the sale stored and says
    // so; Reprint prints the receipt and stores nothing.
    void aReceiptNotPrintedCanBePrintedAgain_data()
    {
        QTest::addColumn<FakePrinting::PrintAnswer>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << FakePrinting::PrintAnswer::Cancel
                                   << u"The receipt of sale 2403000001 was not printed. The sale is stored; Reprint "
                                      "(Ctrl+R) prints its receipt."_s;
        QTest::newRow("failed") << FakePrinting::PrintAnswer::Fail
                                << u"The receipt of sale 2403000001 could not be printed: Unable to print to "
                                   "Receipt printer\nThe sale is stored; Reprint (Ctrl+R) prints its receipt."_s;
    }

    void aReceiptNotPrintedCanBePrintedAgain()
    {
        QFETCH(FakePrinting::PrintAnswer, answer);
        SaleStoreFixture store;
        store.config().PrintPreview = false;
        store.env().printing().answer = answer;
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.choosePayment(1);
        screen.print();
        QTEST(store.env().dialogs().lastText(), "message");
        // ReceiptPrinted is set although the printer refused. The sale is stored, and Print will
        // not store it a second time.
        QVERIFY(screen.sale.ReceiptPrinted);
        QCOMPARE(store.count(u"Sales"_s), 1);
        QCOMPARE(screen.text(u"lblStatus"_s),
                 u"Sale 2403000001 stored. The receipt was not printed: Reprint (Ctrl+R) prints it."_s);

        store.env().printing().answer = FakePrinting::PrintAnswer::Print;
        // Reprint still reaches the last stored sale after New sale has cleared the screen.
        screen.click(u"ToolButton1"_s);
        // Triggers the action without a button click, as its shortcut would.
        screen.trigger(u"btnReprint"_s);
        QCOMPARE(store.env().printing().printed.size(), 1);
        QCOMPARE(store.env().printing().printed.first().title(), u"Receipt 2403000001"_s);
        QCOMPARE(store.count(u"Sales"_s), 1);
        QCOMPARE(store.count(u"SaleItems"_s), 1);
        // A successful reprint clears the note about the missing receipt from the status line.
        QCOMPARE(screen.text(u"lblStatus"_s), u"Sale 2403000001 stored."_s);
    }

    void reprintBeforeAnySaleSaysSo()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        // Ctrl+R is checked on the button's default action, which is the shortcut the keyboard
        // test presses.
        QCOMPARE(screen.child<QToolButton>(u"btnReprint"_s)->defaultAction()->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_R));
        screen.trigger(u"btnReprint"_s);
        QCOMPARE(store.env().dialogs().shownTexts(),
                 QStringList{u"No sale has been stored on this screen yet, so there is no receipt to print again."_s});
        QVERIFY(store.env().printing().previewed.isEmpty());
    }

    void withoutPreviewTheReceiptIsPrinted()
    {
        SaleStoreFixture store;
        store.config().PrintPreview = false;
        SaleScreen screen;
        screen.type(u"P1"_s);
        // Index 2 is Debit; it is printed by name and stored as PaymentType 3.
        screen.choosePayment(2);
        screen.print();
        QVERIFY(screen.sale.ReceiptPrinted);
        QVERIFY(store.env().printing().previewed.isEmpty());
        QCOMPARE(store.env().printing().printed.size(), 1);
        QVERIFY(store.env().printing().printed.first().toPlainText().contains(u"Debit"_s));
        QCOMPARE(store.scalar(u"SELECT PaymentType FROM Sales"_s).toInt(), 3);
    }

    // Scanner and keyboard only: Ctrl+Tab leaves the grid, Tab walks on to
    // the payment method and the cash, Enter shows the change, Ctrl+P prints.
    void aSaleRungUpWithTheKeyboardAlone()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.sale.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.sale));
        screen.type(u"070123456789"_s);
        screen.type(u"P2"_s);
        // Ctrl+Tab leaves the grid and lands on the discount box. Plain Tab would only move
        // between cells.
        QTest::keyClick(screen.openEditor(), Qt::Key_Tab, Qt::ControlModifier);
        QWidget *discount = screen.child(u"cboDiscount"_s);
        QVERIFY(discount->hasFocus());
        screen.typeKeys(u"10%"_s);
        // Two Tabs go from the discount, past the discount type, to the coupon box.
        screen.pressKey(Qt::Key_Tab);
        screen.pressKey(Qt::Key_Tab);
        QVERIFY(screen.child(u"cboCoupon"_s)->hasFocus());
        screen.pressKey(Qt::Key_Tab);
        // A third Tab enters the payment methods on the first one, and Space chooses Cash.
        screen.pressKey(Qt::Key_Space);
        QCOMPARE(screen.child<TRadioGroup>(u"rgPaymentMethod"_s)->itemIndex(), 0);
        screen.pressKey(Qt::Key_Tab);
        QVERIFY(screen.child(u"edtCashTendered"_s)->hasFocus());
        screen.typeKeys(u"20"_s);
        // Enter in the cash box shows the change. Ctrl+P then prints from there.
        screen.pressKey(Qt::Key_Return);
        screen.pressKey(Qt::Key_P, Qt::ControlModifier);
        QVERIFY2(screen.sale.ReceiptPrinted, qPrintable(store.env().dialogs().lastText()));
        // 3.10 + 4.99 = 8.09. 10% off gives 7.28, tax is 0.51, the total 7.79, and 20 − 7.79 =
        // 12.21.
        QCOMPARE(screen.totals(), (QStringList{u"8.09"_s, u"0.51"_s, u"7.79"_s}));
        QCOMPARE(screen.text(u"edtChange"_s), u"12.21"_s);
        QCOMPARE(store.count(u"SaleItems"_s), 2);
        // Ctrl+R shows the receipt once more but adds no second sale.
        screen.pressKey(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(store.env().printing().previewed.size(), 2);
        QCOMPARE(store.count(u"Sales"_s), 1);
    }

    // F5, F6, ... choose the payment methods in their order; cash chosen so
    // finishes the line being typed and goes on to the cash tendered.
    void paymentMethodsHaveKeys()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.sale.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.sale));
        const QList<QRadioButton *> methods = screen.child(u"rgPaymentMethod"_s)->findChildren<QRadioButton *>();
        QCOMPARE(methods.at(0)->text(), u"Cash (F5)"_s);
        QCOMPARE(methods.at(2)->text(), u"Debit (F7)"_s);
        screen.type(u"P1"_s);
        // P2 is typed into the open cell of row 1 and not entered, so the F-keys meet a half-typed
        // line.
        QTest::keyClicks(screen.openEditor(), u"P2"_s);
        screen.pressKey(Qt::Key_F6);
        QCOMPARE(screen.child<TRadioGroup>(u"rgPaymentMethod"_s)->itemIndex(), 1);
        // F6 chooses Visa and leaves the line unentered, with the cash box still disabled.
        QVERIFY(!screen.child(u"edtCashTendered"_s)->isEnabled());
        screen.pressKey(Qt::Key_F5);
        QCOMPARE(screen.child<TRadioGroup>(u"rgPaymentMethod"_s)->itemIndex(), 0);
        // F5, for cash, enters the open line first and then moves focus to the cash box.
        QCOMPARE(screen.line(1), (QStringList{u"P2"_s, u"Glue"_s, u"1"_s, u"4.99"_s}));
        QVERIFY(screen.child(u"edtCashTendered"_s)->hasFocus());
        screen.typeKeys(u"10"_s);
        screen.pressKey(Qt::Key_Return);
        // 8.09 plus tax 0.57 is 8.66, and 10 − 8.66 = 1.34.
        QCOMPARE(screen.text(u"edtChange"_s), u"1.34"_s);
    }

    // Tab enters the payment methods at the chosen one, or at the first when
    // none is chosen, and the arrow keys choose as they move.
    void arrowKeysChooseThePaymentMethod()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.sale.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.sale));
        auto *group = screen.child<TRadioGroup>(u"rgPaymentMethod"_s);
        const QList<QRadioButton *> methods = group->findChildren<QRadioButton *>();
        screen.type(u"P1"_s);
        // Debit is chosen and then thrown away with New sale. This checks that the next sale's Tab
        // enters at the first method and not the last one chosen.
        screen.choosePayment(2);
        store.env().dialogs().answers.enqueue(Dialogs::Yes);
        screen.click(u"ToolButton1"_s);
        screen.type(u"P1"_s);
        screen.child(u"cboCoupon"_s)->setFocus();
        screen.pressKey(Qt::Key_Tab);
        QVERIFY(methods.at(0)->hasFocus());
        QCOMPARE(group->itemIndex(), -1);
        // Down from Cash, which has focus but is not chosen, moves focus to Visa and chooses it.
        screen.pressKey(Qt::Key_Down);
        QCOMPARE(group->itemIndex(), 1);
        QVERIFY(methods.at(1)->hasFocus());
        screen.pressKey(Qt::Key_Up);
        // Two Ups: the first goes back to Cash, and the second stays there without wrapping around
        // to Debit.
        screen.pressKey(Qt::Key_Up);
        QCOMPARE(group->itemIndex(), 0);
        QVERIFY(screen.child(u"edtCashTendered"_s)->isEnabled());
        // The cashier's "Up, Tab, 10" lands in the cash tendered, not in the grid.
        screen.pressKey(Qt::Key_Tab);
        QVERIFY(screen.child(u"edtCashTendered"_s)->hasFocus());
        screen.typeKeys(u"10"_s);
        QCOMPARE(screen.text(u"edtCashTendered"_s), u"10"_s);
        // The typed 10 went into the cash box, and the empty grid row got none of it.
        QVERIFY(!screen.grid()->rowHasText(1));
        // Entering the group again with Tab lands on the chosen method, which is Cash.
        screen.child(u"cboCoupon"_s)->setFocus();
        screen.pressKey(Qt::Key_Tab);
        QVERIFY(methods.at(0)->hasFocus());
    }

    void aFailedCompletionStoresNothingAndSaysWhy_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<QString>("message");
        // Each value gets past the screen's checks and fails only while storing. In the quantity
        // row P2's quantity fails, and in the coupon row the coupon does.
        QTest::newRow("quantity") << u"2.9"_s << u"0"_s
                                  << u"The sale was not stored. The quantity '2.9' of item P2 is not a whole number."_s;
        QTest::newRow("coupon") << u"1"_s << u"5 off"_s
                                << u"The sale was not stored. The coupon '5 off' is not a whole amount."_s;
    }

    void aFailedCompletionStoresNothingAndSaysWhy()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, coupon);
        SaleStoreFixture store;
        store.config().UseInventoryTracking = true;
        // P1 has stock, P2 has none. The log and the batches show which steps ran before the
        // failure.
        store.addBatch(u"S1"_s, u"P1"_s, QDate(2024, 1, 10), 3);
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.type(u"P2"_s);
        screen.typeAt(1, 2, quantity);
        screen.setText(u"cboCoupon"_s, coupon);
        screen.choosePayment(1);
        screen.print();
        QTEST(store.env().dialogs().lastText(), "message");
        QCOMPARE(store.count(u"Sales"_s), 0);
        QCOMPARE(store.count(u"SaleItems"_s), 0);
        QCOMPARE(store.batchQuantities(u"S1"_s, u"P1"_s), QList<int>{3});
        QCOMPARE(store.batchQuantities(u"S1"_s, u"P2"_s), QList<int>{});
        // Stock problems met before the failure stay in the log.
        QCOMPARE(store.errorLog(), QStringList{u"Inventory error: P2 at S1 not found but %1 pieces sold."_s.arg(
                                                   quantity.left(1))});
        QVERIFY(!screen.sale.ReceiptPrinted);
        // The bad quantity stays on the screen to be corrected.
        QCOMPARE(screen.line(1).at(2), quantity);

        // Corrected, the same sale goes through.
        screen.typeAt(1, 2, u"2"_s);
        screen.setText(u"cboCoupon"_s, u"1"_s);
        screen.print();
        QVERIFY(screen.sale.ReceiptPrinted);
        QCOMPARE(store.count(u"Sales"_s), 1);
        QCOMPARE(store.count(u"SaleItems"_s), 2);
    }

    // The lines after one that cannot be stored do not reach the stock.
    void aFailingLineEndsTheStockWalk()
    {
        // Without any batches, each line that reaches the stock adds a log line. Only P1 appears,
        // with 2 pieces, so P2 after the failing P1 was never reached.
        SaleStoreFixture store;
        store.config().UseInventoryTracking = true;
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.type(u"P2"_s);
        screen.typeAt(0, 2, u"2.9"_s);
        screen.choosePayment(1);
        screen.print();
        QVERIFY(!screen.sale.ReceiptPrinted);
        QCOMPARE(store.errorLog(), QStringList{u"Inventory error: P1 at S1 not found but 2 pieces sold."_s});
    }

    // Another till stored a sale under the shown number first: this sale
    // takes the next number and shows it.
    void aNumberTakenMeanwhileGivesWayToTheNext()
    {
        SaleStoreFixture store;
        SaleScreen screen;
        screen.type(u"P1"_s);
        screen.choosePayment(1);
        // Stores a sale under the number the screen shows, as another till would, before this one
        // is printed.
        store.exec(u"INSERT INTO Sales (Invoice, CustID) VALUES ('2403000001', 0)"_s);
        screen.print();
        QVERIFY2(screen.sale.ReceiptPrinted, qPrintable(store.env().dialogs().lastText()));
        QCOMPARE(screen.text(u"edtInvoice"_s), u"2403000002"_s);
        // The items, the invoice box, the status line and the receipt all carry the next number.
        QCOMPARE(store.scalar(u"SELECT Invoice FROM SaleItems"_s).toString(), u"2403000002"_s);
        QCOMPARE(screen.text(u"lblStatus"_s), u"Sale 2403000002 stored."_s);
        QVERIFY(store.env().printing().previewed.first().toPlainText().contains(u"2403000002"_s));
    }
};

// Builds the application and runs every private slot of TestFrmSale, each _data slot first for its
// own test.
QTEST_MAIN(TestFrmSale)
#include "tst_fsale.moc"
