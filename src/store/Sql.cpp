#include "store/Sql.h"

#include "store/Dialect.h"
#include "store/EngineError.h"
#include "store/Maintenance.h"

#include <QCache>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <QUuid>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// ISO text through Qt's own ISO writer, which reads no locale: values are
// bound by the dozen for each statement. It writes years 0 to 9999 only;
// others take the pattern.
QString dateText(const QDate &date)
{
    return date.year() >= 0 && date.year() <= 9999 ? date.toString(Qt::ISODate) : date.toString(u"yyyy-MM-dd"_s);
}

QString timeText(const QTime &time)
{
    return time.toString(Qt::ISODate);
}

QString dateTimeText(const QDateTime &dateTime)
{
    return dateText(dateTime.date()) + u' ' + timeText(dateTime.time());
}

// An empty date stays empty in the table rather than becoming empty text.
template <typename DateOrTime, typename Text>
QVariant textOrNull(const DateOrTime &value, Text text)
{
    return value.isValid() ? QVariant(text(value)) : QVariant();
}

// Enough for every statement the program writes; statements typed by users
// and reports past that push out the ones used longest ago.
constexpr int KeptPerConnection = 256;

// A prepared statement and the number of values it takes.
struct Kept {
    QSqlQuery query;
    int marks = 0;
};

// What the data path keeps for one connection.
struct Connection {
    // The driver the statements were prepared on; a connection opened again
    // under the same name has another, and the statements are dropped.
    const QSqlDriver *driver = nullptr;
    QCache<QString, Kept> statements{KeptPerConnection};
    Sql::RepairFn repair;
    // Damage met inside a transaction, repaired once the transaction has ended.
    std::optional<QString> damagedTable;
};

// A connection belongs to the thread that made it, and so do its statements.
std::unordered_map<QString, std::unique_ptr<Connection>> &connections()
{
    thread_local std::unordered_map<QString, std::unique_ptr<Connection>> all;
    return all;
}

Connection &connectionOf(const QSqlDatabase &db)
{
    std::unique_ptr<Connection> &connection = connections()[db.connectionName()];
    if (!connection)
        connection = std::make_unique<Connection>();
    if (connection->driver != db.driver()) {
        connection->statements.clear();
        connection->driver = db.driver();
    }
    return *connection;
}

// The number of ? marks of a prepared statement, as the engine counts them.
int marksOf(const QSqlQuery &query)
{
    const QVariant handle = query.result()->handle();
    return sqlite3_bind_parameter_count(*static_cast<sqlite3_stmt *const *>(handle.constData()));
}

Kept &keptStatement(Connection &connection, const QSqlDatabase &db, const QString &statement, const QString &table)
{
    if (Kept *kept = connection.statements.object(statement))
        return *kept;
    auto prepared = std::make_unique<Kept>(Kept{QSqlQuery(db)});
    prepared->query.setForwardOnly(true);
    if (!prepared->query.prepare(statement))
        throw engineErrorFrom(prepared->query.lastError(), table);
    prepared->marks = marksOf(prepared->query);
    Kept &kept = *prepared;
    connection.statements.insert(statement, prepared.release());
    return kept;
}

// Runs a kept statement once and hands it to read while it is positioned
// before its first row; the statement is reset afterwards, also on failure.
template <typename Read>
auto runKept(const QSqlDatabase &db, const QString &statement, const QVariantList &values, const QString &table,
             Read &&read)
{
    Kept &kept = keptStatement(connectionOf(db), db, statement, table);
    // A value missing would leave the one bound at the last run in its place.
    if (values.size() != kept.marks) {
        throw EDBEngineError::withText(
            EngineCode::StatementError,
            u"%1 values for the %2 parameters of: %3"_s.arg(values.size()).arg(kept.marks).arg(statement));
    }
    QSqlQuery &query = kept.query;
    struct Reset {
        QSqlQuery &query;
        ~Reset() { query.finish(); }
    } reset{query};
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, Sql::storedValue(values[i]));
    if (!query.exec())
        throw engineErrorFrom(query.lastError(), table);
    return read(query);
}

