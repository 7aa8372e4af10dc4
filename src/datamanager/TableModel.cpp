#include "datamanager/TableModel.h"

#include "app/Passwords.h"
#include "store/Maintenance.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QColor>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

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

const QString PasswordSetMark = u"(set)"_s;

const QString KeySeparator = QString(QChar(0x1f));

} // namespace

TTableModel::TTableModel(TDM &dm, TTable &table, QObject *parent)
    : QSqlTableModel(parent, dm.DB())
    , m_dm(dm)
    , m_table(table)
{
    setEditStrategy(OnRowChange);
    setTable(table.name());
}

void TTableModel::openData()
{
    m_dm.OpenTable(m_table);
    if (!select())
        throw engineErrorFrom(lastError(), tableName());
}

bool TTableModel::sortByField(const QString &field)
{
    const int column = record().indexOf(field);
    if (column < 0)
        return false;
    const QStringList indexed = Maintenance::indexLeadingFields(database(), tableName());
    const bool leadsIndex = indexed.contains(field) || m_table.keyFields().value(0) == field;
    if (!leadsIndex)
        return false;
    m_sortColumn = column;
    openData();
    return true;
}

QString TTableModel::sortField() const
{
    return m_sortColumn < 0 ? QString() : record().fieldName(m_sortColumn);
}

void TTableModel::clearSortOrder()
{
    m_sortColumn = -1;
}

// The field sorted by alone, so that the read follows its index as it
// stands (a tie-breaker would have the engine sort every row of a value
// most rows share, such as the walk-in customer); else the primary key.
QString TTableModel::orderByClause() const
{
    const QStringList fields =
        m_sortColumn >= 0 ? QStringList{record().fieldName(m_sortColumn)} : m_table.keyFields();
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(Sql::quoted(field));
    return quoted.isEmpty() ? QString() : u"ORDER BY "_s + quoted.join(u", "_s);
}

QVariantList TTableModel::keyValues(int row) const
{
    const QSqlRecord key = primaryValues(row);
    QVariantList values;
    for (const QString &field : m_table.keyFields())
        values.append(key.value(field));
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
    return !m_ticked.isEmpty() && m_ticked.contains(keyText(keyValues(row)));
}

void TTableModel::setRowTicked(int row, bool ticked)
{
    if (row < 0 || row >= rowCount() || rowTicked(row) == ticked)
        return;
    const QVariantList key = keyValues(row);
    if (ticked)
        m_ticked.insert(keyText(key), key);
    else
        m_ticked.remove(keyText(key));
    emit headerDataChanged(Qt::Vertical, row, row);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

QString TTableModel::firstFieldText(int row) const
{
    return data(index(row, 0)).toString();
}

void TTableModel::deleteTickedRows()
{
    m_dm.OpenTable(m_table);
    m_dm.withTransaction([&] {
        for (const QVariantList &key : std::as_const(m_ticked))
            m_table.remove(m_table.recordWithKey(key));
    });
    m_ticked.clear();
    openData();
}

void TTableModel::deleteAllRows()
{
    m_dm.withTransaction([&] { Sql::write(database(), u"DELETE FROM "_s + Sql::quoted(tableName()), {}, tableName()); });
    m_ticked.clear();
    openData();
}

int TTableModel::unsentRows() const
{
    if (sentToServer(tableName())) {
        return Sql::selectValue(database(),
                                u"SELECT count(*) FROM "_s + Sql::quoted(tableName()) + u" WHERE "_s
                                    + Sql::quoted(ModifiedField) + u" <> 0"_s,
                                {}, tableName())
            .toInt();
    }
    const std::optional<Owner> owner = ownerOf(tableName());
    if (!owner || owner->table != u"Sales"_s)
        return 0;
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

QVariant TTableModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::BackgroundRole)
        return rowTicked(index.row()) ? QVariant(QColor(0xc8, 0xdc, 0xf5)) : QVariant();
    if (showsOnlyWhetherSet(record().fieldName(index.column())) && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const bool set = !QSqlTableModel::data(index, Qt::EditRole).toString().isEmpty();
        return set ? PasswordSetMark : QString();
    }
    return QSqlTableModel::data(index, role);
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        const QString state = QSqlTableModel::headerData(section, orientation, role).toString();
        if (state == u"*"_s || state == u"!"_s)
            return state;
        return rowTicked(section) ? u"\u2714"_s : QString();
    }
    return QSqlTableModel::headerData(section, orientation, role);
}

