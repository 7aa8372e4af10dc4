/*
 * Implements a grid for keyboard and scanner entry. A delegate intercepts keys in the open cell
 * editor and hands Tab, Enter, the arrows and Ctrl+Delete to the grid, which commits the text,
 * asks listeners through rowCompletionRequested whether the line may be left, then moves the
 * cursor and opens an editor again. Every inserted row gets items configured from the editable and
 * number column sets, so cells are read and written as plain strings. Lines stay packed from the
 * top: removal shifts later rows up, sorting keeps only non-empty lines, and a row is appended
 * only below a line with text.
 */
#include "widgets/MFStringGrid.h"

#include "config/TextHelpers.h"
#include "platform/Guarded.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
// The keys that leave a cell: they complete its line and move on.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

// The cell being typed into stands out from the lines around it.
const QString openCellStyle =
    QStringLiteral("QLineEdit { background: #fff3b0; color: black; border: 2px solid #2f6fbf; padding: 0 2px; }");
}

// Keys typed into an open cell editor go to the grid first, so that Tab,
// Enter and the arrows complete the line whether or not a cell is being
// edited, and Ctrl+Delete removes the line.
class GridCellDelegate final : public QStyledItemDelegate
{
public:
    explicit GridCellDelegate(TMFStringGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // The editor is held in a QPointer, so openEditor gives null once the view has deleted it;
        // createEditor is const, hence the mutable member.
        m_editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only line editors get the grid's style and number validator; any other editor stays as
        // the base delegate made it.
        if (auto *line = qobject_cast<QLineEdit *>(m_editor.data()))
            m_grid->prepareEditor(*line, index.column());
        return m_editor;
    }

    QWidget *openEditor() const { return m_editor; }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // The grid is told only after the model holds the new text, so cellEdited reads what was
        // just typed.
        model->setData(index, LineBreaksToBlanks(line->text()), Qt::EditRole);
        m_grid->cellEdited(index.row(), index.column());
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto *press = static_cast<QKeyEvent *>(event);
            // Commit and close come first so the model holds the typed text before handleKey
            // completes the line and moves on; returning true keeps the editor from acting on the
            // key itself.
            if (isGridKey(*press)) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_grid->handleKey(press->key(), press->modifiers());
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    static bool isGridKey(const QKeyEvent &press)
    {
        if (isNavigationKey(press.key()))
            return true;
        return press.key() == Qt::Key_Delete && (press.modifiers() & Qt::ControlModifier);
    }

    TMFStringGrid *m_grid;
    mutable QPointer<QWidget> m_editor;
};

TMFStringGrid::TMFStringGrid(QWidget *parent)
    : QTableWidget(parent)
{
    m_delegate = new GridCellDelegate(this);
    setItemDelegate(m_delegate);
    // No editing on a click into the current cell: the view would wait a
    // double-click's time before opening it and search the lines with what
    // a scanner typed meanwhile.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::DoubleClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    setSortingEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    // Every row added by any route, insertRow or a larger row count, gets its items here, which
    // keeps every cell backed by an item.
    connectGuarded(model(), &QAbstractItemModel::rowsInserted, this, &TMFStringGrid::fillInsertedRows);
    connectGuarded(horizontalHeader(), &QHeaderView::sectionClicked, this, &TMFStringGrid::sortByClickedTitle);
}

void TMFStringGrid::setColumnTitles(const QStringList &titles)
{
    // Changing the column count adds or drops columns; fillRow then gives the added columns their
    // items, and configureCells aligns the new titles.
    setColumnCount(int(titles.size()));
    setHorizontalHeaderLabels(titles);
    for (int row = 0; row < rowCount(); ++row)
        fillRow(row);
    configureCells();
}

QStringList TMFStringGrid::columnTitles() const
{
    QStringList titles;
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem *title = horizontalHeaderItem(column);
        titles.append(title ? title->text() : QString());
    }
    return titles;
}

void TMFStringGrid::retitleColumns(const QStringList &titles)
{
    // Only existing header items are renamed; unlike setColumnTitles, the column count is left as
    // it is.
    const int columns = std::min(columnCount(), int(titles.size()));
    for (int column = 0; column < columns; ++column) {
        if (QTableWidgetItem *title = horizontalHeaderItem(column))
            title->setText(titles[column]);
    }
}

void TMFStringGrid::setEditableColumns(const QSet<int> &columns)
{
    m_editableColumns = columns;
    configureCells();
}

