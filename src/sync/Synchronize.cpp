/*
 * Exchanges data with the central server over the link. Synchronize refuses a second run and, once
 * connected, runSteps pushes marked purchases, sales and refunds and pulls the whole payment type,
 * product, store and supplier tables. Pushing reads a table's Modified=1 rows in batches and turns
 * each row into asks and tells. Asks are SELECTs sent in one run call; tells are writes built from
 * those answers, sent between BEGIN and COMMIT. The marks are then cleared in a local transaction.
 * Pulling replaces a local table with the server's rows. Statement text is built from Column
 * lists, each saying which StatementValue form writes its value.
 */
#include "sync/Synchronize.h"

#include "config/Config.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "store/Record.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "sync/RemoteError.h"
#include "sync/StatementValues.h"
#include "sync/SyncQueue.h"
#include "sync/fAstaDM.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

using Form = QString (*)(const QVariant &);

// A column of a pushed row and the form its value is written in.
struct Column {
    QString name;
    // One of the StatementValue functions; it decides whether the value goes quoted, as a date, as
    // a truth word or bare.
    Form form;
};
using Columns = QList<Column>;

QString valueOf(const TRecord &row, const Column &column) { return column.form(row.value(column.name)); }

QString joined(const Columns &columns, const TRecord &row, const QString &separator, bool named)
{
    QStringList parts;
    for (const Column &column : columns)
        parts.append(named ? column.name + u'=' + valueOf(row, column) : valueOf(row, column));
    return parts.join(separator);
}

QString condition(const Columns &key, const TRecord &row) { return joined(key, row, u" AND "_s, true); }

QString insertInto(const QString &table, const Columns &columns, const TRecord &row)
{
    QStringList names;
    for (const Column &column : columns)
        names.append(column.name);
    // The names and the values come from the same list in the same order, so each value lines up
    // with its column.
    return u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, names.join(u','), joined(columns, row, u","_s, false));
}

QString updateOf(const QString &table, const Columns &columns, const TRecord &row, const QString &where)
{
    return u"Update %1 SET %2 WHERE %3"_s.arg(table, joined(columns, row, u","_s, true), where);
}

namespace As = StatementValue;

// These columns name one purchase on the server. Their condition is the WHERE of the Inventory
// check and of the InventoryAmounts delete.
const Columns inventoryKey{{u"StoreID"_s, As::text},
                           {u"SupplierID"_s, As::text},
                           {u"ProductID"_s, As::text},
                           {u"PurchaseDate"_s, As::date}};
// These columns are sent beside the key only when the purchase is inserted; an existing server
// purchase is never updated.
const Columns inventorySent{{u"PurchasePrice"_s, As::bare},
                            {u"SellingPrice"_s, As::bare},
                            {u"Deleted"_s, As::truth}};
const Columns amountSent{{u"InventoryType"_s, As::bare}, {u"Quantity"_s, As::bare}};
// The server knows a sale by StoreID and Invoice, while locally its mark is cleared by Invoice
// alone.
const Columns saleKey{{u"StoreID"_s, As::text}, {u"Invoice"_s, As::text}};
const Columns saleSent{{u"CustID"_s, As::bare},          {u"DateTime"_s, As::dateTime},
                       {u"Coupon"_s, As::bare},          {u"Discount"_s, As::bare},
                       {u"DiscountType"_s, As::text},    {u"Tax"_s, As::bare},
                       {u"NetSale"_s, As::bare},         {u"PaymentType"_s, As::bare},
                       {u"WorkInProgress"_s, As::truth}, {u"PrePaid"_s, As::truth},
                       {u"Printed"_s, As::truth},        {u"AddTo"_s, As::truth},
                       {u"WorkType"_s, As::text},        {u"WorkDesc"_s, As::text},
                       {u"DayOfWeek"_s, As::numberInText}, {u"Time"_s, As::time},
                       {u"Notes"_s, As::text},           {u"EmployeeID"_s, As::text},
                       {u"Premium"_s, As::truth},        {u"EnvHandling"_s, As::truth},
                       {u"Deleted"_s, As::truth}};
