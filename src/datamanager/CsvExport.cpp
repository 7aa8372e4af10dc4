/*
 * Turns stored values into CSV text and writes query results to a file. ExportCsv steps through an
 * EngineStatement and takes each column's kind from the first row. appendValue copies plain text
 * and whole numbers straight from SQLite's buffers and sends every other value through
 * CsvFieldText and appendField. CsvLine quotes texts that are already converted with the same
 * appendField. Output gathers in a byte buffer that is written to a QSaveFile in chunks and
 * committed at the end.
 */
#include "datamanager/CsvExport.h"

#include "config/TextHelpers.h"
#include "platform/AppError.h"
#include "datamanager/EngineStatement.h"
#include "store/EngineError.h"
#include "store/Record.h"

#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <QSaveFile>

#include <sqlite3.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The locale's long time format names the time zone too; the stored times
// carry none.
QString longTimeFormat()
{
    // Every t in the pattern is dropped; "h:mm:ss AP t", for example, becomes "h:mm:ss AP" once
    // trimmed.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

QString dateText(const QString &stored)
{
    const QDate date = StoredDate(stored);
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : stored;
}

QString timeText(const QString &stored)
{
    const QTime time = StoredTime(stored);
    return time.isValid() ? QLocale().toString(time, longTimeFormat()) : stored;
}

QString dateTimeText(const QString &stored)
{
    const QDateTime stamp = StoredDateTime(stored);
    if (!stamp.isValid())
        return stored;
    const QString date = QLocale().toString(stamp.date(), QLocale::ShortFormat);
    // A stamp at exactly 00:00 gives the date alone.
    if (stamp.time() == QTime(0, 0))
        return date;
    return date + u' ' + QLocale().toString(stamp.time(), longTimeFormat());
}

bool storedTruth(const QVariant &value)
{
    // Text is true when it reads "true" in any case or as a nonzero integer, so "TRUE" and "1" are
    // true and "yes" and "0" false; other values go by toInt.
    if (value.typeId() == QMetaType::QString)
        return value.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0 || value.toString().toInt() != 0;
    return value.toInt() != 0;
}

bool needsRewriting(const QString &text)
{
    for (const QChar c : text) {
        if (c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

// The field as the file holds it, between its quotes.
void appendField(QByteArray &line, const QString &text)
{
    line += '"';
    // Text without quotes or line breaks is copied as it is, skipping the rewrite.
    if (!needsRewriting(text)) {
        line += text.toUtf8();
    } else {
        QString field = LineBreaksToBlanks(text);
        field.replace(u"\""_s, u"\"\""_s);
        // What is left of the line breaks is a lone CR or LF; each becomes CR LF.
        field.replace(u"\r"_s, u"\n"_s);
        field.replace(u"\n"_s, u"\r\n"_s);
        line += field.toUtf8();
    }
    line += '"';
}

void appendLine(QByteArray &lines, const QStringList &fieldTexts)
{
    for (qsizetype i = 0; i < fieldTexts.size(); ++i) {
        if (i > 0)
            lines += ',';
        appendField(lines, fieldTexts.at(i));
    }
    lines += "\r\n";
}

// A column's value as Qt holds it, for the forms that need converting.
QVariant columnValue(sqlite3_stmt *row, int column)
{
    // BLOB and TEXT values both take the default branch and are read as UTF-8 over the column's
    // byte length.
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(row, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(row, column);
    case SQLITE_NULL:
        return QVariant();
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(row, column)),
                                 sqlite3_column_bytes(row, column));
    }
}

FieldType kindOfColumn(sqlite3_stmt *row, int column)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
        return FieldType::Integer;
    case SQLITE_FLOAT:
        return FieldType::Float;
    default:
        return FieldType::Text;
    }
}

