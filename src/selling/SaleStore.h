#pragma once

#include "selling/LineCompletion.h"
#include "selling/SaleRecord.h"

#include <QString>

#include <functional>

class TDM;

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

// Stores the sale in one transaction: stock taken off per line when asked,
// one SaleItems row per product, the Sales row, then the receipt, then the
// commit, so the records are permanent only once the receipt has run. On
// any error (an amount that did not read as a number among them) everything
// is rolled back and the error travels on; stock problems already written
// to Errors.log stay there.
void StoreSale(TDM &dm, const SaleRecord &sale, const std::function<void()> &runReceipt);

// Runs the receipt template of a stored invoice, previewed or printed as the
// configuration says; the caller has checked the default printer.
void RunSaleReceipt(TDM &dm, const QString &invoice);

// What the cashier is told when a sale could not be stored.
QString SaleNotStoredMessage(const QString &reason);
