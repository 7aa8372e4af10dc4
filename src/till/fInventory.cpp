/*
 * Enters and looks up stock purchase batches, each keyed by store, supplier, product and purchase
 * date. The entry page holds the three ID combo boxes, the date, two prices and seven quantity
 * boxes. Leaving any ID box looks up the batch for the four key values on screen; when one is
 * stored, loadBatch clears the page and fills it. Save hands everything typed to SaveBatch and
 * reports a failure in a message. Search lists matching batches on the second page, and a double
 * click there loads that row's batch back onto the entry page.
 */
#include "till/fInventory.h"

#include "config/Config.h"
#include "i18n/Language.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ExceptionText.h"
#include "platform/Guarded.h"
#include "store/CompletionModel.h"
#include "store/Lookups.h"
#include "store/Query.h"
#include "store/fDM.h"
#include "widgets/CompletingComboBox.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int HelpTopic = 230;
constexpr QSize WindowSize(566, 452);

// The search page's titles are the names of the fields it shows.
const QStringList translatedTexts{
    u"frmInventory.Caption"_s,
    u"frmInventory.tabInventoryEntry.Caption"_s,
    u"frmInventory.tabSearch.Caption"_s,
    u"frmInventory.lblStoreID.Caption"_s,
    u"frmInventory.lblProductID.Caption"_s,
    u"frmInventory.lblSupplierID.Caption"_s,
    u"frmInventory.btnSearch.Caption"_s,
    u"frmInventory.btnNew.Caption"_s,
    u"frmInventory.btnSave.Caption"_s,
    u"frmInventory.lblPurchaseDate.Caption"_s,
    u"frmInventory.lblPurchasePrice.Caption"_s,
    u"frmInventory.lblSellingPrice.Caption"_s,
    u"frmInventory.lblOnHand.Caption"_s,
    u"frmInventory.lblOrdered.Caption"_s,
    u"frmInventory.lblReOrder.Caption"_s,
    u"frmInventory.lblInTransit.Caption"_s,
    u"frmInventory.lblReturn.Caption"_s,
    u"frmInventory.lblTransfer.Caption"_s,
    u"frmInventory.lblLayaway.Caption"_s,
};

// A quantity box's object name, its label's object name and the label's English caption; the label
// names match the keys in translatedTexts.
struct QuantityBox {
    const char *name;
    const char *label;
    const char *caption;
};
// In the order of InventoryType.
constexpr QuantityBox QuantityBoxSpecs[QuantityKinds] = {
    {"edtOnHand", "lblOnHand", "On Hand:"},       {"edtOrdered", "lblOrdered", "Ordered:"},
    {"edtReOrder", "lblReOrder", "Re-order:"},    {"edtInTransit", "lblInTransit", "In Transit:"},
    {"edtReturn", "lblReturn", "Return:"},        {"edtTransfer", "lblTransfer", "Transfer:"},
    {"edtLayaway", "lblLayaway", "Layaway:"},
};

// Names the label for translation and ties it to the box as its buddy.
QLabel *captionFor(QWidget *box, const char *name, const char *caption, QWidget *parent)
{
    auto *label = Screen::named(new QLabel(QString::fromLatin1(caption), parent), name);
    label->setBuddy(box);
    return label;
}

QLineEdit *editBox(const char *name, QWidget *parent)
{
    return Screen::named(new QLineEdit(parent), name);
}
}

TfrmInventory::TfrmInventory(QWidget *parent)
    : Screen("frmInventory", parent)
{
    setHelpTopic(HelpTopic);
    setWindowTitle(u"Inventory"_s);
    setFont(QFont(u"Arial"_s));
    resize(WindowSize);
    auto *layout = new QVBoxLayout(this);
    // The tab widget fills the screen. Its pages are built first and added in the order entry,
    // then search, so the entry page shows first.
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    layout->addWidget(PageControl1);
    tabInventoryEntry = buildEntryPage();
    tabSearch = buildSearchPage();
    PageControl1->addTab(tabInventoryEntry, u"Inventory Entry"_s);
    PageControl1->addTab(tabSearch, u"Search"_s);
    // Needs the entry page's widgets, so it comes after the page building.
    setKeyboardOrder();
    TLanguage::translateScreen(this, translatedTexts);
}

