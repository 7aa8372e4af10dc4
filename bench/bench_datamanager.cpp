// The data manager's list on the Sales table of 10,000 and of 1,000,000
// sales: opening the list and reading its first screen of 50 rows, in the
// primary order and sorted by an indexed field, each against a bare
// SELECT ... LIMIT 50 in the same index order through the same driver,
// the two taking turns; and the list chosen again once its data source is
// made. The goal: within 3x of the bare read, and as fast
// on the large store as on the small one.
//
// Not run by CI: build, then run bin/bench_datamanager by hand (--passes N).
// The stores are the ones bench_sale builds under /tmp/kvtl-bench
// (KVTL_BENCH_DIR), made once and reused.

#include "BenchStore.h"
#include "Timing.h"

#include "datamanager/TableModel.h"
#include "store/fDM.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

int Passes = 7;
constexpr int FirstScreen = 50;
constexpr double Goal = 3.0;
// The sorted read goes by the customer index.
const QString SortField = u"CustID"_s;

struct ListReads {
    Compared primary;
    Compared sorted;
    Compared again;
};

// Every cell of the first screen, as the grid paints them.
void readFirstScreen(const TTableModel &sales)
{
    for (int row = 0; row < FirstScreen && row < sales.rowCount(); ++row) {
        for (int column = 0; column < sales.columnCount(); ++column)
            sales.data(sales.index(row, column));
    }
}

void openList(TDM &dm, const QString &sortField)
{
    TTableModel sales(dm, dm.tblSales);
    if (sortField.isEmpty())
        sales.openData();
    else
        sales.sortByField(sortField);
    readFirstScreen(sales);
}

void bareRead(QSqlQuery &query)
{
    if (!query.exec())
        qFatal("statement failed: %s", qPrintable(query.lastError().text()));
    const int columns = query.record().count();
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            query.value(column);
    }
    query.finish();
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        qFatal("cannot prepare %s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    return query;
}

ListReads measure(const StoreSize &size)
{
    std::fprintf(stderr, "measuring on %s ...\n", qPrintable(size.name()));
    BenchStore store(size);
    TDM &dm = store.dm();
    QSqlQuery primary = prepared(dm.DB(), u"SELECT * FROM Sales ORDER BY Invoice LIMIT 50"_s);
    QSqlQuery sorted = prepared(dm.DB(), u"SELECT * FROM Sales ORDER BY CustID LIMIT 50"_s);
    const int count = 50;
    ListReads reads;
    reads.primary = Interleaved(Passes, count, [&](int) { openList(dm, {}); }, [&](int) { bareRead(primary); });
    reads.sorted =
        Interleaved(Passes, count, [&](int) { openList(dm, SortField); }, [&](int) { bareRead(sorted); });
    // The list chosen again: its data source is made already and reads anew.
    TTableModel sales(dm, dm.tblSales);
    reads.again = Interleaved(
        Passes, count,
        [&](int) {
            sales.openData();
            readFirstScreen(sales);
        },
        [&](int) { bareRead(primary); });
    return reads;
}

// The same read on the large store against the small one: flat is the goal.
void printGrowth(const QString &path, const Samples &small, const Samples &large)
{
    const double growth = large.median() / small.median();
    PrintFigure(path + u", 1,000,000 against 10,000 sales"_s, {}, u"%1x"_s.arg(growth, 0, 'f', 2),
                u"flat (at most 1.5x)"_s, growth <= 1.5);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(u"--passes"_s); at >= 0 && at + 1 < arguments.size())
        Passes = std::max(1, arguments.at(at + 1).toInt());

    const StoreSize small{1000, 10000, 1000, 500};
    const StoreSize large{1000000, 1000000, 10000, 50000};
    const ListReads smallReads = measure(small);
    const ListReads largeReads = measure(large);

    PrintHeading(u"The data manager's Sales list: opening it and reading its first 50 rows"_s);
    const QString bare = u"bare SELECT ... LIMIT 50"_s;
    const QString sorted = u"sorted by "_s + SortField;
    for (const auto &[size, reads] : {std::pair{small, smallReads}, std::pair{large, largeReads}}) {
        PrintRatio(u"primary order"_s, size.name(), reads.primary.ours, bare, reads.primary.baseline, Goal);
        PrintRatio(sorted, size.name(), reads.sorted.ours, bare, reads.sorted.baseline, Goal);
        PrintRatio(u"chosen again"_s, size.name(), reads.again.ours, bare, reads.again.baseline, Goal);
    }
    printGrowth(u"primary order"_s, smallReads.primary.ours, largeReads.primary.ours);
    printGrowth(u"sorted by "_s + SortField, smallReads.sorted.ours, largeReads.sorted.ours);
    return 0;
}
