/*
 * Turns a query's already-read rows into a list-backed row source for the report engine by copying
 * each record's values. ReadOnlyReportRows first opens a read-only connection of its own to the
 * store file, runs the template's statement there, and hands on the rows.
 */
#include "store/ReportRows.h"

#include "store/EngineError.h"
#include "store/Maintenance.h"
#include "store/Query.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <vector>

std::shared_ptr<const RowSource> ReportRows(const TQuery &query)
{
    std::vector<QVariantList> rows;
    for (const TRecord &record : query.rows())
        rows.push_back(record.values());
    return std::make_shared<ListRows>(query.fieldNames(), std::move(rows));
}

std::shared_ptr<const RowSource> ReadOnlyReportRows(TDM &dm, const QString &statement)
{
    const Sql::ScopedConnection reader(
        dm.databaseFile(),
        QStringLiteral("QSQLITE_OPEN_READONLY;") + Maintenance::connectOptions(TDM::DefaultBusyTimeoutMs));
    // The file is opened before the statement is looked at, so an unopenable file raises its own
    // error, named after the file.
    if (!reader.isOpen())
        throw engineErrorFrom(reader.lastError(), dm.databaseFile());
    if (statement.trimmed().isEmpty())
        throw EDBEngineError::withText(EngineCode::StatementError, QStringLiteral("No SQL statement to run"));
    // The reader connection closes when this function returns, by which time ReportRows has copied
    // the values out.
    TQuery query(reader.db(), statement);
    query.open();
    return ReportRows(query);
}
