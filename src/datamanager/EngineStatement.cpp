/*
 * Wraps one sqlite3 prepared statement on the engine handle behind a QSqlDatabase, finalized when
 * the wrapper dies. Every engine failure passes through fail, which builds the store's error from
 * the connection's last error message and extended code and throws it.
 */
#include "datamanager/EngineStatement.h"

#include "store/EngineError.h"
#include "store/Maintenance.h"

#include <QSqlError>

#include <sqlite3.h>

EngineStatement::EngineStatement(const QSqlDatabase &db, const QString &statement, const QString &table)
    : m_db(Maintenance::handleOf(db))
    , m_table(table)
{
    const QByteArray text = statement.toUtf8();
    // A failed prepare throws from the constructor, so the destructor does not run.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
        fail();
}

EngineStatement::~EngineStatement()
{
    // Finalizing a null statement does nothing, so this is harmless whatever the statement holds.
    sqlite3_finalize(m_statement);
}

bool EngineStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // fail always throws, so no value is needed after it.
    fail();
}

void EngineStatement::reset()
{
    sqlite3_reset(m_statement);
}

void EngineStatement::fail() const
{
    // Read from the connection, so it describes the last engine call made on it.
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    throw engineErrorFrom(QSqlError(QString(), message, QSqlError::StatementError,
                                    QString::number(sqlite3_extended_errcode(m_db))),
                          m_table);
}
