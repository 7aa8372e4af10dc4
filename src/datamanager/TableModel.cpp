/*
 * Shows one store table to a Qt view as an editable model that reads rows lazily and buffers
 * edits. Rows come in batches from a forward-only prepared query and are kept in m_rows as stored;
 * typed changes wait in m_edits, keyed by row number, until submit posts each row through the
 * table object inside a transaction, after which the stored values replace the shown ones. Ticks
 * are kept by key text rather than row number, so they outlive re-reading. Changes to tables the
 * server receives, or to their item tables, set the Modified mark so synchronisation sends the row
 * again. Rows appear only after openData.
 */
#include "datamanager/TableModel.h"

#include "app/Passwords.h"
#include "store/Maintenance.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QColor>
#include <QSqlField>

using namespace Qt::StringLiterals;

namespace {

// The mark column that tells the synchronisation a row still has to be sent.
const QString ModifiedField = u"Modified"_s;

// Tables whose rows the synchronisation sends while their Modified mark is set.
bool sentToServer(const QString &table)
{
    return table == u"Sales"_s || table == u"Refunds"_s || table == u"Inventory"_s;
}

// A row of these tables travels with the row it belongs to, which carries the mark.
struct Owner {
    QString table;
    QStringList fields; // the same names in both tables
};

std::optional<Owner> ownerOf(const QString &table)
{
    if (table == u"SaleItems"_s)
        return Owner{u"Sales"_s, {u"StoreID"_s, u"Invoice"_s}};
    if (table == u"InventoryAmounts"_s)
        return Owner{u"Inventory"_s, {u"StoreID"_s, u"SupplierID"_s, u"ProductID"_s, u"PurchaseDate"_s}};
    return std::nullopt;
}

// "o.StoreID IS i.StoreID AND ...": an empty store is the same store.
QString sameOwner(const Owner &owner, const QString &ownerAlias, const QString &itemAlias)
{
    QStringList conditions;
    for (const QString &field : owner.fields)
        conditions.append(ownerAlias + u'.' + Sql::quoted(field) + u" IS "_s + itemAlias + u'.' + Sql::quoted(field));
    return conditions.join(u" AND "_s);
}

// A password is shown only as being there: its stored form is a hash.
bool isPassword(const QString &table, const QString &field)
{
    return table == u"Security"_s && field == u"Password"_s;
}

// Shown for a set password; setData treats it being typed back as no change.
const QString PasswordSetMark = u"(set)"_s;

// Joins key parts; see keyText for how nulls are kept apart from empty strings.
const QString KeySeparator = QString(QChar(0x1f));

// The table's fields: as the open table object knows them, else as the
// engine lists them.
QSqlRecord fieldsOf(const TTable &table, const QSqlDatabase &db)
{
    // A closed table is listed by the engine; an open one by the object's field names only, as
    // untyped fields.
    if (!table.active())
        return db.record(table.name());
    QSqlRecord fields;
    for (const QString &name : table.fieldNames())
        fields.append(QSqlField(name));
    return fields;
}

} // namespace

