#pragma once

#include <QString>
#include <QVariant>

// A stored or summed value as a till box shows it: numbers in general
// notation with the locale's separator, nothing for an empty value (a sum
// over no rows).
QString ShownValue(const QVariant &value);
