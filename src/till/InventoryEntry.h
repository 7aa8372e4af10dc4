#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>

class TDM;
class TQuery;

// Stock batches as the inventory screen keeps them. A batch is one product
// bought from one supplier for one store on one day; the stock walk of the
// selling screens draws on its on-hand quantity, and the Modified mark set
// on every save sends it to the central server.

struct BatchKey {
    QString storeID;
    QString supplierID;
    QString productID;
    QDate purchaseDate;
};

// The quantities a batch keeps, by InventoryType: on hand, ordered, re-order
// level, in transit, returned, transferred and on layaway.
inline constexpr int QuantityKinds = 7;

// A batch as the screen shows it: prices and quantities as texts, a quantity
// the batch has no row for empty.
struct BatchOnScreen {
    BatchKey key;
    QString purchasePrice;
    QString sellingPrice;
    std::array<QString, QuantityKinds> quantities;
};

// The stored batch with this key; nullopt when there is none.
std::optional<BatchOnScreen> FindBatch(TDM &dm, const BatchKey &key);

// Stores the batch in one transaction: its Inventory row (made with its key
// when new), the prices (an empty box clears one), Modified set, and one
// InventoryAmounts row per quantity that is not 0 or that the batch already
// has. Quantities are read leniently ("abc" is 0). A quantity too large, a
// price that is no number or a database error raises, and nothing is stored.
// A stored batch is told to the queue of rows for the server (SyncQueue).
void SaveBatch(TDM &dm, const BatchOnScreen &batch);

// What the manager is told when a batch could not be stored.
QString BatchNotStoredMessage(const QString &reason);

// The stored batches of the IDs that are not empty (all batches when every
// one is), the IDs bound to the statement; the query is open.
TQuery SearchBatches(TDM &dm, const QString &storeID, const QString &supplierID, const QString &productID);
