#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3;

// The pieces of the store database that only the local SQLite engine has:
// connection settings, soundness checks and the repair. Nothing outside
// the database module calls the engine this directly.
namespace Maintenance {

// Rollback journal (a data folder may be shared, where WAL cannot work),
// every commit synced to disk, and a wait of busyTimeoutMs for another till.
QString connectOptions(int busyTimeoutMs);
void configureConnection(const QSqlDatabase &db);
// Where the engine writes its temporary files.
void setTemporaryFolder(const QString &folder);

// The engine's handle of a connection.
sqlite3 *handleOf(const QSqlDatabase &db);
// Whether the connection is inside a transaction.
bool insideTransaction(const QSqlDatabase &db);

bool tableExists(const QSqlDatabase &db, const QString &table);

struct Columns {
    QStringList fields;     // in position order
    QStringList primaryKey; // in key order
    QStringList defaults;   // each field's default as an SQL expression, empty for none
    QString rowNumberField; // the field that is the row's own number (an integer sole key), empty for none
};
Columns tableColumns(const QSqlDatabase &db, const QString &table);
// The fields of an index by its engine name, empty when there is no such index.
QStringList indexColumns(const QSqlDatabase &db, const QString &sqlIndexName);
// Reads the table's first record, which finds a damaged definition or root
// page at a cost that does not grow with the table; raises the damage error.
void probeTable(const QSqlDatabase &db, const QString &table);
// Checks every page of the file, at a cost that grows with it: for the
// places where that is expected (a start after a till died mid-write).
bool fileIsSound(const QSqlDatabase &db);
// Keeps the store file to this connection alone while it lives, so that no
// other till commits a change a copy would not hold, nor reads a file half
// rewritten; other tills wait on their busy timeout meanwhile. Raises the
// access-denied error (named after the table) when another till holds the
// file beyond this connection's wait.
class ExclusiveUse
{
public:
    ExclusiveUse(const QSqlDatabase &db, const QString &table);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse &) = delete;
    ExclusiveUse &operator=(const ExclusiveUse &) = delete;

private:
    void release();

    QSqlDatabase m_db;
};

// Rebuilds the whole file from what can be read of every table, so that
// damaged index pages are made anew; the file keeps its name and place.
// The file is held exclusively from the first read to the last write.
void repair(const QSqlDatabase &db, const QString &table);
enum class Reindexed { NotNeeded, Repaired };
// Checks the table and its indexes under exclusive use; a damaged one is
// repaired and checked again. Raises the index damage error when the
// repaired table still fails its check.
Reindexed reindex(const QSqlDatabase &db, const QString &table);
// Writes a consistent copy of the whole store file to targetFile while
// other tills may be writing (they wait for the copy's read to end).
void copyConsistently(const QSqlDatabase &db, const QString &targetFile);
// Whether a store file opens, passes the whole check and holds the tables:
// raises the damage error (named after the file) or the missing table's error.
void checkStoreFile(const QString &file, const QStringList &tables);
// Writes the pages of sourceFile over the store file under the engine's own
// locks, in one transaction, so that other connections read the new
// contents at their next statement. Run it under ExclusiveUse.
void replaceContents(const QSqlDatabase &db, const QString &sourceFile);
// Copies the store file page by page as it stands, damaged or not, into
// targetFile. Run it under ExclusiveUse: the store file is never read
// through a handle of its own, whose closing would let go of the engine's locks.
void copyPagesTo(const QSqlDatabase &db, const QString &targetFile);
// The working copy of a repair, beside the store file.
QString repairCopyFileName(const QString &databaseFile);
// Removes the working copy a killed repair left, unless another till holds
// the file (it may be repairing); then the next open tries again.
void removeRepairLeftovers(const QSqlDatabase &db);

} // namespace Maintenance
