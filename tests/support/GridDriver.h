#pragma once

#include <QString>
#include <Qt>
#include <QStringList>

class QLineEdit;
class TMFStringGrid;

// Drives the item grid of the selling screens as a cashier or a scanner does.
class GridDriver
{
public:
    explicit GridDriver(TMFStringGrid *grid)
        : m_grid(grid)
    {
    }

    TMFStringGrid *grid() const { return m_grid; }
    // The cell editor that is open; a test that finds none fails.
    QLineEdit *openEditor() const;
    // Types into the current cell and ends with a key (a scanner ends with Enter).
    void type(const QString &text, int key = Qt::Key_Return) const;
    void typeAt(int row, int column, const QString &text, int key = Qt::Key_Tab) const;
    QStringList line(int row) const;

private:
    TMFStringGrid *m_grid;
};
