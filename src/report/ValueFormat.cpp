/*
 * Turns a report value into text. formatValue is the entry point. A NULL value prints empty. A
 * date or time format sends any value through dateTimeOf, which accepts date and time values or
 * text in a few ISO-like forms. Numbers go to numberText, which picks currency, a matching numeric
 * pattern, or the shortest form. Any other value prints as its text, with dates as ISO and times
 * as hh:mm. isValueFormat reads the same pattern and name list, so a format it accepts is one
 * formatValue interprets.
 */
#include "report/ValueFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {
// 0, 0.00, #,##0.00, 0%, 0.0% ...: decimals after the point, thousands
// separators with #,##, a hundredfold percentage with %.
const QRegularExpression &numberPattern()
{
    // Group 1 is the "#,##" that turns on grouping, group 2 holds the zeros after the point, and
    // their count is the number of decimals, and group 3 is the percent sign. "#,##0.0%" captures
    // all three, while "0." (a point with no zeros) does not match at all.
    static const QRegularExpression pattern(QStringLiteral(R"(^(#,##)?0(?:\.(0+))?(%)?$)"));
    return pattern;
}

// Compared with exact letter case, so "Date" is not a known format.
const QStringList namedFormats{QStringLiteral("currency"), QStringLiteral("date"), QStringLiteral("time"),
                               QStringLiteral("shortdate"), QStringLiteral("longdate")};

// Halves go away from zero on the decimal value shown, not on its binary
// neighbour (2.675 gives 2.68).
double roundedTo(double value, int decimals)
{
    // Scaling first and printing to six decimals absorbs the binary error: 2.675 * 100 is
    // 267.49999999999997, printed as 267.500000, read back as 267.5, rounded to 268, then divided
    // to give 2.68.
    const double scale = std::pow(10.0, decimals);
    const double scaled = QString::number(value * scale, 'f', 6).toDouble();
    return std::round(scaled) / scale;
}

QLocale numberLocale(bool grouped)
{
    QLocale locale;
    // Toggles only the group-separator option and keeps the locale's other number options as they
    // are.
    locale.setNumberOptions(grouped ? locale.numberOptions() & ~QLocale::OmitGroupSeparator
                                    : locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString shortestNumber(double value)
{
    const QLocale locale = numberLocale(false);
    // Whole values print with no decimals (3.0 gives "3"); the 1e15 bound keeps the qlonglong cast
    // in range, and larger or fractional values use 15 significant digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return locale.toString(static_cast<qlonglong>(value));
    return locale.toString(value, 'g', 15);
}

QString patternNumber(double value, const QRegularExpressionMatch &pattern)
{
    const bool percent = pattern.hasCaptured(3);
    const auto decimals = static_cast<int>(pattern.capturedLength(2));
    // With "0.0%", 0.1234 becomes 12.34, rounds to 12.3 and prints "12.3%"; with "#,##0.00",
    // 1234.5 prints "1,234.50" in an English locale.
    const double shown = roundedTo(percent ? value * 100 : value, decimals);
    return numberLocale(pattern.hasCaptured(1)).toString(shown, 'f', decimals) + (percent ? u"%" : u"");
}

QString numberText(double value, const QString &format)
{
    // Currency is rounded to cents before the locale adds its symbol; a format that is neither
    // currency nor a pattern, the empty one included, falls to the shortest form.
    if (format == u"currency")
        return QLocale().toCurrencyString(roundedTo(value, 2));
    const auto pattern = numberPattern().match(format);
    return pattern.hasMatch() ? patternNumber(value, pattern) : shortestNumber(value);
}

// Each parse is tried in turn until one gives a valid result; a date alone starts at midnight, and
// a time alone sits on a fixed day because only its clock part is printed. The result is invalid
// when no form fits.
QDateTime dateTimeOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QTime)
        return QDateTime(QDate(2000, 1, 1), value.toTime());
    const QString text = value.toString().trimmed();
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dateTime.isValid() && QDate::fromString(text, Qt::ISODate).isValid())
        dateTime = QDate::fromString(text, Qt::ISODate).startOfDay();
    if (!dateTime.isValid()) {
        const QTime time = QTime::fromString(text, Qt::ISODate);
        if (time.isValid())
            dateTime = QDateTime(QDate(2000, 1, 1), time);
    }
    return dateTime;
}

bool isTemporalFormat(const QString &format)
{
    return format == u"date" || format == u"time" || format == u"shortdate" || format == u"longdate";
}

QString temporalText(const QVariant &value, const QString &format)
{
    const QDateTime dateTime = dateTimeOf(value);
    // Text that no form parses prints unchanged rather than blank.
    if (!dateTime.isValid())
        return value.toString();
    if (format == u"shortdate")
        return QLocale().toString(dateTime.date(), QLocale::ShortFormat);
    if (format == u"longdate")
        return QLocale().toString(dateTime.date(), QLocale::LongFormat);
    // "date" and "time" use fixed patterns regardless of locale; only shortdate and longdate
    // follow it.
    return dateTime.toString(format == u"date" ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("hh:mm"));
}
}

bool isNullValue(const QVariant &value)
{
    // Covers both an empty QVariant and a typed value that is null.
    return !value.isValid() || value.isNull();
}

bool isNumericValue(const QVariant &value)
{
    // Only true numeric types count: a string such as "12" or a bool is not numeric and so never
    // reaches numberText.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isValueFormat(const QString &format)
{
    return namedFormats.contains(format) || numberPattern().match(format).hasMatch();
}

QString knownValueFormats()
{
    // The leading examples stand for the numeric patterns; any pattern of that shape is accepted,
    // not just these.
    return QStringLiteral("0, 0.00, #,##0.00, 0%, ") + namedFormats.join(QStringLiteral(", "));
}

QString formatValue(const QVariant &value, const QString &format)
{
    // The temporal check comes before the numeric one, so a number under a date format goes
    // through dateTimeOf and prints as its text when it does not parse.
    if (isNullValue(value))
        return {};
    if (isTemporalFormat(format))
        return temporalText(value, format);
    if (isNumericValue(value))
        return numberText(value.toDouble(), format);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("hh:mm"));
    return value.toString();
}
