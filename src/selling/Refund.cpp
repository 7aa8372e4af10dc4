/*
 * Checks and stores the return of sold pieces against an invoice, and lays out the refund slip.
 * StoreRefund gives StoredDocument the tables of RefundTables, a writer that runs WriteRefund, and
 * a slip builder that reads the Refunds row back by the number the writer put in stored.refundID.
 * WriteRefund reads every grid line (returnsOf) and every SaleItems row (soldRowsOf) before it
 * posts anything. Only then does it write the Refunds row, lower the sold quantities and, when
 * asked, restore stock. The money is priced from today's Products selling price less the discount
 * fraction stored on the invoice's Sales row.
 */
#include "selling/Refund.h"

#include "config/Config.h"
#include "config/TextHelpers.h"
#include "platform/Clock.h"
#include "report/ReportRunning.h"
#include "store/Lookups.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/Stock.h"
#include "store/fDM.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Rounds half away from zero at the cent: 2.346 becomes 234.6, then 235, then 2.35.
double roundedToCents(double amount)
{
    return std::round(amount * 100) / 100;
}

// The sale's discount as a fraction; 0 for an invoice without its Sales row.
double saleDiscount(TDM &dm, const QString &invoice)
{
    const std::optional<TRecord> sale = dm.tblSales.findKey({invoice});
    return sale ? sale->asFloat(u"Discount"_s) : 0;
}

// Today's price from Products, not the price at the time of sale; 0 when the product row is gone,
// so such a line refunds nothing.
double sellingPrice(TDM &dm, const QString &productID)
{
    const std::optional<TRecord> product = dm.tblProducts.findKey({productID});
    return product ? product->asFloat(u"SellingPrice"_s) : 0;
}

// A grid line that gives something back, its pieces read once.
struct Return {
    QString productID;
    int pieces = 0;
};

// The lines with a Returned text, in grid order. Refuses a refund of nothing
// and a count that is not above 0 (it would raise the sold quantity).
QList<Return> returnsOf(const QList<ReturnedLine> &lines)
{
    QList<Return> returns;
    for (const ReturnedLine &line : lines) {
        // Blank or whitespace-only text means the line gives nothing back; it is skipped, not
        // refused.
        if (line.returned.trimmed().isEmpty())
            continue;
        const int pieces = ReturnedPieces(line.returned);
        // A text such as "-1" reads as -1 pieces and is refused here, as is a text without digits,
        // which reads as 0.
        if (pieces <= 0)
            throw RefundError(u"The number of pieces returned of "_s + line.productID
                              + u" must be greater than 0."_s);
        returns.append({line.productID, pieces});
    }
    if (returns.isEmpty())
        throw RefundError(u"Enter the number of pieces returned on at least one line."_s);
    return returns;
}

// The invoice's SaleItems row of each return, each checked against what is
// left of the line; nothing is written before all have passed.
QList<TRecord> soldRowsOf(TDM &dm, const QString &invoice, const QList<Return> &returns)
{
    QList<TRecord> rows;
    for (const Return &line : returns) {
        // The key is invoice and product, so each return is checked against that product's one
        // SaleItems row.
        std::optional<TRecord> row = dm.tblSalesItems.findKey({invoice, line.productID});
        if (!row)
            throw RefundError(line.productID + u" not found for invoice: "_s + invoice);
        const int quantity = row->asInteger(u"Quantity"_s);
        // Quantity already holds what earlier refunds left (lowerSoldQuantities lowers it). For
        // example, 5 sold and 3 refunded before leaves 2, so asking for 3 more is refused.
        if (quantity < line.pieces)
            throw RefundError(u"You are trying to refund "_s + QString::number(line.pieces) + u" of "_s
                              + line.productID + u" when only "_s + QString::number(quantity)
                              + u" were purchased"_s);
        // Rows are appended in the order of the returns; lowerSoldQuantities pairs them with the
        // returns by index.
        rows.append(*row);
    }
    return rows;
}

