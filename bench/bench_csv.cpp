// The data manager's CSV export and import of 1,000,000 SaleItems rows,
// beside the sqlite3 shell's `.mode csv` export and `.import` of the same
// table. Goal: at least half the shell's throughput, a ratio of 2.0 or less.
// Both sides are timed by the processor time they take (the shell's as a
// child process), so that other work on the machine does not sway the ratio.
//
//   build/bin/bench_csv [--rows N] [--passes N]

#include "Timing.h"

#include "datamanager/CsvExport.h"
#include "datamanager/CsvImport.h"
#include "store/Schema.h"
#include "store/Sql.h"

#include "StoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

const QString table = u"SaleItems"_s;

int optionValue(const QStringList &arguments, const QString &option, int fallback)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

// A store whose SaleItems hold `rows` lines of sales of ten items each.
void fillSaleItems(const QString &file, int rows)
{
    StoreFile store(file, StoreFile::Build::AllTables);
    Sql::run(store.db(), u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                         "INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded, StoreID) "
                         "SELECT printf('26%08d', i / 10), printf('P%06d', i % 10 + (i / 10) % 5000 * 10), "
                         "i % 7 + 1, 0, 'S1' FROM n"_s,
             {rows});
}

void emptySaleItems(const QString &file)
{
    StoreFile store(file, StoreFile::Build::Nothing);
    Sql::run(store.db(), u"DELETE FROM SaleItems"_s);
    Sql::run(store.db(), u"VACUUM"_s);
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The processor time of the work, ours or the shell's: on a machine shared
// with other work the clock on the wall says more about the others.
double secondsOf(const std::function<void()> &work)
{
    const double self = cpuSeconds(RUSAGE_SELF);
    const double children = cpuSeconds(RUSAGE_CHILDREN);
    work();
    return cpuSeconds(RUSAGE_SELF) - self + cpuSeconds(RUSAGE_CHILDREN) - children;
}

void runShell(const QStringList &arguments, const QString &output = {})
{
    QProcess shell;
    if (!output.isEmpty())
        shell.setStandardOutputFile(output);
    shell.start(u"sqlite3"_s, QStringList{u"-batch"_s} + arguments);
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        qFatal("sqlite3 failed: %s", shell.readAllStandardError().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int rows = optionValue(arguments, u"--rows"_s, 1'000'000);
    const int passes = optionValue(arguments, u"--passes"_s, 3);
    QTemporaryDir folder;
    const QString source = folder.filePath(u"source.db"_s);
    const QString target = folder.filePath(u"target.db"_s);
    const QString ours = folder.filePath(u"ours.csv"_s);
    const QString theirs = folder.filePath(u"shell.csv"_s);
    fillSaleItems(source, rows);
    QFile::copy(source, target);
    const QString statement = u"SELECT * FROM SaleItems ORDER BY rowid"_s;

    Samples exportOurs, exportShell, importOurs, importShell;
    for (int pass = 0; pass < passes; ++pass) {
        {
            StoreFile store(source, StoreFile::Build::Nothing);
            exportOurs.add(secondsOf([&] { ExportCsv(store.db(), statement, table, ours); }) * 1e6);
        }
        exportShell.add(secondsOf([&] { runShell({u"-csv"_s, source, statement}, theirs); }) * 1e6);
        emptySaleItems(target);
        {
            StoreFile store(target, StoreFile::Build::Nothing);
            importOurs.add(secondsOf([&] { ImportCsv(store.db(), table, ours); }) * 1e6);
        }
        emptySaleItems(target);
        importShell.add(secondsOf([&] { runShell({target, u".import --csv "_s + theirs + u" SaleItems"_s}); }) * 1e6);
    }
    const QString size = u"%1 SaleItems rows"_s.arg(rows);
    PrintHeading(u"CSV files of the data manager (processor time; ratio = ours / sqlite3 shell, medians; goal 2.0x)"_s);
    PrintRatio(u"export to CSV"_s, size, exportOurs, u"sqlite3 .mode csv"_s, exportShell, 2.0);
    PrintRatio(u"import from CSV, one transaction"_s, size, importOurs, u"sqlite3 .import"_s, importShell, 2.0);
    return 0;
}
