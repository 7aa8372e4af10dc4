#pragma once

#include <QString>
#include <QVariant>

// How a local value is written into a statement for the central server.
// Whatever the locale, numbers go with a point and dates in ISO form: the
// server reads "12,5" as two values.
namespace StatementValue {

// In single quotes, each single quote inside doubled: 'it''s'.
QString text(const QVariant &value);
// 'yyyy-MM-dd'.
QString date(const QVariant &value);
// 'yyyy-MM-dd hh:mm:ss', 24-hour clock.
QString dateTime(const QVariant &value);
// 'hh:mm', 24-hour clock.
QString time(const QVariant &value);
// The value unquoted: a whole number in digits, any other number in its
// shortest form of up to 15 significant digits, an empty value as nothing.
QString bare(const QVariant &value);
// A whole number in digits; an empty value is 0.
QString whole(const QVariant &value);
// The first whole number in the value's text, 0 when there is none.
QString numberInText(const QVariant &value);
// True or False.
QString truth(const QVariant &value);

// A price as the store keeps it: fixed point with four decimals.
double currency(double value);

} // namespace StatementValue
