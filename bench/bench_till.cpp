// The till's closing figures on stores of 10,000 and 1,000,000 sales (three
// items each, spread over two years of dates), each against a bare indexed
// range count of the same rows through the same driver, measured in the
// same run, the two taking turns: the end of day on one day, the end of
// week on the week that ends on that day's coming Sunday.
//
// Not run by CI: build, then run bin/bench_till by hand (--small for the
// small store only, --passes N). The stores are those of bench_sale, built
// once under /tmp/kvtl-bench (KVTL_BENCH_DIR) and reused.

#include "BenchStore.h"
#include "Timing.h"

#include "store/Sql.h"
#include "store/fDM.h"
#include "till/EndOfDay.h"
#include "till/EndOfWeek.h"
#include "till/TillWeek.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

int Passes = 7;
// Days with sales in both stores; each call takes the next one.
const QDate FirstDay(2023, 3, 1);
constexpr int Days = 200;

QDate dayOf(int n)
{
    return FirstDay.addDays(n % Days);
}

struct Measured {
    QString size;
    Compared endOfDay;
    Compared endOfWeek;
};

Measured measure(const StoreSize &size)
{
    BenchStore store(size);
    TDM &dm = store.dm();
    std::fprintf(stderr, "measuring on %s ...\n", qPrintable(size.name()));
    Measured m;
    m.size = size.name();
    // One warm-up of each, so that both sides start on a warm page cache.
    GatherEndOfDay(dm, FirstDay, 0);
    GatherEndOfWeek(dm, FirstDay);
    m.endOfDay = Interleaved(
        Passes, 100, [&](int n) { GatherEndOfDay(dm, dayOf(n), 0); },
        [&](int n) {
            Sql::select(dm.DB(), u"SELECT count(*) FROM Sales WHERE date(DateTime) = ?"_s, {dayOf(n)});
        });
    m.endOfWeek = Interleaved(
        Passes, 30, [&](int n) { GatherEndOfWeek(dm, dayOf(n * 7)); },
        [&](int n) {
            const QDate sunday = WeekEnding(dayOf(n * 7));
            Sql::select(dm.DB(), u"SELECT count(*) FROM Sales WHERE date(DateTime) BETWEEN ? AND ?"_s,
                        {WeekStart(sunday), sunday});
        });
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(u"--passes"_s); at >= 0 && at + 1 < arguments.size())
        Passes = std::max(1, arguments.at(at + 1).toInt());
    QList<Measured> sizes{measure(StoreSize{1000, 10000, 1000, 500})};
    if (!arguments.contains(u"--small"_s))
        sizes.append(measure(StoreSize{1000000, 1000000, 10000, 50000}));

    PrintHeading(u"Goals (ratio = ours / baseline, medians of the passes; [spread])"_s);
    for (const Measured &m : sizes)
        PrintRatio(u"end of day"_s, m.size, m.endOfDay.ours, u"indexed count of the day's sales"_s,
                   m.endOfDay.baseline, 3.0);
    for (const Measured &m : sizes)
        PrintRatio(u"end of week"_s, m.size, m.endOfWeek.ours, u"indexed count of the week's sales"_s,
                   m.endOfWeek.baseline, 3.0);
    return 0;
}
