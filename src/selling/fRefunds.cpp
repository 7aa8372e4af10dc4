/*
 * Runs the refunds screen. The cashier types an invoice number, its lines load into the grid, and
 * Returned counts are typed line by line while the amounts below follow them. Preview and Print
 * first store the refund through StoreRefund into m_slip, then show or print the slip. Once
 * stored, the grid is reloaded with what is left of the invoice; m_refundStored with an empty
 * Returned column makes Preview and Print give the same slip again. m_lines holds the loaded lines
 * row for row with the grid, and storing and the amounts read them by row index.
 */
#include "selling/fRefunds.h"

#include "app/Icons.h"
#include "config/Config.h"
#include "i18n/Language.h"
#include "platform/Dialogs.h"
#include "platform/ExceptionText.h"
#include "platform/Guarded.h"
#include "report/ReportRunning.h"
#include "store/fDM.h"
#include "widgets/AmountEdit.h"
#include "widgets/CompletingComboBox.h"
#include "widgets/MFStringGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The grid's column order; ColumnWidths is indexed by it.
enum Column { ItemColumn = 0, DescriptionColumn = 1, QuantityColumn = 2, ReturnedColumn = 3 };
constexpr int ItemRowsAtOpening = 5;
constexpr int HelpTopic = 170;
// The grid's minimum width below is the sum of these widths, 553, plus 24.
constexpr int ColumnWidths[] = {114, 311, 64, 64};

const QStringList translatedTexts = QStringList{
    QStringLiteral("frmRefunds.Caption"),
    QStringLiteral("frmRefunds.lblInvoice.Caption"),
    QStringLiteral("frmRefunds.lblEmployee.Caption"),
    QStringLiteral("frmRefunds.lblReason.Caption"),
    QStringLiteral("frmRefunds.AdvStringGrid1.ColumnTitles"),
    QStringLiteral("frmRefunds.lblAmount.Caption"),
    QStringLiteral("frmRefunds.lblTax.Caption"),
    QStringLiteral("frmRefunds.lblTotal.Caption"),
} + Screen::toolButtonPaths(u"frmRefunds", {"ToolButton1", "btnCancel", "ToolButton4", "btnPrint", "btnReprint",
                                             "btnHome", "ToolButton2"});

QLabel *labelFor(QWidget *box, const QString &text, const char *name, QWidget *parent)
{
    auto *label = Screen::named(new QLabel(text, parent), name);
    // The buddy lets the label's shortcut letter move the focus to its box.
    label->setBuddy(box);
    return label;
}
}

TfrmRefunds::TfrmRefunds(QWidget *parent)
    : Screen("frmRefunds", parent)
{
    setHelpTopic(HelpTopic);
    setWindowTitle(QStringLiteral("Refunds"));
    setSizeGripEnabled(true);
    // The build functions reach this layout through layout() and add to it in order: tool bar,
    // details and grid, amounts, then the status line.
    new QVBoxLayout(this);
    buildToolBar();
    buildRefundDetails();
    buildAmounts();
    lblStatus = named(new QLabel(this), "lblStatus");
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout()->addWidget(lblStatus);
    TLanguage::translateScreen(this, translatedTexts);
}

