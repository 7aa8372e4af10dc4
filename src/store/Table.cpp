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
    return QSqlDatabase::database(m_connection, false);
}

void TTable::open()
{
    if (m_active)
        return;
    const QSqlDatabase database = db();
    if (!Maintenance::tableExists(database, m_name))
        throw EDBEngineError(EngineCode::TableNotFound, {m_name});
    Maintenance::probeTable(database, m_name);
    const Maintenance::Columns columns = Maintenance::tableColumns(database, m_name);
    m_fields = columns.fields;
    m_key = columns.primaryKey;
    m_rowNumberField = columns.rowNumberField;
    readDefaults(columns.defaults);
    m_indexFields.clear();
    m_active = true;
}

// The defaults are worked out once, so a posted row can be completed
// without reading it back.
void TTable::readDefaults(const QStringList &expressions)
{
    QStringList values;
    for (const QString &expression : expressions)
        values.append(expression.isEmpty() ? u"NULL"_s : expression);
    const Sql::Rows defaults = Sql::select(db(), u"SELECT "_s + values.join(u", "_s), {}, m_name);
    m_defaults = defaults.row(0);
}

void TTable::close()
{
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
    if (index.isEmpty())
        return m_key;
    if (const auto known = m_indexFields.constFind(index); known != m_indexFields.cend())
        return *known;
    const QStringList fields = Maintenance::indexColumns(db(), Schema::sqlIndexName(m_name, index));
    if (fields.isEmpty())
        throw EDBEngineError::withText(EngineCode::StatementError,
                                       u"Index '"_s + index + u"' does not exist in the table '"_s + m_name + u'\'');
    m_indexFields.insert(index, fields);
    return fields;
}

QString TTable::whereClause(const Selection &selection)
{
    if (selection.filter.trimmed().isEmpty())
        return {};
    return u" WHERE ("_s + TranslateDialect(selection.filter) + u')';
}

QString TTable::selectText(const Selection &selection, const Reading &reading) const
{
    QString statement = u"SELECT * FROM "_s + Sql::quoted(m_name) + whereClause(selection);
    QStringList fields = indexFields(selection.index);
    // Rows equal on a secondary index follow the primary key, so the order is always the same.
    for (const QString &field : m_key) {
        if (!fields.contains(field))
            fields.append(field);
    }
    QStringList order;
    for (const QString &field : fields)
        order.append(Sql::quoted(field) + (reading.reversed ? u" DESC"_s : u""_s));
    if (!order.isEmpty())
        statement += u" ORDER BY "_s + order.join(u", "_s);
    if (reading.limit > 0)
        statement += u" LIMIT "_s + QString::number(reading.limit);
    return statement;
}

QList<TRecord> TTable::fetch(const QString &statement, const QVariantList &values) const
{
    QList<TRecord> records;
    const Sql::Rows rows = Sql::select(db(), statement, values, m_name);
    for (int i = 0; i < rows.count(); ++i) {
        TRecord record(m_fields, rows.row(i));
        for (const QString &field : m_key)
            record.m_key.append(record.value(field));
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
    const QList<TRecord> found = fetch(selectText(selection, {.reversed = true, .limit = 1}), selection.values);
    return found.isEmpty() ? std::nullopt : std::optional<TRecord>(found.first());
}

int TTable::count(const Selection &selection) const
{
    requireOpen();
    const QString statement = u"SELECT count(*) FROM "_s + Sql::quoted(m_name) + whereClause(selection);
    return Sql::selectValue(db(), statement, selection.values, m_name).toInt();
}

std::optional<TRecord> TTable::findKey(const QVariantList &values, const QString &index) const
{
    requireOpen();
    const QStringList fields = indexFields(index);
    QStringList conditions;
    for (int i = 0; i < values.size() && i < fields.size(); ++i)
        conditions.append(Sql::quoted(fields[i]) + u" = ?"_s);
    return first({conditions.join(u" AND "_s), values.mid(0, fields.size()), index});
}

TRecord TTable::newRecord() const
{
    requireOpen();
    TRecord record(m_fields, {});
    record.m_new = true;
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

void TTable::insert(TRecord &record)
{
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        // An empty value leaves the field to its default (and an auto number to the table).
        if (!record.m_changed.contains(i) || record.m_values[i].isNull())
            continue;
        columns.append(Sql::quoted(m_fields[i]));
        marks.append(u"?"_s);
        values.append(record.m_values[i]);
    }
    QString statement = u"INSERT INTO "_s + Sql::quoted(m_name);
    if (columns.isEmpty())
        statement += u" DEFAULT VALUES"_s;
    else
        statement += u" ("_s + columns.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u')';
    const Sql::Written written = Sql::write(db(), statement, values, m_name);
    completeInserted(record, written.lastInsertId);
}

void TTable::completeInserted(TRecord &record, const QVariant &rowId) const
{
    QStringList numbered;
    for (int i = 0; i < m_fields.size(); ++i) {
        QVariant &value = record.m_values[i];
        if (value.isNull())
            value = m_defaults.value(i);
        else
            value = Sql::storedValue(value);
        if (value.isNull() && m_key.contains(m_fields[i])) {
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
        for (int i = 0; i < numbered.size() && !assigned.isEmpty(); ++i)
            record.m_values[m_fields.indexOf(numbered[i])] = assigned.value(0, i);
    }
    record.m_new = false;
    record.m_changed.clear();
    record.m_key.clear();
    for (const QString &field : m_key)
        record.m_key.append(record.value(field));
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
    if (record.m_changed.isEmpty())
        return;
    QStringList assignments;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!record.m_changed.contains(i))
            continue;
        assignments.append(Sql::quoted(m_fields[i]) + u" = ?"_s);
        values.append(record.m_values[i]);
    }
    Sql::write(db(), u"UPDATE "_s + Sql::quoted(m_name) + u" SET "_s + assignments.join(u", "_s) + u" WHERE "_s
                         + keyCondition(),
               values + record.m_key, m_name);
    record.m_changed.clear();
    record.m_key.clear();
    for (const QString &field : m_key)
        record.m_key.append(record.value(field));
}

void TTable::remove(const TRecord &record)
{
    requireOpen();
    Sql::write(db(), u"DELETE FROM "_s + Sql::quoted(m_name) + u" WHERE "_s + keyCondition(), record.m_key, m_name);
}
