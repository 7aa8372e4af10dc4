#pragma once

#include <QDateTime>
#include <QString>

class TConfig;
class TDM;

// The data folder's backups: ZIP archives in its "Backup" folder, each
// holding a consistent copy of the store database ("kvtl.db") and the
// store's options file ("KVTL.ini") under their bare names. These return
// the texts the data manager shows; what they cannot handle they raise.

// DataPath + "Backup/".
QString backupFolder(const QString &dataPath);
// The archive of a backup made at `when`: "yyyy-MM-dd_hh-mm-ss.zip" in the backup folder.
QString backupArchiveName(const QString &dataPath, const QDateTime &when);

// The working folders of backups and restores in the backup folder start
// with this; each is removed with what it holds when the command ends.
QString backupWorkFolderPrefix();

// Makes a backup now while other tills may go on writing, opens the archive
// again and checks the database in it. Returns "Data backup up to <archive>.";
// an archive that fails its check is removed and the failure raised (AppError).
QString backupData(TDM &dm, const TConfig &config);

// The question to confirm before a restore.
QString restoreQuestion(const QString &dataPath);

// Restores the store database and options from an archive. The whole
// archive is checked first (bare names only, no links, good CRCs, a sound
// database holding the store's tables); then, under exclusive use of the
// store file, the current database and options are kept as
// "Backup/before-restore-<time stamp>.zip" and the file's contents replaced
// in one transaction that other tills see at their next statement. The
// store options are read again from the restored KVTL.ini and every table
// object is closed. Returns "Data restored.", "Error in Extract." (the
// archive cannot be read or holds what the program never writes),
// "Error:<code> Not all tables could be restored." (the database in it
// fails its check: the engine's code), "Could not close database, data
// files may be open." (another till holds the file), or nothing when the
// archive is not there. In every case but the first nothing has changed.
QString restoreData(TDM &dm, TConfig &config, const QString &archive);