// Preview and Print store the refund; once stored, both give its slip again
// and Reprint prints it, so that a print that failed needs no second refund.
void TfrmRefunds::buildToolBar()
{
    auto *bar = named(new QToolBar(this), "ToolBar1");
    layout()->addWidget(bar);
    QAction *newRefund =
        addToolButton(bar, "ToolButton1", QStringLiteral("New refund"), QStyle::SP_FileIcon, QKeySequence::New);
    QAction *cancel =
        addToolButton(bar, "btnCancel", QStringLiteral("Cancel refund"), QStyle::SP_DialogCancelButton);
    // A picture of its own, so that Preview and Print are told apart at a glance.
    QAction *preview = addToolButton(bar, "ToolButton4", QStringLiteral("Preview refund"),
                                     QStyle::SP_FileDialogContentsView);
    QAction *print = addToolButton(bar, "btnPrint", QStringLiteral("Print refund"),
                                   ThemeIcon(QStringLiteral("document-print"), QStringLiteral("print")),
                                   QKeySequence::Print);
    QAction *reprint = addToolButton(bar, "btnReprint", QStringLiteral("Reprint refund slip"),
                                     QStyle::SP_BrowserReload, QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction *home = addHomeAndHelpButtons(bar);
    connectGuarded(newRefund, &QAction::triggered, this, &TfrmRefunds::ToolButton1Click);
    // Cancel and New do the same: both clear the screen for a new refund.
    connectGuarded(cancel, &QAction::triggered, this, &TfrmRefunds::ToolButton1Click);
    connectGuarded(preview, &QAction::triggered, this, &TfrmRefunds::ToolButton4Click);
    connectGuarded(print, &QAction::triggered, this, &TfrmRefunds::btnPrintClick);
    connectGuarded(reprint, &QAction::triggered, this, &TfrmRefunds::btnReprintClick);
    connectGuarded(home, &QAction::triggered, this, &TfrmRefunds::btnHomeClick);
}

void TfrmRefunds::buildRefundDetails()
{
    edtInvoice = named(new QLineEdit(this), "edtInvoice");
    // At most as wide as two ten-digit numbers in the current font.
    edtInvoice->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) * 2);
    cboEmployee = named(new TCompletingComboBox(this), "cboEmployee");
    edtReason = named(new QLineEdit(this), "edtReason");
    auto *boxes = new QGridLayout;
    boxes->addWidget(labelFor(edtInvoice, QStringLiteral("Invoice number:"), "lblInvoice", this), 0, 0);
    boxes->addWidget(edtInvoice, 0, 1);
    boxes->addWidget(labelFor(cboEmployee, QStringLiteral("Employee:"), "lblEmployee", this), 1, 0);
    boxes->addWidget(cboEmployee, 1, 1);
    boxes->addWidget(labelFor(edtReason, QStringLiteral("Reason:"), "lblReason", this), 2, 0);
    boxes->addWidget(edtReason, 2, 1);
    boxes->setColumnStretch(1, 1);
    static_cast<QBoxLayout *>(layout())->addLayout(boxes);

    AdvStringGrid1 = named(new TMFStringGrid(this), "AdvStringGrid1");
    AdvStringGrid1->setRowCount(ItemRowsAtOpening);
    AdvStringGrid1->setColumnTitles({QStringLiteral("Item"), QStringLiteral("Description"),
                                     QStringLiteral("Quantity"), QStringLiteral("Returned")});
    // Only Returned is typed; Item, Description and Quantity come from the invoice.
    AdvStringGrid1->setEditableColumns({ReturnedColumn});
    AdvStringGrid1->setNumberColumns({QuantityColumn, ReturnedColumn});
    AdvStringGrid1->setFixedLines(true);
    AdvStringGrid1->setRowSelectionOutsideEditableColumns(true);
    for (int column = 0; column < 4; ++column)
        AdvStringGrid1->setColumnWidth(column, ColumnWidths[column]);
    AdvStringGrid1->horizontalHeader()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    AdvStringGrid1->setMinimumWidth(114 + 311 + 64 + 64 + 24);
    static_cast<QBoxLayout *>(layout())->addWidget(AdvStringGrid1, 1);

    connectGuarded(edtInvoice, &QLineEdit::editingFinished, this, &TfrmRefunds::edtInvoiceExit);
    // Enter brings both editingFinished and returnPressed; loadTypedInvoice loads only a number
    // that differs from m_loadedInvoice, so the invoice is loaded once.
    connectGuarded(edtInvoice, &QLineEdit::returnPressed, this, &TfrmRefunds::edtInvoiceReturnPressed);
    connectGuarded(AdvStringGrid1, &QTableWidget::cellChanged, this, &TfrmRefunds::AdvStringGrid1CellChanged);
}

// The money handed back for the pieces entered, before the refund is
// stored: the amount, the tax on it and what the customer gets in all.
void TfrmRefunds::buildAmounts()
{
    edtAmount = amountBox("edtAmount", AmountEntry::Shown, this);
    edtTax = amountBox("edtTax", AmountEntry::Shown, this);
    edtTotal = amountBox("edtTotal", AmountEntry::Shown, this);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(labelFor(edtAmount, QStringLiteral("Amount:"), "lblAmount", this));
    row->addWidget(edtAmount);
    row->addWidget(labelFor(edtTax, QStringLiteral("Tax:"), "lblTax", this));
    row->addWidget(edtTax);
    row->addWidget(labelFor(edtTotal, QStringLiteral("Total:"), "lblTotal", this));
    row->addWidget(edtTotal);
    static_cast<QBoxLayout *>(layout())->addLayout(row);
}

