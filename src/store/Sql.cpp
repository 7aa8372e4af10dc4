#include "store/Sql.h"

#include "store/Dialect.h"
#include "store/EngineError.h"
#include "store/Maintenance.h"

#include <QCache>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QTime>
#include <QUuid>

#include <sqlite3.h>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Digits written in place: dates are bound by the dozen for each statement,
// and Qt's writers format through printf. Valid dates of the years 0 to
// 9999 only.
std::optional<std::array<char, 10>> isoDateDigits(const QDate &date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 0 || year > 9999)
        return std::nullopt;
    std::array<char, 10> digits{};
    const auto put = [&digits](std::size_t at, int value, std::size_t count) {
        for (std::size_t i = at + count; i-- > at; value /= 10)
            digits[i] = char('0' + value % 10);
    };
    put(0, year, 4);
    digits[4] = '-';
    put(5, month, 2);
    digits[7] = '-';
    put(8, day, 2);
    return digits;
}

QString dateText(const QDate &date)
{
    if (const std::optional<std::array<char, 10>> digits = isoDateDigits(date))
        return QString::fromLatin1(digits->data(), qsizetype(digits->size()));
    return date.toString(u"yyyy-MM-dd"_s);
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

// A statement prepared by the driver, which finalizes it when the
// connection closes; the data path runs it straight on the engine, so that
// a row costs no more than its values.
struct Kept {
    QSqlQuery query;
    // The names of its columns as the engine gave them at the last run, and
    // as the rows are read with.
    QByteArrayList engineNames;
    QStringList fields;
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

// The engine's statement behind a prepared query; null once the driver has
// finalized it (the connection was closed and opened again).
sqlite3_stmt *statementOf(const QSqlQuery &query)
{
    const QVariant handle = query.result()->handle();
    return handle.isValid() ? *static_cast<sqlite3_stmt *const *>(handle.constData()) : nullptr;
}

Kept &keptStatement(Connection &connection, const QSqlDatabase &db, const QString &statement, const QString &table)
{
    if (Kept *kept = connection.statements.object(statement)) {
        if (statementOf(kept->query))
            return *kept;
    }
    auto prepared = std::make_unique<Kept>(Kept{QSqlQuery(db), {}, {}});
    prepared->query.setForwardOnly(true);
    if (!prepared->query.prepare(statement))
        throw engineErrorFrom(prepared->query.lastError(), table);
    Kept &kept = *prepared;
    connection.statements.insert(statement, prepared.release());
    return kept;
}

// Null as the driver binds it: an empty variant, and null text, bytes or dates.
bool isNullValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    default:
        return value.isNull();
    }
}

int bindValue(sqlite3_stmt *statement, int parameter, const QVariant &given)
{
    // A date, the value bound most often, goes to the engine as it is written.
    if (given.typeId() == QMetaType::QDate) {
        if (const std::optional<std::array<char, 10>> digits = isoDateDigits(given.toDate()))
            return sqlite3_bind_text(statement, parameter, digits->data(), int(digits->size()), SQLITE_TRANSIENT);
    }
    const QVariant value = Sql::storedValue(given);
    if (isNullValue(value))
        return sqlite3_bind_null(statement, parameter);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, parameter, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, parameter, value.toDouble());
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// One run of a kept statement: its values bound, its rows stepped through,
// and the statement reset and its values let go when the run ends, also on
// failure, so that nothing holds the file after the call.
class Run
{
public:
    Run(const QSqlDatabase &db, const QString &statement, const QVariantList &values, const QString &table)
        : m_kept(keptStatement(connectionOf(db), db, statement, table))
        , m_statement(statementOf(m_kept.query))
        , m_table(table)
    {
        // A value missing would leave the one bound at the last run in its place.
        if (const int marks = sqlite3_bind_parameter_count(m_statement); values.size() != marks) {
            throw EDBEngineError::withText(
                EngineCode::StatementError,
                u"%1 values for the %2 parameters of: %3"_s.arg(values.size()).arg(marks).arg(statement));
        }
        for (int i = 0; i < values.size(); ++i) {
            if (bindValue(m_statement, i + 1, values[i]) != SQLITE_OK)
                fail(u"Unable to bind parameters"_s);
        }
    }
    ~Run()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Steps to the next row; false after the last one.
    bool next()
    {
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            fail(u"Unable to fetch row"_s);
        return false;
    }

    // The names of the columns, read again only when the engine's differ
    // from those of the last run: a statement the engine prepared again for
    // a changed table has the table's columns as they are now.
    const QStringList &fields()
    {
        const int count = sqlite3_column_count(m_statement);
        bool same = m_kept.engineNames.size() == count;
        for (int i = 0; same && i < count; ++i)
            same = m_kept.engineNames[i] == sqlite3_column_name(m_statement, i);
        if (!same) {
            m_kept.engineNames.clear();
            m_kept.fields.clear();
            for (int i = 0; i < count; ++i) {
                m_kept.engineNames.append(sqlite3_column_name(m_statement, i));
                m_kept.fields.append(QString::fromUtf8(m_kept.engineNames.last()).remove(u'"'));
            }
        }
        return m_kept.fields;
    }

    // A value as the driver reads it: whole numbers as 64-bit integers,
    // null as a null text.
    QVariant value(int column) const
    {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_statement, column);
        case SQLITE_NULL: {
            static const QVariant nullText(QMetaType::fromType<QString>());
            return nullText;
        }
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                              sqlite3_column_bytes(m_statement, column));
        default:
            // Read as the engine keeps it, so that it is converted once.
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                     sqlite3_column_bytes(m_statement, column));
        }
    }

    Sql::Written written() const
    {
        sqlite3 *db = sqlite3_db_handle(m_statement);
        const qint64 id = sqlite3_last_insert_rowid(db);
        return Sql::Written{sqlite3_changes(db), id ? QVariant(id) : QVariant()};
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        sqlite3 *db = sqlite3_db_handle(m_statement);
        throw engineErrorFrom(QSqlError(what, QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                                        QString::number(sqlite3_extended_errcode(db))),
                              m_table);
    }

    Kept &m_kept;
    sqlite3_stmt *m_statement;
    QString m_table;
};

// The statement, repaired once and run again when it meets damage outside
// a transaction; inside one, the damage is noted for the end of it.
template <typename Read>
auto runRepairing(const QSqlDatabase &db, const QString &statement, const QVariantList &values,
                  const QString &table, Read &&read)
{
    try {
        Run run(db, statement, values, table);
        return read(run);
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
    Run run(db, statement, values, table);
    return read(run);
}

Sql::Rows readRows(Run &run)
{
    bool more = run.next();
    // Named after the first step, which prepares the statement again when its table has changed.
    QStringList fields = run.fields();
    const qsizetype columns = fields.size();
    QVariantList values;
    for (; more; more = run.next()) {
        const qsizetype at = values.size();
        values.resize(at + columns);
        QVariant *row = values.data() + at;
        for (int i = 0; i < columns; ++i)
            row[i] = run.value(i);
    }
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
    return runRepairing(db, statement, values, table, readRows);
}

Written write(const QSqlDatabase &db, const QString &statement, const QVariantList &values, const QString &table)
{
    return runRepairing(db, statement, values, table, [](Run &run) {
        run.next();
        return run.written();
    });
}

QVariant selectValue(const QSqlDatabase &db, const QString &statement, const QVariantList &values,
                     const QString &table)
{
    return runRepairing(db, statement, values, table,
                        [](Run &run) { return run.next() ? run.value(0) : QVariant(); });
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