// A new password is kept as its hash; the mark of a set one, or nothing
// typed, leaves the stored one as it is.
bool TTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !showsOnlyWhetherSet(record().fieldName(index.column())))
        return QSqlTableModel::setData(index, value, role);
    const QString typed = value.toString().trimmed();
    if (typed.isEmpty() || typed == PasswordSetMark)
        return true;
    return QSqlTableModel::setData(index, HashPassword(typed), role);
}

bool TTableModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (!QSqlTableModel::insertRows(row, count, parent))
        return false;
    m_insertedRow = row;
    return true;
}

bool TTableModel::pendingInsertIsEmpty() const
{
    if (m_insertedRow < 0 || m_insertedRow >= rowCount()
        || QSqlTableModel::headerData(m_insertedRow, Qt::Vertical).toString() != u"*"_s)
        return false;
    const QSqlRecord values = record(m_insertedRow);
    for (int i = 0; i < values.count(); ++i) {
        if (!values.isNull(i))
            return false;
    }
    return true;
}

bool TTableModel::submit()
{
    if (pendingInsertIsEmpty())
        return true;
    return QSqlTableModel::submit();
}

void TTableModel::dropEmptyNewRow()
{
    if (!pendingInsertIsEmpty())
        return;
    revertRow(m_insertedRow);
    m_insertedRow = -1;
}

// The engine's refusal is kept as the model's last error and told; the row keeps its edits.
bool TTableModel::refused(const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    setLastError(QSqlError(text, text, QSqlError::StatementError));
    emit postFailed(text);
    return false;
}

// A row changed by hand in a table the server receives goes to the server
// again, unless the change was to the mark itself.
void TTableModel::markForServer(TRecord &record, const QSqlRecord &values) const
{
    const int mark = values.indexOf(ModifiedField);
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
        keys.append(Sql::storedValue(values.value(field)));
    }
    Sql::write(database(),
               u"UPDATE "_s + Sql::quoted(owner->table) + u" SET "_s + Sql::quoted(ModifiedField) + u" = 1 WHERE "_s
                   + conditions.join(u" AND "_s),
               keys, owner->table);
}

// The stored row (numbers and defaults the table gave it included) becomes
// what the view shows and the key by which the row is read again.
void TTableModel::showStoredRow(int row, const TRecord &stored)
{
    for (int column = 0; column < record().count(); ++column) {
        const int field = stored.indexOf(record().fieldName(column));
        if (field >= 0)
            QSqlTableModel::setData(index(row, column), stored.value(field));
    }
}

bool TTableModel::insertRowIntoTable(const QSqlRecord &values)
{
    try {
        m_dm.OpenTable(m_table);
        TRecord stored = m_table.newRecord();
        for (int i = 0; i < values.count(); ++i) {
            if (values.isGenerated(i) && !values.isNull(i))
                stored.setValue(values.fieldName(i), values.value(i));
        }
        markForServer(stored, values);
        m_dm.withTransaction([&] {
            m_table.post(stored);
            markOwnerForServer(values);
        });
        showStoredRow(m_insertedRow, stored);
        m_insertedRow = -1;
        return true;
    } catch (const std::exception &error) {
        return refused(error);
    }
}

bool TTableModel::updateRowInTable(int row, const QSqlRecord &values)
{
    try {
        m_dm.OpenTable(m_table);
        TRecord changed = m_table.recordWithKey(keyValues(row));
        for (int i = 0; i < values.count(); ++i) {
            if (values.isGenerated(i))
                changed.setValue(values.fieldName(i), values.value(i));
        }
        markForServer(changed, values);
        m_dm.withTransaction([&] {
            m_table.post(changed);
            markOwnerForServer(values);
        });
        return true;
    } catch (const std::exception &error) {
        return refused(error);
    }
}

bool TTableModel::deleteRowFromTable(int row)
{
    try {
        m_dm.OpenTable(m_table);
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
