#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Reading a CSV file into a table: a comma between fields, no header line,
// every field of the table in its order, dates as yyyy-mm-dd, times as
// hh:nn:ss with AM or PM (or on the 24-hour clock), a point as the decimal
// separator. A field may be written in double quotes (inner quotes doubled;
// it may then hold commas and line breaks); an empty field is null. The file
// is read as UTF-8.

enum class CsvImportMode {
    Import,    // every record added in one transaction, or none
    CheckOnly, // every line read and tried, nothing kept
};

struct CsvImportResult {
    qint64 records = 0;    // the records added (or that would be)
    QStringList failures; // CheckOnly: the failing lines, up to maxListedFailures
};

inline constexpr int maxListedFailures = 100;

// What a check-only run found, as the data manager tells it.
QString CheckReport(const CsvImportResult &result);

// Imports the file into the table. An error of a line ("Line 37, field
// Quantity: 'abc' is not a valid integer value") rolls everything back and is
// thrown; a missing file throws "<file> does not exist.".
CsvImportResult ImportCsv(const QSqlDatabase &db, const QString &table, const QString &fileName,
                          CsvImportMode mode = CsvImportMode::Import);