TTableModel::TTableModel(TDM &dm, TTable &table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
    , m_table(table)
{
    // Fields are taken at construction so columnCount is right before the first opening.
    takeFields();
}

// The fields as the table has them now: the first opening may have
// repaired a table that could not be listed before.
void TTableModel::takeFields()
{
    m_fields = fieldsOf(m_table, database());
    // -1 matches no column, so in every other table data() returns values unchanged.
    m_passwordColumn = isPassword(tableName(), u"Password"_s) ? fieldIndex(u"Password"_s) : -1;
}

QString TTableModel::tableName() const
{
    return m_table.name();
}

QSqlDatabase TTableModel::database() const
{
    return m_dm.DB();
}

QSqlRecord TTableModel::record(int row) const
{
    // A row being edited returns its edited record, including values not yet posted.
    if (const auto edit = m_edits.constFind(row); edit != m_edits.cend())
        return edit->values;
    QSqlRecord values = m_fields;
    // value() past the end of a shorter stored list gives an invalid QVariant rather than failing.
    const QVariantList &stored = m_rows.at(row);
    for (int column = 0; column < values.count(); ++column)
        values.setValue(column, stored.value(column));
    return values;
}

void TTableModel::openData()
{
    // Opening may repair the table, so fields are taken afterwards; if opening throws, the model
    // is left untouched.
    m_dm.OpenTable(m_table);
    beginResetModel();
    takeFields();
    m_keyColumns.clear();
    for (const QString &field : m_table.keyFields())
        m_keyColumns.append(fieldIndex(field));
    // Any edits not submitted are discarded by every reopen.
    m_edits.clear();
    m_rows.clear();
    const bool reading = startReading(selectStatement());
    if (reading)
        m_rows = readRows(FirstRows);
    endResetModel();
    // The reset is finished before throwing, so the view is left consistent with no rows.
    if (!reading)
        throw engineErrorFrom(m_reader.lastError(), tableName());
}

// The statement is kept prepared for the next opening in the same order;
// one the connection let go of is prepared anew.
bool TTableModel::startReading(const QString &statement)
{
    // At-end is set first, so a failed start leaves canFetchMore false.
    m_atEnd = true;
    m_readCount = 0;
    // The same statement only runs the kept query again; if that fails, it falls through to a
    // fresh prepare.
    if (statement == m_readerStatement && m_reader.exec()) {
        m_atEnd = false;
        return true;
    }
    m_readerStatement.clear();
    m_reader = QSqlQuery(database());
    // Forward-only spares the driver from keeping rows for moving backwards.
    m_reader.setForwardOnly(true);
    if (!m_reader.prepare(statement) || !m_reader.exec())
        return false;
    m_readerStatement = statement;
    m_atEnd = false;
    return true;
}

QList<QVariantList> TTableModel::readRows(int count)
{
    QList<QVariantList> rows;
    // An inactive reader, finished by stopReading, is run again and skips the rows already read;
    // if that fails, reading ends.
    if (!m_reader.isActive() && !resumeReading()) {
        m_atEnd = true;
        return rows;
    }
    const int columns = m_fields.count();
    while (rows.size() < count && m_reader.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row.append(m_reader.value(column));
        rows.append(std::move(row));
    }
    m_readCount += int(rows.size());
    // A short batch means the result ran out, so the query is finished and no more fetches are
    // offered.
    if (rows.size() < count) {
        m_atEnd = true;
        m_reader.finish();
    }
    return rows;
}

void TTableModel::stopReading()
{
    if (m_reader.isActive())
        m_reader.finish();
}

// The read let go of runs again and passes over the rows it gave before.
bool TTableModel::resumeReading()
{
    if (!m_reader.exec())
        return false;
    // With 200 rows read, it steps past 200 rows before the next batch; if rows were deleted
    // meanwhile, the skip runs out and reading stops.
    for (int passed = 0; passed < m_readCount; ++passed) {
        if (!m_reader.next())
            return false;
    }
    return true;
}

bool TTableModel::canFetchMore(const QModelIndex &parent) const
{
    // A flat table: only the top level has rows.
    return !parent.isValid() && !m_atEnd;
}

void TTableModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QList<QVariantList> more = readRows(MoreRows);
    // An empty batch inserts nothing, since a range whose last row is before its first is not
    // valid.
    if (more.isEmpty())
        return;
    const int first = int(m_rows.size());
    // With 100 rows shown and 50 read, rows 100 to 149 are announced.
    beginInsertRows({}, first, first + int(more.size()) - 1);
    m_rows.append(std::move(more));
    endInsertRows();
}

bool TTableModel::sortByField(const QString &field)
{
    const int column = fieldIndex(field);
    if (column < 0)
        return false;
    const QStringList indexed = Maintenance::indexLeadingFields(database(), tableName());
    // Only a field that leads an index, or the first key field, is accepted, so the read follows
    // an index; otherwise it returns false and the order is unchanged.
    const bool leadsIndex = indexed.contains(field) || m_table.keyFields().value(0) == field;
    if (!leadsIndex)
        return false;
    m_sortColumn = column;
    // Reads again from the start in the new order, dropping unsubmitted edits.
    openData();
    return true;
}

QString TTableModel::sortField() const
{
    return m_sortColumn < 0 ? QString() : m_fields.fieldName(m_sortColumn);
}

void TTableModel::clearSortOrder()
{
    // Takes effect only at the next openData.
    m_sortColumn = -1;
}

// The field sorted by alone, so that the read follows its index as it
// stands (a tie-breaker would have the engine sort every row of a value
// most rows share, such as the walk-in customer); else the primary key.
QString TTableModel::selectStatement() const
{
    QStringList fields;
    for (int column = 0; column < m_fields.count(); ++column)
        fields.append(Sql::quoted(m_fields.fieldName(column)));
    // Sorting by Name gives ORDER BY "Name"; with no sort, the key fields; with no key fields, no
    // ORDER BY.
    const QStringList order =
        m_sortColumn >= 0 ? QStringList{m_fields.fieldName(m_sortColumn)} : m_table.keyFields();
    QStringList quotedOrder;
    for (const QString &field : order)
        quotedOrder.append(Sql::quoted(field));
    return u"SELECT "_s + fields.join(u", "_s) + u" FROM "_s + Sql::quoted(tableName())
           + (quotedOrder.isEmpty() ? QString() : u" ORDER BY "_s + quotedOrder.join(u", "_s));
}