RefundAmounts amountsOf(TDM &dm, const QString &invoice, const QList<Return> &returns, double taxRate)
{
    // One discount for the whole invoice: on a 10% sale (stored as 0.1), a 10.00 product was paid
    // 9.00.
    const double discount = saleDiscount(dm, invoice);
    QList<PricedReturn> priced;
    for (const Return &line : returns)
        priced.append({PaidPrice(sellingPrice(dm, line.productID), discount), line.pieces});
    return ComputeRefundAmounts(priced, taxRate);
}

int storeRefundRow(TDM &dm, const RefundRequest &request, const RefundAmounts &amounts)
{
    TRecord refund = dm.tblRefunds.newRecord();
    refund.setValue(u"Invoice"_s, request.invoice);
    refund.setValue(u"DateTime"_s, Clock::instance().today());
    refund.setValue(u"Amount"_s, amounts.amount);
    refund.setValue(u"Tax"_s, amounts.tax);
    refund.setValue(u"Reason"_s, request.reason);
    // The employee is stored by number, looked up from the name the screen shows.
    refund.setValue(u"EmployeeID"_s, EmployeeIDByName(dm, request.employeeName));
    refund.setValue(u"StoreID"_s, request.storeID);
    refund.setValue(u"Modified"_s, true);
    dm.tblRefunds.post(refund);
    // Read from the record after post; PrepareRefundSlip finds the row by this number together
    // with the store.
    return refund.asInteger(u"RefundID"_s);
}

void lowerSoldQuantities(TDM &dm, QList<TRecord> rows, const QList<Return> &returns)
{
    // The rows came by value, so these are copies, each changed and posted. Quantity 5 with 2
    // returned becomes 3, and Refunded rises by 2.
    for (qsizetype at = 0; at < rows.size(); ++at) {
        TRecord &row = rows[at];
        const int pieces = returns.at(at).pieces;
        row.setValue(u"Quantity"_s, row.asInteger(u"Quantity"_s) - pieces);
        row.setValue(u"Refunded"_s, row.asInteger(u"Refunded"_s) + pieces);
        dm.tblSalesItems.post(row);
    }
}
}

QList<InvoiceLine> LoadInvoiceLines(TDM &dm, const QString &invoice)
{
    TQuery qry1(dm.DB(),
                u"SELECT P.ProductID,P.Description,SI.Quantity,P.SellingPrice FROM SaleItems SI,Products P "
                "WHERE (P.ProductID=SI.ProductID) AND (SI.Invoice=?) ORDER BY SI.ProductID"_s,
                {invoice});
    qry1.open();
    dm.OpenTable(dm.tblSales);
    // tblSales is opened before saleDiscount reads the invoice's Sales row with findKey.
    const double discount = saleDiscount(dm, invoice);
    QList<InvoiceLine> lines;
    // Quantity is what SaleItems holds now, already lowered by earlier refunds, so each line shows
    // what can still come back.
    for (const TRecord &row : qry1.rows()) {
        lines.append({row.asString(u"ProductID"_s), row.asString(u"Description"_s), row.asInteger(u"Quantity"_s),
                      PaidPrice(row.asFloat(u"SellingPrice"_s), discount)});
    }
    return lines;
}

double PaidPrice(double sellingPrice, double discount)
{
    return sellingPrice * (1 - discount);
}

int ReturnedPieces(const QString &returned)
{
    return int(std::trunc(LenientNumber(returned)));
}

RefundAmounts ComputeRefundAmounts(const QList<PricedReturn> &returns, double taxRate)
{
    double amount = 0;
    // Tax is taken on the rounded amount. Lines of 2.79 × 2 give 5.58, and at a rate of 0.07 the
    // tax of 0.3906 rounds to 0.39.
    for (const PricedReturn &line : returns)
        amount += line.paidPrice * line.pieces;
    amount = roundedToCents(amount);
    return {amount, roundedToCents(amount * taxRate)};
}