void TMFStringGrid::setNumberColumns(const QSet<int> &columns)
{
    m_numberColumns = columns;
    configureCells();
}

// Titles line up with their cells.
void TMFStringGrid::configureCells()
{
    for (int column = 0; column < columnCount(); ++column) {
        if (QTableWidgetItem *title = horizontalHeaderItem(column))
            title->setTextAlignment(cellAlignment(column));
        for (int row = 0; row < rowCount(); ++row) {
            if (QTableWidgetItem *cell = item(row, column))
                configureCell(cell, column);
        }
    }
}

void TMFStringGrid::configureCell(QTableWidgetItem *cell, int column) const
{
    cell->setFlags(cellFlags(column));
    cell->setTextAlignment(cellAlignment(column));
}

void TMFStringGrid::prepareEditor(QLineEdit &editor, int column) const
{
    editor.setStyleSheet(openCellStyle);
    editor.setAlignment(cellAlignment(column));
    if (!m_numberColumns.contains(column))
        return;
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    // Number cells take digits with at most one locale decimal separator and no sign: with a point
    // as separator, "12.5" passes and "-3" does not.
    const QRegularExpression number(QStringLiteral("\\d*(%1\\d*)?").arg(separator));
    editor.setValidator(new QRegularExpressionValidator(number, &editor));
}

void TMFStringGrid::cellEdited(int row, int column)
{
    // Only emptying the key column of a line that still has other text clears that whole line, so
    // no line is left without its key.
    if (column != m_keyColumn || !cellText(row, column).isEmpty() || !rowHasText(row))
        return;
    setRowTexts(row, {});
    emit linesChanged();
}

QString TMFStringGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void TMFStringGrid::setCellText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
}

bool TMFStringGrid::rowHasText(int row) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (!cellText(row, column).isEmpty())
            return true;
    }
    return false;
}

void TMFStringGrid::clearCells()
{
    // An editor left open would write its old text back into the emptied cell.
    discardOpenEditor();
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column)
            setCellText(row, column, QString());
    }
}

QStringList TMFStringGrid::rowTexts(int row) const
{
    QStringList texts;
    for (int column = 0; column < columnCount(); ++column)
        texts.append(cellText(row, column));
    return texts;
}

// An empty list of texts empties the row.
void TMFStringGrid::setRowTexts(int row, const QStringList &texts)
{
    for (int column = 0; column < columnCount(); ++column)
        setCellText(row, column, texts.value(column));
}

void TMFStringGrid::sortRowsByColumn(int column, Qt::SortOrder order)
{
    // Committing first makes the open editor's text part of the sort instead of being written back
    // afterwards into a row that has moved.
    commitOpenEditor();
    QList<QStringList> lines;
    for (int row = 0; row < rowCount(); ++row) {
        // Empty lines are dropped, so after sorting the filled lines sit at the top and the rows
        // past them are emptied, since lines.value gives an empty list there.
        if (rowHasText(row))
            lines.append(rowTexts(row));
    }
    std::stable_sort(lines.begin(), lines.end(), [column, order](const QStringList &a, const QStringList &b) {
        const int comparison = a.at(column).compare(b.at(column), Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? comparison < 0 : comparison > 0;
    });
    for (int row = 0; row < rowCount(); ++row)
        setRowTexts(row, lines.value(row));
}

void TMFStringGrid::removeCurrentLine()
{
    const int removed = currentRow();
    if (removed < 0)
        return;
    // Discarded, not committed: the removed line's editor text must not land in the line that
    // moves up.
    discardOpenEditor();
    // Each later line moves up one row and the last row is emptied, so the row count stays the
    // same; e.g. removing row 1 of 4 copies rows 2 and 3 to rows 1 and 2 and clears row 3.
    for (int row = removed; row < rowCount() - 1; ++row)
        setRowTexts(row, rowTexts(row + 1));
    setRowTexts(rowCount() - 1, {});
    goToCell(removed, firstEditableColumn());
    emit linesChanged();
}

// Typing never moves the cursor onto a line whose text starts with what was
// typed, as item views otherwise do: a scan would go over that line.
void TMFStringGrid::keyboardSearch(const QString &)
{
}

void TMFStringGrid::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event->key(), event->modifiers()))
        event->accept();
    else
        QTableWidget::keyPressEvent(event);
}

