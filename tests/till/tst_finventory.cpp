/*
 * Drives the inventory form against a StoreFixture seeded with two stores, two suppliers and two
 * products, and checks layout, tab order, help, opening from the control panel, saving, loading,
 * clearing, searching and a failed save. A batch is keyed by store, supplier, product and purchase
 * date. Tests seed batches directly with SaveBatch and read the stored amounts back through
 * InventoryStore::amounts. InventoryScreen fills the key boxes, fires the combo's left signal to
 * load a matching batch, and double-clicks rows of the search grid. The date the purchase date box
 * starts with is compared to Today.
 */
#include "app/ScreenTable.h"
#include "app/fMain.h"
#include "till/InventoryEntry.h"
#include "till/fInventory.h"
#include "widgets/CompletingComboBox.h"

#include "store/Sql.h"
#include "store/fDM.h"

#include "Modal.h"
#include "ScreenDriver.h"
#include "StoreFixture.h"

#include <QCompleter>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
const QDate Today(2024, 3, 15);
// The seven quantity boxes in screen order. The quantities list of a BatchOnScreen uses the same
// order.
const QStringList QuantityBoxes{u"edtOnHand"_s,  u"edtOrdered"_s,  u"edtReOrder"_s, u"edtInTransit"_s,
                                u"edtReturn"_s,  u"edtTransfer"_s, u"edtLayaway"_s};

// Two stores, two suppliers and two products to pick from.
class InventoryStore : public StoreFixture
{
public:
    InventoryStore()
    {
        exec(u"INSERT INTO Stores (StoreID, Name, Status) VALUES ('S1', 'Harbour', 1), ('S2', 'Mill', 1)"_s);
        exec(u"INSERT INTO Suppliers (SupplierID, Name) VALUES ('NORD', 'Nordwheel'), ('PEAK', 'Peakline')"_s);
        addProduct(u"LUBE"_s, u"Chain lube"_s, {}, 9.5);
        addProduct(u"TUBE26"_s, u"Inner tube"_s, {}, 7.49);
    }

    // Each amount reads as "type:quantity", sorted by purchase date and then by type. The tests
    // show the type follows the box order: On Hand 0, Ordered 1, Re-order 2.
    QStringList amounts(const QString &product)
    {
        QStringList rows;
        QSqlQuery query = Sql::run(dm().DB(),
                                   u"SELECT InventoryType, Quantity FROM InventoryAmounts WHERE ProductID = ? "
                                   "ORDER BY PurchaseDate, InventoryType"_s,
                                   {product});
        while (query.next())
            rows.append(query.value(0).toString() + u':' + query.value(1).toString());
        return rows;
    }
};

// Listed as the first base so that the form is constructed before ScreenDriver is given a
// reference to it. Base classes are initialised in declaration order.
struct InventoryScreenBase {
    TfrmInventory screen;
};

// The screen as the control panel shows it.
class InventoryScreen : public InventoryScreenBase, public ScreenDriver
{
public:
    InventoryScreen()
        : ScreenDriver(screen)
    {
        screen.show();
    }

    // Fills the four key parts only. Loading a stored batch waits until leave() fires.
    void enterKey(const QString &store, const QString &product, const QString &supplier, const QDate &date) const
    {
        setText(u"cboStoreID"_s, store);
        setText(u"cboProductID"_s, product);
        setText(u"cboSupplierID"_s, supplier);
        child<QDateEdit>(u"dtpPurchaseDate"_s)->setDate(date);
    }

    // Emits the combo's left signal directly, as leaving the box would.
    void leave(const QString &combo) const { emit child<TCompletingComboBox>(combo)->left(); }

    QStringList quantities() const
    {
        QStringList texts;
        for (const QString &box : QuantityBoxes)
            texts.append(text(box));
        return texts;
    }

    QWidget *currentPage() const { return child<QTabWidget>(u"PageControl1"_s)->currentWidget(); }
    QTableWidget *grid() const { return child<QTableWidget>(u"DBGrid1"_s); }