// The key as the table holds it, whatever was typed into the row since.
QVariantList TTableModel::keyValues(int row) const
{
    QVariantList values;
    // Reads m_rows, so a new unposted row gives nulls.
    const QVariantList &stored = m_rows.at(row);
    for (int column : m_keyColumns)
        values.append(stored.value(column));
    return values;
}

QString TTableModel::keyText(const QVariantList &key)
{
    QStringList parts;
    for (const QVariant &value : key)
        parts.append(value.isNull() ? KeySeparator : value.toString());
    return parts.join(KeySeparator);
}

bool TTableModel::rowTicked(int row) const
{
    // An empty set answers at once, without building key text for every painted cell.
    return !m_ticked.isEmpty() && row >= 0 && row < rowCount() && m_ticked.contains(keyText(keyValues(row)));
}

void TTableModel::setRowTicked(int row, bool ticked)
{
    // A row already in the wanted state sends no signals.
    if (row < 0 || row >= rowCount() || rowTicked(row) == ticked)
        return;
    const QVariantList key = keyValues(row);
    if (ticked)
        m_ticked.insert(keyText(key), key);
    else
        m_ticked.remove(keyText(key));
    emit headerDataChanged(Qt::Vertical, row, row);
    // The whole row's tint changes, so every column is reported.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

QString TTableModel::firstFieldText(int row) const
{
    return data(index(row, 0)).toString();
}

void TTableModel::deleteTickedRows()
{
    // Rows are removed by stored key, so ticked rows not read into the view are removed too.
    m_dm.OpenTable(m_table);
    m_dm.withTransaction([&] {
        for (const QVariantList &key : std::as_const(m_ticked))
            m_table.remove(m_table.recordWithKey(key));
    });
    // If a removal throws, the exception passes this point and the ticks stay.
    m_ticked.clear();
    openData();
}

void TTableModel::deleteAllRows()
{
    // The model's open read is finished before the delete runs on the same table.
    stopReading();
    m_dm.withTransaction([&] { Sql::write(database(), u"DELETE FROM "_s + Sql::quoted(tableName()), {}, tableName()); });
    m_ticked.clear();
    openData();
}

int TTableModel::unsentRows() const
{
    // Rows whose mark is non-zero still have to be sent.
    if (sentToServer(tableName())) {
        return Sql::selectValue(database(),
                                u"SELECT count(*) FROM "_s + Sql::quoted(tableName()) + u" WHERE "_s
                                    + Sql::quoted(ModifiedField) + u" <> 0"_s,
                                {}, tableName())
            .toInt();
    }
    const std::optional<Owner> owner = ownerOf(tableName());
    // Only sale items are counted through their owner; inventory amounts give 0, although they
    // have an owner.
    if (!owner || owner->table != u"Sales"_s)
        return 0;
    // Counts the items whose sale is marked.
    return Sql::selectValue(database(),
                            u"SELECT count(*) FROM "_s + Sql::quoted(tableName()) + u" i WHERE EXISTS (SELECT 1 FROM "_s
                                + Sql::quoted(owner->table) + u" o WHERE o."_s + Sql::quoted(ModifiedField)
                                + u" <> 0 AND "_s + sameOwner(*owner, u"o"_s, u"i"_s) + u')',
                            {}, tableName())
        .toInt();
}

bool TTableModel::showsOnlyWhetherSet(const QString &field) const
{
    return isPassword(tableName(), field);
}

int TTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.count();
}

QVariant TTableModel::shownValue(int row, int column) const
{
    if (const auto edit = m_edits.constFind(row); edit != m_edits.cend())
        return edit->values.value(column);
    return m_rows.at(row).value(column);
}

QVariant TTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::BackgroundRole)
        return rowTicked(index.row()) ? QVariant(QColor(0xc8, 0xdc, 0xf5)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant value = shownValue(index.row(), index.column());
    // The hash is never shown: an empty value shows empty, any other value shows the set mark.
    if (index.column() == m_passwordColumn)
        return value.toString().isEmpty() ? QString() : PasswordSetMark;
    return value;
}

