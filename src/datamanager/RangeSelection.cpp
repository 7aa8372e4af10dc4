#include "datamanager/RangeSelection.h"

// The direction goes by rows, not by where the rows were on the screen, so
// that a click after scrolling walks towards the anchor all the same.
int WalkToAnchor(int clickedRow, const RangeAnchor &anchor, const RangeRows &rows)
{
    const int step = clickedRow > anchor.row ? -1 : 1;
    int row = clickedRow;
    while (rows.firstFieldText(row) != anchor.text && rows.exists(row + step)) {
        row += step;
        rows.tick(row);
    }
    return row;
}
