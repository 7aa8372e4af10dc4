#pragma once

#include "selling/StoredDocument.h"
#include "widgets/Screen.h"

class QLabel;
class QLineEdit;
class QToolBar;
class TAmountEdit;
class TCompletingComboBox;
class TMFStringGrid;
class TRadioGroup;
struct SaleLine;
struct SaleCompletionState;
struct SaleOnScreen;

// The sale screen: items typed or scanned into the grid, completed from the
// catalogue, totals, payment and change, and the completion that stores the
// sale and runs its receipt. The control panel makes one per use and sets
// QuickSale before showing it.
class TfrmSale : public Screen
{
    Q_OBJECT

public:
    explicit TfrmSale(QWidget *parent = nullptr);

    // True for a quick sale, false for a work-order pick-up.
    bool QuickSale = false;
    bool ReceiptPrinted = false;

public slots:
    void FormShow() override;
    void done(int result) override;
    void AdvStringGrid1CompleteRow(int row, int column);
    // A line emptied or removed in the grid.
    void AdvStringGrid1LinesChanged();
    void edtInvoiceExit();
    void cboDiscountExit();
    void edtCashTenderedExit();
    void rgPaymentMethodClick();
    void rgPaymentMethodKeyChosen(int index);
    void btnCancelClick();
    void btnPrintClick();
    void btnReprintClick();
    void btnRemoveLineClick();
    void btnHomeClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void addReprintButton(QToolBar *bar);
    void buildSalesDetails();
    void buildStatusLine();
    void setKeyboardOrder();
    void goToFirstEntry();
    bool enterOpenCell();
    void runTotals();
    void applyPaymentMethodRule();
    bool mayDiscardSale();
    QList<SaleLine> gridLines() const;
    SaleOnScreen saleOnScreen() const;
    SaleCompletionState completionState() const;
    void storeSaleAndPrintReceipt();
    void printReceipt();
    void showStatus(const QString &text);

    // The receipt of the sale stored last, for Reprint.
    StoredDocument m_receipt;
    QString m_receiptInvoice;
    // Pick-up: the invoice of the work order shown, empty before a load.
    QString m_loadedInvoice;
    // What the status line says about the sale stored last.
    QString m_saleStatus;

    QLineEdit *edtInvoice;
    TMFStringGrid *AdvStringGrid1;
    TAmountEdit *edtSubTotal;
    TCompletingComboBox *cboDiscount;
    TCompletingComboBox *cboDiscountType;
    TCompletingComboBox *cboCoupon;
    TAmountEdit *edtTax;
    TAmountEdit *edtGrandTotal;
    TAmountEdit *edtCashTendered;
    TAmountEdit *edtChange;
    TRadioGroup *rgPaymentMethod;
    QLabel *lblStatus;
};
