/*
 * Wraps one table of a named connection for the database module: open() reads the live columns,
 * primary key, row number field and evaluated defaults, and every other public call requires it
 * first. Reads turn a Selection into SELECT text (translated filter, ORDER BY the index fields
 * then the remaining key fields), keep that text in m_statements under a key built from the read's
 * shape, and turn the returned rows into TRecords carrying their key values. Writes go through
 * post(), which inserts a new record or updates the changed fields of one by the key it was read
 * with; update and remove match the row by that recorded key.
 */
#include "store/Table.h"

#include "store/Dialect.h"
#include "store/EngineError.h"
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "store/Sql.h"

using namespace Qt::StringLiterals;

TTable::TTable(QString connectionName, QString tableName)
    : m_connection(std::move(connectionName))
    , m_name(std::move(tableName))
{
}

QSqlDatabase TTable::db() const
{
    // The false argument fetches the named connection without opening it.
    return QSqlDatabase::database(m_connection, false);
}

void TTable::open()
{
    // Reopening an active table does nothing, so a changed table layout is seen only after close()
    // and open().
    if (m_active)
        return;
    const QSqlDatabase database = db();
    if (!Maintenance::tableExists(database, m_name))
        throw EDBEngineError(EngineCode::TableNotFound, {m_name});
    Maintenance::probeTable(database, m_name);
    const Maintenance::Columns columns = Maintenance::tableColumns(database, m_name);
    m_fields = columns.fields;
    m_key = columns.primaryKey;
    m_keyPositions.clear();
    // Positions of the key fields among all fields; fetch and completeInserted build each record's
    // key values from them.
    for (const QString &field : m_key)
        m_keyPositions.append(int(m_fields.indexOf(field)));
    m_rowNumberField = columns.rowNumberField;
    readDefaults(columns.defaults);
    m_indexFields.clear();
    // Kept statement texts are keyed by field positions and index names, which may differ after
    // reopening, so they are dropped here.
    m_statements.clear();
    m_active = true;
}

// The defaults are worked out once, so a posted row can be completed
// without reading it back.
void TTable::readDefaults(const QStringList &expressions)
{
    // An empty expression means no default and becomes NULL; expressions {"", "0"} give "SELECT
    // NULL, 0", whose single row holds the defaults in field order.
    QStringList values;
    for (const QString &expression : expressions)
        values.append(expression.isEmpty() ? u"NULL"_s : expression);
    const Sql::Rows defaults = Sql::select(db(), u"SELECT "_s + values.join(u", "_s), {}, m_name);
    m_defaults = defaults.row(0);
}

void TTable::close()
{
    // Only the flag changes; the cached fields and statements stay until the next open() replaces
    // them.
    m_active = false;
}

void TTable::requireOpen() const
{
    if (!m_active)
        throw AppError(u"Cannot perform this operation on a closed dataset ("_s + m_name + u')');
}

const QStringList &TTable::fieldNames() const
{
    requireOpen();
    return m_fields;
}

const QStringList &TTable::keyFields() const
{
    requireOpen();
    return m_key;
}

QStringList TTable::indexFields(const QString &index) const
{
    requireOpen();
    // An empty index name stands for the primary key.
    if (index.isEmpty())
        return m_key;
    if (const auto known = m_indexFields.constFind(index); known != m_indexFields.cend())
        return *known;
    // The engine's name for the index comes from the table and index names; an empty column list
    // means no such index, which is an error rather than an unordered read.
    const QStringList fields = Maintenance::indexColumns(db(), Schema::sqlIndexName(m_name, index));
    if (fields.isEmpty())
        throw EDBEngineError::withText(EngineCode::StatementError,
                                       u"Index '"_s + index + u"' does not exist in the table '"_s + m_name + u'\'');
    m_indexFields.insert(index, fields);
    return fields;
}

QString TTable::whereClause(const Selection &selection)
{
    // A filter of only spaces reads all rows; the parentheses keep the translated filter whole
    // before the ORDER BY appended later.
    if (selection.filter.trimmed().isEmpty())
        return {};
    return u" WHERE ("_s + TranslateDialect(selection.filter) + u')';
}

const QString &TTable::remembered(const QString &key, const std::function<QString()> &write) const
{
    auto found = m_statements.constFind(key);
    if (found == m_statements.cend())
        found = m_statements.insert(key, write());
    return *found;
}

const QString &TTable::selectText(const Selection &selection, const Reading &reading) const
{
    // The bound values are not part of the key, so one text serves every value; last() with filter
    // "StoreID=?" on the primary index gives "SELECT 1 DESC |StoreID=?".
    const QString key = u"SELECT "_s + QString::number(reading.limit) + (reading.reversed ? u" DESC "_s : u" "_s)
                        + selection.index + u'|' + selection.filter;
    return remembered(key, [&] { return writeSelect(selection, reading); });
}

