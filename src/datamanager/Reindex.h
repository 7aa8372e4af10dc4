#pragma once

#include <QString>

class TDM;

// The data manager's re-index of one table of the store, by its name: checks
// the table and its indexes under exclusive use of the store file, rebuilds
// and compacts it when it is damaged, and opens the table object again in
// every case. Returns the text to show: "Table requires no re-indexing.",
// "Re-Indexing successful.", "Cannot re-index this dataset" for a name that
// is no table (the SQL file entry), "Re-index failed: To re-index this table
// no one else can have it open." when another till holds the file, and
// Error: "<code>" "<engine message>" for any other engine error. Errors that
// are not the engine's travel on.
QString reindexTable(TDM &dm, const QString &tableName);
