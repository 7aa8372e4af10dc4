#include "StatementTrace.h"

#include "store/Maintenance.h"

#include <stdexcept>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
int recordStatement(unsigned, void *context, void *, void *text)
{
    const QString statement = QString::fromUtf8(static_cast<const char *>(text));
    // Statements inside triggers come as comments naming the trigger.
    if (!statement.startsWith(u"--"_s))
        static_cast<QStringList *>(context)->append(statement);
    return 0;
}
}

StatementTrace::StatementTrace(const QSqlDatabase &db)
    : m_db(db)
{
    sqlite3_trace_v2(Maintenance::handleOf(m_db), SQLITE_TRACE_STMT, &recordStatement, &m_statements);
}

StatementTrace::~StatementTrace()
{
    sqlite3_trace_v2(Maintenance::handleOf(m_db), 0, nullptr, nullptr);
}

QStringList StatementTrace::reads() const
{
    QStringList reads;
    for (const QString &statement : m_statements) {
        if (statement.startsWith(u"SELECT"_s, Qt::CaseInsensitive) && !reads.contains(statement))
            reads.append(statement);
    }
    return reads;
}

QStringList QueryPlan(const QSqlDatabase &db, const QString &statement)
{
    // Through the engine itself, so the statement's ? marks may stay unbound.
    sqlite3_stmt *plan = nullptr;
    const QByteArray text = (u"EXPLAIN QUERY PLAN "_s + statement).toUtf8();
    if (sqlite3_prepare_v2(Maintenance::handleOf(db), text.constData(), -1, &plan, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(Maintenance::handleOf(db)));
    QStringList steps;
    while (sqlite3_step(plan) == SQLITE_ROW)
        steps.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3))));
    sqlite3_finalize(plan);
    return steps;
}
