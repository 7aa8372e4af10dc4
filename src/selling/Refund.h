#pragma once

#include "platform/AppError.h"
#include "selling/StoredDocument.h"

#include <QList>
#include <QString>

class TDM;
class TTable;

// Why a refund could not be stored; the text is shown to the cashier as it stands.
class RefundError : public AppError
{
public:
    using AppError::AppError;
};

// A line of an invoice as the refund screen lists it.
struct InvoiceLine {
    QString productID;
    QString description;
    // What was sold and has not been refunded yet.
    int quantity = 0;
    // What the customer paid for one piece.
    double paidPrice = 0;
};

// The invoice's lines, by product.
QList<InvoiceLine> LoadInvoiceLines(TDM &dm, const QString &invoice);

// The price paid for one piece: the selling price less the sale's discount
// (a fraction, as the sale stores it).
double PaidPrice(double sellingPrice, double discount);

// The pieces a Returned text stands for: the whole-number part of its
// lenient number (2.7 is 2, a text without digits 0).
int ReturnedPieces(const QString &returned);

// A returned line's pieces at the price paid for them.
struct PricedReturn {
    double paidPrice = 0;
    int pieces = 0;
};

// The money handed back: the pieces at their paid prices and the tax on
// them, each rounded to cents.
struct RefundAmounts {
    double amount = 0;
    double tax = 0;
};
RefundAmounts ComputeRefundAmounts(const QList<PricedReturn> &returns, double taxRate);

// A grid line as the cashier left it: the product and the Returned text,
// empty when nothing of the line comes back.
struct ReturnedLine {
    QString productID;
    QString returned;
};

// What the refund screen asks to store.
struct RefundRequest {
    QString invoice;
    QString employeeName;
    QString reason;
    QList<ReturnedLine> lines;
    QString storeID;
    double taxRate = 0;
    // Puts the returned pieces back on the store's stock.
    bool restoreStock = false;
};

struct StoredRefund {
    int refundID = 0;
    int pieces = 0;
    RefundAmounts amounts;
};

// The tables a refund writes and reads while its transaction is open.
QList<TTable *> RefundTables(TDM &dm, const RefundRequest &request);

// The refund's rows, inside the caller's transaction on the opened tables.
// Every returned line is checked before anything is written; a refund of
// nothing, a count not above 0, a product not on the invoice or more pieces
// than are left on it raise RefundError. Then the Refunds row with its
// amount and tax, the lowered quantities and raised refunded counts, and
// the pieces put back on stock when asked.
StoredRefund WriteRefund(TDM &dm, const RefundRequest &request);

// Stores the refund and prepares its slip the way every document is stored
// (StoredDocument); the slip waits in `slip` to be shown or printed. On
// any error everything is rolled back and the error travels on.
StoredRefund StoreRefund(TDM &dm, const RefundRequest &request, StoredDocument &slip);

// The refund slip of a stored refund, titled "Refund <number>".
PreparedReport PrepareRefundSlip(TDM &dm, const QString &storeID, int refundID);

// The status line once a refund is stored: "Refund 3 stored: 2 pieces,
// amount 5.58, tax 0.39." (or "1 piece").
QString RefundStoredStatus(const StoredRefund &stored);
// Told when the slip of a stored refund did not reach the preview or the printer.
QString SlipNotPrintedMessage(int refundID, const PrintResult &result);
QString SlipNotPrintedStatus();
QString NoSlipToReprintMessage();
