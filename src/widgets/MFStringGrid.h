#pragma once

#include <QHash>
#include <QSet>
#include <QTableWidget>

class GridCellDelegate;
class QLineEdit;

// The item grid of the selling screens: every cell a text, a title per
// column in the header, editing only in the columns a screen chooses, and a
// completion hook that runs before the grid moves away from a cell, so that a
// line typed or scanned is finished where the cashier left it.
//
// Rows and columns count from 0 over the item rows (the header is not a row).
class TMFStringGrid : public QTableWidget
{
    Q_OBJECT
    // The titles over the columns, as a language file gives them.
    Q_PROPERTY(QStringList ColumnTitles READ columnTitles WRITE retitleColumns)

public:
    explicit TMFStringGrid(QWidget *parent = nullptr);

    // Makes one column per title.
    void setColumnTitles(const QStringList &titles);
    QStringList columnTitles() const;
    // New titles for the columns there are, in their order; the columns
    // stay, and titles beyond them are left out.
    void retitleColumns(const QStringList &titles);
    void setEditableColumns(const QSet<int> &columns);
    bool isEditableColumn(int column) const { return m_editableColumns.contains(column); }
    // Tab first moves the current column from a key to its value, then one
    // column on; the sale screen steers Item to Description and Quantity to
    // Price, so Tab goes Item -> Quantity -> next row's Item.
    void setTabSteering(const QHash<int, int> &steering) { m_tabSteering = steering; }

    // A line whose key cell (the sale screen's Item) is emptied is emptied
    // whole: what is left of it would count without being a line.
    void setKeyColumn(int column) { m_keyColumn = column; }
    // Number columns are right-aligned, and their editors take only digits
    // and the locale's decimal separator.
    void setNumberColumns(const QSet<int> &columns);
    // A grid of fixed lines (the lines of a stored document, loaded by the
    // screen) never adds one: Enter and Down stop at the last line, and
    // sorting makes no room for a new one.
    void setFixedLines(bool fixed) { m_fixedLines = fixed; }
    // Selecting a cell outside the editable columns selects its whole row,
    // so that the line being looked at stands out; an editable cell is
    // selected alone.
    void setRowSelectionOutsideEditableColumns(bool rows) { m_rowSelectionOutsideEditing = rows; }

    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    bool rowHasText(int row) const;
    // Empties every cell and keeps the number of rows.
    void clearCells();
    // Sorts the lines by a column's text, letter case ignored; empty rows
    // stay below the lines.
    void sortRowsByColumn(int column, Qt::SortOrder order);
    // Takes the current line out; the lines below move up and an empty row
    // is added at the end, so the number of rows stays.
    void removeCurrentLine();
    // Makes a cell current and, when it is editable, opens its editor.
    void goToCell(int row, int column);
    void openEditorOnCurrentCell();
    void keyboardSearch(const QString &search) override;
    // Hands the text of an open cell editor to its cell, so that what is read
    // is what the cashier sees, also when a button that takes no focus is used.
    void commitOpenEditor();
    // Called by a completion handler that cannot complete the line as it
    // stands: the grid does not move on, and the cell is opened again with
    // its text selected for correction.
    void refuseCompletion() { m_completionRefused = true; }

signals:
    // Before the grid acts on Tab, Enter or an arrow key, and after a mouse
    // press made a cell current: the screen completes the line here.
    void rowCompletionRequested(int row, int column);
    // The grid itself emptied or removed a line.
    void linesChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    friend class GridCellDelegate;

    // What the grid does with a key, also while a cell is being edited;
    // returns false for keys it leaves to the editor or the view.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    bool handleNavigationKey(int key);
    // Emits rowCompletionRequested for the current cell, its open editor
    // committed first; false when the handler refused the line (the cell is
    // then open for correction).
    bool completeCurrentRow();
    void leaveGrid(bool forward);
    void prepareEditor(QLineEdit &editor, int column) const;
    void cellEdited(int row, int column);
    QStringList rowTexts(int row) const;
    void setRowTexts(int row, const QStringList &texts);
    void goToFirstEmptyRow();
    int firstEditableColumn() const;
    void discardOpenEditor();
    void moveAfterTab();
    void moveToNextLine();
    void moveDown();
    void fillInsertedRows(const QModelIndex &parent, int first, int last);
    void fillRow(int row);
    Qt::ItemFlags cellFlags(int column) const;
    Qt::Alignment cellAlignment(int column) const;
    QTableWidgetItem *newCellItem(int column) const;
    void configureCells();
    void configureCell(QTableWidgetItem *cell, int column) const;
    void sortByClickedTitle(int column);

    GridCellDelegate *m_delegate = nullptr;
    QSet<int> m_editableColumns;
    QSet<int> m_numberColumns;
    int m_keyColumn = -1;
    QHash<int, int> m_tabSteering;
    int m_sortedColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    bool m_completionRefused = false;
    bool m_fixedLines = false;
    bool m_rowSelectionOutsideEditing = false;
};
