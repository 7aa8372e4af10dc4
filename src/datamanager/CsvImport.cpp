/*
 * Reads a whole CSV file into memory, splits it into records with CsvReader, converts each field
 * by the type of the matching table field and inserts it through one prepared statement held by
 * RecordWriter. ImportCsv runs every insert inside one Transaction and commits it only in Import
 * mode, so a check-only run tries every record without keeping it. A record that fails stops an
 * import with its message, while a check-only run collects up to maxListedFailures messages and
 * keeps counting the records that would be added. CheckReport turns such a result into the text
 * shown to the user.
 */
#include "datamanager/CsvImport.h"

#include "datamanager/EngineStatement.h"
#include "platform/AppError.h"
#include "store/EngineError.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <charconv>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A value that does not fit its field; the line and the field are added by
// the caller.
class FieldError
{
public:
    explicit FieldError(QString text)
        : m_text(std::move(text))
    {
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// One field of a record: its UTF-8 text, or null when nothing stood between
// its commas.
struct Field {
    // Points into the reader's bytes, so it is only valid until the next call of nextRecord.
    QByteArrayView text;
    // Also set for a quoted empty field, since quotedField marks any empty text as null.
    bool null = false;
};

// Splits the file into records of fields, honouring quotes: a quoted field
// may hold commas, doubled quotes and line breaks. Lines end in CR LF, LF or
// CR. The fields point into the file's bytes, or, for a field with doubled
// quotes, into the reader's copy, until the next record is read.
class CsvReader
{
public:
    explicit CsvReader(QByteArrayView data)
        : m_data(data)
    {
    }

    bool atEnd() const { return m_position >= m_data.size(); }
    // The line the next record starts on, counted from 1.
    qint64 lineNumber() const { return m_line; }

    // Returns a reference to the reader's own list, refilled on each call. For "a,,b" followed by
    // LF it yields "a", a null field and "b". A final record without a line break is still
    // returned whole.
    const QList<Field> &nextRecord()
    {
        m_fields.clear();
        // Dropping the copies of the previous record ends the views that pointed into them.
        m_unquoted.clear();
        while (true) {
            m_fields.append(nextField());
            if (atEnd())
                return m_fields;
            // Only a comma or a line-break byte can stand here, because both field readers stop at
            // one or at the end of the data.
            const char separator = m_data[m_position++];
            if (separator == ',')
                continue;
            endLine(separator);
            return m_fields;
        }
    }

private:
    // A CR directly followed by LF is taken as one line end, so CR LF counts one line.
    void endLine(char lineEnd)
    {
        if (lineEnd == '\r' && !atEnd() && m_data[m_position] == '\n')
            ++m_position;
        ++m_line;
    }

    Field nextField()
    {
        // Only a quote at the very start of a field opens a quoted field; a quote later in a field
        // is kept as plain text.
        if (!atEnd() && m_data[m_position] == '"')
            return quotedField();
        const qint64 start = m_position;
        while (!atEnd() && !isFieldEnd(m_data[m_position]))
            ++m_position;
        // Null only when no byte stands between the separators; a field of blanks is text, which
        // the number readers then reject once trimmed.
        return {m_data.sliced(start, m_position - start), m_position == start};
    }

    Field quotedField()
    {
        // Kept so that an unclosed quote is reported on the line where the field began.
        const qint64 startLine = m_line;
        // Skips the opening quote, so start is the first byte of the content.
        const qint64 start = ++m_position;
        bool doubledQuotes = false;
        while (true) {
            if (atEnd())
                throw AppError(u"Line %1: a quoted field is not closed"_s.arg(startLine));
            const char c = m_data[m_position++];
            if (c == '"') {
                // A quote not followed by another closes the field; a doubled quote is one quote
                // of the content.
                if (atEnd() || m_data[m_position] != '"')
                    break;
                doubledQuotes = true;
                ++m_position;
            } else if (c == '\n' || (c == '\r' && (atEnd() || m_data[m_position] != '\n'))) {
                ++m_line;
            }
        }
        // After the closing quote only a separator, a line end or the end of the data may follow,
        // so "ab"c is rejected.
        if (!atEnd() && !isFieldEnd(m_data[m_position]))
            throw AppError(u"Line %1: text follows a quoted field"_s.arg(m_line));
        // Leaves out the closing quote: for "ab" start is 1, the loop ends at position 4, and the
        // length is 4 - 1 - 1 = 2.
        QByteArrayView text = m_data.sliced(start, m_position - 1 - start);
        if (doubledQuotes) {
            // The unquoted copy is kept in m_unquoted so the returned view has bytes to point at
            // until the next record.
            m_unquoted.append(text.toByteArray().replace("\"\"", "\""));
            text = m_unquoted.last();
        }
        return {text, text.isEmpty()};
    }

    static bool isFieldEnd(char c) { return c == ',' || c == '\r' || c == '\n'; }

    QByteArrayView m_data;
    qint64 m_position = 0;
    qint64 m_line = 1;
    QList<Field> m_fields;
    QList<QByteArray> m_unquoted;
};

QString textOf(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

// Strips blanks only; tabs and other white space stay.
QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// The whole text read as a number of the kind, or nothing.
template <typename Number>
std::optional<Number> numberIn(QByteArrayView text)
{
    // Numbers may carry blanks around them, as in " 42 ".
    const QByteArrayView digits = trimmed(text);
    Number value{};
    const char *end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // The trimmed text must be read to its end: "12x" stops early and "" reads nothing, so both
    // give nothing, as does a value out of the type's range.
    if (error != std::errc() || stop != end || digits.isEmpty())
        return std::nullopt;
    return value;
}

qint64 integerValue(QByteArrayView text)
{
    const std::optional<qint64> value = numberIn<qint64>(text);
    if (!value)
        throw FieldError(u"'%1' is not a valid integer value"_s.arg(textOf(text)));
    return *value;
}

double floatValue(QByteArrayView text)
{
    const std::optional<double> value = numberIn<double>(text);
    if (!value)
        throw FieldError(u"'%1' is not a valid floating point value"_s.arg(textOf(text)));
    return *value;
}

// Accepts True or False in any letter case, or 1 or 0, after trimming blanks.
int truthValue(QByteArrayView text)
{
    const QString word = textOf(trimmed(text));
    if (word.compare(u"True"_s, Qt::CaseInsensitive) == 0 || word == u"1")
        return 1;
    if (word.compare(u"False"_s, Qt::CaseInsensitive) == 0 || word == u"0")
        return 0;
    throw FieldError(u"'%1' is not a valid boolean value"_s.arg(word));
}

QDate dateValue(const QString &text)
{
    // Only the yyyy-MM-dd form is accepted; any other form or an impossible date is a FieldError.
    const QDate date = QDate::fromString(text.trimmed(), u"yyyy-MM-dd"_s);
    if (!date.isValid())
        throw FieldError(u"'%1' is not a valid date"_s.arg(text));
    return date;
}

// hh:nn:ss with AM or PM, as the import reads times; the 24-hour clock too.
QTime timeValue(const QString &text)
{
    const QString trimmedText = text.trimmed();
    // Tried in this order, and the first valid reading wins: "1:05:00 PM" gives 13:05:00, and
    // "13:05:00" fails both 12-hour forms and is read on the 24-hour clock.
    for (const QString &format : {u"h:mm:ss AP"_s, u"h:mm:ss ap"_s, u"H:mm:ss"_s}) {
        const QTime time = QTime::fromString(trimmedText, format);
        if (time.isValid())
            return time;
    }
    throw FieldError(u"'%1' is not a valid time"_s.arg(text));
}

QString dateTimeValue(const QString &text)
{
    const QString trimmedText = text.trimmed();
    // The date and the time are split at the first blank; with no blank the text is a date alone
    // and gets midnight.
    const qsizetype blank = trimmedText.indexOf(u' ');
    const QDate date = dateValue(blank < 0 ? trimmedText : trimmedText.left(blank));
    const QTime time = blank < 0 ? QTime(0, 0) : timeValue(trimmedText.mid(blank + 1));
    // Stored with seconds on the 24-hour clock, so "… 1:05:00 PM" is kept as "… 13:05:00".
    return QDateTime(date, time).toString(u"yyyy-MM-dd hh:mm:ss"_s);
}

// Dates and times are kept as ISO text.
QByteArray temporalValue(QByteArrayView text, FieldType type)
{
    // Called only for the three temporal kinds, so the default case handles DateTime.
    switch (type) {
    case FieldType::Date:
        return dateValue(textOf(text)).toString(Qt::ISODate).toUtf8();
    case FieldType::Time:
        return timeValue(textOf(text)).toString(u"hh:mm:ss"_s).toUtf8();
    default:
        return dateTimeValue(textOf(text)).toUtf8();
    }
}

void bindText(sqlite3_stmt *insert, int parameter, QByteArrayView text)
{
    // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because the converted text
    // is a temporary and field views end with the next record.
    sqlite3_bind_text(insert, parameter, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Binds the field as the store keeps a value of its kind.
void bindField(sqlite3_stmt *insert, int parameter, const Field &field, FieldType type)
{
    // An empty field binds NULL whatever the field's type.
    if (field.null) {
        sqlite3_bind_null(insert, parameter);
        return;
    }
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        sqlite3_bind_int64(insert, parameter, integerValue(field.text));
        return;
    case FieldType::Float:
    case FieldType::Money:
        sqlite3_bind_double(insert, parameter, floatValue(field.text));
        return;
    case FieldType::Boolean:
        sqlite3_bind_int(insert, parameter, truthValue(field.text));
        return;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        bindText(insert, parameter, temporalValue(field.text, type));
        return;
    case FieldType::Text:
    case FieldType::Memo:
        bindText(insert, parameter, field.text);
        return;
    }
}

// One placeholder per table field in the table's order, which is the order the CSV fields must
// follow; two fields A and B give INSERT INTO T (A, B) VALUES (?, ?), with names passed through
// Sql::quoted.
QString insertStatement(const TableDef &table)
{
    QStringList columns;
    QStringList marks;
    for (const FieldDef &field : table.fields) {
        columns.append(Sql::quoted(field.name));
        marks.append(u"?"_s);
    }
    return u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(Sql::quoted(table.name), columns.join(u", "_s),
                                                     marks.join(u", "_s));
}

// Adds the records of the file one by one with one prepared statement; each
// failing line is handed to the caller with its text.
class RecordWriter
{
public:
    // m_table is declared before m_insert, so it is already filled when insertStatement reads it
    // here; swapping the two members would break this.
    RecordWriter(const QSqlDatabase &db, const QString &tableName)
        : m_table(Schema::table(tableName))
        , m_insert(db, insertStatement(m_table), tableName)
    {
    }

    // The failure of the record, empty when it was added.
    QString add(const QList<Field> &fields, qint64 line)
    {
        // A record with the wrong number of fields is reported before anything is bound.
        if (fields.size() != m_table.fields.size())
            return u"Line %1: %2 values for the %3 fields of %4"_s.arg(line)
                .arg(fields.size())
                .arg(m_table.fields.size())
                .arg(m_table.name);
        for (int i = 0; i < fields.size(); ++i) {
            const FieldDef &field = m_table.fields.at(i);
            try {
                // Engine parameters are counted from 1, fields from 0.
                bindField(m_insert.get(), i + 1, fields.at(i), field.type);
            } catch (const FieldError &error) {
                // The first field that fails ends the record, and the statement is not stepped.
                return u"Line %1, field %2: %3"_s.arg(line).arg(field.name, error.text());
            }
        }
        try {
            // Reset after a successful step lets the same statement take the next record.
            m_insert.step();
            m_insert.reset();
        } catch (const EDBEngineError &error) {
            // Also reset after a failure such as a constraint violation, so the next record can
            // still be stepped.
            m_insert.reset();
            return u"Line %1: %2"_s.arg(line).arg(error.message());
        }
        return QString();
    }

private:
    TableDef m_table;
    EngineStatement m_insert;
};

// The whole file is read at once; the reader's fields are views into these bytes.
QByteArray fileContents(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw AppError(fileName + u" does not exist."_s);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(u"Cannot open file \"%1\". %2"_s.arg(fileName, file.errorString()));
    return file.readAll();
}

} // namespace

CsvImportResult ImportCsv(const QSqlDatabase &db, const QString &table, const QString &fileName, CsvImportMode mode)
{
    // Must outlive the reader, which holds views into it.
    const QByteArray contents = fileContents(fileName);
    // Opened before the writer so that every insert falls inside it.
    Transaction transaction(db, table);
    RecordWriter writer(db, table);
    CsvReader reader(contents);
    CsvImportResult result;
    while (!reader.atEnd()) {
        // Taken before nextRecord moves on, so a failure names the line where its record began.
        const qint64 line = reader.lineNumber();
        QString failure;
        try {
            // nextRecord throws AppError for a quote that cannot be parsed; add reports a bad
            // record through its return value instead.
            failure = writer.add(reader.nextRecord(), line);
        } catch (const AppError &unreadable) {
            // The rest of the file cannot be told apart into records.
            if (mode == CsvImportMode::Import)
                throw;
            result.failures.append(unreadable.message());
            // After a quote error the records cannot be split again, so the check stops here.
            break;
        }
        if (failure.isEmpty()) {
            ++result.records;
            continue;
        }
        if (mode == CsvImportMode::Import)
            throw AppError(failure);
        // Failures past the cap are dropped from the list, but the loop goes on so records still
        // counts every good line.
        if (result.failures.size() < maxListedFailures)
            result.failures.append(failure);
    }
    // A check-only run never commits, so its inserts are not kept.
    if (mode == CsvImportMode::Import)
        transaction.commit();
    return result;
}

QString CheckReport(const CsvImportResult &result)
{
    // The count is of records that can be imported.
    if (result.failures.isEmpty())
        return u"All %1 records can be imported."_s.arg(result.records);
    QString report = u"%1 records can be imported; these lines cannot:\n"_s.arg(result.records)
                     + result.failures.join(u'\n');
    if (result.failures.size() >= maxListedFailures)
        report += u"\n(only the first %1 are listed)"_s.arg(maxListedFailures);
    return report;
}
