#include "selling/fSale.h"

#include "app/Icons.h"
#include "config/Config.h"
#include "i18n/Language.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "report/ReportRunning.h"
#include "selling/ItemGrid.h"
#include "selling/PickUp.h"
#include "selling/SaleCompletion.h"
#include "selling/SaleLists.h"
#include "selling/SaleStore.h"
#include "store/Lookups.h"
#include "store/fDM.h"
#include "widgets/AmountEdit.h"
#include "widgets/CompletingComboBox.h"
#include "widgets/LabelledColumn.h"
#include "widgets/MFStringGrid.h"
#include "widgets/RadioGroup.h"
#include "widgets/ScreenFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace ItemGrid;

namespace {
constexpr int ItemRows = 5;
constexpr int HelpTopic = 140;
// Room for a good many lines; a smaller screen is filled.
constexpr QSize DefaultSize(1200, 900);

// The payment methods are the store's own and come from the database.
const QStringList translatedTexts = QStringList{
    QStringLiteral("frmSale.Caption"),
    QStringLiteral("frmSale.lblInvoice.Caption"),
    QStringLiteral("frmSale.grpSalesDetails.Caption"),
    QStringLiteral("frmSale.AdvStringGrid1.ColumnTitles"),
    QStringLiteral("frmSale.lblSubTotal.Caption"),
    QStringLiteral("frmSale.lblDiscount.Caption"),
    QStringLiteral("frmSale.lblDiscountType.Caption"),
    QStringLiteral("frmSale.lblCoupon.Caption"),
    QStringLiteral("frmSale.lblTax.Caption"),
    QStringLiteral("frmSale.rgPaymentMethod.Caption"),
    QStringLiteral("frmSale.lblGrandTotal.Caption"),
    QStringLiteral("frmSale.lblCashTendered.Caption"),
    QStringLiteral("frmSale.lblChange.Caption"),
} + Screen::toolButtonPaths(u"frmSale", {"ToolButton1", "btnCancel", "btnPrint", "btnReprint", "btnRemoveLine",
                                          "btnHome", "ToolButton2"});

// F5, F6, ... choose the payment methods in their order, as far as the keys go.
QList<QKeySequence> paymentMethodKeys()
{
    QList<QKeySequence> keys;
    for (int key = Qt::Key_F5; key <= Qt::Key_F12; ++key)
        keys.append(QKeySequence(key));
    return keys;
}

TCompletingComboBox *listBox(const char *name, const QString &text, QWidget *parent)
{
    auto *box = Screen::named(new TCompletingComboBox(parent), name);
    box->showText(text);
    return box;
}

// The grand total and the change are read from the customer's side of the
// counter: large, bold and wide enough for the largest amount.
void showLarge(QLineEdit *box)
{
    QFont font = box->font();
    font.setPointSizeF(font.pointSizeF() * 2.2);
    font.setBold(true);
    box->setFont(font);
    const int margins = box->textMargins().left() + box->textMargins().right() + 12;
    box->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("999999.00")) + margins);
}
}

TfrmSale::TfrmSale(QWidget *parent)
    : Screen("frmSale", parent)
{
    setHelpTopic(HelpTopic);
    setWindowTitle(QStringLiteral("Sale Screen"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    buildToolBar();
    auto *invoiceRow = new QHBoxLayout;
    edtInvoice = named(new QLineEdit(this), "edtInvoice");
    edtInvoice->setEnabled(false);
    edtInvoice->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) * 2);
    auto *invoiceLabel = named(new QLabel(QStringLiteral("Invoice number:"), this), "lblInvoice");
    invoiceLabel->setBuddy(edtInvoice);
    invoiceRow->addWidget(invoiceLabel);
    invoiceRow->addWidget(edtInvoice);
    invoiceRow->addStretch();
    layout->addLayout(invoiceRow);
    // Enter, or leaving the box after typing a number, loads the work order.
    connectGuarded(edtInvoice, &QLineEdit::editingFinished, this, &TfrmSale::edtInvoiceExit);
    buildSalesDetails();
    buildStatusLine();
    TLanguage::translateScreen(this, translatedTexts);
    const QSize remembered = TConfig::instance().saleScreenSize();
    ResizeWithinScreen(*this, remembered.isEmpty() ? DefaultSize : remembered);
}

