#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A statement run straight on the engine, for the bulk rows of the CSV
// files: the values go between the engine and the file as UTF-8, with no
// conversion on the way. Errors arrive as the store's engine errors.
class EngineStatement
{
public:
    EngineStatement(const QSqlDatabase &db, const QString &statement, const QString &table);
    ~EngineStatement();
    EngineStatement(const EngineStatement &) = delete;
    EngineStatement &operator=(const EngineStatement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }
    // True while there is a row; throws when the step fails.
    bool step();
    // Ready for the next values; the bound values are kept until replaced.
    void reset();
    // The engine's error of the last call, as the store reports it.
    [[noreturn]] void fail() const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    QString m_table;
};
