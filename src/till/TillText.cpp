/*
 * Formats values for till boxes and pairs that text with the number it shows.
 */
#include "till/TillText.h"

#include "config/TextHelpers.h"

QString ShownValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return GeneralNumberText(value.toDouble());
    default:
        return value.toString();
    }
}

GeneralNumber ShownNumber(const QVariant &value)
{
    const bool isFloat = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    // A null Double skips this and takes the fallback, giving an empty text and 0.
    if (isFloat && !value.isNull())
        return GeneralNumberForm(value.toDouble());
    return {ShownValue(value), value.toDouble()};
}
