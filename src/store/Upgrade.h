#pragma once

#include <QSqlDatabase>
#include <QString>

namespace Upgrade {

// Brings one versioned table from exactly 1.0 to 1.1 in one transaction:
// added fields and indexes, or a rebuild where the primary key changes.
// Any other version is left alone. Returns whether the table was changed;
// raises EDBEngineError (AccessDenied while another program holds the file).
bool upgradeTable(const QSqlDatabase &db, const QString &table);

// Adds, in one transaction, the indexes of the schema that a file made by an
// earlier version of the program lacks, and builds again those it holds in
// another form (fewer fields); the tables' fields, keys and versions stay
// as they are. Returns whether any was added or rebuilt; raises
// EDBEngineError (AccessDenied while another program holds the file).
bool addMissingIndexes(const QSqlDatabase &db);

// Builds the day totals and their triggers, adding up every sale already
// stored, in one transaction, when the file lacks them or holds them in
// another form. Returns whether they were built; raises
// EDBEngineError (AccessDenied while another program holds the file).
bool addDayTotals(const QSqlDatabase &db);

} // namespace Upgrade
