#pragma once

#include <QString>
#include <QVariant>

// How a template prints a value: numbers in their shortest form or by the
// format written after a colon, dates and times as ISO text or in the
// locale's own forms. Text prints as it is whatever the format, so a report
// variable always shows what the screen's box showed.

// Whether a value is NULL (a database NULL or a missing value).
bool isNullValue(const QVariant &value);
// Whether a value holds a number (not text that looks like one).
bool isNumericValue(const QVariant &value);

// Whether the format after a colon is one the engine knows.
bool isValueFormat(const QString &format);
// The known formats, as a template's error message lists them.
QString knownValueFormats();

QString formatValue(const QVariant &value, const QString &format);
