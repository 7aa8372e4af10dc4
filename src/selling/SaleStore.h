#pragma once

#include "selling/LineCompletion.h"
#include "selling/SaleRecord.h"
#include "selling/StoredDocument.h"

#include <QString>
#include <QStringList>

class TDM;
class TQuery;
class TTable;

// The products as the store database knows them.
class StoreCatalogue final : public ProductLookup
{
public:
    explicit StoreCatalogue(TDM &dm)
        : m_dm(dm)
    {
    }
    QString productIDByUPC(const QString &upc) override;
    ProductDetails product(const QString &productID) override;

private:
    TDM &m_dm;
};

// How a stored sale went.
struct StoredSale {
    // The number the sale was stored under: the one shown, unless another
    // till stored a sale under it meanwhile.
    QString invoice;
    // The stock problems the sale met, as logged to Errors.log.
    QStringList stockProblems;
};

// Stores the sale and prepares its receipt the way every document is
// stored (StoredDocument): its tables opened, then in one transaction
// WriteSale and the receipt laid out from the rows just written, then the
// commit. The receipt waits in `receipt` to be shown or printed. On any
// error (an amount that did not read as a number among them) everything is
// rolled back and the error travels on; stock problems already written to
// Errors.log stay there.
StoredSale StoreSale(TDM &dm, const SaleRecord &sale, StoredDocument &receipt);

// The tables a sale writes and reads while its transaction is open.
QList<TTable *> SaleTables(TDM &dm, const SaleRecord &sale);
// The sale's rows, inside the caller's transaction on the opened tables:
// the invoice number taken anew when another till stored a sale under the
// one shown, every line matched to its product (in any letter case, stored
// under the product's own code; a code that no product has raises
// SaleError), stock taken off line by line when asked, one SaleItems row
// per product, then the Sales row.
StoredSale WriteSale(TDM &dm, const SaleRecord &sale);

// The pieces a sale and a work order share, each inside the caller's
// transaction on the opened tables.
// The number shown, or the next one when another till stored a sale under
// it meanwhile.
QString FreeInvoiceNumber(TDM &dm, const QString &shown);
// The lines under their products' own codes; a code that no product has
// raises SaleError.
QList<SoldLine> CatalogueLines(TDM &dm, QList<SoldLine> lines);
// Takes each line's pieces out of the store's stock; the stock problems met.
// A line whose quantity cannot be stored ends the walk with its error.
QStringList DepleteStockOfLines(TDM &dm, const QString &storeID, const QList<SoldLine> &lines);
// One SaleItems row per product, its lines' quantities added.
void StoreSaleItems(TDM &dm, const QString &invoice, const QString &storeID, const QList<SoldLine> &lines);

// The items of an invoice with their descriptions and prices, as the
// receipt and the work-order printout read them.
QString InvoiceItemsStatement();
// A printout's query, restricted to the invoice by its record filter.
TQuery InvoiceQuery(TDM &dm, const QString &statement, const QString &invoice);

// The receipt of a stored invoice laid out from its rows and titled
// "Receipt <invoice>"; for a cash sale it shows the cash tendered and the
// change (the report variables CashTendered and Change, empty otherwise).
PreparedReport PrepareSaleReceipt(TDM &dm, const QString &invoice, const SaleRecord &sale);

// What the cashier is told when a sale could not be stored.
QString SaleNotStoredMessage(const QString &reason);
// The status line once a sale is stored: "Sale 2612000004 stored. Change
// 0.81." (the change only when given), then the stock problems it met.
QString SaleStoredStatus(const StoredSale &stored, const QString &change);
// Told when the receipt of a stored sale did not reach the preview or the printer.
QString ReceiptNotPrintedMessage(const QString &invoice, const PrintResult &result);
QString ReceiptNotPrintedStatus();
QString NoReceiptToReprintMessage();
