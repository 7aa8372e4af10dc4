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
// The first field of each of the table's indexes on plain fields (an index
// on an expression has none), in no particular order.
QStringList indexLeadingFields(const QSqlDatabase &db, const QString &table);
// Reads the table's first record, which finds a damaged definition or root
// page at a cost that does not grow with the table; raises the damage error.
void probeTable(const QSqlDatabase &db, const QString &table);
// Checks every page of the file, at a cost that grows with it: for the
// places where that is expected (a start after a till died mid-write).
bool fileIsSound(const QSqlDatabase &db);
// Rebuilds the whole file from what can be read of every table, so that
// damaged index pages are made anew; the file keeps its name and place.
// The file is held exclusively from the first read to the last write.
void repair(const QSqlDatabase &db, const QString &table);
// The working copy of a repair, beside the store file.
QString repairCopyFileName(const QString &databaseFile);
// Removes the working copy a killed repair left, unless another till holds
// the file (it may be repairing); then the next open tries again.
void removeRepairLeftovers(const QSqlDatabase &db);

} // namespace Maintenance