    // Clicks the cell in column 2 first to select the row, then double-clicks the same point.
    void doubleClickRow(int row) const
    {
        QTableWidget *table = grid();
        const QRect cell = table->visualItemRect(table->item(row, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
};
}

class TestFrmInventory : public QObject
{
    Q_OBJECT

private slots:
    void opensWithEveryBoxAndCaption()
    {
        InventoryStore store;
        InventoryScreen screen;
        QCOMPARE(screen.screen.windowTitle(), u"Inventory"_s);
        QCOMPARE(screen.screen.size(), QSize(566, 452));
        QCOMPARE(screen.screen.font().family(), u"Arial"_s);
        const auto *pages = screen.child<QTabWidget>(u"PageControl1"_s);
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), u"Inventory Entry"_s);
        QCOMPARE(pages->tabText(1), u"Search"_s);
        QCOMPARE(pages->widget(0)->objectName(), u"tabInventoryEntry"_s);
        QCOMPARE(pages->widget(1)->objectName(), u"tabSearch"_s);
        QCOMPARE(screen.currentPage()->objectName(), u"tabInventoryEntry"_s);
        const QList<QPair<QString, QString>> captions{
            {u"cboStoreID"_s, u"Store ID:"_s},        {u"cboProductID"_s, u"Product ID:"_s},
            {u"cboSupplierID"_s, u"Supplier ID:"_s},  {u"dtpPurchaseDate"_s, u"Purchase Date:"_s},
            {u"edtPurchasePrice"_s, u"Purchase Price:"_s}, {u"edtSellingPrice"_s, u"Selling Price:"_s},
            {u"edtOnHand"_s, u"On Hand:"_s},          {u"edtOrdered"_s, u"Ordered:"_s},
            {u"edtReOrder"_s, u"Re-order:"_s},        {u"edtInTransit"_s, u"In Transit:"_s},
            {u"edtReturn"_s, u"Return:"_s},           {u"edtTransfer"_s, u"Transfer:"_s},
            {u"edtLayaway"_s, u"Layaway:"_s}};
        QStringList shown;
        // Pairs each label with its buddy box, so a caption passes only when it is attached to the
        // right box.
        for (QLabel *label : screen.screen.findChildren<QLabel *>()) {
            if (label->buddy())
                shown.append(label->buddy()->objectName() + u' ' + label->text());
        }
        for (const auto &[box, caption] : captions)
            QVERIFY2(shown.contains(box + u' ' + caption), qPrintable(box));
        for (const auto &[button, caption] :
             {std::pair{u"btnSearch"_s, u"&Search"_s}, {u"btnNew"_s, u"&New"_s}, {u"btnSave"_s, u"S&ave"_s}})
            QCOMPARE(screen.text(button), caption);
        QCOMPARE(screen.text(u"cboStoreID"_s), u"S1"_s);
        QCOMPARE(screen.text(u"cboProductID"_s), QString());
        QCOMPARE(screen.text(u"edtPurchasePrice"_s), QString());
        // QStringList(7) is seven empty strings: every quantity box starts blank.
        QCOMPARE(screen.quantities(), QStringList(7));
        QCOMPARE(screen.child<QDateEdit>(u"dtpPurchaseDate"_s)->date(), Today);
        QVERIFY(screen.child<QDateEdit>(u"dtpPurchaseDate"_s)->calendarPopup());
        QCOMPARE(screen.child<QComboBox>(u"cboStoreID"_s)->count(), 2);
        QCOMPARE(screen.child<QComboBox>(u"cboSupplierID"_s)->itemText(1), u"PEAK"_s);
        // The product combo's completer offers the two seeded products.
        QVERIFY(screen.child<QComboBox>(u"cboProductID"_s)->completer()->model()->rowCount() == 2);
        QVERIFY(screen.grid()->editTriggers() == QAbstractItemView::NoEditTriggers);
    }

