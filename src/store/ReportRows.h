#pragma once

#include "report/RowSource.h"

#include <QString>

#include <memory>

class TDM;
class TQuery;

// What a report reads of an open query of the database module: its rows at
// this moment, as a dataset source for the report engine.
std::shared_ptr<const RowSource> ReportRows(const TQuery &query);

// Runs a statement of a report template (in the program's dialect) on a
// connection of its own that can only read the store file, and gives its
// rows. A template is a file anyone may change, so a statement that would
// write is refused with the engine's error and changes nothing.
std::shared_ptr<const RowSource> ReadOnlyReportRows(TDM &dm, const QString &statement);