void TfrmRefunds::FormShow()
{
    activateWindow();
    // The mask is applied before showAmounts fills the boxes.
    for (TAmountEdit *box : {edtAmount, edtTax, edtTotal})
        box->applyAmountMask();
    showAmounts();
    // The grid stays disabled until an invoice is loaded, so no count can be typed without lines.
    AdvStringGrid1->setEnabled(false);
    edtInvoice->setFocus();
}

void TfrmRefunds::edtInvoiceExit()
{
    loadTypedInvoice();
}

// Enter in the invoice box goes on to the first count to type.
void TfrmRefunds::edtInvoiceReturnPressed()
{
    loadTypedInvoice();
    // An invoice without lines leaves no row to go to.
    if (AdvStringGrid1->rowCount() > 0)
        AdvStringGrid1->goToCell(0, ReturnedColumn);
}

// The lines shown are those of the invoice number in the box; leaving the
// box with the number of the lines shown keeps the counts typed for them.
void TfrmRefunds::loadTypedInvoice()
{
    // Example: leaving the box with 2403000001 twice loads it once; changing a digit loads the
    // other invoice and drops the counts typed.
    if (edtInvoice->text() != m_loadedInvoice)
        loadInvoice();
}

// Every load starts a new refund: Returned counts typed for other lines
// would otherwise be taken for the lines now shown.
void TfrmRefunds::loadInvoice()
{
    m_loadedInvoice = edtInvoice->text();
    // Cleared so that Preview and Print store a refund for the new invoice instead of giving the
    // last slip again.
    m_refundStored = false;
    AdvStringGrid1->setEnabled(true);
    showLines(LoadInvoiceLines(TDM::instance(), m_loadedInvoice));
}

void TfrmRefunds::showLines(const QList<InvoiceLine> &lines)
{
    // Any editor still open is committed before the cells are cleared and the rows change.
    AdvStringGrid1->commitOpenEditor();
    m_lines = lines;
    AdvStringGrid1->clearCells();
    // The grid gets one row per line, so row numbers index m_lines; an empty list leaves no rows.
    AdvStringGrid1->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const InvoiceLine &line = lines.at(row);
        AdvStringGrid1->setCellText(row, ItemColumn, line.productID);
        AdvStringGrid1->setCellText(row, DescriptionColumn, line.description);
        AdvStringGrid1->setCellText(row, QuantityColumn, QString::number(line.quantity));
    }
    showAmounts();
}

void TfrmRefunds::AdvStringGrid1CellChanged(int, int column)
{
    // setCellText in showLines also raises cellChanged for the other columns; only a Returned
    // change recomputes.
    if (column == ReturnedColumn)
        showAmounts();
}

// Lines whose count is no positive number add nothing; storing refuses them.
void TfrmRefunds::showAmounts()
{
    QList<PricedReturn> returns;
    for (int row = 0; row < m_lines.size(); ++row) {
        // Example: a count of "2" adds the line's paidPrice with 2 pieces; blank or non-numeric
        // text adds nothing.
        const int pieces = ReturnedPieces(AdvStringGrid1->cellText(row, ReturnedColumn));
        if (pieces > 0)
            returns.append({m_lines.at(row).paidPrice, pieces});
    }
    const RefundAmounts amounts = ComputeRefundAmounts(returns, TConfig::instance().TaxRate);
    edtAmount->setAmount(amounts.amount);
    edtTax->setAmount(amounts.tax);
    // The total is the amount plus the tax as computed here.
    edtTotal->setAmount(amounts.amount + amounts.tax);
}

bool TfrmRefunds::anyReturned() const
{
    // Any non-blank text counts, a count that is no number included, so such text still sends
    // Preview and Print on to storing.
    for (int row = 0; row < AdvStringGrid1->rowCount(); ++row) {
        if (!AdvStringGrid1->cellText(row, ReturnedColumn).trimmed().isEmpty())
            return true;
    }
    return false;
}