// Field names over the columns; a new row is marked, a ticked one ticked.
QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return m_fields.fieldName(section);
    // A new unposted row shows *, a ticked row shows a check mark.
    if (const auto edit = m_edits.constFind(section); edit != m_edits.cend() && edit->inserted)
        return u"*"_s;
    return rowTicked(section) ? u"\u2714"_s : QString();
}

Qt::ItemFlags TTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every cell is editable, key fields included.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// A new password is kept as its hash; the mark of a set one, or nothing
// typed, leaves the stored one as it is. A value as it was changes nothing.
bool TTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    QVariant typed = value;
    if (index.column() == m_passwordColumn) {
        const QString password = value.toString().trimmed();
        // Empty or the mark returns true without recording an edit, so the stored hash stays.
        if (password.isEmpty() || password == PasswordSetMark)
            return true;
        typed = HashPassword(password);
    }
    const QVariant shown = shownValue(index.row(), index.column());
    // Null and empty compare equal as variants, so nullness is compared too: a stored null with ""
    // typed is still recorded as an edit.
    if (typed == shown && typed.isNull() == shown.isNull())
        return true;
    auto edit = m_edits.find(index.row());
    if (edit == m_edits.end()) {
        QSqlRecord values = record(index.row());
        // Columns start ungenerated and only typed ones are set generated, so an update writes
        // just those, and markForServer can tell whether Modified itself was typed.
        for (int column = 0; column < values.count(); ++column)
            values.setGenerated(column, false);
        edit = m_edits.insert(index.row(), Edit{values, false});
    }
    edit->values.setValue(index.column(), typed);
    edit->values.setGenerated(index.column(), true);
    emit dataChanged(index, index);
    return true;
}

// Rows typed into from `from` on move by `by` rows.
void TTableModel::moveEdits(int from, int by)
{
    // Edits at rows 2 and 5 with 2 rows inserted at 3: 2 stays and 5 becomes 7. A new map is built
    // because the keys change.
    QMap<int, Edit> moved;
    for (auto edit = m_edits.cbegin(); edit != m_edits.cend(); ++edit)
        moved.insert(edit.key() >= from ? edit.key() + by : edit.key(), edit.value());
    m_edits = std::move(moved);
}

bool TTableModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    QSqlRecord empty = m_fields;
    for (int column = 0; column < empty.count(); ++column) {
        // New rows start all null and ungenerated, so an untouched new row counts as empty.
        empty.setNull(column);
        empty.setGenerated(column, false);
    }
    beginInsertRows({}, row, row + count - 1);
    // Existing edits shift first, so the new rows' entries do not collide with them.
    moveEdits(row, count);
    for (int added = 0; added < count; ++added) {
        // A placeholder of nulls keeps m_rows and m_edits aligned by row.
        m_rows.insert(row + added, QVariantList(m_fields.count()));
        m_edits.insert(row + added, Edit{empty, true});
    }
    endInsertRows();
    return true;
}

void TTableModel::removeShownRow(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    m_edits.remove(row);
    moveEdits(row + 1, -1);
    endRemoveRows();
}

bool TTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    // Last to first, so removing a row does not shift rows still to be removed. It stops at the
    // first refusal, with the higher rows already gone.
    for (int removed = row + count - 1; removed >= row; --removed) {
        const auto edit = m_edits.constFind(removed);
        // A new unposted row is only taken out of the view.
        const bool stored = edit == m_edits.cend() || !edit->inserted;
        if (stored && !deleteRowFromTable(removed))
            return false;
        removeShownRow(removed);
    }
    return true;
}

bool TTableModel::isEmptyNewRow(const Edit &edit)
{
    if (!edit.inserted)
        return false;
    for (int column = 0; column < edit.values.count(); ++column) {
        if (!edit.values.isNull(column))
            return false;
    }
    return true;
}

bool TTableModel::submit()
{
    // Keys are copied first because a successful post removes the row's edit. The loop stops at
    // the first refusal, with earlier rows already posted.
    const QList<int> rows = m_edits.keys();
    for (int row : rows) {
        const Edit edit = m_edits.value(row);
        // An empty new row is skipped and stays shown.
        if (isEmptyNewRow(edit))
            continue;
        const bool posted = edit.inserted ? insertRowIntoTable(row, edit.values) : updateRowInTable(row, edit.values);
        if (!posted)
            return false;
    }
    return true;
}

void TTableModel::revertRow(int row)
{
    const auto edit = m_edits.constFind(row);
    if (edit == m_edits.cend())
        return;
    // A new unposted row disappears on revert.
    if (edit->inserted) {
        removeShownRow(row);
        return;
    }
    m_edits.erase(edit);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TTableModel::revertAll()
{
    const QList<int> rows = m_edits.keys();
    // Reverse order, so removing an inserted row does not shift rows still to be reverted.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        revertRow(*row);
}

void TTableModel::revert()
{
    revertAll();
}

void TTableModel::dropEmptyNewRow()
{
    const QList<int> rows = m_edits.keys();
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        if (isEmptyNewRow(m_edits.value(*row)))
            removeShownRow(*row);
    }
}

