/*
 * Builds a text grid whose first row and column act as headings. Every cell gets an item as soon
 * as its row exists, so text can be set without creating items first. Editability is one switch
 * for the whole grid, applied to the non-heading cells by rewriting every cell's flags. The title
 * lists map onto row 0 and column 0 from index 1 on.
 */
#include "widgets/HeadedGrid.h"

#include <QHeaderView>

THeadedGrid::THeadedGrid(int columns, int rows, QWidget *parent)
    : QTableWidget(0, columns, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setGridRowCount(rows);
}

void THeadedGrid::setCellsEditable(bool editable)
{
    m_editable = editable;
    setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // Restarting from row 0 rewrites the flags of every existing cell, because the editable flag
    // is kept on each item.
    fillCells(0);
}

void THeadedGrid::setGridRowCount(int rows)
{
    const int before = rowCount();
    setRowCount(rows);
    // Only rows from the old count on are new, so only they need items; when the grid shrinks, the
    // loop starts at or past rowCount and does nothing.
    fillCells(before);
}

// Headings are shaded like a fixed row or column and take no editing; the
// figures and hours are right-aligned.
void THeadedGrid::fillCells(int firstRow)
{
    for (int row = firstRow; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QTableWidgetItem *cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, column, cell);
            }
            const bool heading = row == 0 || column == 0;
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            if (!heading)
                flags |= Qt::ItemIsSelectable | (m_editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
            cell->setFlags(flags);
            if (heading)
                cell->setBackground(palette().button());
            else
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

QString THeadedGrid::cellText(int column, int row) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void THeadedGrid::setCellText(int column, int row, const QString &text)
{
    item(row, column)->setText(text);
}

QStringList THeadedGrid::columnTitles() const
{
    QStringList titles;
    for (int column = 1; column < columnCount(); ++column)
        titles.append(cellText(column, 0));
    return titles;
}

QStringList THeadedGrid::rowTitles() const
{
    QStringList titles;
    for (int row = 1; row < rowCount(); ++row)
        titles.append(cellText(0, row));
    return titles;
}

void THeadedGrid::setColumnTitles(const QStringList &titles)
{
    // Titles count from 0 while columns start at 1, past the corner: with 3 columns and
    // {"Mon","Tue","Wed"}, only "Mon" and "Tue" are placed.
    for (int column = 1; column < columnCount() && column <= titles.size(); ++column)
        setCellText(column, 0, titles[column - 1]);
}

void THeadedGrid::setRowTitles(const QStringList &titles)
{
    for (int row = 1; row < rowCount() && row <= titles.size(); ++row)
        setCellText(0, row, titles[row - 1]);
}

void THeadedGrid::commitOpenEditor()
{
    // Outside editing no cell editor is open, so nothing is committed.
    if (state() != QAbstractItemView::EditingState)
        return;
    // The open editor is the visible widget the delegate put on the viewport.
    const QList<QWidget *> editors = viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors) {
        if (editor->isVisible()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
    }
}