// New sale, Print, Remove line and Home have keys for a cashier who never
// leaves the keyboard; they work even when a narrow window folds the tool
// bar's buttons away.
void TfrmSale::buildToolBar()
{
    auto *bar = named(new QToolBar(this), "ToolBar1");
    layout()->addWidget(bar);
    QAction *newSale =
        addToolButton(bar, "ToolButton1", QStringLiteral("New sale"), QStyle::SP_FileIcon, QKeySequence::New);
    QAction *cancel = addToolButton(bar, "btnCancel", QStringLiteral("Cancel sale"), QStyle::SP_DialogCancelButton);
    QAction *print = addToolButton(bar, "btnPrint", QStringLiteral("Print reciept"),
                                   ThemeIcon(QStringLiteral("document-print"), QStringLiteral("print")),
                                   QKeySequence::Print);
    addReprintButton(bar);
    bar->addSeparator();
    QAction *removeLine = addToolButton(bar, "btnRemoveLine", QStringLiteral("Remove line"),
                                        ThemeIcon(QStringLiteral("list-remove"), QStringLiteral("remove-line")),
                                        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QAction *home = addHomeAndHelpButtons(bar);
    connectGuarded(newSale, &QAction::triggered, this, &TfrmSale::btnCancelClick);
    connectGuarded(cancel, &QAction::triggered, this, &TfrmSale::btnCancelClick);
    connectGuarded(print, &QAction::triggered, this, &TfrmSale::btnPrintClick);
    connectGuarded(removeLine, &QAction::triggered, this, &TfrmSale::btnRemoveLineClick);
    connectGuarded(home, &QAction::triggered, this, &TfrmSale::btnHomeClick);
}

// Reprint gives the receipt of the sale stored last once more, for a print
// that was cancelled or failed, or a customer who asks again.
void TfrmSale::addReprintButton(QToolBar *bar)
{
    QAction *reprint = addToolButton(bar, "btnReprint", QStringLiteral("Reprint receipt"),
                                     QStyle::SP_BrowserReload, QKeySequence(Qt::CTRL | Qt::Key_R));
    connectGuarded(reprint, &QAction::triggered, this, &TfrmSale::btnReprintClick);
}

// Says what became of the sale stored last, until the next sale begins.
void TfrmSale::buildStatusLine()
{
    lblStatus = named(new QLabel(this), "lblStatus");
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout()->addWidget(lblStatus);
}

// The grid takes the room the window gives; below it the amounts, the
// payment method, and the grand total, cash and change for the customer.
void TfrmSale::buildSalesDetails()
{
    auto *details = named(new QGroupBox(QStringLiteral("Sales details"), this), "grpSalesDetails");
    static_cast<QBoxLayout *>(layout())->addWidget(details, 1);
    auto *stack = new QVBoxLayout(details);

    AdvStringGrid1 = ItemGrid::make(details, ItemRows, {105, 321, 64, 64});
    // The lines a size larger than the rest of the screen; the titles stay
    // as they are, so that they fit their columns.
    AdvStringGrid1->horizontalHeader()->setFont(font());
    QFont lines = font();
    lines.setPointSizeF(lines.pointSizeF() * 1.25);
    AdvStringGrid1->setFont(lines);
    stack->addWidget(AdvStringGrid1, 1);

    edtSubTotal = amountBox("edtSubTotal", AmountEntry::Shown, details);
    cboDiscount = listBox("cboDiscount", QStringLiteral("0%"), details);
    cboDiscountType = listBox("cboDiscountType", QString(), details);
    cboCoupon = listBox("cboCoupon", QStringLiteral("0"), details);
    edtTax = amountBox("edtTax", AmountEntry::Shown, details);
    edtGrandTotal = amountBox("edtGrandTotal", AmountEntry::Shown, details);
    edtCashTendered = amountBox("edtCashTendered", AmountEntry::Typed, details);
    edtChange = amountBox("edtChange", AmountEntry::Shown, details);
    edtCashTendered->setEnabled(false);
    edtChange->setEnabled(false);
    showLarge(edtGrandTotal);
    showLarge(edtChange);
    rgPaymentMethod = named(new TRadioGroup(QStringLiteral("Payment method"), details), "rgPaymentMethod");
    rgPaymentMethod->setItemKeys(paymentMethodKeys());

    auto *amounts = new QHBoxLayout;
    amounts->addLayout(labelledColumn({{"Sub Total:", "lblSubTotal", edtSubTotal},
                                       {"Discount:", "lblDiscount", cboDiscount},
                                       {"Discount type:", "lblDiscountType", cboDiscountType},
                                       {"Coupon:", "lblCoupon", cboCoupon},
                                       {"Tax:", "lblTax", edtTax}},
                                      details),
                       2);
    amounts->addWidget(rgPaymentMethod, 1);
    amounts->addLayout(labelledColumn({{"Grand Total:", "lblGrandTotal", edtGrandTotal},
                                       {"Cash tendered:", "lblCashTendered", edtCashTendered},
                                       {"Change:", "lblChange", edtChange}},
                                      details),
                       3);
    stack->addLayout(amounts);

    connectGuarded(AdvStringGrid1, &TMFStringGrid::rowCompletionRequested, this,
                   &TfrmSale::AdvStringGrid1CompleteRow);
    connectGuarded(AdvStringGrid1, &TMFStringGrid::linesChanged, this, &TfrmSale::AdvStringGrid1LinesChanged);
    connectGuarded(cboDiscount, &TCompletingComboBox::left, this, &TfrmSale::cboDiscountExit);
    connectGuarded(cboCoupon, &TCompletingComboBox::left, this, &TfrmSale::cboDiscountExit);
    connectGuarded(edtCashTendered, &TAmountEdit::left, this, &TfrmSale::edtCashTenderedExit);
    // Enter shows the change too, for a cashier who goes on to print with Ctrl+P.
    connectGuarded(edtCashTendered, &QLineEdit::returnPressed, this, &TfrmSale::edtCashTenderedExit);
    connectGuarded(rgPaymentMethod, &TRadioGroup::clicked, this, &TfrmSale::rgPaymentMethodClick);
    connectGuarded(rgPaymentMethod, &TRadioGroup::chosenByKey, this, &TfrmSale::rgPaymentMethodKeyChosen);
}

// The size is what the next sale screen opens at.
void TfrmSale::done(int result)
{
    TConfig::instance().setSaleScreenSize((isMaximized() ? normalGeometry() : geometry()).size());
    Screen::done(result);
}

void TfrmSale::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    goToFirstEntry();
}

