/*
 * Turns local values into the literal text of server statements. Date and time forms first parse
 * the stored value, which may be a typed Qt value or the store's ISO text, and then write it in a
 * fixed form. Every quoted form passes through QuotedText, and the number forms never depend on
 * the locale.
 */
#include "sync/StatementValues.h"

#include "config/TextHelpers.h"

#include <QDateTime>

#include <cmath>

using namespace Qt::StringLiterals;

namespace StatementValue {

namespace {

// The store keeps dates and times as ISO text; a date-time may carry a "T".
QDateTime storedDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    QString stored = value.toString();
    // The T is swapped for a space and the text is cut to 19 characters, so trailing fractions or
    // zone marks are dropped before the read. Text that still does not match gives an invalid
    // date-time.
    stored.replace(u'T', u' ');
    return QDateTime::fromString(stored.left(19), u"yyyy-MM-dd HH:mm:ss"_s);
}

QTime storedTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    const QString stored = value.toString();
    const QTime time = QTime::fromString(stored.left(8), u"HH:mm:ss"_s);
    // Seconds are optional: a text like 09:15 fails the HH:mm:ss read and is taken by the HH:mm
    // one.
    return time.isValid() ? time : QTime::fromString(stored.left(5), u"HH:mm"_s);
}

bool isWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QString quoted(const QString &text) { return QuotedText(text); }

} // namespace

QString text(const QVariant &value) { return quoted(value.toString()); }

QString date(const QVariant &value)
{
    // Only the first ten characters are read as an ISO date, so a date-time text gives its day.
    const QDate date = value.typeId() == QMetaType::QDate
                           ? value.toDate()
                           : QDate::fromString(value.toString().left(10), Qt::ISODate);
    return quoted(date.toString(u"yyyy-MM-dd"_s));
}

QString dateTime(const QVariant &value)
{
    return quoted(storedDateTime(value).toString(u"yyyy-MM-dd HH:mm:ss"_s));
}

QString time(const QVariant &value) { return quoted(storedTime(value).toString(u"HH:mm"_s)); }

QString bare(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Bool counts as whole, so true is written as 1 and false as 0.
    if (isWholeNumber(value))
        return QString::number(value.toLongLong());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString whole(const QVariant &value) { return QString::number(value.toLongLong()); }

QString numberInText(const QVariant &value) { return QString::number(LenientInteger(value.toString())); }

QString truth(const QVariant &value) { return value.toBool() ? u"True"_s : u"False"_s; }

double currency(double value) { return std::round(value * 10000.0) / 10000.0; }

} // namespace StatementValue
