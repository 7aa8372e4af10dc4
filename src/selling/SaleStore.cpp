#include "selling/SaleStore.h"

#include "config/Config.h"
#include "platform/Clock.h"
#include "report/ReportRunning.h"
#include "selling/SaleCompletion.h"
#include "store/Lookups.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/Stock.h"
#include "store/fDM.h"

using namespace Qt::StringLiterals;

QString StoreCatalogue::productIDByUPC(const QString &upc)
{
    return ProductIDByUPC(m_dm, upc);
}

ProductDetails StoreCatalogue::product(const QString &productID)
{
    return GetProduct(m_dm, productID);
}

namespace {
void depleteStockOfLines(TDM &dm, const SaleRecord &sale)
{
    for (const SoldLine &line : sale.lines) {
        DepleteStock(dm, sale.storeID, line.productID, line.pieces);
        // A line that cannot be stored ends the sale here, before the lines
        // after it log stock problems for a sale that never happens.
        line.quantity.value();
    }
}

void storeSaleItems(TDM &dm, const SaleRecord &sale)
{
    dm.OpenTable(dm.tblSalesItems);
    const QList<SaleItemRow> rows = SaleItemRows(sale.lines);
    for (const SaleItemRow &row : rows) {
        TRecord item = dm.tblSalesItems.newRecord();
        item.setValue(u"Invoice"_s, sale.invoice);
        item.setValue(u"ProductID"_s, row.productID);
        if (row.quantity)
            item.setValue(u"Quantity"_s, *row.quantity);
        item.setValue(u"StoreID"_s, sale.storeID);
        dm.tblSalesItems.post(item);
    }
}

void storeSaleRow(TDM &dm, const SaleRecord &sale)
{
    dm.OpenTable(dm.tblSales);
    TRecord row = dm.tblSales.newRecord();
    row.setValue(u"Invoice"_s, sale.invoice);
    row.setValue(u"CustID"_s, 0);
    row.setValue(u"DateTime"_s, Clock::instance().now());
    row.setValue(u"Tax"_s, sale.tax.value());
    row.setValue(u"NetSale"_s, sale.netSale.value());
    row.setValue(u"Discount"_s, sale.discount);
    row.setValue(u"DiscountType"_s, sale.discountType);
    row.setValue(u"Coupon"_s, sale.coupon.value());
    row.setValue(u"PaymentType"_s, PaymentTypeID(dm, sale.paymentTypeName));
    row.setValue(u"WorkInProgress"_s, false);
    row.setValue(u"Printed"_s, true);
    row.setValue(u"Modified"_s, true);
    row.setValue(u"StoreID"_s, sale.storeID);
    dm.tblSales.post(row);
}

// A receipt query, restricted to the invoice by its record filter.
TQuery invoiceQuery(TDM &dm, const QString &statement, const QString &invoice)
{
    TQuery query(dm.DB(), statement);
    query.setFilter(u"Invoice=?"_s, {invoice});
    query.open();
    return query;
}
}

void StoreSale(TDM &dm, const SaleRecord &sale, const std::function<void()> &runReceipt)
{
    Transaction transaction(dm.DB(), u"Sales"_s);
    if (sale.depleteStock)
        depleteStockOfLines(dm, sale);
    storeSaleItems(dm, sale);
    storeSaleRow(dm, sale);
    runReceipt();
    transaction.commit();
}

void RunSaleReceipt(TDM &dm, const QString &invoice)
{
    const TQuery qryInvoice = invoiceQuery(
        dm,
        u"SELECT s.Invoice, s.Discount, s.Coupon, s.Tax, s.NetSale, p.PaymentType FROM PaymentTypes p "
        "INNER JOIN Sales s ON (p.ID = s.PaymentType)"_s,
        invoice);
    const TQuery qryInvoiceItems = invoiceQuery(
        dm,
        u"SELECT p.Description, p.SellingPrice, si.ProductID, si.Quantity, si.Invoice FROM Products p "
        "INNER JOIN SaleItems si ON (p.ProductID = si.ProductID)"_s,
        invoice);
    ReportRun run;
    run.templatePath = ReportTemplatePath(u"rSale.frf"_s);
    run.output = TConfig::instance().PrintPreview ? ReportOutput::Preview : ReportOutput::Print;
    run.checkPrinter = false;
    run.datasets = {{u"frDBDataSet1"_s, ReportRows(qryInvoice)}, {u"frDBDataSet2"_s, ReportRows(qryInvoiceItems)}};
    // The receipt is headed with the shop it comes from.
    const TConfig &config = TConfig::instance();
    run.variables = {{u"StoreName"_s, config.StoreName}, {u"StoreLocation"_s, config.StoreLocation}};
    RunReport(run);
}

QString SaleNotStoredMessage(const QString &reason)
{
    return u"The sale was not stored. "_s + reason;
}
