#include "datamanager/CsvImport.h"

#include "platform/AppError.h"
#include "store/EngineError.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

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

// Splits the file into records of fields, honouring quotes: a quoted field
// may hold commas, doubled quotes and line breaks. Lines end in CR LF, LF or CR.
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

    QList<std::optional<QString>> nextRecord()
    {
        QList<std::optional<QString>> fields;
        while (true) {
            fields.append(nextField());
            if (atEnd())
                return fields;
            const char separator = m_data[m_position++];
            if (separator == ',')
                continue;
            endLine(separator);
            return fields;
        }
    }

private:
    void endLine(char lineEnd)
    {
        if (lineEnd == '\r' && !atEnd() && m_data[m_position] == '\n')
            ++m_position;
        ++m_line;
    }

    // Null for a field with nothing between its commas (quoted or not).
    std::optional<QString> nextField()
    {
        if (!atEnd() && m_data[m_position] == '"')
            return quotedField();
        const qint64 start = m_position;
        while (!atEnd() && !isFieldEnd(m_data[m_position]))
            ++m_position;
        if (m_position == start)
            return std::nullopt;
        return QString::fromUtf8(m_data.sliced(start, m_position - start));
    }

    std::optional<QString> quotedField()
    {
        ++m_position;
        const qint64 startLine = m_line;
        QByteArray field;
        while (true) {
            if (atEnd())
                throw AppError(u"Line %1: a quoted field is not closed"_s.arg(startLine));
            const char c = m_data[m_position++];
            if (c == '"') {
                if (atEnd() || m_data[m_position] != '"')
                    break;
                ++m_position;
            } else if (c == '\n' || (c == '\r' && (atEnd() || m_data[m_position] != '\n'))) {
                ++m_line;
            }
            field.append(c);
        }
        if (!atEnd() && !isFieldEnd(m_data[m_position]))
            throw AppError(u"Line %1: text follows a quoted field"_s.arg(m_line));
        if (field.isEmpty())
            return std::nullopt;
        return QString::fromUtf8(field);
    }

    static bool isFieldEnd(char c) { return c == ',' || c == '\r' || c == '\n'; }

    QByteArrayView m_data;
    qint64 m_position = 0;
    qint64 m_line = 1;
};

qlonglong integerValue(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw FieldError(u"'%1' is not a valid integer value"_s.arg(text));
    return value;
}

double floatValue(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw FieldError(u"'%1' is not a valid floating point value"_s.arg(text));
    return value;
}

int truthValue(const QString &text)
{
    const QString word = text.trimmed();
    if (word.compare(u"True"_s, Qt::CaseInsensitive) == 0 || word == u"1")
        return 1;
    if (word.compare(u"False"_s, Qt::CaseInsensitive) == 0 || word == u"0")
        return 0;
    throw FieldError(u"'%1' is not a valid boolean value"_s.arg(text));
}

QDate dateValue(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), u"yyyy-MM-dd"_s);
    if (!date.isValid())
        throw FieldError(u"'%1' is not a valid date"_s.arg(text));
    return date;
}

// hh:nn:ss with AM or PM, as the import reads times; the 24-hour clock too.
QTime timeValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const QString &format : {u"h:mm:ss AP"_s, u"h:mm:ss ap"_s, u"H:mm:ss"_s}) {
        const QTime time = QTime::fromString(trimmed, format);
        if (time.isValid())
            return time;
    }
    throw FieldError(u"'%1' is not a valid time"_s.arg(text));
}

QString dateTimeValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    const QDate date = dateValue(blank < 0 ? trimmed : trimmed.left(blank));
    const QTime time = blank < 0 ? QTime(0, 0) : timeValue(trimmed.mid(blank + 1));
    return QDateTime(date, time).toString(u"yyyy-MM-dd hh:mm:ss"_s);
}

// The value as the store keeps a field of its kind.
QVariant storedValue(const std::optional<QString> &text, FieldType type)
{
    if (!text)
        return QVariant();
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        return integerValue(*text);
    case FieldType::Float:
    case FieldType::Money:
        return floatValue(*text);
    case FieldType::Boolean:
        return truthValue(*text);
    case FieldType::Date:
        return dateValue(*text).toString(Qt::ISODate);
    case FieldType::Time:
        return timeValue(*text).toString(u"hh:mm:ss"_s);
    case FieldType::DateTime:
        return dateTimeValue(*text);
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return *text;
}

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
    RecordWriter(const QSqlDatabase &db, const QString &tableName)
        : m_table(Schema::table(tableName))
        , m_insert(db)
    {
        if (!m_insert.prepare(insertStatement(m_table)))
            throw engineErrorFrom(m_insert.lastError(), tableName);
    }

    // The failure of the record, empty when it was added.
    QString add(const QList<std::optional<QString>> &fields, qint64 line)
    {
        if (fields.size() != m_table.fields.size())
            return u"Line %1: %2 values for the %3 fields of %4"_s.arg(line)
                .arg(fields.size())
                .arg(m_table.fields.size())
                .arg(m_table.name);
        for (int i = 0; i < fields.size(); ++i) {
            const FieldDef &field = m_table.fields.at(i);
            try {
                m_insert.bindValue(i, storedValue(fields.at(i), field.type));
            } catch (const FieldError &error) {
                return u"Line %1, field %2: %3"_s.arg(line).arg(field.name, error.text());
            }
        }
        if (!m_insert.exec())
            return u"Line %1: %2"_s.arg(line).arg(engineErrorFrom(m_insert.lastError(), m_table.name).message());
        return QString();
    }

private:
    TableDef m_table;
    QSqlQuery m_insert;
};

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
    const QByteArray contents = fileContents(fileName);
    Transaction transaction(db, table);
    RecordWriter writer(db, table);
    CsvReader reader(contents);
    CsvImportResult result;
    while (!reader.atEnd()) {
        const qint64 line = reader.lineNumber();
        QString failure;
        try {
            failure = writer.add(reader.nextRecord(), line);
        } catch (const AppError &unreadable) {
            // The rest of the file cannot be told apart into records.
            if (mode == CsvImportMode::Import)
                throw;
            result.failures.append(unreadable.message());
            break;
        }
        if (failure.isEmpty()) {
            ++result.records;
            continue;
        }
        if (mode == CsvImportMode::Import)
            throw AppError(failure);
        if (result.failures.size() < maxListedFailures)
            result.failures.append(failure);
    }
    if (mode == CsvImportMode::Import)
        transaction.commit();
    return result;
}