void TfrmRefunds::ToolButton1Click()
{
    // m_slip is left as it is, so Reprint still prints the last stored refund after a new one is
    // started.
    edtInvoice->clear();
    cboEmployee->showText(QString());
    edtReason->clear();
    m_loadedInvoice.clear();
    m_refundStored = false;
    showLines({});
    AdvStringGrid1->setEnabled(false);
    lblStatus->clear();
    edtInvoice->setFocus();
}

void TfrmRefunds::ToolButton4Click()
{
    refund(ReportOutput::Preview);
}

void TfrmRefunds::btnPrintClick()
{
    refund(ReportOutput::Print);
}

// The refund is taken against the lines shown: an invoice number typed and
// not yet left is loaded first, which leaves nothing entered for it.
void TfrmRefunds::refund(ReportOutput output)
{
    // Committed first, so a count still being typed is read by loadTypedInvoice and anyReturned.
    AdvStringGrid1->commitOpenEditor();
    // When CheckDefaultPrinter gives false, nothing is stored or shown, Preview included.
    if (!CheckDefaultPrinter())
        return;
    loadTypedInvoice();
    // Example: Print fails after storing and the cashier presses Preview; the reload emptied
    // Returned, so the same slip is shown and nothing is stored twice.
    if (m_refundStored && !anyReturned()) {
        printSlip(output);
        return;
    }
    if (storeRefund())
        printSlip(output);
}

// A refund that could not be stored leaves nothing behind and the screen as
// it was, and the cashier is told why. Once stored, the grid shows what is
// left of the invoice and the Returned counts are gone.
bool TfrmRefunds::storeRefund()
{
    StoredRefund stored;
    try {
        // Any exception, a refused count or a database error, is shown as a message and the screen
        // keeps its counts.
        stored = StoreRefund(TDM::instance(), refundRequest(), m_slip);
    } catch (...) {
        Dialogs::instance().message(currentExceptionText());
        return false;
    }
    // Kept for the status line and the not-printed message, which Reprint can bring up later.
    m_slipRefundID = stored.refundID;
    m_refundStatus = RefundStoredStatus(stored);
    // The reload replaces m_lines and empties the Returned column, which anyReturned reads on the
    // next Preview or Print.
    showLines(LoadInvoiceLines(TDM::instance(), m_loadedInvoice));
    m_refundStored = true;
    return true;
}

RefundRequest TfrmRefunds::refundRequest() const
{
    const TConfig &config = TConfig::instance();
    RefundRequest request;
    request.invoice = m_loadedInvoice;
    request.employeeName = cboEmployee->currentText();
    request.reason = edtReason->text();
    // Every loaded line is sent with its Returned text as typed, blank ones included.
    for (int row = 0; row < m_lines.size(); ++row)
        request.lines.append({m_lines.at(row).productID, AdvStringGrid1->cellText(row, ReturnedColumn)});
    request.storeID = config.StoreID;
    request.taxRate = config.TaxRate;
    // Stock is given back only when inventory tracking is configured.
    request.restoreStock = config.UseInventoryTracking;
    return request;
}

void TfrmRefunds::btnReprintClick()
{
    // With nothing stored on this screen yet, the cashier is told so and nothing is printed.
    if (!m_slip.hasPrintout()) {
        Dialogs::instance().message(NoSlipToReprintMessage());
        return;
    }
    if (CheckDefaultPrinter())
        printSlip(ReportOutput::Print);
}

void TfrmRefunds::printSlip(ReportOutput output)
{
    const PrintResult result = m_slip.print(output);
    if (result.outcome == PrintResult::Outcome::Done) {
        lblStatus->setText(m_refundStatus);
        return;
    }
    // The refund stands either way, so its status stays and the not-printed note follows it.
    lblStatus->setText(m_refundStatus + u' ' + SlipNotPrintedStatus());
    Dialogs::instance().message(SlipNotPrintedMessage(m_slipRefundID, result));
}

void TfrmRefunds::btnHomeClick()
{
    // Home closes the screen as accepted.
    done(QDialog::Accepted);
}
