#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Running statements on the store database. Failures become EDBEngineError,
// named after the table the statement is about.
namespace Sql {

// The rows a statement returned, read whole: the field names, then the
// values row after row.
class Rows
{
public:
    Rows() = default;
    Rows(QStringList fields, QVariantList values);

    const QStringList &fields() const { return m_fields; }
    int count() const { return m_fields.isEmpty() ? 0 : int(m_values.size() / m_fields.size()); }
    bool isEmpty() const { return m_values.isEmpty(); }
    QVariant value(int row, int column) const { return m_values.at(row * m_fields.size() + column); }
    QVariantList row(int row) const { return m_values.mid(row * m_fields.size(), m_fields.size()); }

private:
    QStringList m_fields;
    QVariantList m_values;
};

// What a statement that writes did.
struct Written {
    int rowsAffected = 0;
    QVariant lastInsertId;
};

// The data path: every lookup, read and write of the program and the
// transaction guard. A statement is prepared once per connection and
// statement text and kept for the next call; its values are bound and its
// rows read straight on the engine, whole, and the statement reset before
// the call returns, so nothing holds the file after it. Damage that a
// statement meets outside a transaction is repaired once (on a connection
// given a repair, setRepair) and the statement runs again; damage met
// inside a transaction waits for the rollback (repairDamageMetInTransaction)
// and the error travels on.
Rows select(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {},
            const QString &table = {});
Written write(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {},
              const QString &table = {});
// The first column of the first row, null when there is no row.
QVariant selectValue(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {},
                     const QString &table = {});

using RepairFn = std::function<void(const QString &table)>;
// Gives the connection the repair that damage met by its statements calls.
void setRepair(const QSqlDatabase &db, RepairFn repair);
// Repairs damage that a statement met inside the transaction that has just
// ended; nothing when there was none.
void repairDamageMetInTransaction(const QSqlDatabase &db);
// Lets go of the statements kept for a connection; called before it closes.
void forgetStatements(const QString &connectionName);
// How many statements are kept for the connection.
int keptStatements(const QSqlDatabase &db);

// One-off statements (the schema, checks, the repair, tools): prepared for
// this one call.
QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {},
              const QString &table = {});
// Runs a statement of the program's dialect (translated first), with bound values.
QSqlQuery runDialect(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {},
                     const QString &table = {});
// The first column of the first row, null when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {},
                const QString &table = {});
// A name quoted for the engine.
QString quoted(const QString &name);
// A value as the engine stores it: dates and times as ISO text, truth values as 0/1.
QVariant storedValue(const QVariant &value);

// A connection of its own on a database file, for a short task (a check, a
// repair copy, a tool); closed and removed when it goes out of scope.
class ScopedConnection
{
public:
    explicit ScopedConnection(const QString &file, const QString &connectOptions = {});
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;

    // Whether the file could be opened; lastError() says why not.
    bool isOpen() const { return m_db.isOpen(); }
    QSqlError lastError() const { return m_db.lastError(); }
    const QSqlDatabase &db() const { return m_db; }
    const QString &name() const { return m_name; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace Sql