// The statement, repaired once and run again when it meets damage outside
// a transaction; inside one, the damage is noted for the end of it.
template <typename Read>
auto runRepairing(const QSqlDatabase &db, const QString &statement, const QVariantList &values,
                  const QString &table, Read &&read)
{
    try {
        return runKept(db, statement, values, table, read);
    } catch (const EDBEngineError &error) {
        Connection &connection = connectionOf(db);
        if (!error.isDamage() || !connection.repair)
            throw;
        if (Maintenance::insideTransaction(db)) {
            connection.damagedTable = table;
            throw;
        }
        connection.statements.clear();
        connection.repair(table);
    }
    return runKept(db, statement, values, table, read);
}

Sql::Rows readRows(QSqlQuery &query, const QString &table)
{
    const QSqlRecord shape = query.record();
    QStringList fields;
    for (int i = 0; i < shape.count(); ++i)
        fields.append(shape.fieldName(i));
    QVariantList values;
    while (query.next()) {
        for (int i = 0; i < fields.size(); ++i)
            values.append(query.value(i));
    }
    // A row that cannot be read ends the walk like the last row does; only the error tells them apart.
    if (query.lastError().isValid())
        throw engineErrorFrom(query.lastError(), table);
    return Sql::Rows(std::move(fields), std::move(values));
}

} // namespace

namespace Sql {

Rows::Rows(QStringList fields, QVariantList values)
    : m_fields(std::move(fields))
    , m_values(std::move(values))
{
}

Rows select(const QSqlDatabase &db, const QString &statement, const QVariantList &values, const QString &table)
{
    return runRepairing(db, statement, values, table, [&table](QSqlQuery &query) { return readRows(query, table); });
}

Written write(const QSqlDatabase &db, const QString &statement, const QVariantList &values, const QString &table)
{
    return runRepairing(db, statement, values, table, [](QSqlQuery &query) {
        return Written{query.numRowsAffected(), query.lastInsertId()};
    });
}

QVariant selectValue(const QSqlDatabase &db, const QString &statement, const QVariantList &values,
                     const QString &table)
{
    return runRepairing(db, statement, values, table, [&table](QSqlQuery &query) {
        if (query.next())
            return query.value(0);
        if (query.lastError().isValid())
            throw engineErrorFrom(query.lastError(), table);
        return QVariant();
    });
}

void setRepair(const QSqlDatabase &db, RepairFn repair)
{
    connectionOf(db).repair = std::move(repair);
}

void repairDamageMetInTransaction(const QSqlDatabase &db)
{
    Connection &connection = connectionOf(db);
    if (!connection.damagedTable)
        return;
    const QString table = *std::exchange(connection.damagedTable, std::nullopt);
    connection.statements.clear();
    connection.repair(table);
}

void forgetStatements(const QString &connectionName)
{
    connections().erase(connectionName);
}

int keptStatements(const QSqlDatabase &db)
{
    return int(connectionOf(db).statements.count());
}

QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values,
              const QString &table)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw engineErrorFrom(query.lastError(), table);
    for (const QVariant &value : values)
        query.addBindValue(storedValue(value));
    if (!query.exec())
        throw engineErrorFrom(query.lastError(), table);
    return query;
}

QSqlQuery runDialect(const QSqlDatabase &db, const QString &statement, const QVariantList &values,
                     const QString &table)
{
    return run(db, TranslateDialect(statement), values, table);
}

QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values,
                const QString &table)
{
    QSqlQuery query = run(db, statement, values, table);
    return query.next() ? query.value(0) : QVariant();
}

ScopedConnection::ScopedConnection(const QString &file, const QString &connectOptions)
    : m_name(u"kvtl-scoped-"_s + QUuid::createUuid().toString())
    , m_db(QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name))
{
    m_db.setDatabaseName(file);
    m_db.setConnectOptions(connectOptions);
    m_db.open();
}

ScopedConnection::~ScopedConnection()
{
    forgetStatements(m_name);
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

QVariant storedValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return textOrNull(value.toDate(), dateText);
    case QMetaType::QTime:
        return textOrNull(value.toTime(), timeText);
    case QMetaType::QDateTime:
        return textOrNull(value.toDateTime(), dateTimeText);
    default:
        return value;
    }
}

} // namespace Sql