QWidget *TfrmInventory::buildEntryPage()
{
    auto *page = named(new QWidget, "tabInventoryEntry");
    auto *grid = new QGridLayout(page);
    buildKeyRow(grid, page);
    auto *rule = named(new QFrame(page), "Bevel1");
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // The rule on row 3 spans all five columns, between key rows 0 to 2 and the rows from 4 down.
    grid->addWidget(rule, 3, 0, 1, 5);
    buildPricesAndQuantities(grid, page);
    // An empty stretching row after the last one takes the spare height and keeps the boxes at the
    // top.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

// The three IDs with their completion lists, and the three buttons beside them.
void TfrmInventory::buildKeyRow(QGridLayout *grid, QWidget *page)
{
    cboStoreID = named(new TCompletingComboBox(page), "cboStoreID");
    cboProductID = named(new TCompletingComboBox(page), "cboProductID");
    cboSupplierID = named(new TCompletingComboBox(page), "cboSupplierID");
    const struct {
        TCompletingComboBox *box;
        const char *label;
        const char *caption;
    } ids[] = {{cboStoreID, "lblStoreID", "Store ID:"},
               {cboProductID, "lblProductID", "Product ID:"},
               {cboSupplierID, "lblSupplierID", "Supplier ID:"}};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(captionFor(ids[row].box, ids[row].label, ids[row].caption, page), row, 0);
        grid->addWidget(ids[row].box, row, 1);
        ids[row].box->setMinimumWidth(160);
        // Leaving any of the three boxes runs cboStoreIDExit, so a batch is looked up whichever ID
        // is typed last.
        connectGuarded(ids[row].box, &TCompletingComboBox::left, this, &TfrmInventory::cboStoreIDExit);
    }
    const struct {
        const char *name;
        const char *caption;
        void (TfrmInventory::*handler)();
    } buttons[] = {{"btnSearch", "&Search", &TfrmInventory::btnSearchClick},
                   {"btnNew", "&New", &TfrmInventory::btnNewClick},
                   {"btnSave", "S&ave", &TfrmInventory::btnSaveClick}};
    for (int row = 0; row < 3; ++row) {
        auto *button = named(new QPushButton(QString::fromLatin1(buttons[row].caption), page), buttons[row].name);
        // Not auto-default, so pressing Enter in a box does not press one of these buttons.
        button->setAutoDefault(false);
        grid->addWidget(button, row, 4);
        // The table pairs each button with its handler; m_buttons keeps the buttons for the
        // keyboard order.
        connectGuarded(button, &QPushButton::clicked, this, buttons[row].handler);
        m_buttons.append(button);
    }
    // Column 2 is the only stretching column, which pushes the buttons in column 4 to the right
    // edge.
    grid->setColumnStretch(2, 1);
}

// The purchase date and the prices on the left, the seven quantities on the right.
void TfrmInventory::buildPricesAndQuantities(QGridLayout *grid, QWidget *page)
{
    // Row 4 is the first row below the rule; the three left rows reach row 6, and the seven
    // quantities fill rows 4 to 10.
    constexpr int firstRow = 4;
    dtpPurchaseDate = named(new QDateEdit(Clock::instance().today(), page), "dtpPurchaseDate");
    dtpPurchaseDate->setCalendarPopup(true);
    // Shown in the locale's short date format, starting at today's date.
    dtpPurchaseDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    edtPurchasePrice = editBox("edtPurchasePrice", page);
    edtSellingPrice = editBox("edtSellingPrice", page);
    const struct {
        QWidget *box;
        const char *label;
        const char *caption;
    } left[] = {{dtpPurchaseDate, "lblPurchaseDate", "Purchase Date:"},
                {edtPurchasePrice, "lblPurchasePrice", "Purchase Price:"},
                {edtSellingPrice, "lblSellingPrice", "Selling Price:"}};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(captionFor(left[row].box, left[row].label, left[row].caption, page), firstRow + row, 0);
        grid->addWidget(left[row].box, firstRow + row, 1);
    }
    for (int kind = 0; kind < QuantityKinds; ++kind) {
        const QuantityBox &spec = QuantityBoxSpecs[kind];
        quantityBoxes[kind] = editBox(spec.name, page);
        // Captions go in column 3 and boxes in column 4, under the buttons.
        grid->addWidget(captionFor(quantityBoxes[kind], spec.label, spec.caption, page), firstRow + kind, 3);
        grid->addWidget(quantityBoxes[kind], firstRow + kind, 4);
    }
}

QWidget *TfrmInventory::buildSearchPage()
{
    auto *page = named(new QWidget, "tabSearch");
    auto *layout = new QVBoxLayout(page);
    DBGrid1 = named(new QTableWidget(page), "DBGrid1");
    // Read-only rows, one selected at a time, with no row numbers; a double click on any cell
    // loads its row's batch.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    layout->addWidget(DBGrid1);
    connectGuarded(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TfrmInventory::DBGrid1DblClick);
    return page;
}

// Store, product, supplier, the buttons, then the date, the prices and the quantities.
void TfrmInventory::setKeyboardOrder()
{
    // 16 widgets: three IDs, the date, two prices, seven quantities and three buttons. Each
    // setTabOrder call links one widget to the next, 15 calls in all.
    QList<QWidget *> order{cboStoreID, cboProductID, cboSupplierID, dtpPurchaseDate, edtPurchasePrice,
                           edtSellingPrice};
    for (QLineEdit *box : quantityBoxes)
        order.append(box);
    order += m_buttons;
    for (qsizetype at = 1; at < order.size(); ++at)
        setTabOrder(order[at - 1], order[at]);
}

