#include "datamanager/Backup.h"

#include "config/Config.h"
#include "datamanager/ZipArchive.h"
#include "platform/Clock.h"
#include "platform/WaitCursor.h"
#include "store/DataFiles.h"
#include "store/EngineError.h"
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "store/fDM.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString DatabaseEntry = u"kvtl.db"_s;
const QString OptionsEntry = u"KVTL.ini"_s;

QString timeStamp(const QDateTime &when)
{
    return when.toString(u"yyyy-MM-dd_hh-mm-ss"_s);
}

QString optionsFile(const QString &dataPath)
{
    return dataPath + OptionsEntry;
}

QString madeBackupFolder(const QString &dataPath)
{
    const QString folder = backupFolder(dataPath);
    if (!QDir().mkpath(folder))
        throw AppError(u"Unable to create the folder "_s + folder);
    return folder;
}

// A working folder inside the backup folder, removed with what it holds.
class ScratchFolder
{
public:
    explicit ScratchFolder(const QString &backupFolder)
        : m_folder(backupFolder + backupWorkFolderPrefix() + u"XXXXXX"_s)
    {
        if (!m_folder.isValid())
            throw AppError(u"Unable to write to "_s + backupFolder);
    }

    QString file(const QString &name) const { return m_folder.filePath(name); }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

void requireDatabase(const TDM &dm)
{
    if (!dm.connected())
        throw EDBEngineError(EngineCode::TableNotFound, {dm.databaseFile()});
}

// The entries of an archive: the database copy, and the options file when the data folder has one.
QList<ZipArchive::Entry> archiveEntries(const QString &databaseCopy, const QString &dataPath)
{
    QList<ZipArchive::Entry> entries{{DatabaseEntry, databaseCopy}};
    if (QFileInfo(optionsFile(dataPath)).isFile())
        entries.append({OptionsEntry, optionsFile(dataPath)});
    return entries;
}

struct Unpacked {
    QString database;
    QString options; // empty when the archive holds none
};

// Unpacks the archive into the folder and checks the database in it.
// Raises ZipArchive::Refused or the engine error of the database's check.
Unpacked unpackedAndChecked(const QString &archive, const QString &folder)
{
    const QHash<QString, QString> files = ZipArchive::unpackChecked(archive, folder, {DatabaseEntry, OptionsEntry});
    if (!files.contains(DatabaseEntry))
        throw EDBEngineError(EngineCode::TableNotFound, {DatabaseEntry});
    Maintenance::checkStoreFile(files.value(DatabaseEntry), Schema::requiredTables());
    return {files.value(DatabaseEntry), files.value(OptionsEntry)};
}

void checkWrittenArchive(const QString &archive, const QString &backupFolder)
{
    try {
        const ScratchFolder scratch(backupFolder);
        unpackedAndChecked(archive, scratch.path());
    } catch (const AppError &error) {
        QFile::remove(archive);
        throw AppError(u"The backup "_s + archive + u" failed its check and was removed: "_s + error.message());
    }
}

// The store file as it stands, damaged or not, with the options file: what
// a restore replaces. Runs under exclusive use of the store file.
void keepCurrentData(TDM &dm, const QString &dataPath, const ScratchFolder &scratch)
{
    const QString folder = madeBackupFolder(dataPath);
    const QString copy = scratch.file(u"current.db"_s);
    Maintenance::copyPagesTo(dm.DB(), copy);
    const QString kept = folder + u"before-restore-"_s + timeStamp(Clock::instance().now()) + u".zip"_s;
    ZipArchive::write(kept, archiveEntries(copy, dataPath));
}

void restoreOptions(TConfig &config, const QString &unpackedOptions)
{
    if (unpackedOptions.isEmpty())
        return;
    QFile source(unpackedOptions);
    QSaveFile target(optionsFile(config.DataPath));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)
        || target.write(source.readAll()) < 0 || !target.commit())
        throw AppError(u"Unable to write to "_s + optionsFile(config.DataPath));
    // The options in memory are written back at shutdown: they must be the restored ones.
    config.LoadStoreOptions();
}

QString tablesNotRestored(int code)
{
    return u"Error:"_s + QString::number(code) + u" Not all tables could be restored."_s;
}

} // namespace

QString backupFolder(const QString &dataPath)
{
    return dataPath + u"Backup/"_s;
}

QString backupWorkFolderPrefix()
{
    return u"work-"_s;
}

QString backupArchiveName(const QString &dataPath, const QDateTime &when)
{
    return backupFolder(dataPath) + timeStamp(when) + u".zip"_s;
}

QString backupData(TDM &dm, const TConfig &config)
{
    const WaitCursor working;
    requireDatabase(dm);
    const QString folder = madeBackupFolder(config.DataPath);
    const QString archive = backupArchiveName(config.DataPath, Clock::instance().now());
    {
        const ScratchFolder scratch(folder);
        const QString copy = scratch.file(DatabaseEntry);
        Maintenance::copyConsistently(dm.DB(), copy);
        ZipArchive::write(archive, archiveEntries(copy, config.DataPath));
    }
    checkWrittenArchive(archive, folder);
    return u"Data backup up to "_s + archive + u'.';
}

QString restoreQuestion(const QString &dataPath)
{
    return u"Are you sure you want to overwrite your existing data in"_s + u' ' + dataPath + u' '
           + u"with this archived data?"_s;
}

QString restoreData(TDM &dm, TConfig &config, const QString &archive)
{
    if (!QFileInfo(archive).isFile())
        return {};
    const WaitCursor working;
    requireDatabase(dm);
    const ScratchFolder scratch(madeBackupFolder(config.DataPath));
    Unpacked unpacked;
    try {
        unpacked = unpackedAndChecked(archive, scratch.path());
    } catch (const ZipArchive::Refused &) {
        return u"Error in Extract."_s;
    } catch (const EDBEngineError &error) {
        return tablesNotRestored(error.code());
    }
    try {
        const Maintenance::ExclusiveUse held(dm.DB(), dm.databaseFile());
        keepCurrentData(dm, config.DataPath, scratch);
        Maintenance::replaceContents(dm.DB(), unpacked.database);
    } catch (const EDBEngineError &error) {
        if (error.code() != EngineCode::AccessDenied)
            throw;
        return u"Could not close database, data files may be open."_s;
    }
    // A backup made by an earlier version is brought up to this one, as the
    // next start would; screens opened from now on read the restored tables.
    dm.UpgradeDatabase();
    for (TTable *table : dm.tables())
        table->close();
    restoreOptions(config, unpacked.options);
    return u"Data restored."_s;
}