// The engine's refusal is kept as the last error and told; the row keeps its edits.
bool TTableModel::refused(const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    // Kept so lastError reports the refusal to whoever submitted.
    m_lastError = QSqlError(text, text, QSqlError::StatementError);
    emit postFailed(text);
    return false;
}

// A row changed by hand in a table the server receives goes to the server
// again, unless the change was to the mark itself.
void TTableModel::markForServer(TRecord &record, const QSqlRecord &values) const
{
    const int mark = values.indexOf(ModifiedField);
    // No table the server receives, no mark column, or Modified typed by hand: the mark is left as
    // it is.
    if (!sentToServer(tableName()) || mark < 0 || values.isGenerated(mark))
        return;
    record.setValue(ModifiedField, 1);
}

void TTableModel::markOwnerForServer(const QSqlRecord &values) const
{
    const std::optional<Owner> owner = ownerOf(tableName());
    if (!owner)
        return;
    QStringList conditions;
    QVariantList keys;
    for (const QString &field : owner->fields) {
        conditions.append(Sql::quoted(field) + u" IS ?"_s);
        // Each owner key is matched with IS, so null keys find the owner.
        keys.append(Sql::storedValue(values.value(field)));
    }
    Sql::write(database(),
               u"UPDATE "_s + Sql::quoted(owner->table) + u" SET "_s + Sql::quoted(ModifiedField) + u" = 1 WHERE "_s
                   + conditions.join(u" AND "_s),
               keys, owner->table);
}

// The fields written, as stored (numbers and defaults the table gave a new
// row included), become what the view shows and the key by which the row
// is known from now on.
void TTableModel::showStoredRow(int row, const QSqlRecord &shown, const TRecord &stored, const QStringList &written)
{
    QVariantList values;
    values.reserve(m_fields.count());
    for (int column = 0; column < m_fields.count(); ++column) {
        const QString field = m_fields.fieldName(column);
        // Stored values are used for written fields, shown values for all others.
        values.append(written.contains(field) ? stored.value(field) : shown.value(column));
    }
    m_rows[row] = std::move(values);
    m_edits.remove(row);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

bool TTableModel::insertRowIntoTable(int row, const QSqlRecord &values)
{
    try {
        m_dm.OpenTable(m_table);
        TRecord stored = m_table.newRecord();
        for (int i = 0; i < values.count(); ++i) {
            // Only typed non-null values are set; the others are left to the table's defaults.
            if (values.isGenerated(i) && !values.isNull(i))
                stored.setValue(values.fieldName(i), values.value(i));
        }
        markForServer(stored, values);
        m_dm.withTransaction([&] {
            m_table.post(stored);
            markOwnerForServer(values);
        });
        // Every field of a new record counts as written, so numbers and defaults the table gave
        // appear in the view.
        showStoredRow(row, values, stored, stored.fieldNames());
        return true;
    } catch (const std::exception &error) {
        return refused(error);
    }
}

bool TTableModel::updateRowInTable(int row, const QSqlRecord &values)
{
    try {
        m_dm.OpenTable(m_table);
        // The row is found by the key as stored, so a typed key change updates the row it was.
        TRecord changed = m_table.recordWithKey(keyValues(row));
        for (int i = 0; i < values.count(); ++i) {
            if (values.isGenerated(i))
                changed.setValue(values.fieldName(i), values.value(i));
        }
        markForServer(changed, values);
        QStringList written;
        // Only the fields that really changed count as written.
        for (int position : changed.changed())
            written.append(changed.fieldNames().at(position));
        m_dm.withTransaction([&] {
            m_table.post(changed);
            markOwnerForServer(values);
        });
        showStoredRow(row, values, changed, written);
        return true;
    } catch (const std::exception &error) {
        return refused(error);
    }
}

bool TTableModel::deleteRowFromTable(int row)
{
    try {
        m_dm.OpenTable(m_table);
        // Values are taken before the removal, so the owner can still be marked from them.
        const QSqlRecord values = record(row);
        m_dm.withTransaction([&] {
            m_table.remove(m_table.recordWithKey(keyValues(row)));
            markOwnerForServer(values);
        });
        return true;
    } catch (const std::exception &error) {
        return refused(error);
    }
}
