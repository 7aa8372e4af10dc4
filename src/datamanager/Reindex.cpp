/*
 * Turns a re-index request for one named table into the text shown to the user. The table object
 * is closed, the store's re-index runs on it, and the table is opened again on every path. Engine
 * errors become message text; any other exception still propagates after the reopen attempt.
 */
#include "datamanager/Reindex.h"

#include "store/EngineError.h"
#include "store/Maintenance.h"
#include "store/fDM.h"

using namespace Qt::StringLiterals;

namespace {

QString failureText(const EDBEngineError &error)
{
    // Access denied gets its own plain explanation; every other engine error shows its code and
    // message.
    if (error.code() == EngineCode::AccessDenied)
        return u"Re-index failed: To re-index this table no one else can have it open."_s;
    return u"Error: \"%1\" \"%2\""_s.arg(error.code()).arg(error.engineMessage());
}

QString outcomeText(Maintenance::Reindexed outcome)
{
    return outcome == Maintenance::Reindexed::NotNeeded ? u"Table requires no re-indexing."_s
                                                        : u"Re-Indexing successful."_s;
}

// After a failure that is already being told, a table that will not open
// stays closed: its own error would only hide the first.
void reopenAfterFailure(TDM &dm, TTable &table)
{
    try {
        dm.OpenTable(table);
    } catch (const std::exception &) {
    }
}

} // namespace

QString reindexTable(TDM &dm, const QString &tableName)
{
    TTable *table = tableName.isEmpty() ? nullptr : dm.table(tableName);
    if (!table)
        return u"Cannot re-index this dataset"_s;
    // Closed first so the table object does not hold the table open during the re-index.
    table->close();
    QString text;
    try {
        text = outcomeText(Maintenance::reindex(dm.DB(), table->name()));
    } catch (const EDBEngineError &error) {
        reopenAfterFailure(dm, *table);
        return failureText(error);
    } catch (...) {
        reopenAfterFailure(dm, *table);
        throw;
    }
    // After success a failed reopen propagates, unlike after a failure.
    dm.OpenTable(*table);
    return text;
}
