/*
 * Makes the automatic once-a-day backup and prunes the backup folder. The last backup day is read
 * only from archive names of the form date_time.zip, so files named otherwise are never counted
 * and never deleted. A backup is made when none of today exists; then the archives older than the
 * kept days and stale working folders are removed.
 */
#include "datamanager/ScheduledBackup.h"

#include "config/Config.h"
#include "datamanager/Backup.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

struct Archive {
    QString file;
    QDate day;
};

// The archives named by their time stamp alone, oldest first.
QList<Archive> stampedArchives(const QString &dataPath)
{
    // Only the date part is captured; an impossible date such as month 13 fails fromString and the
    // file is skipped. The fixed-width stamp makes name order date order, so the list's last entry
    // is the newest.
    static const QRegularExpression stamped(u"^(\\d{4}-\\d{2}-\\d{2})_\\d{2}-\\d{2}-\\d{2}\\.zip$"_s);
    const QDir folder(backupFolder(dataPath));
    QList<Archive> archives;
    for (const QString &name : folder.entryList({u"*.zip"_s}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = stamped.match(name);
        const QDate day = match.hasMatch() ? QDate::fromString(match.captured(1), u"yyyy-MM-dd"_s) : QDate();
        if (day.isValid())
            archives.append({folder.filePath(name), day});
    }
    return archives;
}

void removeArchivesBefore(const QString &dataPath, QDate firstKeptDay)
{
    for (const Archive &archive : stampedArchives(dataPath)) {
        if (archive.day < firstKeptDay)
            QFile::remove(archive.file);
    }
}

// A program killed in the middle of a backup or restore leaves its working
// folder; none is in use for a whole day.
void removeLeftWorkFolders(const QString &dataPath, QDate today)
{
    const QDir folder(backupFolder(dataPath));
    const QFileInfoList left =
        folder.entryInfoList({backupWorkFolderPrefix() + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &work : left) {
        // Only folders last modified before yesterday go, so one touched yesterday or today
        // survives.
        if (work.lastModified().date() < today.addDays(-1))
            QDir(work.filePath()).removeRecursively();
    }
}

} // namespace

QDate lastBackupDate(const QString &dataPath)
{
    const QList<Archive> archives = stampedArchives(dataPath);
    return archives.isEmpty() ? QDate() : archives.last().day;
}

QString backUpAtFirstStartOfDay(TDM &dm, const TConfig &config)
{
    if (config.BackupDays == 0)
        return {};
    const QDate today = Clock::instance().today();
    QString made;
    if (lastBackupDate(config.DataPath) < today)
        made = backupData(dm, config);
    // With BackupDays 7 and today the 10th, the first kept day is the 4th: archives of the 3rd and
    // earlier are deleted, and the 4th through the 10th (seven days) stay.
    removeArchivesBefore(config.DataPath, today.addDays(1 - config.BackupDays));
    removeLeftWorkFolders(config.DataPath, today);
    return made;
}
