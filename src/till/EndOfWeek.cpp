#include "till/EndOfWeek.h"

#include "config/TextHelpers.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/fDM.h"
#include "till/TillReport.h"
#include "till/TillText.h"
#include "till/TillWeek.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
enum Column { SalesColumn = 1, CustomersColumn = 2, ItemsColumn = 3 };
constexpr int TotalsRow = 8;

// The week's figures in one statement, read at one moment: a row for each
// day of the week that ends on the Sunday shown, Monday first, with its
// sales as the store keeps them added up in DayTotals, and a row for each
// day's refunds. A refund lowers the sold quantity itself, so the pieces
// are those the customers kept: nothing is taken off them again.
const QString WeekFigures =
    u"SELECT 'Sales' AS Kind, EXTRACT( DAYOFWEEK FROM DayTotals.Day) AS Weekday, Sum(Customers) AS CustCount, "
    "Sum(CASE WHEN SalesCounted > 0 THEN Sales END) AS Amount, Sum(CASE WHEN ItemsCounted > 0 THEN Items END) "
    "AS Items FROM DayTotals WHERE (DayTotals.Day BETWEEN ? AND ?) AND (SaleCount > 0) GROUP BY DayTotals.Day "
    "UNION ALL SELECT 'Refunds', EXTRACT( DAYOFWEEK FROM DateTime), Count([Invoice]), Sum(Amount), NULL "
    "FROM Refunds WHERE (CAST([DateTime] AS DATE) BETWEEN ? AND ?) GROUP BY CAST([DateTime] AS DATE)"_s;

int wholePart(const QString &text)
{
    return int(std::trunc(LenientNumber(text)));
}

void writeHeadings(TextGrid &grid)
{
    const QStringList columns = EndOfWeekColumnHeadings();
    for (int column = 1; column <= columns.size(); ++column)
        grid.setCell(column, 0, columns[column - 1]);
    const QStringList rows = EndOfWeekRowHeadings();
    for (int row = 1; row <= rows.size(); ++row)
        grid.setCell(0, row, rows[row - 1]);
}

} // namespace

QStringList EndOfWeekColumnHeadings()
{
    return {u"Sales"_s, u"Customers"_s, u"Items"_s};
}

QStringList EndOfWeekRowHeadings()
{
    QStringList rows;
    for (int row = 1; row < TotalsRow; ++row)
        rows.append(ShortDayName(row % 7 + 1));
    rows.append(u"Totals"_s);
    return rows;
}

namespace {

using WeekRows = QList<TRecord>;

WeekRows readWeek(TDM &dm, const QDate &weekEnding)
{
    // Every BETWEEN of the statement asks for the week's first and last day.
    QVariantList week;
    for (qsizetype between = WeekFigures.count(u"BETWEEN"_s); between > 0; --between)
        week << WeekStart(weekEnding) << weekEnding;
    TQuery query(dm.DB(), WeekFigures, week);
    query.open();
    return query.rows();
}

template <typename Use>
void forEachOfKind(const WeekRows &week, const QString &kind, Use use)
{
    for (const TRecord &row : week) {
        if (row.value(u"Kind"_s).toString() == kind)
            use(row, row.asInteger(u"Weekday"_s));
    }
}

void readSales(const WeekRows &week, TextGrid &grid)
{
    forEachOfKind(week, u"Sales"_s, [&grid](const TRecord &row, int day) {
        grid.setCell(SalesColumn, day, ShownValue(row.value(u"Amount"_s)));
        grid.setCell(CustomersColumn, day, ShownValue(row.value(u"CustCount"_s)));
        grid.setCell(ItemsColumn, day, ShownValue(row.value(u"Items"_s)));
    });
}

// A refund counts off its amount and one customer on the day it was made;
// the week's refunds add up to the refund total, empty when there was none.
void subtractRefunds(const WeekRows &week, EndOfWeekFigures &figures)
{
    TextGrid &grid = figures.grid;
    std::optional<double> refunded;
    forEachOfKind(week, u"Refunds"_s, [&grid, &refunded](const TRecord &row, int day) {
        const double amount = row.asFloat(u"Amount"_s);
        if (!row.value(u"Amount"_s).isNull())
            refunded = refunded.value_or(0) + amount;
        grid.setCell(SalesColumn, day, GeneralNumberText(LenientNumber(grid.cell(SalesColumn, day)) - amount));
        grid.setCell(CustomersColumn, day,
                     QString::number(wholePart(grid.cell(CustomersColumn, day)) - row.asInteger(u"CustCount"_s)));
    });
    figures.RefundsThisWeek = refunded ? GeneralNumberText(*refunded) : QString();
}

void addTotals(EndOfWeekFigures &figures)
{
    TextGrid &grid = figures.grid;
    int items = 0;
    int customers = 0;
    double sales = 0;
    for (int row = 1; row < TotalsRow; ++row) {
        items += wholePart(grid.cell(ItemsColumn, row));
        customers += wholePart(grid.cell(CustomersColumn, row));
        sales += LenientNumber(grid.cell(SalesColumn, row));
    }
    grid.setCell(ItemsColumn, TotalsRow, QString::number(items));
    grid.setCell(SalesColumn, TotalsRow, GeneralNumberText(sales));
    grid.setCell(CustomersColumn, TotalsRow, QString::number(customers));
    if (customers == 0)
        return;
    figures.WeeklyAverageSale = GeneralNumberText(sales / customers);
    figures.WeeklyItemRatio = GeneralNumberText(double(items) / customers);
}
}

EndOfWeekFigures GatherEndOfWeek(TDM &dm, const QDate &today)
{
    EndOfWeekFigures figures;
    figures.weekEnding = WeekEnding(today);
    writeHeadings(figures.grid);
    const WeekRows week = readWeek(dm, figures.weekEnding);
    readSales(week, figures.grid);
    subtractRefunds(week, figures);
    addTotals(figures);
    return figures;
}

ReportRun EndOfWeekReport(TDM &dm, const QDate &today, const EndOfWeekFigures &figures, ReportOutput output)
{
    TQuery endOfDay(dm.DB(), u"SELECT * FROM EndOfDay WHERE Date = ?"_s, {today});
    endOfDay.open();
    ReportRun run = TillReport(u"rEndOfWeek.frf"_s, output,
                               u"End of week "_s + IsoDateText(figures.weekEnding));
    run.datasets = {{u"frDBDataSet3"_s, ReportRows(endOfDay)}};
    run.variables += {{u"varWeeklyAverageSale"_s, figures.WeeklyAverageSale},
                      {u"varWeeklyItemRatio"_s, figures.WeeklyItemRatio},
                      {u"varRefundsThisWeek"_s, figures.RefundsThisWeek},
                      {u"varWeekEnding"_s, WeekEndingText(figures.weekEnding)}};
    const TextGrid grid = figures.grid;
    run.setGrid(grid.columnCount(), grid.rowCount(), [grid](int column, int row) { return grid.cell(column, row); });
    return run;
}