// A quick sale starts at the first item, a pick-up at the invoice number.
void TfrmSale::goToFirstEntry()
{
    if (QuickSale)
        AdvStringGrid1->goToCell(0, ItemColumn);
    else
        edtInvoice->setFocus();
}

void TfrmSale::FormShow()
{
    if (QuickSale)
        edtInvoice->setText(NextInvoiceNumber(TDM::instance()));
    edtInvoice->setEnabled(!QuickSale);
    AdvStringGrid1->setEnabled(QuickSale);
    for (TAmountEdit *box : {edtSubTotal, edtTax, edtGrandTotal, edtChange})
        box->applyAmountMask();
    QStringList paymentTypes;
    FillPaymentTypeList(TDM::instance(), paymentTypes);
    rgPaymentMethod->setItems(paymentTypes);
    const SaleListEntries lists = LoadSaleLists(TConfig::instance().DataPath);
    cboDiscount->setEntries(lists.discounts);
    cboDiscountType->setEntries(lists.discountTypes);
    cboCoupon->setEntries(lists.coupons);
    setKeyboardOrder();
    ReceiptPrinted = false;
}

// The keyboard's way through a sale: the items, then discount, discount
// type and coupon, the payment method, and the cash tendered.
void TfrmSale::setKeyboardOrder()
{
    QList<QWidget *> order{AdvStringGrid1, cboDiscount, cboDiscountType, cboCoupon};
    const QList<QAbstractButton *> methods = rgPaymentMethod->buttons();
    for (QAbstractButton *method : methods)
        order.append(method);
    order.append(edtCashTendered);
    for (qsizetype at = 1; at < order.size(); ++at)
        setTabOrder(order[at - 1], order[at]);
}

void TfrmSale::AdvStringGrid1CompleteRow(int row, int column)
{
    ItemGrid::completeRowThen(*AdvStringGrid1, row, column, [this] { runTotals(); });
}

