#pragma once

#include "selling/Refund.h"
#include "selling/StoredDocument.h"
#include "widgets/Screen.h"

class QLabel;
class QLineEdit;
class QToolBar;
class TAmountEdit;
class TCompletingComboBox;
class TMFStringGrid;

// The refund screen: an invoice's lines, the pieces of each that come back,
// who handles the refund and why, the money handed back, and the refund
// stored and its slip previewed or printed. The control panel makes one per use.
class TfrmRefunds : public Screen
{
    Q_OBJECT

public:
    explicit TfrmRefunds(QWidget *parent = nullptr);

public slots:
    void FormShow() override;
    void edtInvoiceExit();
    void edtInvoiceReturnPressed();
    void AdvStringGrid1CellChanged(int row, int column);
    void ToolButton1Click();
    void ToolButton4Click();
    void btnPrintClick();
    void btnReprintClick();
    void btnHomeClick();

private:
    void buildToolBar();
    void buildRefundDetails();
    void buildAmounts();
    void loadTypedInvoice();
    void loadInvoice();
    void showLines(const QList<InvoiceLine> &lines);
    void showAmounts();
    bool anyReturned() const;
    RefundRequest refundRequest() const;
    void refund(ReportOutput output);
    bool storeRefund();
    void printSlip(ReportOutput output);

    // The lines shown, in grid order, and the invoice they belong to.
    QList<InvoiceLine> m_lines;
    QString m_loadedInvoice;
    // The slip of the refund stored last, for Reprint.
    StoredDocument m_slip;
    int m_slipRefundID = 0;
    QString m_refundStatus;
    // A refund of the lines shown was stored and nothing has been entered
    // since: Preview and Print give its slip again instead of a second refund.
    bool m_refundStored = false;

    QLineEdit *edtInvoice;
    TCompletingComboBox *cboEmployee;
    QLineEdit *edtReason;
    TMFStringGrid *AdvStringGrid1;
    TAmountEdit *edtAmount;
    TAmountEdit *edtTax;
    TAmountEdit *edtTotal;
    QLabel *lblStatus;
};
