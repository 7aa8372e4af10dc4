#pragma once

#include <QString>

#include <functional>

// Where a Shift-click range ends: the first field's text of the record
// clicked last, and its row at that click.
struct RangeAnchor {
    QString text;
    int row = -1;
};

// The rows of the data set a range walks over.
struct RangeRows {
    // Whether the row is in the data set (reading more rows as needed).
    std::function<bool(int row)> exists;
    std::function<QString(int row)> firstFieldText;
    std::function<void(int row)> tick;
};

// Walks from the clicked row one row at a time towards the anchor (up when
// the click is below the anchor's row, else down), ticking each row it
// reaches, until a row whose first field reads as the anchor's, or the
// first or last row. Returns the row where the walk stopped, which becomes
// the next anchor.
int WalkToAnchor(int clickedRow, const RangeAnchor &anchor, const RangeRows &rows);