// A window that is activated after its cell editor opened gives the focus
// back to the grid; hand it on, so that the next scan types into the cell.
void TMFStringGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    // Tabbed into, the grid stands on a cell that takes what is typed next.
    const bool tabbedInto = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (tabbedInto && currentRow() >= 0 && !isEditableColumn(currentColumn()))
        goToCell(currentRow(), firstEditableColumn());
    if (event->reason() != Qt::ActiveWindowFocusReason)
        return;
    // An editor that is still open gets the focus back; otherwise one is opened on the current
    // cell if its column is editable.
    if (QWidget *editor = m_delegate->openEditor(); editor && editor->isVisible())
        editor->setFocus(event->reason());
    else
        openEditorOnCurrentCell();
}

bool TMFStringGrid::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers & Qt::ControlModifier;
    if (key == Qt::Key_Delete && control) {
        removeCurrentLine();
        return true;
    }
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    // Everything except Ctrl+Tab and Ctrl+Shift+Tab goes to navigation, which returns false for
    // keys it does not handle, so that keyPressEvent passes them to the base class.
    if (!tab || !control)
        return handleNavigationKey(key);
    if (!completeCurrentRow())
        return true;
    leaveGrid(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
    return true;
}

bool TMFStringGrid::completeCurrentRow()
{
    // With no current cell there is no line to complete, so leaving is allowed.
    if (currentRow() < 0 || currentColumn() < 0)
        return true;
    commitOpenEditor();
    // The flag is cleared before the emit, so only a refusal made while listeners handle this
    // request counts, and it is cleared again once seen.
    m_completionRefused = false;
    emit rowCompletionRequested(currentRow(), currentColumn());
    if (!m_completionRefused)
        return true;
    m_completionRefused = false;
    // A refused line reopens its editor with the text selected, so the next typing or scan
    // replaces it.
    openEditorOnCurrentCell();
    if (auto *editor = qobject_cast<QLineEdit *>(m_delegate->openEditor()); editor && editor->isVisible())
        editor->selectAll();
    return false;
}

// Tab stays inside the grid, so Ctrl+Tab (and Ctrl+Shift+Tab) is how the
// keyboard moves on to the next (or previous) control of the window.
void TMFStringGrid::leaveGrid(bool forward)
{
    QWidget *next = this;
    do {
        // Walks the focus chain past the grid's own children, such as its editor, and past any
        // widget that is disabled, hidden or not reached by Tab; when none qualifies, the walk
        // comes back to the grid, which keeps the focus.
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != this
             && (isAncestorOf(next) || !next->isEnabled() || !next->isVisible()
                 || !(next->focusPolicy() & Qt::TabFocus)));
    next->setFocus(Qt::TabFocusReason);
}

void TMFStringGrid::mousePressEvent(QMouseEvent *event)
{
    QTableWidget::mousePressEvent(event);
    // Runs after the base handler, so the completion request names the cell that the click made
    // current.
    completeCurrentRow();
}

QItemSelectionModel::SelectionFlags TMFStringGrid::selectionCommand(const QModelIndex &index,
                                                                    const QEvent *event) const
{
    QItemSelectionModel::SelectionFlags command = QTableWidget::selectionCommand(index, event);
    // With row selection outside editing switched on, a click on a read-only column selects the
    // whole line and a click on an editable column only its cell; every other case keeps the base
    // command.
    if (!m_rowSelectionOutsideEditing || !index.isValid() || !(command & QItemSelectionModel::Select))
        return command;
    command &= ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Rows | QItemSelectionModel::Columns);
    if (!isEditableColumn(index.column()))
        command |= QItemSelectionModel::Rows;
    return command;
}

bool TMFStringGrid::handleNavigationKey(int key)
{
    if (!isNavigationKey(key) || currentRow() < 0 || currentColumn() < 0)
        return false;
    if (!completeCurrentRow())
        return true;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        moveAfterTab();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveToNextLine();
        break;
    case Qt::Key_Down:
        moveDown();
        break;
    case Qt::Key_Up:
        // Up, Left and Right stop at the grid's edges instead of wrapping.
        setCurrentCell(std::max(currentRow() - 1, 0), currentColumn());
        break;
    case Qt::Key_Left:
        setCurrentCell(currentRow(), std::max(currentColumn() - 1, 0));
        break;
    default:
        setCurrentCell(currentRow(), std::min(currentColumn() + 1, columnCount() - 1));
        break;
    }
    // Each move ends with an editor open on the new cell when its column is editable, ready for
    // the next scan.
    openEditorOnCurrentCell();
    return true;
}

