#pragma once

#include "selling/SaleTotals.h"

#include <QList>

#include <functional>

class QWidget;
class TMFStringGrid;

// The item grid the sale and work-order screens share: Item, Description,
// Quantity and Price, each line completed from the catalogue when the
// cashier leaves its Item cell, and the screen's own totals run after it.
namespace ItemGrid {

enum Column { ItemColumn = 0, DescriptionColumn = 1, QuantityColumn = 2, PriceColumn = 3 };

// A named grid of `rows` empty lines with the four columns at these widths;
// Description takes the room the window gives.
TMFStringGrid *make(QWidget *parent, int rows, const QList<int> &widths);

// What leaving a cell does: an Item cell with a code is completed, and the
// totals run after an Item or a Quantity; an empty Item cell does nothing.
void completeRowThen(TMFStringGrid &grid, int row, int column, const std::function<void()> &runTotals);
// Fills the line from the catalogue. A code that no product has is refused:
// it stays in its cell, opened again with the code selected for correction,
// and the line holds nothing else, so it adds nothing. False then.
bool completeRow(TMFStringGrid &grid, int row);
// The tool bar and its keys leave a cell being typed into open. What it
// holds is entered as leaving the cell would enter it (a code looked up, the
// totals run), so that what is stored is what the grid and the totals show.
// False when the code was refused.
bool enterOpenCell(TMFStringGrid &grid, const std::function<void()> &runTotals);

QList<SaleLine> lines(const TMFStringGrid &grid);
// Shows the lines from the first row on, the grid emptied first and rows
// added when there are more lines than rows.
void showLines(TMFStringGrid &grid, const QList<SaleLine> &lines);
bool hasLines(const TMFStringGrid &grid);
// Lines that were not stored are thrown away only when the user says so;
// the answer that keeps them is the default. True when there is nothing to
// lose (the document is stored, or the grid holds no line).
bool mayThrowAwayLines(TMFStringGrid &grid, bool stored, const QString &question);

}
