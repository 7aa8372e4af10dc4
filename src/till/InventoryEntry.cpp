/*
 * Reads and writes stock batches. FindBatch turns a stored Inventory row and its InventoryAmounts
 * rows into the texts of a BatchOnScreen, and SaveBatch turns those texts back into values and
 * writes them. SaveBatch converts every box through valuesOf before the transaction starts, so a
 * conversion error raises before any row is touched. Inside the transaction the Inventory row is
 * posted first, then each quantity kind from 0 to QuantityKinds-1. Rows are found by key values in
 * the order StoreID, SupplierID, ProductID, PurchaseDate; an amounts row adds its kind to that
 * key.
 */
#include "till/InventoryEntry.h"

#include "config/TextHelpers.h"
#include "store/Query.h"
#include "store/fDM.h"
#include "sync/SyncQueue.h"

#include <QVariantList>

using namespace Qt::StringLiterals;

namespace {
const QString Quantity = u"Quantity"_s;
const QString InventoryType = u"InventoryType"_s;
const QString PurchasePrice = u"PurchasePrice"_s;
const QString SellingPrice = u"SellingPrice"_s;

// The key values in the order the lookups and the amounts query bind them; the date goes in as ISO
// text from IsoDateText.
QVariantList keyValues(const BatchKey &key)
{
    return {key.storeID, key.supplierID, key.productID, IsoDateText(key.purchaseDate)};
}

// The batch's amounts rows, one per kind of quantity it has.
QList<TRecord> amountsOf(TDM &dm, const BatchKey &key)
{
    // Opened here because FindBatch has opened only Inventory before it calls this.
    dm.OpenTable(dm.tblInventoryAmounts);
    return dm.tblInventoryAmounts.rows(
        {u"StoreID=? AND SupplierID=? AND ProductID=? AND PurchaseDate=?"_s, keyValues(key), {}});
}

// A price as the screen shows it, in the locale's notation, so that it
// is read back as the same number when saved again.
QString priceText(const TRecord &record, const QString &field)
{
    // A NULL price gives an empty text, which priceValue turns back into NULL on save, so an empty
    // price stays cleared when the batch is saved again.
    return record.isNull(field) ? QString() : GeneralNumberText(record.asFloat(field));
}

// An empty box clears the price; anything else must be a number.
QVariant priceValue(const QString &text)
{
    // Whitespace alone counts as empty; any error from StrToFloat comes out here, in valuesOf,
    // before SaveBatch opens its transaction.
    return text.trimmed().isEmpty() ? QVariant() : QVariant(StrToFloat(text));
}

// The converted boxes, kept apart from the texts so that every conversion is done once and before
// anything is written.
struct BatchValues {
    QVariant purchasePrice;
    QVariant sellingPrice;
    std::array<int, QuantityKinds> quantities{};
};

// Everything the boxes hold, read before anything is written.
BatchValues valuesOf(const BatchOnScreen &batch)
{
    BatchValues values{priceValue(batch.purchasePrice), priceValue(batch.sellingPrice), {}};
    for (int kind = 0; kind < QuantityKinds; ++kind)
        values.quantities[kind] = LenientInteger(batch.quantities[kind]);
    return values;
}

// Returns the stored row, to be changed in place, or a fresh one carrying only the key fields; the
// caller fills in the prices and posts either one.
TRecord inventoryRow(TDM &dm, const BatchKey &key)
{
    if (std::optional<TRecord> stored = dm.tblInventory.findKey(keyValues(key)))
        return *stored;
    TRecord created = dm.tblInventory.newRecord();
    created.setValue(u"StoreID"_s, key.storeID);
    created.setValue(u"ProductID"_s, key.productID);
    created.setValue(u"SupplierID"_s, key.supplierID);
    created.setValue(u"PurchaseDate"_s, key.purchaseDate);
    return created;
}

void storeInventoryRow(TDM &dm, const BatchKey &key, const BatchValues &values)
{
    dm.OpenTable(dm.tblInventory);
    TRecord row = inventoryRow(dm, key);
    row.setValue(PurchasePrice, values.purchasePrice);
    row.setValue(SellingPrice, values.sellingPrice);
    // Set on every save whatever changed, so even an unchanged batch is marked again.
    row.setValue(u"Modified"_s, true);
    dm.tblInventory.post(row);
}

// A quantity the batch has a row for is always written, 0 included; a new
// row is made only for a quantity that is not 0.
void storeQuantity(TDM &dm, const BatchKey &key, int kind, int quantity)
{
    TTable &amounts = dm.tblInventoryAmounts;
    // The amounts key is the batch key plus the kind, e.g. (store, supplier, product, date, 2). A
    // stored row is overwritten even with 0, so a count cleared to 0 is kept as 0 and not left at
    // its old value.
    if (std::optional<TRecord> stored = amounts.findKey(keyValues(key) << kind)) {
        stored->setValue(Quantity, quantity);
        amounts.post(*stored);
    } else if (quantity != 0) {
        amounts.appendRecord(keyValues(key) << kind << quantity);
    }
}
}

