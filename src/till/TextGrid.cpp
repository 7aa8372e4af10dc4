/*
 * Keeps the grid as a list of rows, each a list of column texts, all sized at construction.
 */
#include "till/TextGrid.h"

TextGrid::TextGrid(int columns, int rows)
    : m_columns(columns)
    , m_rows(rows, QStringList(columns))
{
}

QString TextGrid::cell(int column, int row) const
{
    // value() gives an empty text for a cell outside the grid.
    return m_rows.value(row).value(column);
}

void TextGrid::setCell(int column, int row, const QString &text)
{
    m_rows[row][column] = text;
}
