/*
 * Finds the open cell editor as the visible line edit inside the grid's viewport; type replaces
 * its whole content and ends with a key, and typeAt moves to the cell first. line reads the cell
 * texts of one row.
 */
#include "GridDriver.h"

#include "widgets/MFStringGrid.h"

#include <QLineEdit>
#include <QTest>

QLineEdit *GridDriver::openEditor() const
{
    const QList<QLineEdit *> editors = m_grid->viewport()->findChildren<QLineEdit *>();
    for (QLineEdit *editor : editors) {
        if (editor->isVisible())
            return editor;
    }
    // qFatal aborts the whole test process, not just the current test.
    qFatal("no cell editor open");
}

void GridDriver::type(const QString &text, int key) const
{
    QLineEdit *editor = openEditor();
    // Selecting all makes the typed text replace the cell's text instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key(key));
}

void GridDriver::typeAt(int row, int column, const QString &text, int key) const
{
    m_grid->goToCell(row, column);
    type(text, key);
}

QStringList GridDriver::line(int row) const
{
    QStringList cells;
    for (int column = 0; column < m_grid->columnCount(); ++column)
        cells.append(m_grid->cellText(row, column));
    return cells;
}
