#include "till/EndOfWeek.h"

#include "config/TextHelpers.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/Transaction.h"
#include "store/fDM.h"
#include "till/TillReport.h"
#include "till/TillText.h"
#include "till/TillWeek.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
enum Column { SalesColumn = 1, CustomersColumn = 2, ItemsColumn = 3 };
constexpr int TotalsRow = 8;

// Each statement counts the week that ends on the Sunday shown, Monday first.
// A week has one date per weekday, so the rows are grouped by their date:
// the date index gives them in that order, with no sorting.
const QString SalesPerWeekday =
    u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count(Sales.[Invoice]) AS CustCount, "
    "Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE ((Sales.WorkInProgress)=False) AND "
    "(CAST([DateTime] AS DATE) BETWEEN ? AND ?) GROUP BY CAST([DateTime] AS DATE)"_s;
const QString RefundsPerWeekday =
    u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count([Invoice]) AS CustCount, Sum(Amount) AS Sales "
    "FROM Refunds WHERE (CAST([DateTime] AS DATE) BETWEEN ? AND ?) GROUP BY CAST([DateTime] AS DATE)"_s;
// A refund lowers the sold quantity itself, so the quantities are the
// pieces the customers kept: nothing is taken off them again.
const QString ItemsPerWeekday =
    u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Sum([SaleItems].Quantity) AS Items FROM Sales "
    "INNER JOIN [SaleItems] ON Sales.[Invoice] = [SaleItems].[Invoice] WHERE ((Sales.WorkInProgress)=False) "
    "AND (CAST([DateTime] AS DATE) BETWEEN ? AND ?) GROUP BY CAST([DateTime] AS DATE)"_s;
const QString RefundTotal =
    u"SELECT Sum(Refunds.Amount) AS Refund FROM Refunds WHERE (CAST([DateTime] AS DATE) BETWEEN ? AND ?)"_s;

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

class WeekQueries
{
public:
    WeekQueries(TDM &dm, const QDate &weekEnding)
        : m_dm(dm)
        , m_week{WeekStart(weekEnding), weekEnding}
    {
    }

    QList<TRecord> rows(const QString &statement) const
    {
        TQuery query(m_dm.DB(), statement, m_week);
        query.open();
        return query.rows();
    }

private:
    TDM &m_dm;
    QVariantList m_week;
};

void readSales(const WeekQueries &week, TextGrid &grid)
{
    for (const TRecord &row : week.rows(SalesPerWeekday)) {
        const int day = row.asInteger(u"Day"_s);
        grid.setCell(SalesColumn, day, ShownValue(row.value(u"Sales"_s)));
        grid.setCell(CustomersColumn, day, ShownValue(row.value(u"CustCount"_s)));
    }
}

// A refund counts off its amount and one customer on the day it was made.
void subtractRefunds(const WeekQueries &week, TextGrid &grid)
{
    for (const TRecord &row : week.rows(RefundsPerWeekday)) {
        const int day = row.asInteger(u"Day"_s);
        grid.setCell(SalesColumn, day,
                     GeneralNumberText(LenientNumber(grid.cell(SalesColumn, day)) - row.asFloat(u"Sales"_s)));
        grid.setCell(CustomersColumn, day,
                     QString::number(wholePart(grid.cell(CustomersColumn, day)) - row.asInteger(u"CustCount"_s)));
    }
}

void readItems(const WeekQueries &week, TextGrid &grid)
{
    for (const TRecord &row : week.rows(ItemsPerWeekday))
        grid.setCell(ItemsColumn, row.asInteger(u"Day"_s), ShownValue(row.value(u"Items"_s)));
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
    const WeekQueries week(dm, figures.weekEnding);
    const ReadSnapshot sameMoment(dm.DB());
    readSales(week, figures.grid);
    subtractRefunds(week, figures.grid);
    readItems(week, figures.grid);
    const QList<TRecord> refunds = week.rows(RefundTotal);
    figures.RefundsThisWeek = refunds.isEmpty() ? QString() : ShownValue(refunds.first().value(u"Refund"_s));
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
