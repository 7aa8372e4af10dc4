#include "datamanager/CsvExport.h"

#include "config/TextHelpers.h"
#include "platform/AppError.h"
#include "store/EngineError.h"

#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// The locale's long time format names the time zone too; the stored times
// carry none.
QString longTimeFormat()
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

QDateTime storedDateTime(const QString &text)
{
    QDateTime stamp = QDateTime::fromString(text, u"yyyy-MM-dd hh:mm:ss"_s);
    if (!stamp.isValid())
        stamp = QDateTime::fromString(text, Qt::ISODate);
    if (!stamp.isValid() && text.size() == 10)
        stamp = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    return stamp;
}

QString dateText(const QString &stored)
{
    const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : stored;
}

QString timeText(const QString &stored)
{
    const QTime time = QTime::fromString(stored.size() > 8 ? stored.right(8) : stored, Qt::ISODate);
    return time.isValid() ? QLocale().toString(time, longTimeFormat()) : stored;
}

QString dateTimeText(const QString &stored)
{
    const QDateTime stamp = storedDateTime(stored);
    if (!stamp.isValid())
        return stored;
    const QString date = QLocale().toString(stamp.date(), QLocale::ShortFormat);
    if (stamp.time() == QTime(0, 0))
        return date;
    return date + u' ' + QLocale().toString(stamp.time(), longTimeFormat());
}

bool storedTruth(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0 || value.toString().toInt() != 0;
    return value.toInt() != 0;
}

// The field as the file holds it between its quotes.
QString quotedField(const QString &text)
{
    QString field = LineBreaksToBlanks(text);
    field.replace(u"\""_s, u"\"\""_s);
    // What is left of the line breaks is a lone CR or LF; each becomes CR LF.
    field.replace(u"\r"_s, u"\n"_s);
    field.replace(u"\n"_s, u"\r\n"_s);
    return u'"' + field + u'"';
}

FieldType kindOfValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    default:
        return FieldType::Text;
    }
}

// The kind of each column of a statement's result: the table's own fields
// where the column is one of them, otherwise what its value on the current
// row holds.
QList<FieldType> columnTypes(const QSqlQuery &rows, const QString &table)
{
    const QSqlRecord record = rows.record();
    const std::optional<TableDef> definition =
        Schema::tableNames().contains(table) ? std::optional(Schema::table(table)) : std::nullopt;
    QList<FieldType> types;
    for (int column = 0; column < record.count(); ++column) {
        const FieldDef *field = definition ? definition->field(record.fieldName(column)) : nullptr;
        types.append(field ? field->type : kindOfValue(rows.value(column)));
    }
    return types;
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
    QString line;
    for (const QString &text : fieldTexts) {
        if (!line.isEmpty())
            line += u',';
        line += quotedField(text);
    }
    return (line + u"\r\n"_s).toUtf8();
}

qint64 WriteCsv(QSqlQuery &rows, const QString &table, QIODevice &device)
{
    qint64 written = 0;
    QList<FieldType> types;
    QStringList texts;
    while (rows.next()) {
        if (written == 0)
            types = columnTypes(rows, table);
        texts.clear();
        for (int column = 0; column < types.size(); ++column)
            texts.append(CsvFieldText(rows.value(column), types.at(column)));
        if (device.write(CsvLine(texts)) < 0)
            throw AppError(device.errorString());
        ++written;
    }
    if (rows.lastError().isValid())
        throw engineErrorFrom(rows.lastError(), QString());
    return written;
}

qint64 ExportCsv(const QSqlDatabase &db, const QString &statement, const QString &table, const QString &fileName)
{
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (!rows.exec(statement))
        throw engineErrorFrom(rows.lastError(), table);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(u"Cannot create file \"%1\". %2"_s.arg(fileName, file.errorString()));
    const qint64 written = WriteCsv(rows, table, file);
    if (!file.commit())
        throw AppError(u"Cannot write file \"%1\". %2"_s.arg(fileName, file.errorString()));
    return written;
}