    void theKeyboardGoesDownTheBoxesThenToTheButtons()
    {
        InventoryStore store;
        InventoryScreen screen;
        const QStringList order{u"cboStoreID"_s,    u"cboProductID"_s,     u"cboSupplierID"_s, u"dtpPurchaseDate"_s,
                                u"edtPurchasePrice"_s, u"edtSellingPrice"_s, u"edtOnHand"_s,    u"edtOrdered"_s,
                                u"edtReOrder"_s,    u"edtInTransit"_s,     u"edtReturn"_s,     u"edtTransfer"_s,
                                u"edtLayaway"_s,    u"btnSearch"_s,        u"btnNew"_s,        u"btnSave"_s};
        for (qsizetype at = 1; at < order.size(); ++at) {
            QWidget *from = screen.child(order[at - 1]);
            QWidget *next = from->nextInFocusChain();
            // Skips widgets that hand their focus to a proxy, widgets that take no tab focus, and
            // inner children of the box being left, so each step lands on the next named box.
            while (next->focusProxy() || !(next->focusPolicy() & Qt::TabFocus) || next->parentWidget() == from)
                next = next->nextInFocusChain();
            QCOMPARE(next->objectName(), order[at]);
        }
    }

    void theHelpKeyOpensTopic230()
    {
        InventoryStore store;
        InventoryScreen screen;
        // The shortcut's signal is emitted directly, and exactly one help request for topic 230
        // must follow.
        emit screen.child<QShortcut>(u"HelpKey"_s)->activated();
        QCOMPARE(store.env().shell().help.size(), 1);
        QCOMPARE(store.env().shell().help[0].topic, 230);
    }

    void inventoryOnTheControlPanelOpensThisScreen()
    {
        InventoryStore store;
        const TfrmMain panel(ProgramScreens());
        QPointer<TfrmInventory> shown;
        // Runs once the form appears as a modal dialog. It checks the type, then rejects the
        // dialog so the click returns.
        whenModalShown([&](QDialog &dialog) {
            shown = qobject_cast<TfrmInventory *>(&dialog);
            QVERIFY(shown);
            dialog.reject();
        });
        panel.findChild<QToolButton *>(u"btnInventory"_s)->click();
        // After the click returns, the guarded pointer is null, so the form was deleted once it
        // closed. No message box was shown.
        QVERIFY(shown.isNull());
        QVERIFY(store.env().dialogs().shown.isEmpty());
    }

    void aBatchTypedInIsSaved()
    {
        InventoryStore store;
        InventoryScreen screen;
        screen.enterKey(u"S1"_s, u"LUBE"_s, u"NORD"_s, QDate(2024, 3, 1));
        screen.setText(u"edtPurchasePrice"_s, u"3.2"_s);
        screen.setText(u"edtSellingPrice"_s, u"9.5"_s);
        screen.setText(u"edtOnHand"_s, u"12"_s);
        screen.setText(u"edtReOrder"_s, u"4"_s);
        screen.click(u"btnSave"_s);
        // Only the filled boxes are stored: On Hand 12 as type 0 and Re-order 4 as type 2.
        QCOMPARE(store.amounts(u"LUBE"_s), (QStringList{u"0:12"_s, u"2:4"_s}));
        // The date is stored as yyyy-MM-dd, with Modified set to 1.
        QCOMPARE(store.scalar(u"SELECT PurchaseDate || ' ' || SupplierID || ' ' || Modified FROM Inventory"_s)
                     .toString(),
                 u"2024-03-01 NORD 1"_s);
        QVERIFY(store.env().dialogs().shown.isEmpty());
        // The boxes keep their values after a save.
        QCOMPARE(screen.text(u"edtOnHand"_s), u"12"_s);
    }

