#include "store/DataFiles.h"

#include "config/Config.h"
#include "platform/WaitCursor.h"
#include "store/EngineError.h"
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "store/Sql.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Failures are named after the file, as no table could be read.
bool holdsTables(const QSqlDatabase &db, const QStringList &tables, const QString &file)
{
    for (const QString &table : tables) {
        const QVariant count =
            Sql::scalar(db, u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s,
                        {table}, file);
        if (count.toInt() == 0)
            return false;
    }
    return true;
}

// Whether to ask for another folder. A file that is there but cannot be
// read is shown instead: another folder would not mend it.
bool filesMissing(const QString &dataPath, int busyTimeoutMs, const TellUserFn &tellUser)
{
    bool missing = false;
    tellingErrors(tellUser, [&] { missing = !DataFilesPresent(dataPath, busyTimeoutMs); });
    return missing;
}

} // namespace

QString DatabaseFileName(const QString &dataPath)
{
    return dataPath + u"kvtl.db"_s;
}

bool DataFilesPresent(const QString &dataPath, int busyTimeoutMs)
{
    const QString file = DatabaseFileName(dataPath);
    if (!QFileInfo(file).isFile())
        return false;
    // Another till may hold the file for as long as the busy timeout.
    const WaitCursor waiting;
    // Writable, so that the journal of a till that died mid-transaction is
    // rolled back; a read-only connection fails on it.
    const Sql::ScopedConnection check(file, Maintenance::connectOptions(busyTimeoutMs));
    if (!check.isOpen())
        throw engineErrorFrom(check.lastError(), file);
    return holdsTables(check.db(), Schema::requiredTables(), file);
}

bool DataFilesPresent()
{
    return DataFilesPresent(TConfig::instance().DataPath);
}

void CheckDataFiles(TConfig &config, const AskDataFolderFn &askDataFolder, const TellUserFn &tellUser,
                    int busyTimeoutMs)
{
    bool answeredOk = true;
    while (answeredOk && filesMissing(config.DataPath, busyTimeoutMs, tellUser)) {
        answeredOk = askDataFolder && askDataFolder(config.DataPath);
        // A settings file that cannot be written is told; start-up goes on.
        tellingErrors(tellUser, [&config] { config.SaveUserSettings(); });
    }
}