void TfrmSale::AdvStringGrid1LinesChanged()
{
    runTotals();
}

void TfrmSale::runTotals()
{
    const SaleTotals totals = ComputeSaleTotals(gridLines(), cboDiscount->currentText(), cboCoupon->currentText(),
                                                TConfig::instance().TaxRate);
    edtSubTotal->setText(totals.subTotal);
    edtTax->setText(totals.tax);
    edtGrandTotal->setText(totals.grandTotal);
}

void TfrmSale::cboDiscountExit()
{
    runTotals();
}

void TfrmSale::edtCashTenderedExit()
{
    edtChange->setText(ChangeText(edtCashTendered->text(), edtGrandTotal->text()));
}

void TfrmSale::rgPaymentMethodClick()
{
    applyPaymentMethodRule();
}

// Cash chosen with its key is the end of ringing up: the line being typed
// is finished and the cash tendered is next.
void TfrmSale::rgPaymentMethodKeyChosen(int index)
{
    if (!CashBoxesEnabled(index) || !enterOpenCell())
        return;
    edtCashTendered->setFocus(Qt::ShortcutFocusReason);
    edtCashTendered->selectAll();
}

void TfrmSale::applyPaymentMethodRule()
{
    const bool cash = CashBoxesEnabled(rgPaymentMethod->itemIndex());
    edtCashTendered->setEnabled(cash);
    edtChange->setEnabled(cash);
}

void TfrmSale::btnCancelClick()
{
    if (!mayDiscardSale())
        return;
    edtInvoice->clear();
    AdvStringGrid1->clearCells();
    cboDiscount->showText(QStringLiteral("0%"));
    cboDiscountType->showText(QString());
    cboCoupon->showText(QStringLiteral("0"));
    for (TAmountEdit *box : {edtSubTotal, edtTax, edtGrandTotal, edtCashTendered, edtChange})
        box->setText(QStringLiteral("0"));
    rgPaymentMethod->setItemIndex(-1);
    applyPaymentMethodRule();
    if (QuickSale)
        edtInvoice->setText(NextInvoiceNumber(TDM::instance()));
    m_loadedInvoice.clear();
    ReceiptPrinted = false;
    showStatus(QString());
    goToFirstEntry();
}

// A work order's lines are shown for its pick-up, not changed.
void TfrmSale::btnRemoveLineClick()
{
    if (QuickSale)
        AdvStringGrid1->removeCurrentLine();
}

void TfrmSale::btnHomeClick()
{
    if (mayDiscardSale())
        done(QDialog::Accepted);
}

// Alt+F4 and the window's close button.
void TfrmSale::closeEvent(QCloseEvent *event)
{
    if (mayDiscardSale())
        Screen::closeEvent(event);
    else
        event->ignore();
}

// A work order loaded for its pick-up loses nothing: it stays stored.
bool TfrmSale::mayDiscardSale()
{
    return ItemGrid::mayThrowAwayLines(*AdvStringGrid1, ReceiptPrinted || !QuickSale,
                                       QStringLiteral("This sale has not been stored. Throw its items away?"));
}

void TfrmSale::btnPrintClick()
{
    if (!QuickSale && edtInvoice->text() != m_loadedInvoice) {
        // A number typed and not yet left: the cashier sees that order first.
        edtInvoiceExit();
        return;
    }
    if (!enterOpenCell() || !CheckDefaultPrinter())
        return;
    if (CashBoxesEnabled(rgPaymentMethod->itemIndex()))
        edtCashTenderedExit();
    const QString refusal = CompletionRefusal(completionState());
    if (!refusal.isEmpty()) {
        Dialogs::instance().message(refusal);
        return;
    }
    storeSaleAndPrintReceipt();
}

bool TfrmSale::enterOpenCell()
{
    return ItemGrid::enterOpenCell(*AdvStringGrid1, [this] { runTotals(); });
}

