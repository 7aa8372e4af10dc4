/*
 * Helpers for the shared item grid, whose cells all hold text. completeRow fills a line from a
 * StoreCatalogue over the store's data module. Callers pass runTotals so their own totals
 * recompute after a change. lines and showLines copy rows to and from SaleLine values.
 * mayThrowAwayLines commits any open editor before it checks for lines.
 */
#include "selling/ItemGrid.h"

#include "platform/Dialogs.h"
#include "selling/LineCompletion.h"
#include "selling/SaleStore.h"
#include "store/fDM.h"
#include "widgets/MFStringGrid.h"
#include "widgets/Screen.h"

#include <QApplication>
#include <QHeaderView>

namespace ItemGrid {

TMFStringGrid *make(QWidget *parent, int rows, const QList<int> &widths)
{
    auto *grid = Screen::named(new TMFStringGrid(parent), "AdvStringGrid1");
    grid->setColumnTitles({QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Quantity"),
                           QStringLiteral("Price")});
    grid->setEditableColumns({ItemColumn, QuantityColumn});
    grid->setTabSteering({{ItemColumn, DescriptionColumn}, {QuantityColumn, PriceColumn}});
    grid->setKeyColumn(ItemColumn);
    grid->setNumberColumns({QuantityColumn, PriceColumn});
    grid->setRowCount(rows);
    // The minimum width is 24 plus the sum of the given widths, so {80, 200, 60, 70} gives 434.
    int width = 24;
    for (int column = 0; column < widths.size(); ++column) {
        grid->setColumnWidth(column, widths[column]);
        width += widths[column];
    }
    grid->horizontalHeader()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    grid->setMinimumWidth(width);
    return grid;
}

void completeRowThen(TMFStringGrid &grid, int row, int column, const std::function<void()> &runTotals)
{
    if (column == ItemColumn) {
        // An empty Item cell returns before the totals as well.
        if (grid.cellText(row, ItemColumn).isEmpty())
            return;
        // The result is not checked: after a refused code the totals still run, over a line that
        // holds only the code.
        completeRow(grid, row);
    }
    if (column == ItemColumn || column == QuantityColumn)
        runTotals();
}

bool completeRow(TMFStringGrid &grid, int row)
{
    StoreCatalogue catalogue(TDM::instance());
    const QString typed = grid.cellText(row, ItemColumn);
    const std::optional<CompletedLine> line = CompleteLine(typed, catalogue);
    if (!line) {
        // Clearing the other cells before refusing leaves the line with no quantity or price, so
        // the totals add nothing for it.
        for (int column : {DescriptionColumn, QuantityColumn, PriceColumn})
            grid.setCellText(row, column, QString());
        grid.refuseCompletion();
        QApplication::beep();
        Dialogs::instance().message(ItemNotFoundMessage(typed));
        return false;
    }
    // The Item cell takes the product's ID, so a typed bar code is replaced by that ID, and the
    // quantity is reset to 1 on every completion.
    grid.setCellText(row, ItemColumn, line->item);
    grid.setCellText(row, DescriptionColumn, line->description);
    grid.setCellText(row, QuantityColumn, line->quantity);
    grid.setCellText(row, PriceColumn, line->price);
    return true;
}

bool enterOpenCell(TMFStringGrid &grid, const std::function<void()> &runTotals)
{
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    // The text is read before the commit so an edit that changed nothing skips both the lookup and
    // the totals; a missing current cell (negative row or column) also counts as nothing to enter.
    const QString before = grid.cellText(row, column);
    grid.commitOpenEditor();
    const QString entered = grid.cellText(row, column);
    if (row < 0 || column < 0 || entered == before)
        return true;
    // A cleared Item cell is not looked up, but the totals still run so the removed line drops
    // out.
    if (column == ItemColumn && !entered.isEmpty() && !completeRow(grid, row)) {
        grid.goToCell(row, ItemColumn);
        return false;
    }
    runTotals();
    return true;
}

QList<SaleLine> lines(const TMFStringGrid &grid)
{
    QList<SaleLine> lines;
    // Every row is returned, empty ones included, so the list is always rowCount long.
    for (int row = 0; row < grid.rowCount(); ++row) {
        lines.append({grid.cellText(row, ItemColumn), grid.cellText(row, DescriptionColumn),
                      grid.cellText(row, QuantityColumn), grid.cellText(row, PriceColumn)});
    }
    return lines;
}

void showLines(TMFStringGrid &grid, const QList<SaleLine> &lines)
{
    grid.clearCells();
    // The grid only grows; rows past the last line stay empty after clearCells.
    if (lines.size() > grid.rowCount())
        grid.setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const SaleLine &line = lines[row];
        grid.setCellText(row, ItemColumn, line.item);
        grid.setCellText(row, DescriptionColumn, line.description);
        grid.setCellText(row, QuantityColumn, line.quantity);
        grid.setCellText(row, PriceColumn, line.price);
    }
}

bool hasLines(const TMFStringGrid &grid)
{
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (grid.rowHasText(row))
            return true;
    }
    return false;
}

bool mayThrowAwayLines(TMFStringGrid &grid, bool stored, const QString &question)
{
    // Committing first makes text still in an open editor count as a line.
    grid.commitOpenEditor();
    if (stored || !hasLines(grid))
        return true;
    return Dialogs::instance().ask(question, Dialogs::Kind::Question, Dialogs::Buttons(Dialogs::Yes) | Dialogs::No,
                                   Dialogs::No)
        == Dialogs::Yes;
}

}