// Within a sale, an item is named by ProductID, added to the sale's condition.
const Columns itemKey{{u"ProductID"_s, As::text}};
// A refund is named by StoreID and RefundID; RefundID goes bare and StoreID quoted.
const Columns refundKey{{u"StoreID"_s, As::text}, {u"RefundID"_s, As::bare}};
const Columns refundSent{{u"Invoice"_s, As::text}, {u"DateTime"_s, As::dateTime},
                         {u"Amount"_s, As::bare},  {u"Tax"_s, As::bare},
                         {u"Reason"_s, As::text},  {u"EmployeeID"_s, As::text},
                         {u"Deleted"_s, As::truth}};

// Each selected row becomes a TRecord carrying the field names, so the later reads go by column
// name.
QList<TRecord> localRows(TDM &dm, const QString &statement, const QVariantList &values, const QString &table)
{
    const Sql::Rows rows = Sql::select(dm.DB(), statement, values, table);
    QList<TRecord> records;
    records.reserve(rows.count());
    for (int row = 0; row < rows.count(); ++row)
        records.append(TRecord(rows.fields(), rows.row(row)));
    return records;
}

// A marked local row ready to go: what to ask the server about it, and
// what to tell the server once the answers are in.
struct Outgoing {
    // Bound, in order, to the ? marks of the table's localKey when the row's mark is cleared.
    QVariantList localKey;
    // SELECTs sent before any write; the tells receive their answers in this same order.
    QStringList asks;
    // Builds the writes from this row's answers alone; it runs only after every ask of the batch
    // is answered.
    std::function<QStringList(const QList<RemoteRows> &answers)> tells;
};

// A pushed table: its marked rows in the table's order, the local key that
// clears a row's mark, and how a row becomes statements.
struct PushedTable {
    QString name;
    // The ORDER BY text of the marked-row select, so batches leave in this order.
    QString order;
    // The WHERE of the mark-clearing update, with one ? per localKey value.
    QString localKey;
    std::function<Outgoing(TDM &dm, const TRecord &row)> prepare;
};

Outgoing purchase(TDM &dm, const TRecord &row)
{
    // k is the purchase's WHERE text on the server. It is used by the check, the amounts delete
    // and nothing local.
    const QString k = condition(inventoryKey, row);
    // IS rather than = lets a NULL key column still match its amount rows.
    const QList<TRecord> amounts = localRows(
        dm,
        u"SELECT * FROM InventoryAmounts WHERE StoreID IS ? AND SupplierID IS ? AND ProductID IS ?"
        " AND PurchaseDate IS ? ORDER BY StoreID, SupplierID, ProductID, PurchaseDate, InventoryType"_s,
        {row.value(u"StoreID"_s), row.value(u"SupplierID"_s), row.value(u"ProductID"_s),
         row.value(u"PurchaseDate"_s)},
        u"InventoryAmounts"_s);
    // The four values follow the four ? marks of Inventory's localKey in the same order.
    Outgoing out{{row.value(u"StoreID"_s), row.value(u"SupplierID"_s), row.value(u"ProductID"_s),
                  row.value(u"PurchaseDate"_s)},
                 {u"SELECT Modified FROM Inventory WHERE "_s + k},
                 {}};
    out.tells = [row, k, amounts](const QList<RemoteRows> &answers) {
        QStringList tells;
        // A purchase the server has already keeps the server's prices.
        if (answers.at(0).count() == 0)
            tells.append(insertInto(u"Inventory"_s, inventoryKey + inventorySent, row));
        // The server's amounts for the purchase are always deleted and rewritten from the local
        // ones, whether or not the purchase was already there.
        tells.append(u"DELETE FROM InventoryAmounts WHERE "_s + k);
        for (const TRecord &amount : amounts)
            tells.append(insertInto(u"InventoryAmounts"_s, inventoryKey + amountSent, amount));
        return tells;
    };
    return out;
}

QList<TRecord> invoiceItems(TDM &dm, const TRecord &row)
{
    return localRows(dm,
                     u"SELECT * FROM SaleItems WHERE StoreID IS ? AND Invoice=? ORDER BY Invoice, ProductID"_s,
                     {row.value(u"StoreID"_s), row.value(u"Invoice"_s)}, u"SaleItems"_s);
}

