/*
 * Decides whether a data folder holds a usable database: a kvtl.db file that opens read-only and
 * has every table the schema requires. CheckDataFiles keeps asking for another folder until one
 * passes or the question is declined.
 */
#include "config/DataFiles.h"

#include "config/Config.h"
#include "platform/Guarded.h"
#include "store/Schema.h"
#include "store/Sql.h"

#include <QFileInfo>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// One prepared query runs once per table name. A failed prepare or run counts as a missing table,
// and an empty list returns true.
bool holdsTables(const QSqlDatabase &db, const QStringList &tables)
{
    QSqlQuery query(db);
    if (!query.prepare(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"_s))
        return false;
    for (const QString &table : tables) {
        query.addBindValue(table);
        if (!query.exec() || !query.next() || query.value(0).toInt() == 0)
            return false;
    }
    return true;
}

} // namespace

QString DatabaseFileName(const QString &dataPath)
{
    return dataPath + u"kvtl.db"_s;
}

bool DataFilesPresent(const QString &dataPath)
{
    const QString file = DatabaseFileName(dataPath);
    if (!QFileInfo(file).isFile())
        return false;
    const Sql::ScopedConnection check(file, u"QSQLITE_OPEN_READONLY"_s);
    return check.isOpen() && holdsTables(check.db(), Schema::requiredTables());
}

bool DataFilesPresent()
{
    return DataFilesPresent(TConfig::instance().DataPath);
}

void CheckDataFiles(TConfig &config, const AskDataFolderFn &askDataFolder)
{
    bool answeredOk = true;
    // The user settings are saved after every answer, even a declined one. Without an
    // askDataFolder function the loop runs at most once.
    while (answeredOk && !DataFilesPresent(config.DataPath)) {
        answeredOk = askDataFolder && askDataFolder(config.DataPath);
        // A settings file that cannot be written is shown; start-up goes on.
        guarded([&config] { config.SaveUserSettings(); });
    }
}
