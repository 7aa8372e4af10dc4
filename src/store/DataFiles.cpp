#include "store/DataFiles.h"

#include "config/Config.h"
#include "store/EngineError.h"
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "store/Sql.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A file the engine cannot read counts as one without the tables.
bool holdsTables(const QSqlDatabase &db, const QStringList &tables)
{
    try {
        return std::all_of(tables.begin(), tables.end(),
                           [&db](const QString &table) { return Maintenance::tableExists(db, table); });
    } catch (const EDBEngineError &) {
        return false;
    }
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
    while (answeredOk && !DataFilesPresent(config.DataPath)) {
        answeredOk = askDataFolder && askDataFolder(config.DataPath);
        config.SaveUserSettings();
    }
}
