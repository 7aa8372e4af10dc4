#include "till/EndOfWeek.h"

#include "config/TextHelpers.h"
#include "store/Dialect.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "till/TillReport.h"
#include "till/TillText.h"
#include "till/TillWeek.h"

#include <array>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
enum GridColumn { SalesColumn = 1, CustomersColumn = 2, ItemsColumn = 3 };
constexpr int TotalsRow = 8;

// The week's figures in one statement, read at one moment: a row for each
// day of the week that ends on the Sunday shown, Monday first, with its
// sales as the store keeps them added up in DayTotals over every payment
// type, and a row for each day's refunds. A refund lowers the sold quantity
// itself, so the pieces are those the customers kept: nothing is taken off
// them again.
const QString WeekFigures =
    u"SELECT 'Sales' AS Kind, EXTRACT( DAYOFWEEK FROM DayTotals.Day) AS Weekday, Customers AS CustCount, "
    "CASE WHEN SalesCounted > 0 THEN Sales END AS Amount, CASE WHEN ItemsCounted > 0 THEN Items END AS Items "
    "FROM DayTotals WHERE (WholeDay = 1) AND (DayTotals.Day BETWEEN ? AND ?) AND (SaleCount > 0) "
    "UNION ALL SELECT 'Refunds', EXTRACT( DAYOFWEEK FROM DateTime), Count([Invoice]), Sum(Amount), NULL "
    "FROM Refunds WHERE (CAST([DateTime] AS DATE) BETWEEN ? AND ?) GROUP BY CAST([DateTime] AS DATE)"_s;

// The columns of WeekFigures, in their order.
namespace Column {
enum : int { Kind, Weekday, CustCount, Amount, Items };
}

// A weekday's cells: their texts and the numbers they show (15 significant
// digits), which the refunds and totals are worked out from; an empty cell
// has neither.
using Cell = std::optional<GeneralNumber>;
struct DayCells {
    Cell sales;
    Cell customers;
    Cell items;
};
// By weekday, 1 = Monday ... 7 = Sunday.
using WeekCells = std::array<DayCells, TotalsRow>;

Cell shownCell(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return ShownNumber(value);
}

double number(const Cell &cell)
{
    return cell ? cell->value : 0;
}

qint64 wholePart(const Cell &cell)
{
    return qint64(std::trunc(number(cell)));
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
    static const QStringList columns{u"Sales"_s, u"Customers"_s, u"Items"_s};
    return columns;
}

QStringList EndOfWeekRowHeadings()
{
    static const QStringList rows = [] {
        QStringList headings;
        for (int row = 1; row < TotalsRow; ++row)
            headings.append(ShortDayName(row % 7 + 1));
        headings.append(u"Totals"_s);
        return headings;
    }();
    return rows;
}

namespace {

Sql::Rows readWeek(TDM &dm, const QDate &weekEnding)
{
    // Every BETWEEN of the statement asks for the week's first and last day.
    static const qsizetype betweens = WeekFigures.count(u"BETWEEN"_s);
    static const QString statement = TranslateDialect(WeekFigures);
    QVariantList week;
    for (qsizetype between = betweens; between > 0; --between)
        week << WeekStart(weekEnding) << weekEnding;
    return Sql::select(dm.DB(), statement, week);
}

template <typename Use>
void forEachOfKind(const Sql::Rows &week, const QString &kind, Use use)
{
    for (int row = 0; row < week.count(); ++row) {
        if (week.value(row, Column::Kind).toString() == kind)
            use(row, week.value(row, Column::Weekday).toInt());
    }
}

void readSales(const Sql::Rows &week, WeekCells &cells)
{
    forEachOfKind(week, u"Sales"_s, [&](int row, int day) {
        cells[day] = {shownCell(week.value(row, Column::Amount)), shownCell(week.value(row, Column::CustCount)),
                      shownCell(week.value(row, Column::Items))};
    });
}

// A refund counts off its amount and one customer on the day it was made;
// the week's refunds add up to the refund total, empty when there was none.
void subtractRefunds(const Sql::Rows &week, WeekCells &cells, EndOfWeekFigures &figures)
{
    std::optional<double> refunded;
    forEachOfKind(week, u"Refunds"_s, [&](int row, int day) {
        const QVariant amount = week.value(row, Column::Amount);
        if (!amount.isNull())
            refunded = refunded.value_or(0) + amount.toDouble();
        DayCells &cell = cells[day];
        cell.sales = GeneralNumberForm(number(cell.sales) - amount.toDouble());
        const qint64 customers = wholePart(cell.customers) - week.value(row, Column::CustCount).toLongLong();
        cell.customers = GeneralNumberForm(double(customers));
    });
    figures.RefundsThisWeek = refunded ? GeneralNumberText(*refunded) : QString();
}

void fillGrid(const WeekCells &cells, EndOfWeekFigures &figures)
{
    TextGrid &grid = figures.grid;
    writeHeadings(grid);
    qint64 items = 0;
    qint64 customers = 0;
    double sales = 0;
    for (int day = 1; day < TotalsRow; ++day) {
        const DayCells &cell = cells[day];
        grid.setCell(SalesColumn, day, cell.sales ? cell.sales->text : QString());
        grid.setCell(CustomersColumn, day, cell.customers ? cell.customers->text : QString());
        grid.setCell(ItemsColumn, day, cell.items ? cell.items->text : QString());
        items += wholePart(cell.items);
        customers += wholePart(cell.customers);
        sales += number(cell.sales);
    }
    grid.setCell(ItemsColumn, TotalsRow, QString::number(items));
    grid.setCell(SalesColumn, TotalsRow, GeneralNumberText(sales));
    grid.setCell(CustomersColumn, TotalsRow, QString::number(customers));
    if (customers == 0)
        return;
    figures.WeeklyAverageSale = GeneralNumberText(sales / double(customers));
    figures.WeeklyItemRatio = GeneralNumberText(double(items) / double(customers));
}
}

EndOfWeekFigures GatherEndOfWeek(TDM &dm, const QDate &today)
{
    EndOfWeekFigures figures;
    figures.weekEnding = WeekEnding(today);
    const Sql::Rows week = readWeek(dm, figures.weekEnding);
    WeekCells cells;
    readSales(week, cells);
    subtractRefunds(week, cells, figures);
    fillGrid(cells, figures);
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
