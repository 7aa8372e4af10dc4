#pragma once

#include "report/ReportRunning.h"
#include "till/TextGrid.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDM;

// The week's figures: a 4 x 9 grid with the headings, one row per weekday
// (1 = Monday ... 7 = Sunday) of net sales, net customers and items kept,
// and the totals in row 8; the average sale, item ratio and refund total
// of the week. The week runs from Monday to the Sunday it ends on.
struct EndOfWeekFigures {
    EndOfWeekFigures() : grid(4, 9) {}
    QDate weekEnding;
    TextGrid grid;
    QString WeeklyAverageSale;
    QString WeeklyItemRatio;
    QString RefundsThisWeek;
};

// The grid's headings: over the figure columns, and beside the weekday
// rows and the totals row.
QStringList EndOfWeekColumnHeadings();
QStringList EndOfWeekRowHeadings();

EndOfWeekFigures GatherEndOfWeek(TDM &dm, const QDate &today);

// The run of rEndOfWeek.frf over the grid, with the week's three figures
// and its end as variables.
ReportRun EndOfWeekReport(TDM &dm, const QDate &today, const EndOfWeekFigures &figures, ReportOutput output);
