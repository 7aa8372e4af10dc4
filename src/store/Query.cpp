/*
 * Keeps a statement in the program's dialect, its bound values and an optional record filter,
 * translates them to the engine's SQL when run, and holds the result as TRecord rows that all
 * share one field list. open() reads rows; execSQL() writes and leaves no rows behind.
 */
#include "store/Query.h"

#include "store/Dialect.h"
#include "store/Sql.h"

using namespace Qt::StringLiterals;

TQuery::TQuery(QSqlDatabase db, QString sql, QVariantList values)
    : m_db(std::move(db))
    , m_sql(std::move(sql))
    , m_values(std::move(values))
{
}

void TQuery::setFilter(const QString &condition, const QVariantList &values)
{
    m_filter = condition;
    m_filterValues = values;
}

QString TQuery::engineStatement() const
{
    const QString statement = TranslateDialect(m_sql);
    if (m_filter.trimmed().isEmpty())
        return statement;
    // The statement becomes a subquery, so the filter's condition sees the statement's output
    // field names. Its ? marks come after the statement's own, which is why open() binds m_values
    // followed by m_filterValues.
    return u"SELECT * FROM ("_s + statement + u") WHERE "_s + TranslateDialect(m_filter);
}

void TQuery::open()
{
    // Cleared before the select, so an open that raises leaves no rows from an earlier run.
    m_fields.clear();
    m_rows.clear();
    const Sql::Rows rows = Sql::select(m_db, engineStatement(), m_values + m_filterValues);
    m_fields = rows.fields();
    for (int i = 0; i < rows.count(); ++i)
        m_rows.append(TRecord(m_fields, rows.row(i)));
}

int TQuery::execSQL()
{
    m_fields.clear();
    m_rows.clear();
    // Only m_sql and m_values are used here; the record filter takes no part.
    return Sql::write(m_db, TranslateDialect(m_sql), m_values).rowsAffected;
}

QVariant TQuery::value(const QString &field) const
{
    return m_rows.isEmpty() ? QVariant() : m_rows.first().value(field);
}