// A sale that could not be stored leaves nothing behind and the screen as
// it was, and the cashier is told why, so that it can be corrected and
// printed again. Once stored, the receipt is shown or printed; what happens
// there does not undo the sale.
void TfrmSale::storeSaleAndPrintReceipt()
{
    const SaleRecord sale = ReadSale(saleOnScreen());
    StoredSale stored;
    try {
        stored = QuickSale ? StoreSale(TDM::instance(), sale, m_receipt)
                           : CompletePickUp(TDM::instance(), sale, m_receipt);
    } catch (...) {
        Dialogs::instance().message(SaleNotStoredMessage(currentExceptionText()));
        return;
    }
    ReceiptPrinted = true;
    edtInvoice->setText(stored.invoice);
    m_receiptInvoice = stored.invoice;
    const bool cash = CashBoxesEnabled(rgPaymentMethod->itemIndex());
    const QString change = cash ? edtChange->text() : QString();
    m_saleStatus = QuickSale ? SaleStoredStatus(stored, change) : PickUpStoredStatus(stored, change);
    printReceipt();
}

void TfrmSale::btnReprintClick()
{
    if (!m_receipt.hasPrintout()) {
        Dialogs::instance().message(NoReceiptToReprintMessage());
        return;
    }
    if (CheckDefaultPrinter())
        printReceipt();
}

void TfrmSale::printReceipt()
{
    const PrintResult result =
        m_receipt.print(TConfig::instance().PrintPreview ? ReportOutput::Preview : ReportOutput::Print);
    if (result.outcome == PrintResult::Outcome::Done) {
        showStatus(m_saleStatus);
        return;
    }
    showStatus(m_saleStatus + u' ' + ReceiptNotPrintedStatus());
    Dialogs::instance().message(ReceiptNotPrintedMessage(m_receiptInvoice, result));
}

void TfrmSale::showStatus(const QString &text)
{
    lblStatus->setText(text);
}

QList<SaleLine> TfrmSale::gridLines() const
{
    return ItemGrid::lines(*AdvStringGrid1);
}

// Pick-up: shows the work order whose number was typed, with what the
// customer owes, or says why it cannot be picked up and changes nothing.
// The order shown is not read again, so the payment chosen for it stays.
void TfrmSale::edtInvoiceExit()
{
    const QString invoice = edtInvoice->text();
    if (QuickSale || (invoice == m_loadedInvoice && !invoice.isEmpty()))
        return;
    const WorkOrderForPickUp order = LoadWorkOrder(TDM::instance(), invoice);
    if (order.found != WorkOrderForPickUp::Found::Open) {
        Dialogs::instance().message(PickUpRefusalMessage(order.found));
        return;
    }
    m_loadedInvoice = invoice;
    edtTax->setText(order.tax);
    edtSubTotal->setText(order.subTotal);
    cboDiscount->showText(order.discount);
    cboDiscountType->showText(order.discountType);
    cboCoupon->showText(order.coupon);
    rgPaymentMethod->setItemIndex(int(rgPaymentMethod->items().indexOf(order.paymentTypeName)));
    applyPaymentMethodRule();
    ItemGrid::showLines(*AdvStringGrid1, order.lines);
    runTotals();
}

SaleOnScreen TfrmSale::saleOnScreen() const
{
    const TConfig &config = TConfig::instance();
    SaleOnScreen sale;
    sale.invoice = edtInvoice->text();
    sale.lines = gridLines();
    sale.subTotal = edtSubTotal->text();
    sale.tax = edtTax->text();
    sale.discount = cboDiscount->currentText();
    sale.discountType = cboDiscountType->currentText();
    sale.coupon = cboCoupon->currentText();
    sale.paymentTypeName = rgPaymentMethod->chosenText();
    sale.paidInCash = CashBoxesEnabled(rgPaymentMethod->itemIndex());
    sale.cashTendered = edtCashTendered->text();
    sale.grandTotal = edtGrandTotal->text();
    sale.storeID = config.StoreID;
    sale.depleteStock = QuickSale && config.UseInventoryTracking;
    return sale;
}

SaleCompletionState TfrmSale::completionState() const
{
    SaleCompletionState state;
    state.lines = gridLines();
    state.paymentIndex = rgPaymentMethod->itemIndex();
    state.grandTotal = edtGrandTotal->text();
    state.cashTendered = edtCashTendered->text();
    state.receiptPrinted = ReceiptPrinted;
    state.subTotal = edtSubTotal->text();
    state.discount = cboDiscount->currentText();
    state.coupon = cboCoupon->currentText();
    return state;
}
