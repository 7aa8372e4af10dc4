/*
 * Stores a sale and lays out its receipt inside StoredDocument's transaction. StoreSale gives it
 * the tables of SaleTables, a writer that runs WriteSale, and a receipt builder that reads the
 * rows back by the invoice number the writer settled on. WriteSale keeps a set order: a free
 * invoice number, the lines checked against the catalogue, stock taken off when asked, the
 * SaleItems rows, then the Sales row. A number that did not read from its box raises at the first
 * of these steps that uses it. The remaining functions build the texts the screen shows.
 */
#include "selling/SaleStore.h"

#include "config/Config.h"
#include "platform/Clock.h"
#include "report/ReportRunning.h"
#include "selling/SaleCompletion.h"
#include "selling/SaleError.h"
#include "store/Lookups.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/Stock.h"
#include "store/fDM.h"

using namespace Qt::StringLiterals;

// Both lookups go through the data module the catalogue holds.
QString StoreCatalogue::productIDByUPC(const QString &upc)
{
    return ProductIDByUPC(m_dm, upc);
}

ProductDetails StoreCatalogue::product(const QString &productID)
{
    return GetProduct(m_dm, productID);
}

// Runs inside the document's transaction, which holds the write lock, so
// the number stays free until the commit.
QString FreeInvoiceNumber(TDM &dm, const QString &shown)
{
    const Selection sameInvoice{u"Invoice=?"_s, {shown}, {}};
    // The shown number is kept only when neither Sales nor SaleItems has a row under it. Otherwise
    // NextInvoiceNumber gives a new one, so the stored invoice can differ from the screen's.
    if (dm.tblSales.count(sameInvoice) == 0 && dm.tblSalesItems.count(sameInvoice) == 0)
        return shown;
    return NextInvoiceNumber(dm);
}

QList<SoldLine> CatalogueLines(TDM &dm, QList<SoldLine> lines)
{
    for (SoldLine &line : lines) {
        const ProductDetails product = GetProduct(dm, line.productID);
        // An empty productID is how an unknown product comes back; the whole sale stops before any
        // stock is touched.
        if (product.productID.isEmpty())
            throw SaleError(ItemNotFoundMessage(line.productID));
        // Rows store the id GetProduct returned rather than the grid's text.
        line.productID = product.productID;
    }
    return lines;
}

QStringList DepleteStockOfLines(TDM &dm, const QString &storeID, const QList<SoldLine> &lines)
{
    QStringList problems;
    for (const SoldLine &line : lines) {
        if (const QString problem = DepleteStock(dm, storeID, line.productID, line.pieces); !problem.isEmpty())
            problems.append(problem);
        // A line that cannot be stored ends the sale here, before the lines
        // after it log stock problems for a sale that never happens.
        line.quantity.value();
    }
    return problems;
}

void StoreSaleItems(TDM &dm, const QString &invoice, const QString &storeID, const QList<SoldLine> &lines)
{
    const QList<SaleItemRow> rows = SaleItemRows(lines);
    for (const SaleItemRow &row : rows) {
        TRecord item = dm.tblSalesItems.newRecord();
        item.setValue(u"Invoice"_s, invoice);
        item.setValue(u"ProductID"_s, row.productID);
        // An empty Quantity cell leaves the column unset rather than storing 0.
        if (row.quantity)
            item.setValue(u"Quantity"_s, *row.quantity);
        item.setValue(u"StoreID"_s, storeID);
        dm.tblSalesItems.post(item);
    }
}

namespace {
// Written after the SaleItems rows. A tax, subtotal or coupon that did not read raises here,
// inside the transaction.
void storeSaleRow(TDM &dm, const QString &invoice, const SaleRecord &sale)
{
    TRecord row = dm.tblSales.newRecord();
    row.setValue(u"Invoice"_s, invoice);
    row.setValue(u"CustID"_s, 0);
    row.setValue(u"DateTime"_s, Clock::instance().now());
    row.setValue(u"Tax"_s, sale.tax.value());
    row.setValue(u"NetSale"_s, sale.netSale.value());
    row.setValue(u"Discount"_s, sale.discount);
    row.setValue(u"DiscountType"_s, sale.discountType);
    row.setValue(u"Coupon"_s, sale.coupon.value());
    // The payment type is stored as the number PaymentTypeID finds for its name.
    row.setValue(u"PaymentType"_s, PaymentTypeID(dm, sale.paymentTypeName));
    // A finished sale: no work in progress, and its receipt counted as printed.
    row.setValue(u"WorkInProgress"_s, false);
    row.setValue(u"Printed"_s, true);
    row.setValue(u"Modified"_s, true);
    row.setValue(u"StoreID"_s, sale.storeID);
    dm.tblSales.post(row);
}
}

