#pragma once

#include <QTableWidget>

// A text grid whose row 0 and column 0 are fixed headings, shaded and never
// edited, as the till's weekly grids show them. Cells are addressed as
// (column, row), both from 0 and headings included, the way the reports
// walk the grid; every cell holds text ("" when empty).
class THeadedGrid : public QTableWidget
{
    Q_OBJECT
    // The headings of row 0 and of column 0 from the second cell on (the
    // corner belongs to neither), as a language file gives them.
    Q_PROPERTY(QStringList ColumnTitles READ columnTitles WRITE setColumnTitles)
    Q_PROPERTY(QStringList RowTitles READ rowTitles WRITE setRowTitles)

public:
    THeadedGrid(int columns, int rows, QWidget *parent = nullptr);

    // Whether the cells outside the headings take typing; an editable grid
    // keeps the cell editor open on the current cell, and Tab moves on.
    void setCellsEditable(bool editable);
    // Adds or removes rows at the bottom; new cells are empty.
    void setGridRowCount(int rows);

    QString cellText(int column, int row) const;
    void setCellText(int column, int row, const QString &text);
    QStringList columnTitles() const;
    QStringList rowTitles() const;
    // Headings for the columns or rows there are, in their order; headings
    // beyond them are left out.
    void setColumnTitles(const QStringList &titles);
    void setRowTitles(const QStringList &titles);
    // Hands the text of an open cell editor to its cell, so that a tool-bar
    // button (which takes no focus) reads what the user sees.
    void commitOpenEditor();

private:
    void fillCells(int firstRow);
    bool m_editable = false;
};
