/*
 * Backs a combo box with a multi-column item model shown in a header-less tree view, so the
 * drop-down lists every column of each row while the closed box shows column 0. Rows are filled as
 * string lists and read back by (row, column); a cell that does not exist reads as an empty
 * string.
 */
#include "widgets/ColumnComboBox.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

TColumnComboBox::TColumnComboBox(int columns, QWidget *parent)
    : QComboBox(parent)
    , m_items(new QStandardItemModel(0, columns, this))
{
    auto *list = new QTreeView(this);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setModel(m_items);
    setView(list);
    setModelColumn(0);
}

void TColumnComboBox::beginUpdate()
{
    setUpdatesEnabled(false);
}

void TColumnComboBox::endUpdate()
{
    setUpdatesEnabled(true);
    update();
}

void TColumnComboBox::clearRows()
{
    m_items->removeRows(0, m_items->rowCount());
}

void TColumnComboBox::addRow(const QStringList &columns)
{
    QList<QStandardItem *> row;
    // Each row takes exactly the model's column count: missing entries become empty cells, because
    // QStringList::value gives an empty string past the end, and extra entries are dropped; e.g. 3
    // columns with {"A"} give "A", "", "".
    for (int column = 0; column < m_items->columnCount(); ++column)
        row.append(new QStandardItem(columns.value(column)));
    m_items->appendRow(row);
}

void TColumnComboBox::fillRows(const QList<QStringList> &rows)
{
    beginUpdate();
    clearRows();
    for (const QStringList &row : rows)
        addRow(row);
    endUpdate();
}

int TColumnComboBox::rowCountOfItems() const
{
    return m_items->rowCount();
}

QString TColumnComboBox::columnText(int row, int column) const
{
    const QStandardItem *cell = m_items->item(row, column);
    return cell ? cell->text() : QString();
}

QString TColumnComboBox::selectedColumnText(int column) const
{
    return currentIndex() < 0 ? QString() : columnText(currentIndex(), column);
}

void TColumnComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        emit left(event->reason());
}
