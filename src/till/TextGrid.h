#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A grid of texts as the till's weekly screens hold their figures, cells
// addressed as (column, row) from 0, headings included.
class TextGrid
{
public:
    TextGrid(int columns, int rows);

    int columnCount() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);

private:
    int m_columns;
    QList<QStringList> m_rows;
};
