/*
 * Reads one row's values by field name, with letter case ignored, and converts them to typed
 * values; setValue also records the changed position. The free functions parse the store's ISO
 * date and time text, and the typed date reads go through them.
 */
#include "store/Record.h"

#include "platform/AppError.h"

using namespace Qt::StringLiterals;

TRecord::TRecord(const QStringList &fieldNames, const QVariantList &values)
    : m_names(fieldNames)
    , m_values(values)
{
    // Pads with null values, or cuts off extra ones, so every name has a value and the indexes
    // used by value() and setValue() stay in range.
    m_values.resize(m_names.size());
}

int TRecord::indexOf(const QString &field) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        // A linear scan; when two names differ only in letter case, the first one wins.
        if (m_names[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TRecord::positionOf(const QString &field) const
{
    const int i = indexOf(field);
    if (i < 0)
        throw AppError(u"Field '"_s + field + u"' not found"_s);
    return i;
}

QVariant TRecord::value(const QString &field) const
{
    return m_values[positionOf(field)];
}

void TRecord::setValue(const QString &field, const QVariant &value)
{
    const int i = positionOf(field);
    m_values[i] = value;
    m_changed.insert(i);
}

QString TRecord::asString(const QString &field) const
{
    return value(field).toString();
}

int TRecord::asInteger(const QString &field) const
{
    return value(field).toInt();
}

double TRecord::asFloat(const QString &field) const
{
    return value(field).toDouble();
}

bool TRecord::asBoolean(const QString &field) const
{
    const QVariant v = value(field);
    // Text is true for "true" in any letter case or for a nonzero number: "TRUE" and "1" give
    // true, while "yes" gives false because it converts to 0.
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(u"true"_s, Qt::CaseInsensitive) == 0 || v.toString().toInt() != 0;
    return v.toInt() != 0;
}

QDate TRecord::asDate(const QString &field) const
{
    return StoredDate(asString(field));
}

QTime TRecord::asTime(const QString &field) const
{
    return StoredTime(asString(field));
}

QDateTime TRecord::asDateTime(const QString &field) const
{
    return StoredDateTime(asString(field));
}

QDate StoredDate(const QString &text)
{
    // Only the first ten characters are read, so a yyyy-MM-dd hh:mm:ss text gives its date part.
    return QDate::fromString(text.left(10), Qt::ISODate);
}

// Text longer than eight characters keeps only its last eight, which is the hh:mm:ss of a
// yyyy-MM-dd hh:mm:ss text; shorter text is parsed whole.
QTime StoredTime(const QString &text)
{
    // A time may be stored alone or as the time part of a date-time.
    return QTime::fromString(text.size() > 8 ? text.right(8) : text, Qt::ISODate);
}

QDateTime StoredDateTime(const QString &text)
{
    // The space-separated form is tried first, then ISO with its T separator, and last a date
    // alone.
    QDateTime stamp = QDateTime::fromString(text, u"yyyy-MM-dd hh:mm:ss"_s);
    if (!stamp.isValid())
        stamp = QDateTime::fromString(text, Qt::ISODate);
    // Only ten-character text is tried as a date alone, and it becomes that day at midnight;
    // anything else stays invalid.
    if (!stamp.isValid() && text.size() == 10)
        stamp = QDateTime(StoredDate(text), QTime(0, 0));
    return stamp;
}