    // Leaving any one of the three ID combos must load the batch.
    void leavingAnIDLoadsTheBatchItsKeyMatches_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::newRow("store") << u"cboStoreID"_s;
        QTest::newRow("product") << u"cboProductID"_s;
        QTest::newRow("supplier") << u"cboSupplierID"_s;
    }

    void leavingAnIDLoadsTheBatchItsKeyMatches()
    {
        QFETCH(QString, combo);
        InventoryStore store;
        // The key is listed as store, supplier, product and date, with supplier before product,
        // unlike enterKey's arguments.
        BatchOnScreen stored{{u"S1"_s, u"NORD"_s, u"LUBE"_s, QDate(2024, 1, 8)}, u"3.2"_s, u"9.5"_s, {}};
        stored.quantities = {u"4"_s, {}, u"6"_s, {}, {}, {}, u"1"_s};
        SaveBatch(store.dm(), stored);
        InventoryScreen screen;
        // The 99 typed before loading is replaced by the batch's blank Ordered amount, so loading
        // overwrites every box, blanks included.
        screen.setText(u"edtOrdered"_s, u"99"_s);
        screen.enterKey(u"S1"_s, u"LUBE"_s, u"NORD"_s, QDate(2024, 1, 8));
        screen.leave(combo);
        QCOMPARE(screen.quantities(), (QStringList{u"4"_s, {}, u"6"_s, {}, {}, {}, u"1"_s}));
        QCOMPARE(screen.text(u"edtPurchasePrice"_s), u"3.2"_s);
        QCOMPARE(screen.text(u"edtSellingPrice"_s), u"9.5"_s);
    }

    void leavingAnIDThatMatchesNoBatchChangesNothing()
    {
        InventoryStore store;
        SaveBatch(store.dm(), {{u"S1"_s, u"NORD"_s, u"LUBE"_s, QDate(2024, 1, 8)}, u"3.2"_s, u"9.5"_s, {u"4"_s}});
        InventoryScreen screen;
        // The key differs from the stored batch only by its date, 9 rather than 8 January.
        screen.enterKey(u"S1"_s, u"LUBE"_s, u"NORD"_s, QDate(2024, 1, 9));
        screen.setText(u"edtOnHand"_s, u"7"_s);
        screen.leave(u"cboProductID"_s);
        // With no match, the typed value, the blank price and the chosen date all stay.
        QCOMPARE(screen.text(u"edtOnHand"_s), u"7"_s);
        QCOMPARE(screen.text(u"edtPurchasePrice"_s), QString());
        QCOMPARE(screen.child<QDateEdit>(u"dtpPurchaseDate"_s)->date(), QDate(2024, 1, 9));
    }

    void newEmptiesEveryBoxAndSetsToday()
    {
        InventoryStore store;
        InventoryScreen screen;
        screen.enterKey(u"S2"_s, u"LUBE"_s, u"NORD"_s, QDate(2024, 1, 8));
        for (const QString &box : QuantityBoxes + QStringList{u"edtPurchasePrice"_s, u"edtSellingPrice"_s})
            screen.setText(box, u"5"_s);
        screen.click(u"btnNew"_s);
        for (const QString &box : QuantityBoxes + QStringList{u"edtPurchasePrice"_s, u"edtSellingPrice"_s,
                                                                u"cboStoreID"_s, u"cboProductID"_s,
                                                                u"cboSupplierID"_s})
            QCOMPARE(screen.text(box), QString());
        QCOMPARE(screen.child<QDateEdit>(u"dtpPurchaseDate"_s)->date(), Today);
        // New only clears the screen and stores nothing.
        QCOMPARE(store.count(u"Inventory"_s), 0);
    }

    // Found by product, loaded by a double click, changed and saved again.
    void aFoundBatchIsLoadedByADoubleClick()
    {
        InventoryStore store;
        SaveBatch(store.dm(), {{u"S1"_s, u"NORD"_s, u"LUBE"_s, QDate(2024, 1, 8)}, u"3.2"_s, u"9.5"_s, {u"4"_s}});
        BatchOnScreen march{{u"S1"_s, u"PEAK"_s, u"LUBE"_s, QDate(2024, 3, 4)}, u"3"_s, u"9.5"_s, {}};
        march.quantities = {u"8"_s, u"2"_s, {}, {}, {}, {}, {}};
        SaveBatch(store.dm(), march);
        // The TUBE26 batch must not be found by a search for LUBE.
        SaveBatch(store.dm(), {{u"S1"_s, u"NORD"_s, u"TUBE26"_s, QDate(2024, 1, 8)}, u"2.6"_s, u"7.49"_s, {u"9"_s}});
        InventoryScreen screen;
        screen.click(u"btnNew"_s);
        screen.setText(u"cboProductID"_s, u"LUBE"_s);
        screen.click(u"btnSearch"_s);
        QCOMPARE(screen.currentPage()->objectName(), u"tabSearch"_s);
        QTableWidget *grid = screen.grid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), u"StoreID"_s);
        // Row order is not assumed: the March batch is the row whose supplier column reads PEAK.
        const int marchRow = grid->item(0, 1)->text() == u"PEAK"_s ? 0 : 1;
        screen.doubleClickRow(marchRow);
        QCOMPARE(screen.currentPage()->objectName(), u"tabInventoryEntry"_s);
        QCOMPARE(screen.text(u"cboSupplierID"_s), u"PEAK"_s);
        QCOMPARE(screen.child<QDateEdit>(u"dtpPurchaseDate"_s)->date(), QDate(2024, 3, 4));
        QCOMPARE(screen.quantities(), (QStringList{u"8"_s, u"2"_s, {}, {}, {}, {}, {}}));
        screen.setText(u"edtOnHand"_s, u"0"_s);
        screen.setText(u"edtOrdered"_s, QString());
        screen.click(u"btnSave"_s);
        // The January batch keeps 0:4. The March batch had 0:8 and 1:2 and now holds 0:0 and 1:0,
        // so a cleared box stores 0 rather than removing the amount.
        QCOMPARE(store.amounts(u"LUBE"_s), (QStringList{u"0:4"_s, u"0:0"_s, u"1:0"_s}));
    }

    void searchWithNoIDsListsEveryBatch()
    {
        InventoryStore store;
        SaveBatch(store.dm(), {{u"S1"_s, u"NORD"_s, u"LUBE"_s, Today}, {}, {}, {u"1"_s}});
        SaveBatch(store.dm(), {{u"S2"_s, u"PEAK"_s, u"TUBE26"_s, Today}, {}, {}, {u"1"_s}});
        InventoryScreen screen;
        // An empty store ID does not filter, so both stores' batches are listed. The unknown store
        // S9 lists none.
        screen.setText(u"cboStoreID"_s, QString());
        screen.click(u"btnSearch"_s);
        QCOMPARE(screen.grid()->rowCount(), 2);
        screen.setText(u"cboStoreID"_s, u"S9"_s);
        screen.click(u"btnSearch"_s);
        QCOMPARE(screen.grid()->rowCount(), 0);
    }

    void aFailedSaveSaysWhyAndKeepsTheBoxes()
    {
        InventoryStore store;
        InventoryScreen screen;
        screen.enterKey(u"S1"_s, u"LUBE"_s, u"NORD"_s, Today);
        screen.setText(u"edtOnHand"_s, u"5"_s);
        // The value is too large for an integer, so the save fails.
        screen.setText(u"edtLayaway"_s, u"99999999999"_s);
        screen.click(u"btnSave"_s);
        QCOMPARE(store.env().dialogs().shownTexts(),
                 QStringList{u"The stock purchase was not stored. '99999999999' is not a valid integer value"_s});
        // Neither table gains a row. The batch and its amounts are stored together or not at all.
        QCOMPARE(store.count(u"Inventory"_s), 0);
        QCOMPARE(store.count(u"InventoryAmounts"_s), 0);
        // The boxes keep what was typed, so the entry can be corrected and saved again.
        QCOMPARE(screen.text(u"edtLayaway"_s), u"99999999999"_s);
        QCOMPARE(screen.text(u"edtOnHand"_s), u"5"_s);
    }
};

QTEST_MAIN(TestFrmInventory)
#include "tst_finventory.moc"