QString InvoiceItemsStatement()
{
    return u"SELECT p.Description, p.SellingPrice, si.ProductID, si.Quantity, si.Invoice FROM Products p "
           "INNER JOIN SaleItems si ON (p.ProductID = si.ProductID)"_s;
}

TQuery InvoiceQuery(TDM &dm, const QString &statement, const QString &invoice)
{
    TQuery query(dm.DB(), statement);
    // Both statements handed in here select an Invoice column, which this filter matches.
    query.setFilter(u"Invoice=?"_s, {invoice});
    query.open();
    return query;
}

QList<TTable *> SaleTables(TDM &dm, const SaleRecord &sale)
{
    QList<TTable *> tables{&dm.tblSales, &dm.tblSalesItems, &dm.tblProducts, &dm.tblPaymentTypes};
    // Stock is written only when depleteStock is set, so the inventory table joins the transaction
    // only then.
    if (sale.depleteStock)
        tables.append(&dm.tblInventoryAmounts);
    return tables;
}

StoredSale WriteSale(TDM &dm, const SaleRecord &sale)
{
    StoredSale stored;
    stored.invoice = FreeInvoiceNumber(dm, sale.invoice);
    // A copy carrying catalogue ids; sale.lines stays as it was read.
    const QList<SoldLine> lines = CatalogueLines(dm, sale.lines);
    if (sale.depleteStock)
        stored.stockProblems = DepleteStockOfLines(dm, sale.storeID, lines);
    StoreSaleItems(dm, stored.invoice, sale.storeID, lines);
    storeSaleRow(dm, stored.invoice, sale);
    return stored;
}

StoredSale StoreSale(TDM &dm, const SaleRecord &sale, StoredDocument &receipt)
{
    StoredSale stored;
    receipt.store(
        dm, SaleTables(dm, sale), [&] { stored = WriteSale(dm, sale); },
        [&] { return PrepareSaleReceipt(dm, stored.invoice, sale); });
    return stored;
}

PreparedReport PrepareSaleReceipt(TDM &dm, const QString &invoice, const SaleRecord &sale)
{
    // The inner join drops a Sales row whose PaymentType matches no PaymentTypes ID, leaving the
    // receipt's sale dataset empty.
    const TQuery qryInvoice = InvoiceQuery(
        dm,
        u"SELECT s.Invoice, s.Discount, s.Coupon, s.Tax, s.NetSale, p.PaymentType FROM PaymentTypes p "
        "INNER JOIN Sales s ON (p.ID = s.PaymentType)"_s,
        invoice);
    const TQuery qryInvoiceItems = InvoiceQuery(dm, InvoiceItemsStatement(), invoice);
    // A report object of its own: nothing of another document's run (its
    // template, its rows) can reach the receipt.
    Report report;
    ReportRun run;
    run.report = &report;
    run.templatePath = ReportTemplatePath(u"rSale.frf"_s);
    run.documentName = u"Receipt "_s + invoice;
    run.datasets = {{u"frDBDataSet1"_s, ReportRows(qryInvoice)}, {u"frDBDataSet2"_s, ReportRows(qryInvoiceItems)}};
    // The receipt is headed with the shop it comes from.
    const TConfig &config = TConfig::instance();
    run.variables = {{u"StoreName"_s, config.StoreName},
                     {u"StoreLocation"_s, config.StoreLocation},
                     {u"CashTendered"_s, sale.cashTendered},
                     {u"Change"_s, sale.change}};
    return PrepareReport(run);
}

QString SaleNotStoredMessage(const QString &reason)
{
    return u"The sale was not stored. "_s + reason;
}

QString SaleStoredStatus(const StoredSale &stored, const QString &change)
{
    QStringList parts{u"Sale "_s + stored.invoice + u" stored."_s};
    if (!change.isEmpty())
        parts.append(u"Change "_s + change + u'.');
    // Each stock problem follows the sale and change parts, all joined with single spaces.
    parts.append(stored.stockProblems);
    return parts.join(u' ');
}

QString ReceiptNotPrintedMessage(const QString &invoice, const PrintResult &result)
{
    return NotPrintedMessage(u"The receipt of sale "_s + invoice, result,
                             u"The sale is stored; Reprint (Ctrl+R) prints its receipt."_s);
}

QString ReceiptNotPrintedStatus()
{
    return NotPrintedStatus(u"receipt"_s);
}

QString NoReceiptToReprintMessage()
{
    return u"No sale has been stored on this screen yet, so there is no receipt to print again."_s;
}