void TfrmInventory::FormShow()
{
    TDM &dm = TDM::instance();
    QStringList stores;
    // The store and supplier lists are read whole; the store box starts at the configured store
    // ID.
    FillStoreList(dm, stores);
    cboStoreID->setEntries(stores);
    cboStoreID->setEditText(TConfig::instance().StoreID);
    // A catalogue may be large: the product IDs are read from the index as typed.
    cboProductID->setCompletionModel(new TCompletionModel(
        [&dm](const QString &text, int limit) { return ProductIDsStartingWith(dm, text, limit); },
        TCompletionModel::DefaultLimit, cboProductID));
    QStringList suppliers;
    FillSupplierList(dm, suppliers);
    cboSupplierID->setEntries(suppliers);
}

BatchKey TfrmInventory::keyOnScreen() const
{
    // The key is store, supplier, product and date, in that order, which is also the order in
    // which the search grid's first four columns are read back.
    return {cboStoreID->currentText(), cboSupplierID->currentText(), cboProductID->currentText(),
            dtpPurchaseDate->date()};
}

BatchOnScreen TfrmInventory::batchOnScreen() const
{
    // The quantities start empty and are filled by kind from the boxes; every value stays as typed
    // text.
    BatchOnScreen batch{keyOnScreen(), edtPurchasePrice->text(), edtSellingPrice->text(), {}};
    for (int kind = 0; kind < QuantityKinds; ++kind)
        batch.quantities[kind] = quantityBoxes[kind]->text();
    return batch;
}

void TfrmInventory::cboStoreIDExit()
{
    // When no stored batch matches the four values, nothing on the screen changes.
    if (const std::optional<BatchOnScreen> batch = FindBatch(TDM::instance(), keyOnScreen()))
        loadBatch(*batch);
}

// Used both when an ID box is left and on a double click in the search grid; the page is cleared
// through btnNewClick before the batch's values are set.
void TfrmInventory::loadBatch(const BatchOnScreen &batch)
{
    btnNewClick();
    cboStoreID->setEditText(batch.key.storeID);
    cboProductID->setEditText(batch.key.productID);
    cboSupplierID->setEditText(batch.key.supplierID);
    dtpPurchaseDate->setDate(batch.key.purchaseDate);
    edtPurchasePrice->setText(batch.purchasePrice);
    edtSellingPrice->setText(batch.sellingPrice);
    for (int kind = 0; kind < QuantityKinds; ++kind)
        quantityBoxes[kind]->setText(batch.quantities[kind]);
}

void TfrmInventory::btnNewClick()
{
    // Empties the three IDs, both prices and all quantities, and puts the date back to today; the
    // store box is emptied too, not reset to the configured store.
    for (TCompletingComboBox *box : {cboStoreID, cboProductID, cboSupplierID})
        box->setEditText(QString());
    edtPurchasePrice->clear();
    edtSellingPrice->clear();
    for (QLineEdit *box : quantityBoxes)
        box->clear();
    dtpPurchaseDate->setDate(Clock::instance().today());
}

// A batch that could not be stored leaves nothing behind, and the manager is
// told why, with the boxes as they were for a correction.
void TfrmInventory::btnSaveClick()
{
    try {
        SaveBatch(TDM::instance(), batchOnScreen());
    } catch (...) {
        Dialogs::instance().message(BatchNotStoredMessage(currentExceptionText()));
    }
}

void TfrmInventory::btnSearchClick()
{
    // The three ID texts are the search values as typed, with no date; the search page is then
    // brought forward.
    const TQuery qry1 = SearchBatches(TDM::instance(), cboStoreID->currentText(), cboSupplierID->currentText(),
                                      cboProductID->currentText());
    showFoundRows(qry1);
    PageControl1->setCurrentWidget(tabSearch);
}

void TfrmInventory::showFoundRows(const TQuery &found)
{
    // Clears the cells and the headings, then sizes the table to the query's fields and rows.
    DBGrid1->clear();
    DBGrid1->setColumnCount(int(found.fieldNames().size()));
    DBGrid1->setHorizontalHeaderLabels(found.fieldNames());
    DBGrid1->setRowCount(int(found.rows().size()));
    for (int row = 0; row < DBGrid1->rowCount(); ++row) {
        const TRecord &record = found.rows().at(row);
        // Cells are filled up to each record's own field count, with every value shown as text.
        for (int column = 0; column < record.fieldCount(); ++column)
            DBGrid1->setItem(row, column, new QTableWidgetItem(record.value(column).toString()));
    }
    DBGrid1->resizeColumnsToContents();
}

// The first four columns are the batch's key, in key order.
void TfrmInventory::DBGrid1DblClick()
{
    const int row = DBGrid1->currentRow();
    // No selected row, or fewer than four columns, gives no key, so nothing happens.
    if (row < 0 || DBGrid1->columnCount() < 4)
        return;
    const auto cell = [this, row](int column) { return DBGrid1->item(row, column)->text(); };
    // Column 3 is read as an ISO date.
    const BatchKey key{cell(0), cell(1), cell(2), QDate::fromString(cell(3), Qt::ISODate)};
    const std::optional<BatchOnScreen> batch = FindBatch(TDM::instance(), key);
    if (!batch)
        return;
    // The page changes only when the batch is found.
    PageControl1->setCurrentWidget(tabInventoryEntry);
    loadBatch(*batch);
}
