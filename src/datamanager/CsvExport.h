#pragma once

#include "store/Schema.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The data manager's CSV files: one line per record, no header, every field
// in double quotes with inner quotes doubled, fields joined by commas, CR LF
// after every line. A CR LF inside a field becomes one blank; a lone CR or LF
// is written as CR LF inside the quotes. Files are written in UTF-8, the
// system's character set here.

// A stored value's plain text form under the program's locale: text as
// stored, numbers in general notation with the locale's decimal separator,
// a date in the short date format, a time in the long time format (without
// a time zone), a date-time as both with the time left out at midnight, a
// truth value as True or False. Null is the empty text.
QString CsvFieldText(const QVariant &value, FieldType type);

// One record's line of the file, its CR LF included, in UTF-8.
QByteArray CsvLine(const QStringList &fieldTexts);

// Runs the statement and writes its rows to the file in their order,
// replacing a file of that name; the file appears whole or not at all. A
// column's kind is that of the table's field of its name, or else what its
// first value holds. Returns the number of records written.
qint64 ExportCsv(const QSqlDatabase &db, const QString &statement, const QString &table, const QString &fileName);