QList<TTable *> RefundTables(TDM &dm, const RefundRequest &request)
{
    QList<TTable *> tables{&dm.tblSalesItems, &dm.tblRefunds, &dm.tblSales, &dm.tblProducts, &dm.tblEmployees};
    // Stock is written only when restoreStock is set, so the inventory table joins the transaction
    // only then.
    if (request.restoreStock)
        tables.append(&dm.tblInventoryAmounts);
    return tables;
}

StoredRefund WriteRefund(TDM &dm, const RefundRequest &request)
{
    const QList<Return> returns = returnsOf(request.lines);
    // Both checks run before storeRefundRow, so a refused line leaves every table untouched.
    const QList<TRecord> rows = soldRowsOf(dm, request.invoice, returns);
    StoredRefund stored;
    stored.amounts = amountsOf(dm, request.invoice, returns, request.taxRate);
    stored.refundID = storeRefundRow(dm, request, stored.amounts);
    lowerSoldQuantities(dm, rows, returns);
    // stored.pieces sums all lines: returns of 2 and 1 give 3 pieces for the status line.
    for (const Return &line : returns) {
        stored.pieces += line.pieces;
        if (request.restoreStock)
            RestoreStock(dm, request.storeID, line.productID, line.pieces);
    }
    return stored;
}

StoredRefund StoreRefund(TDM &dm, const RefundRequest &request, StoredDocument &slip)
{
    StoredRefund stored;
    // The slip lambda reads stored.refundID, which only the writer lambda sets. On any error
    // everything is rolled back and the error travels on to the caller.
    slip.store(
        dm, RefundTables(dm, request), [&] { stored = WriteRefund(dm, request); },
        [&] { return PrepareRefundSlip(dm, request.storeID, stored.refundID); });
    return stored;
}

PreparedReport PrepareRefundSlip(TDM &dm, const QString &storeID, int refundID)
{
    TQuery refund(dm.DB(),
                  u"SELECT RefundID, Invoice, DateTime, Amount, Tax, Reason, EmployeeID, StoreID FROM Refunds"_s);
    // Filtered by store and number, so only the row just written reaches the slip's dataset.
    refund.setFilter(u"StoreID=? AND RefundID=?"_s, {storeID, refundID});
    refund.open();
    // A report object of its own: nothing of another document's run can reach the slip.
    Report report;
    ReportRun run;
    run.report = &report;
    run.templatePath = ReportTemplatePath(u"rRefunds.frf"_s);
    run.documentName = u"Refund "_s + QString::number(refundID);
    run.datasets = {{u"frDBDataSet3"_s, ReportRows(refund)}};
    const TConfig &config = TConfig::instance();
    run.variables = {{u"StoreName"_s, config.StoreName}, {u"StoreLocation"_s, config.StoreLocation}};
    return PrepareReport(run);
}

QString RefundStoredStatus(const StoredRefund &stored)
{
    // A count of 1 gives "1 piece"; any other count gives "pieces".
    const QString pieces = QString::number(stored.pieces) + (stored.pieces == 1 ? u" piece"_s : u" pieces"_s);
    return u"Refund %1 stored: %2, amount %3, tax %4."_s.arg(QString::number(stored.refundID), pieces,
                                                               FixedTwoDecimals(stored.amounts.amount),
                                                               FixedTwoDecimals(stored.amounts.tax));
}

QString SlipNotPrintedMessage(int refundID, const PrintResult &result)
{
    // The third text tells the cashier that the refund already stands and how to print the slip
    // again.
    return NotPrintedMessage(u"The slip of refund "_s + QString::number(refundID), result,
                             u"The refund is stored; Reprint (Ctrl+R) prints its slip."_s);
}

QString SlipNotPrintedStatus()
{
    return NotPrintedStatus(u"slip"_s);
}

QString NoSlipToReprintMessage()
{
    return u"No refund has been stored on this screen yet, so there is no slip to print again."_s;
}