Outgoing sale(TDM &dm, const TRecord &row)
{
    const QString where = condition(saleKey, row);
    const QList<TRecord> items = invoiceItems(dm, row);
    // The first ask checks for the sale, and one further ask follows for each of its items.
    Outgoing out{{row.value(u"Invoice"_s)}, {u"SELECT Modified FROM Sales WHERE "_s + where}, {}};
    QStringList itemWheres;
    for (const TRecord &item : items) {
        itemWheres.append(where + u" AND "_s + condition(itemKey, item));
        // itemWheres keeps each item's WHERE at the same index as its ask, so answers.at(at + 1)
        // belongs to items.at(at).
        out.asks.append(u"SELECT Quantity FROM SaleItems WHERE "_s + itemWheres.last());
    }
    out.tells = [row, where, items, itemWheres](const QList<RemoteRows> &answers) {
        // An absent sale is inserted with its key and all sent columns. A present one has only the
        // sent columns updated, keyed by where.
        QStringList tells{answers.at(0).count() == 0 ? insertInto(u"Sales"_s, saleKey + saleSent, row)
                                                     : updateOf(u"Sales"_s, saleSent, row, where)};
        for (qsizetype at = 0; at < items.size(); ++at) {
            const TRecord &item = items.at(at);
            if (answers.at(at + 1).count() > 0) {
                // An item the server has gets only its Quantity updated; this statement writes
                // nothing to its Refunded.
                tells.append(u"UPDATE SaleItems SET Quantity="_s + As::whole(item.value(u"Quantity"_s))
                             + u" WHERE "_s + itemWheres.at(at));
            } else {
                // A new item gets the sale's key values, its ProductID, its Quantity and its
                // Refunded read as the first whole number in its text.
                tells.append(u"INSERT INTO SaleItems (StoreID,Invoice,ProductID,Quantity,Refunded) VALUES ("_s
                             + joined(saleKey, row, u","_s, false) + u','
                             + As::text(item.value(u"ProductID"_s)) + u','
                             + As::bare(item.value(u"Quantity"_s)) + u','
                             + As::numberInText(item.value(u"Refunded"_s)) + u')');
            }
        }
        return tells;
    };
    return out;
}

Outgoing refund(TDM &dm, const TRecord &row)
{
    const QString where = condition(refundKey, row);
    // The items are those of the sale whose StoreID and Invoice the refund row carries.
    const QList<TRecord> items = invoiceItems(dm, row);
    Outgoing out{{row.value(u"StoreID"_s), row.value(u"RefundID"_s)},
                 {u"SELECT Modified FROM Refunds WHERE "_s + where},
                 {}};
    // There is no ask per item: each item's Refunded is set by an UPDATE, which changes nothing
    // where the server lacks that item.
    out.tells = [row, where, items](const QList<RemoteRows> &answers) {
        QStringList tells{answers.at(0).count() == 0 ? insertInto(u"Refunds"_s, refundKey + refundSent, row)
                                                     : updateOf(u"Refunds"_s, refundSent, row, where)};
        for (const TRecord &item : items) {
            tells.append(u"UPDATE SaleItems SET Refunded="_s + As::whole(item.value(u"Refunded"_s))
                         + u" WHERE "_s + condition(saleKey, row) + u" AND "_s + condition(itemKey, item));
        }
        return tells;
    };
    return out;
}

// The statements of some marked rows (the rows' writes, the answers to
// their asks given) in one server transaction; their marks are cleared in
// one local transaction once the server has committed.
void sendRows(TDM &dm, TAstaDM &link, const QString &table, const QString &clear, const QList<Outgoing> &rows,
              const QList<QList<RemoteRows>> &answers)
{
    // The writes of every row in the batch go between BEGIN TRANSACTION and COMMIT in one run.
    QStringList tells{u"BEGIN TRANSACTION"_s};
    for (qsizetype row = 0; row < rows.size(); ++row)
        tells += rows.at(row).tells(answers.at(row));
    tells.append(u"COMMIT"_s);
    // If run throws, the local transaction below never starts, so every row of the batch stays
    // marked.
    link.run(tells);
    // withTransaction may run this again after a repair. Setting Modified=0 twice changes nothing.
    dm.withTransaction([&] {
        for (const Outgoing &row : rows)
            Sql::write(dm.DB(), clear, row.localKey, table);
    });
    SyncQueue::tellChanged();
}

