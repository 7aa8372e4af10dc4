#pragma once

#include <QDate>
#include <QString>

class TConfig;
class TDM;

// The backup the program makes by itself: one at the first start of each
// day, with the archives older than the days kept (BackupDays in the store
// options, 0 for none of this) taken out of the backup folder.

// The day of the newest time-stamped archive in the data folder's backup folder; null when there is none.
QDate lastBackupDate(const QString &dataPath);

// Makes today's backup when the backup folder holds none of today yet, then
// removes the time-stamped archives made before the days kept (today is the
// first of them), and the working folders that a killed backup or restore
// left. Archives kept before a restore are left alone. Raises what
// the backup raises; returns its message, empty when none was due.
QString backUpAtFirstStartOfDay(TDM &dm, const TConfig &config);