// The kind of each column of a statement's result: the table's own fields
// where the column is one of them, otherwise what its value on the current
// row holds.
QList<FieldType> columnTypes(sqlite3_stmt *row, const QString &table)
{
    // For a table outside the schema, or a column with no field of its name, the kind comes from
    // the current row's value, and a NULL there gives Text.
    const std::optional<TableDef> definition =
        Schema::tableNames().contains(table) ? std::optional(Schema::table(table)) : std::nullopt;
    QList<FieldType> types;
    for (int column = 0; column < sqlite3_column_count(row); ++column) {
        const FieldDef *field =
            definition ? definition->field(QString::fromUtf8(sqlite3_column_name(row, column))) : nullptr;
        types.append(field ? field->type : kindOfColumn(row, column));
    }
    return types;
}

bool isPlainText(QByteArrayView text)
{
    for (const char c : text) {
        if (c == '"' || c == '\r' || c == '\n')
            return false;
    }
    return true;
}

// Text and whole numbers, most of a store's columns, go from the engine to
// the file as they are; the other forms are converted.
void appendValue(QByteArray &line, sqlite3_stmt *row, int column, FieldType type)
{
    // NULLs skip both fast paths and reach CsvFieldText, which writes them as an empty quoted
    // field.
    const bool isNull = sqlite3_column_type(row, column) == SQLITE_NULL;
    if (!isNull && (type == FieldType::Text || type == FieldType::Memo)) {
        const QByteArrayView text(reinterpret_cast<const char *>(sqlite3_column_text(row, column)),
                                  sqlite3_column_bytes(row, column));
        // The engine's bytes go straight into the line with no QString round trip; text holding a
        // quote or line break falls through to be rewritten.
        if (isPlainText(text)) {
            line += '"';
            line += text;
            line += '"';
            return;
        }
    }
    if (!isNull && (type == FieldType::Integer || type == FieldType::AutoIncrement)) {
        line += '"';
        line += QByteArray::number(sqlite3_column_int64(row, column));
        line += '"';
        return;
    }
    // This branch is reached by floats, money, truth values, dates, times, NULLs and text that
    // needs rewriting.
    appendField(line, CsvFieldText(columnValue(row, column), type));
}

} // namespace

QString CsvFieldText(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (type) {
    case FieldType::Float:
    case FieldType::Money:
        return GeneralNumberText(value.toDouble());
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        return QString::number(value.toLongLong());
    case FieldType::Boolean:
        return BoolText(storedTruth(value));
    case FieldType::Date:
        return dateText(value.toString());
    case FieldType::Time:
        return timeText(value.toString());
    case FieldType::DateTime:
        return dateTimeText(value.toString());
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

QByteArray CsvLine(const QStringList &fieldTexts)
{
    QByteArray line;
    appendLine(line, fieldTexts);
    return line;
}

qint64 ExportCsv(const QSqlDatabase &db, const QString &statement, const QString &table, const QString &fileName)
{
    EngineStatement rows(db, statement, table);
    QSaveFile file(fileName);
    // An exception before commit leaves the QSaveFile uncommitted, and its destructor discards the
    // temporary file, so an existing file of that name is kept.
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(u"Cannot create file \"%1\". %2"_s.arg(fileName, file.errorString()));
    // The buffer is written once it holds 65,536 bytes or more; reserving twice that space leaves
    // room for the row that crosses the threshold.
    constexpr qsizetype chunk = 1 << 16;
    QByteArray lines;
    lines.reserve(2 * chunk);
    const auto flush = [&] {
        if (file.write(lines) < 0)
            throw AppError(u"Cannot write file \"%1\". %2"_s.arg(fileName, file.errorString()));
        lines.clear();
    };
    qint64 written = 0;
    QList<FieldType> types;
    while (rows.step()) {
        // Kinds are read once, on the first row, because sqlite3_column_type needs a current row;
        // a statement with no rows writes an empty file.
        if (written == 0)
            types = columnTypes(rows.get(), table);
        for (int column = 0; column < types.size(); ++column) {
            if (column > 0)
                lines += ',';
            appendValue(lines, rows.get(), column, types.at(column));
        }
        lines += "\r\n";
        ++written;
        if (lines.size() >= chunk)
            flush();
    }
    flush();
    if (!file.commit())
        throw AppError(u"Cannot write file \"%1\". %2"_s.arg(fileName, file.errorString()));
    return written;
}