// The marked rows go batch by batch: the asks of a batch in one round
// trip, then its writes in one server transaction. When the server refuses
// a batch, its rows go one by one, so that the rows before the refused one
// get through and the run ends at that row.
void push(TDM &dm, TAstaDM &link, const PushedTable &table)
{
    // LIMIT ? with SyncBatchRows fetches at most one batch. Since sent rows lose their mark, each
    // pass starts again at the first row still marked.
    const QString marked = u"SELECT * FROM %1 WHERE Modified=1 ORDER BY %2 LIMIT ?"_s.arg(table.name, table.order);
    const QString clear = u"UPDATE %1 SET Modified=0 WHERE %2"_s.arg(table.name, table.localKey);
    for (;;) {
        const QList<TRecord> rows = localRows(dm, marked, {SyncBatchRows}, table.name);
        if (rows.isEmpty())
            return;
        QList<Outgoing> batch;
        QStringList asks;
        for (const TRecord &row : rows) {
            batch.append(table.prepare(dm, row));
            asks += batch.last().asks;
        }
        // One run for all asks of the batch; the answers come back as a flat list in ask order.
        const QList<RemoteRows> allAnswers = link.run(asks);
        QList<QList<RemoteRows>> answers;
        qsizetype answered = 0;
        // Splits the flat answers back per row. If a sale with two items (3 asks) is followed by
        // another row with 1 ask, the sale takes answers 0 to 2 and the other row takes answer 3.
        for (const Outgoing &row : batch) {
            answers.append(allAnswers.mid(answered, row.asks.size()));
            answered += row.asks.size();
        }
        try {
            sendRows(dm, link, table.name, clear, batch, answers);
        } catch (const ERemoteError &) {
            // A single-row batch has nothing to retry, and a dropped link cannot take the retries,
            // so the error goes on.
            if (batch.size() == 1 || !link.active())
                throw;
            // The answers already fetched are reused and no asks are sent again. The first refused
            // row throws out of push, leaving it and every later row marked.
            for (qsizetype row = 0; row < batch.size(); ++row)
                sendRows(dm, link, table.name, clear, {batch.at(row)}, {answers.at(row)});
        }
    }
}

// How a pulled server column is read before it is stored locally.
enum class Read { Integer, Text, Currency, Truth };
struct PulledColumn {
    QString name;
    Read read;
};

QVariant pulledValue(const RemoteRows &rows, int row, const PulledColumn &column)
{
    switch (column.read) {
    case Read::Integer:
        return rows.asInteger(row, column.name);
    case Read::Currency:
        return rows.asCurrency(row, column.name);
    case Read::Truth:
        return rows.asBoolean(row, column.name);
    case Read::Text:
        // Text falls through to the read after the switch.
        break;
    }
    return rows.asString(row, column.name);
}

// The server's rows replace the local ones in one local transaction, so a
// copy that fails keeps the rows that were there.
void pull(TDM &dm, TAstaDM &link, TTable &table, const QString &name, const QList<PulledColumn> &columns)
{
    // The table is opened, and repaired when damaged, before the transaction starts, since no
    // repair can run inside one.
    dm.OpenTable(table);
    // The whole server table is fetched before the local transaction starts, so a failed fetch
    // leaves the local rows untouched.
    const RemoteRows rows = link.run(QStringList{u"SELECT * FROM "_s + name}).at(0);
    QStringList names;
    QStringList marks;
    for (const PulledColumn &column : columns) {
        names.append(Sql::quoted(column.name));
        marks.append(u"?"_s);
    }
    // ? marks keep the values typed as pulledValue read them. Local columns not listed take their
    // defaults.
    const QString insert = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(name, names.join(u','), marks.join(u','));
    dm.withTransaction([&] {
        // Deleting every local row first means a row removed on the server disappears locally as
        // well.
        Sql::write(dm.DB(), u"DELETE FROM "_s + name, {}, name);
        for (int row = 0; row < rows.count(); ++row) {
            QVariantList values;
            for (const PulledColumn &column : columns)
                values.append(pulledValue(rows, row, column));
            Sql::write(dm.DB(), insert, values, name);
        }
    });
}

void showStatus(const StatusFn &status, const QString &text)
{
    if (status)
        status(text);
    // processEvents lets the new status text paint before the next long step blocks.
    QCoreApplication::processEvents();
}