QString TTable::writeSelect(const Selection &selection, const Reading &reading) const
{
    QString statement = u"SELECT * FROM "_s + Sql::quoted(m_name) + whereClause(selection);
    QStringList fields = indexFields(selection.index);
    // Rows equal on a secondary index follow the primary key, so the order is always the same.
    for (const QString &field : m_key) {
        if (!fields.contains(field))
            fields.append(field);
    }
    QStringList order;
    // Every column gets DESC when reversed, so the whole order flips, ties included.
    for (const QString &field : fields)
        order.append(Sql::quoted(field) + (reading.reversed ? u" DESC"_s : u""_s));
    if (!order.isEmpty())
        statement += u" ORDER BY "_s + order.join(u", "_s);
    // A limit of 0 means no LIMIT clause.
    if (reading.limit > 0)
        statement += u" LIMIT "_s + QString::number(reading.limit);
    return statement;
}

QList<TRecord> TTable::fetch(const QString &statement, const QVariantList &values) const
{
    QList<TRecord> records;
    const Sql::Rows rows = Sql::select(db(), statement, values, m_name);
    records.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        // Each row's values come in the order of SELECT *, taken as the order of m_fields; the key
        // values recorded here are what update and remove later match on.
        TRecord record(m_fields, rows.row(i));
        for (int position : m_keyPositions)
            record.m_key.append(record.m_values[position]);
        records.append(record);
    }
    return records;
}

QList<TRecord> TTable::rows(const Selection &selection) const
{
    requireOpen();
    return fetch(selectText(selection, {}), selection.values);
}

std::optional<TRecord> TTable::first(const Selection &selection) const
{
    requireOpen();
    const QList<TRecord> found = fetch(selectText(selection, {.limit = 1}), selection.values);
    return found.isEmpty() ? std::nullopt : std::optional<TRecord>(found.first());
}

std::optional<TRecord> TTable::last(const Selection &selection) const
{
    requireOpen();
    // The reversed order with LIMIT 1 yields the last row in index order without reading the rest.
    const QList<TRecord> found = fetch(selectText(selection, {.reversed = true, .limit = 1}), selection.values);
    return found.isEmpty() ? std::nullopt : std::optional<TRecord>(found.first());
}

int TTable::count(const Selection &selection) const
{
    requireOpen();
    // The index is left out of the key because order does not change a count.
    const QString &statement = remembered(u"COUNT|"_s + selection.filter, [&]() -> QString {
        return u"SELECT count(*) FROM "_s + Sql::quoted(m_name) + whereClause(selection);
    });
    return Sql::selectValue(db(), statement, selection.values, m_name).toInt();
}

std::optional<TRecord> TTable::findKey(const QVariantList &values, const QString &index) const
{
    requireOpen();
    const QStringList fields = indexFields(index);
    QStringList conditions;
    // Only as many conditions as both lists allow: two values against a five-field key compare the
    // first two fields, and values beyond the index fields are dropped by mid(). With no values
    // the filter is empty and the first row of the table is returned; a null value matches
    // nothing, since = never holds for NULL.
    for (int i = 0; i < values.size() && i < fields.size(); ++i)
        conditions.append(Sql::quoted(fields[i]) + u" = ?"_s);
    return first({conditions.join(u" AND "_s), values.mid(0, fields.size()), index});
}

TRecord TTable::newRecord() const
{
    requireOpen();
    TRecord record(m_fields, {});
    // Marked new so that post() inserts it.
    record.m_new = true;
    return record;
}

TRecord TTable::recordWithKey(const QVariantList &keyValues) const
{
    requireOpen();
    // Every field starts null and the record is not new, so post() updates only the fields set on
    // it, and remove() deletes by the given key.
    TRecord record(m_fields, QVariantList(m_fields.size()));
    record.m_key = keyValues;
    return record;
}

void TTable::post(TRecord &record)
{
    requireOpen();
    if (record.isNew())
        insert(record);
    else
        update(record);
}

TRecord TTable::appendRecord(const QVariantList &values)
{
    requireOpen();
    // Fewer values than fields is allowed; the fields left over take their defaults.
    if (values.size() > m_fields.size()) {
        throw EDBEngineError::withText(EngineCode::StatementError,
                                       u"Too many values (%1) for the %2 fields of the table '%3'"_s
                                           .arg(values.size())
                                           .arg(m_fields.size())
                                           .arg(m_name));
    }
    TRecord record = newRecord();
    for (int i = 0; i < values.size(); ++i)
        record.setValue(m_fields[i], values[i]);
    insert(record);
    return record;
}

