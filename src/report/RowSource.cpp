/*
 * Keeps in-memory rows for ListRows; a row or field position out of range, including past a row
 * shorter than the field list, yields an empty QVariant.
 */
#include "report/RowSource.h"

ListRows::ListRows(QStringList fields, std::vector<QVariantList> rows)
    : m_fields(std::move(fields))
    , m_rows(std::move(rows))
{
}

QVariant ListRows::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= m_rows[row].size())
        return {};
    return m_rows[row][field];
}
