#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The statements that a connection runs while the trace lives, as the
// program wrote them (with their ? marks), so that tests can look at the
// engine's plan for the very statements the code runs.
class StatementTrace
{
public:
    explicit StatementTrace(const QSqlDatabase &db);
    ~StatementTrace();
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    const QStringList &statements() const { return m_statements; }
    // The statements that read (SELECT ...), each once.
    QStringList reads() const;
    void clear() { m_statements.clear(); }

private:
    QSqlDatabase m_db;
    QStringList m_statements;
};

// The steps of the engine's plan for a statement, one line each
// ("SEARCH Sales USING INDEX Sales_Date (<expr>=?)").
QStringList QueryPlan(const QSqlDatabase &db, const QString &statement);
// Whether the engine's program for a statement takes values from the rows
// of the table itself, rather than only from its indexes.
bool ReadsTableRows(const QSqlDatabase &db, const QString &statement, const QString &table);