std::optional<BatchOnScreen> FindBatch(TDM &dm, const BatchKey &key)
{
    dm.OpenTable(dm.tblInventory);
    const std::optional<TRecord> stored = dm.tblInventory.findKey(keyValues(key));
    if (!stored)
        return std::nullopt;
    BatchOnScreen batch;
    batch.key = {stored->asString(u"StoreID"_s), stored->asString(u"SupplierID"_s),
                 stored->asString(u"ProductID"_s), stored->asDate(u"PurchaseDate"_s)};
    batch.purchasePrice = priceText(*stored, PurchasePrice);
    batch.sellingPrice = priceText(*stored, SellingPrice);
    for (const TRecord &amount : amountsOf(dm, batch.key)) {
        const int kind = amount.asInteger(InventoryType);
        // Kinds outside 0 to QuantityKinds-1 are skipped, so a stray row cannot index past the
        // array; kinds with no row stay empty texts.
        if (kind >= 0 && kind < QuantityKinds)
            batch.quantities[kind] = QString::number(amount.asInteger(Quantity));
    }
    return batch;
}

void SaveBatch(TDM &dm, const BatchOnScreen &batch)
{
    // Converted before the transaction, so a bad price or quantity raises with nothing written.
    const BatchValues values = valuesOf(batch);
    dm.withTransaction([&] {
        storeInventoryRow(dm, batch.key, values);
        dm.OpenTable(dm.tblInventoryAmounts);
        for (int kind = 0; kind < QuantityKinds; ++kind)
            storeQuantity(dm, batch.key, kind, values.quantities[kind]);
    });
    // Reached only after withTransaction returns, so a raised error skips the notice.
    SyncQueue::tellChanged();
}

QString BatchNotStoredMessage(const QString &reason)
{
    return u"The stock purchase was not stored. "_s + reason;
}

TQuery SearchBatches(TDM &dm, const QString &storeID, const QString &supplierID, const QString &productID)
{
    QString condition;
    QVariantList values;
    const std::pair<QString, QString> criteria[] = {
        {u"StoreID=?"_s, storeID}, {u"SupplierID=?"_s, supplierID}, {u"ProductID=?"_s, productID}};
    for (const auto &[part, value] : criteria) {
        // An empty ID drops its condition; with all three empty there is no WHERE and every batch
        // is listed.
        if (value.isEmpty())
            continue;
        condition = AndJoin(condition, part);
        values.append(value);
    }
    QString statement = u"SELECT * FROM Inventory"_s;
    if (!condition.isEmpty())
        statement += u"\n WHERE "_s + condition;
    // The values were appended in the same order as their placeholders were joined into the
    // condition, so they bind positionally.
    TQuery qry1(dm.DB(), statement, values);
    qry1.open();
    return qry1;
}
