#pragma once

#include "config/TextHelpers.h"

#include <QString>
#include <QVariant>

// A stored or summed value as a till box shows it: numbers in general
// notation with the locale's separator, nothing for an empty value (a sum
// over no rows).
QString ShownValue(const QVariant &value);
// The same text, and the number it shows (an empty box 0), for figures
// worked out from what boxes show.
GeneralNumber ShownNumber(const QVariant &value);