void runSteps(TDM &dm, TAstaDM &link, const StatusFn &status)
{
    using R = Read;
    // Each pushed table is opened before its step, so any repair happens outside the transactions.
    dm.OpenTable(dm.tblInventory);
    dm.OpenTable(dm.tblInventoryAmounts);
    showStatus(status, u"Synchronizing Inventory tables..."_s);
    // Inventory's local key matches all four columns with IS, as a purchase's key columns may be
    // NULL.
    push(dm, link,
         {u"Inventory"_s, u"StoreID, SupplierID, ProductID, PurchaseDate"_s,
          u"StoreID IS ? AND SupplierID IS ? AND ProductID IS ? AND PurchaseDate IS ?"_s, purchase});

    showStatus(status, u"Synchronizing PaymentTypes table..."_s);
    pull(dm, link, dm.tblPaymentTypes, u"PaymentTypes"_s, {{u"ID"_s, R::Integer}, {u"PaymentType"_s, R::Text}});

    showStatus(status, u"Synchronizing Products table..."_s);
    pull(dm, link, dm.tblProducts, u"Products"_s,
         {{u"ProductID"_s, R::Text},       {u"Description"_s, R::Text},     {u"UPCCode"_s, R::Text},
          {u"PLU"_s, R::Text},             {u"Group"_s, R::Text},           {u"Category"_s, R::Integer},
          {u"Department"_s, R::Integer},   {u"UnitOfMeasure"_s, R::Text},   {u"UnitOfOrder"_s, R::Integer},
          {u"PurchasePrice"_s, R::Currency}, {u"SellingPrice"_s, R::Currency}, {u"UnitOfSelling"_s, R::Integer},
          {u"SupplierID"_s, R::Text},      {u"MinimumInStock"_s, R::Integer}, {u"MaximumInStock"_s, R::Integer},
          {u"EnvHandling"_s, R::Truth},    {u"Active"_s, R::Truth}});

    dm.OpenTable(dm.tblSales);
    dm.OpenTable(dm.tblSalesItems);
    showStatus(status, u"Synchronizing Sales tables..."_s);
    // Sales are cleared locally by Invoice alone, though the server keys them by StoreID and
    // Invoice.
    push(dm, link, {u"Sales"_s, u"Invoice"_s, u"Invoice=?"_s, sale});

    dm.OpenTable(dm.tblRefunds);
    showStatus(status, u"Synchronizing Refunds table..."_s);
    push(dm, link, {u"Refunds"_s, u"StoreID, RefundID"_s, u"StoreID IS ? AND RefundID=?"_s, refund});

    showStatus(status, u"Synchronizing Stores table..."_s);
    pull(dm, link, dm.tblStores, u"Stores"_s,
         {{u"StoreID"_s, R::Text}, {u"Name"_s, R::Text}, {u"Status"_s, R::Integer}});

    showStatus(status, u"Synchronizing Suppliers table..."_s);
    pull(dm, link, dm.tblSuppliers, u"Suppliers"_s, {{u"SupplierID"_s, R::Text}, {u"Name"_s, R::Text}});
}

// Marks a run under way for as long as it lives.
class RunGuard
{
public:
    explicit RunGuard(TAstaDM &link)
        : m_link(link)
    {
        // A second call while the mark is set fails at once, whether it comes from the link's
        // callback or from elsewhere.
        if (link.synchronising())
            throw AppError(u"A synchronization with the server is already running."_s);
        link.setSynchronising(true);
    }
    // The mark is cleared on every exit from the run, including one by exception.
    ~RunGuard() { m_link.setSynchronising(false); }
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

private:
    TAstaDM &m_link;
};

} // namespace

void Synchronize(TDM &dm, TAstaDM &link, const StatusFn &status)
{
    RunGuard running(link);
    // SyncPending is cleared only at the end of a full run. A step that throws leaves it true.
    link.SyncPending = true;
    // Until a run completes, each connection of the link starts it again.
    link.setWaitingSynchronisation([&dm, &link, status] { Synchronize(dm, link, status); });
    if (!link.active()) {
        // Without a connection, this call only starts one and returns. The callback stored above
        // then does the run.
        link.activate();
        return;
    }
    // If a step throws, nothing is recorded and no signal is raised here. Batches already sent
    // keep their cleared marks.
    runSteps(dm, link, status);
    showStatus(status, u"Synchronization complete."_s);
    link.SyncPending = false;
    // The completion time comes from the program's Clock and goes to KVTL.ini in the configured
    // data folder.
    RecordSynchronization(TConfig::instance(), Clock::instance().now());
    SyncQueue::tellChanged();
}
