/*
 * Reads typed values out of one server answer. The answer is kept as a flat list, row after row,
 * and each row is as wide as the field list. Every typed read goes through value, which finds the
 * column by name.
 */
#include "sync/RemoteRows.h"

#include "sync/RemoteError.h"
#include "sync/StatementValues.h"

using namespace Qt::StringLiterals;

RemoteRows::RemoteRows(QStringList fields, QVariantList values)
    : m_fields(std::move(fields))
    , m_values(std::move(values))
{
}

int RemoteRows::column(const QString &field) const
{
    for (int at = 0; at < m_fields.size(); ++at) {
        if (m_fields.at(at).compare(field, Qt::CaseInsensitive) == 0)
            return at;
    }
    throw ERemoteError(u"Field '%1' not found"_s.arg(field));
}

QVariant RemoteRows::value(int row, const QString &field) const
{
    // Row-major position: with fields a, b and c, row 2's field b sits at 2 * 3 + 1 = 7.
    return m_values.at(row * m_fields.size() + column(field));
}

// An empty text, not a null one, so that the local row holds '' as the server's rows do.
QString RemoteRows::asString(int row, const QString &field) const
{
    const QString text = value(row, field).toString();
    return text.isNull() ? QString(QLatin1StringView("")) : text;
}

bool RemoteRows::asBoolean(int row, const QString &field) const
{
    const QString text = asString(row, field);
    // Only the exact texts t, true and 1 count as true. Any other text, including an empty column,
    // is false.
    return text == u"t" || text == u"true" || text == u"1";
}

double RemoteRows::asCurrency(int row, const QString &field) const
{
    // Text that is not a number reads as 0. The value is rounded to four decimals, so 1.23456
    // becomes 1.2346.
    return StatementValue::currency(asString(row, field).toDouble());
}
