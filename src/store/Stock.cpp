#include "store/Stock.h"

#include "config/SystemHelpers.h"
#include "config/TextHelpers.h"
#include "platform/Clock.h"
#include "store/fDM.h"

namespace {
const QString Quantity = QStringLiteral("Quantity");
const QString ByPurchaseDate = QStringLiteral("PurchaseDate");
// Empty, not null: the batches written here have an empty supplier.
const QString NoSupplier = QStringLiteral("");
constexpr int OnHand = 0;

TTable &inventoryAmounts(TDM &dm)
{
    dm.OpenTable(dm.tblInventoryAmounts);
    return dm.tblInventoryAmounts;
}

// The store's on-hand batches of the product, in purchase order; a further
// condition narrows them.
Selection onHandBatches(const QString &store, const QString &product, const QString &further = {})
{
    return {QStringLiteral("StoreID=? AND ProductID=? AND InventoryType=0") + further, {store, product},
            ByPurchaseDate};
}

QString logStockError(const QString &problem)
{
    const QString line = QStringLiteral("Inventory error: ") + problem;
    AppendLine(QLatin1String(StockErrorLogName), line);
    return line;
}

// The batch of today with no supplier that a stock operation writes. A
// product sold twice in one day without stock already has one (with a
// negative quantity); the second sale adds to it instead of colliding with
// it on the table's key.
void addToTodaysBatch(TTable &table, const QString &store, const QString &product, int pieces)
{
    const QDate today = Clock::instance().today();
    std::optional<TRecord> batch = table.findKey({store, NoSupplier, product, IsoDateText(today), OnHand});
    if (batch) {
        batch->setValue(Quantity, batch->asInteger(Quantity) + pieces);
        table.post(*batch);
        return;
    }
    TRecord created = table.newRecord();
    created.setValue(QStringLiteral("StoreID"), store);
    created.setValue(QStringLiteral("SupplierID"), NoSupplier);
    created.setValue(QStringLiteral("ProductID"), product);
    created.setValue(QStringLiteral("PurchaseDate"), today);
    created.setValue(QStringLiteral("InventoryType"), OnHand);
    created.setValue(Quantity, pieces);
    table.post(created);
}

// Walks the batches oldest first; returns the pieces that found no stock.
int takeFromBatches(TTable &table, QList<TRecord> batches, int pieces)
{
    int remaining = pieces;
    for (TRecord &batch : batches) {
        if (remaining == 0)
            break;
        const int quantity = batch.asInteger(Quantity);
        if (quantity >= remaining) {
            batch.setValue(Quantity, quantity - remaining);
            remaining = 0;
        } else {
            batch.setValue(Quantity, 0);
            remaining -= quantity;
        }
        table.post(batch);
    }
    return remaining;
}
}

QString DepleteStock(TDM &dm, const QString &store, const QString &product, int pieces)
{
    TTable &table = inventoryAmounts(dm);
    const QList<TRecord> batches = table.rows(onHandBatches(store, product, QStringLiteral(" AND Quantity >= 0")));
    if (batches.isEmpty()) {
        addToTodaysBatch(table, store, product, -pieces);
        return logStockError(product + QStringLiteral(" at ") + store + QStringLiteral(" not found but ")
                             + QString::number(pieces) + QStringLiteral(" pieces sold."));
    }
    const int remaining = takeFromBatches(table, batches, pieces);
    if (remaining == 0)
        return QString();
    return logStockError(product + QStringLiteral(" at ") + store + QStringLiteral(" missing ")
                         + QString::number(remaining) + QStringLiteral(" pieces."));
}

void RestoreStock(TDM &dm, const QString &store, const QString &product, int pieces)
{
    TTable &table = inventoryAmounts(dm);
    std::optional<TRecord> newest = table.last(onHandBatches(store, product));
    if (!newest) {
        addToTodaysBatch(table, store, product, pieces);
        return;
    }
    newest->setValue(Quantity, newest->asInteger(Quantity) + pieces);
    table.post(*newest);
}