// Which fields a statement names, as a key for the statements written once.
QString TTable::fieldsKey(const QString &kind, const QList<int> &positions)
{
    // fieldsKey("INSERT", {0, 2, 5}) gives "INSERT 0 2 5", so inserts that set the same fields
    // share one statement text.
    QString key = kind;
    for (int position : positions)
        key += u' ' + QString::number(position);
    return key;
}

void TTable::insert(TRecord &record)
{
    QList<int> positions;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        // An empty value leaves the field to its default (and an auto number to the table).
        if (!record.m_changed.contains(i) || record.m_values[i].isNull())
            continue;
        positions.append(i);
        values.append(record.m_values[i]);
    }
    const QString &statement = remembered(fieldsKey(u"INSERT"_s, positions), [&]() -> QString {
        QStringList columns;
        for (int position : positions)
            columns.append(Sql::quoted(m_fields[position]));
        QString written = u"INSERT INTO "_s + Sql::quoted(m_name);
        // With no field set, the row is made wholly from the table's defaults.
        if (columns.isEmpty())
            return written + u" DEFAULT VALUES"_s;
        return written + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s
               + QStringList(columns.size(), u"?"_s).join(u", "_s) + u')';
    });
    const Sql::Written written = Sql::write(db(), statement, values, m_name);
    completeInserted(record, written.lastInsertId);
}

void TTable::completeInserted(TRecord &record, const QVariant &rowId) const
{
    QStringList numbered;
    for (int i = 0; i < m_fields.size(); ++i) {
        QVariant &value = record.m_values[i];
        // Fields not sent take the defaults evaluated when the table was opened; sent values are
        // converted as the engine stores them, so the record matches a read-back row.
        if (value.isNull())
            value = m_defaults.value(i);
        else
            value = Sql::storedValue(value);
        if (value.isNull() && m_key.contains(m_fields[i])) {
            // A key field still empty was numbered by the table: the row number field equals the
            // insert id, other key fields must be read.
            if (m_fields[i] == m_rowNumberField)
                value = rowId;
            else
                numbered.append(m_fields[i]);
        }
    }
    // A number that the table gives a field of a composite key (a refund's)
    // is known only by reading it.
    if (!numbered.isEmpty()) {
        QStringList columns;
        for (const QString &field : numbered)
            columns.append(Sql::quoted(field));
        const Sql::Rows assigned = Sql::select(db(), u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s
                                                         + Sql::quoted(m_name) + u" WHERE rowid = ?"_s,
                                               {rowId}, m_name);
        // If the row is not found the numbered fields stay null.
        for (int i = 0; i < numbered.size() && !assigned.isEmpty(); ++i)
            record.m_values[m_fields.indexOf(numbered[i])] = assigned.value(0, i);
    }
    // The record now behaves like a row read from the table: a later post() updates it by its
    // stored key.
    record.m_new = false;
    record.m_changed.clear();
    record.m_key.clear();
    for (int position : m_keyPositions)
        record.m_key.append(record.m_values[position]);
}

QString TTable::keyCondition() const
{
    QStringList conditions;
    for (const QString &field : m_key)
        conditions.append(Sql::quoted(field) + u" IS ?"_s);
    return conditions.join(u" AND "_s);
}

void TTable::update(TRecord &record)
{
    // With nothing changed, no statement runs.
    if (record.m_changed.isEmpty())
        return;
    QList<int> positions;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!record.m_changed.contains(i))
            continue;
        positions.append(i);
        values.append(record.m_values[i]);
    }
    const QString &statement = remembered(fieldsKey(u"UPDATE"_s, positions), [&]() -> QString {
        QStringList assignments;
        for (int position : positions)
            assignments.append(Sql::quoted(m_fields[position]) + u" = ?"_s);
        return u"UPDATE "_s + Sql::quoted(m_name) + u" SET "_s + assignments.join(u", "_s) + u" WHERE "_s
               + keyCondition();
    });
    // SET values come first and key values last, in the order of the ? marks; the key is the one
    // recorded when the record was read, so a changed key field still finds the old row, and the
    // key is then refreshed from the new values.
    Sql::write(db(), statement, values + record.m_key, m_name);
    record.m_changed.clear();
    record.m_key.clear();
    for (int position : m_keyPositions)
        record.m_key.append(record.m_values[position]);
}

void TTable::remove(const TRecord &record)
{
    requireOpen();
    const QString &statement =
        remembered(u"DELETE"_s, [this]() -> QString { return u"DELETE FROM "_s + Sql::quoted(m_name) + u" WHERE "_s + keyCondition(); });
    // All removals share one statement, since the condition always names the full primary key.
    Sql::write(db(), statement, record.m_key, m_name);
}