void TMFStringGrid::commitOpenEditor()
{
    // Closing the open editor hands its text to the model first.
    QWidget *editor = m_delegate->openEditor();
    if (state() != QAbstractItemView::EditingState || !editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TMFStringGrid::discardOpenEditor()
{
    QWidget *editor = m_delegate->openEditor();
    if (state() == QAbstractItemView::EditingState && editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TMFStringGrid::moveAfterTab()
{
    int row = currentRow();
    // m_tabSteering maps a column to the one Tab goes on after; e.g. mapping 1 to 3 makes Tab from
    // column 1 land on column 4. Passing the last column goes to column 0 of the next row, and
    // passing the last row goes back to row 0.
    int column = m_tabSteering.value(currentColumn(), currentColumn()) + 1;
    if (column >= columnCount()) {
        column = 0;
        ++row;
    }
    if (row >= rowCount())
        row = 0;
    setCurrentCell(row, column);
}

// Enter finishes a line the way a scanner sends it: the cursor goes to the
// first editable cell of the next line, which is added when needed.
void TMFStringGrid::moveToNextLine()
{
    const int row = currentRow();
    if (row == rowCount() - 1) {
        // On the last row, a line is added only when the grid may grow and the current line has
        // text; otherwise Enter stays where it is.
        if (m_fixedLines || !rowHasText(row))
            return;
        insertRow(rowCount());
    }
    setCurrentCell(row + 1, firstEditableColumn());
}

int TMFStringGrid::firstEditableColumn() const
{
    const auto first = std::min_element(m_editableColumns.cbegin(), m_editableColumns.cend());
    // A QSet has no order, so the smallest editable column is searched for; with no editable
    // columns the cursor goes to column 0.
    return first == m_editableColumns.cend() ? 0 : *first;
}

void TMFStringGrid::moveDown()
{
    const int row = currentRow();
    if (row < rowCount() - 1) {
        setCurrentCell(row + 1, currentColumn());
        return;
    }
    // Down past the last row adds a line under the same rule as Enter, keeping the column.
    if (m_fixedLines || !rowHasText(row))
        return;
    insertRow(rowCount());
    setCurrentCell(row + 1, currentColumn());
}

void TMFStringGrid::fillInsertedRows(const QModelIndex &, int first, int last)
{
    for (int row = first; row <= last; ++row)
        fillRow(row);
}

void TMFStringGrid::fillRow(int row)
{
    for (int column = 0; column < columnCount(); ++column) {
        // Existing items are kept, so refilling after a column change only adds the missing cells.
        if (!item(row, column))
            setItem(row, column, newCellItem(column));
    }
}

Qt::ItemFlags TMFStringGrid::cellFlags(int column) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editableColumns.contains(column))
        flags |= Qt::ItemIsEditable;
    return flags;
}

Qt::Alignment TMFStringGrid::cellAlignment(int column) const
{
    return (m_numberColumns.contains(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QTableWidgetItem *TMFStringGrid::newCellItem(int column) const
{
    auto *cell = new QTableWidgetItem;
    configureCell(cell, column);
    return cell;
}

void TMFStringGrid::goToCell(int row, int column)
{
    setCurrentCell(row, column);
    setFocus();
    openEditorOnCurrentCell();
}

void TMFStringGrid::openEditorOnCurrentCell()
{
    const QModelIndex current = currentIndex();
    // Opening only when no editing is going on leaves an open editor in place, and read-only
    // columns never get one.
    if (current.isValid() && isEditableColumn(current.column()) && state() != QAbstractItemView::EditingState)
        edit(current);
}

// The next scan goes to a new line, never over one that was rung up before.
void TMFStringGrid::sortByClickedTitle(int column)
{
    // A second click on the same title turns ascending into descending; a click on another title,
    // or a third click, sorts ascending.
    m_sortOrder = (column == m_sortedColumn && m_sortOrder == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                                   : Qt::AscendingOrder;
    m_sortedColumn = column;
    sortRowsByColumn(column, m_sortOrder);
    goToFirstEmptyRow();
}

void TMFStringGrid::goToFirstEmptyRow()
{
    int row = 0;
    while (row < rowCount() && rowHasText(row))
        ++row;
    // With every row filled, a growing grid appends an empty row; a grid with fixed lines goes
    // back to row 0.
    if (row == rowCount()) {
        if (m_fixedLines)
            row = 0;
        else
            insertRow(row);
    }
    goToCell(row, firstEditableColumn());
}
