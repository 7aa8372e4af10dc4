/*
 * Hooks the engine's trace callback on the connection's raw handle, so each statement's text is
 * appended to m_statements until the destructor removes the hook. QueryPlan and ReadsTableRows
 * prepare EXPLAIN forms of a statement straight on the engine through EngineStatement, so unbound
 * ? marks are accepted, and then read the result rows.
 */
#include "StatementTrace.h"

#include "store/Maintenance.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <stdexcept>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {
// A statement run by the engine itself, so that its ? marks may stay unbound.
class EngineStatement
{
public:
    EngineStatement(const QSqlDatabase &db, const QString &statement)
    {
        const QByteArray text = statement.toUtf8();
        // Prepared on the same handle as the Qt connection, so it sees the same tables; a failure
        // throws the engine's message.
        if (sqlite3_prepare_v2(Maintenance::handleOf(db), text.constData(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(Maintenance::handleOf(db)));
    }
    ~EngineStatement() { sqlite3_finalize(m_statement); }
    EngineStatement(const EngineStatement &) = delete;
    EngineStatement &operator=(const EngineStatement &) = delete;

    void bind(int mark, const QString &value)
    {
        const QByteArray text = value.toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, since the local array is freed on
        // return.
        sqlite3_bind_text(m_statement, mark, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    bool next() { return sqlite3_step(m_statement) == SQLITE_ROW; }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)));
    }
    int number(int column) const { return sqlite3_column_int(m_statement, column); }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// With SQLITE_TRACE_STMT the last argument is the statement text before binding, which is why the
// ? marks stay.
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
    // A zero mask removes the hook, so the callback never appends to the list after it is gone.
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
    EngineStatement plan(db, u"EXPLAIN QUERY PLAN "_s + statement);
    QStringList steps;
    // Column 3 of EXPLAIN QUERY PLAN is the detail text.
    while (plan.next())
        steps.append(plan.text(3));
    return steps;
}

bool ReadsTableRows(const QSqlDatabase &db, const QString &statement, const QString &table)
{
    EngineStatement root(db, u"SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"_s);
    root.bind(1, table);
    if (!root.next())
        throw std::runtime_error("no such table");
    const int tablePage = root.number(0);
    // The program's steps: opcode, P1 (the cursor), P2 (for OpenRead, the page opened).
    struct Step {
        QString opcode;
        int cursor;
        int page;
    };
    QList<Step> steps;
    EngineStatement program(db, u"EXPLAIN "_s + statement);
    while (program.next())
        steps.append({program.text(1), program.number(2), program.number(3)});
    QSet<int> onTheTable;
    for (const Step &step : steps) {
        // An index has a root page of its own, so index cursors are left out. With the table at
        // page 5, OpenRead 0 5 marks cursor 0, while OpenRead 1 7 does not.
        if (step.opcode == u"OpenRead"_s && step.page == tablePage)
            onTheTable.insert(step.cursor);
    }
    // A seek that the engine defers is made only when a column of the row is read.
    static const QStringList rowReads{u"Column"_s, u"Rowid"_s, u"SeekRowid"_s, u"NotExists"_s};
    return std::any_of(steps.cbegin(), steps.cend(), [&](const Step &step) {
        return onTheTable.contains(step.cursor) && rowReads.contains(step.opcode);
    });
}
