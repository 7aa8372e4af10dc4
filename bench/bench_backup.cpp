// The backup of a 100 MB store database against what a careful person would
// type by hand: `sqlite3 kvtl.db "VACUUM INTO ..."` and `zip -9` of the copy
// and KVTL.ini. Ours also opens the archive again and checks the database in
// it, which the baseline does not; both sides take turns, several passes,
// the median and the spread printed. Goal: within 1.5 times the baseline.
//
// Not run by CI: build, then run bin/bench_backup by hand (--passes N). The
// store is built once under /tmp/kvtl-bench (KVTL_BENCH_DIR) and reused.

#include "StoreFile.h"
#include "TestEnvironment.h"
#include "Timing.h"

#include "InitDb.h"
#include "config/Config.h"
#include "datamanager/Backup.h"
#include "store/DataFiles.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <random>

using namespace Qt::StringLiterals;

namespace {

// The size the built database must reach, 100 MiB; the build loop and cachedStore both compare the
// file's size with it.
constexpr qint64 StoreBytes = 100LL * 1024 * 1024;
// Bumped whenever the rows the store is built with change.
constexpr int FixtureFormat = 1;

// The format number is part of the folder name, so bumping it leads to a fresh build in a new
// folder instead of reusing old rows.
QString storeFolder()
{
    const QString configured = qEnvironmentVariable("KVTL_BENCH_DIR");
    return (configured.isEmpty() ? u"/tmp/kvtl-bench"_s : configured) + u"/backup-100mb-v"_s
           + QString::number(FixtureFormat) + u'/';
}

// Customers with names, addresses and notes drawn from small lists, so the
// file compresses about as well as a real store's.
class CustomerRows
{
public:
    // Returns thirteen values in the column order of buildStore's INSERT; Address2 is filled for
    // about one row in five and empty otherwise.
    QVariantList next()
    {
        const QString first = pick(firstNames());
        const QString last = pick(lastNames());
        QVariantList row{first, last};
        row << QString(QString::number(number(1, 999)) + u' ' + pick(streets()));
        row << (number(0, 4) == 0 ? QString(u"Flat "_s + QString::number(number(1, 40))) : QString());
        row << pick(cities()) << u"KV"_s << QString(u"KV"_s + QString::number(number(1000, 9999)));
        row << phone() << phone() << phone();
        row << QString(first.toLower() + u'.' + last.toLower() + u'@' + pick(mailHosts()));
        // Gender is 0 or 1; a note picked as the empty string leaves just a space and the number.
        row << number(0, 1) << QString(pick(notes()) + u' ' + QString::number(number(1, 100000)));
        return row;
    }

private:
    // Both bounds are inclusive, as with std::uniform_int_distribution.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    QString pick(const QStringList &list) { return list.at(number(0, int(list.size()) - 1)); }
    // The low bound has nine digits, so each phone is ten characters starting with 0.
    QString phone() { return QString(u"0"_s + QString::number(number(100000000, 999999999))); }

    static const QStringList &firstNames()
    {
        static const QStringList names{u"Ada"_s, u"Brin"_s, u"Cato"_s, u"Dara"_s, u"Elin"_s, u"Fenn"_s, u"Gale"_s,
                                       u"Hale"_s, u"Ivo"_s, u"Juno"_s, u"Kit"_s, u"Lena"_s, u"Mira"_s, u"Nico"_s};
        return names;
    }
    static const QStringList &lastNames()
    {
        static const QStringList names{u"Alder"_s, u"Birch"_s, u"Copse"_s, u"Dunlin"_s, u"Eider"_s, u"Fallow"_s,
                                       u"Gannet"_s, u"Heron"_s, u"Ibis"_s, u"Jay"_s, u"Kite"_s, u"Linnet"_s};
        return names;
    }
    static const QStringList &streets()
    {
        static const QStringList names{u"Harbour Road"_s, u"Mill Lane"_s, u"Quay Street"_s, u"Church Walk"_s,
                                       u"Station Row"_s, u"Old Ferry Way"_s};
        return names;
    }
    static const QStringList &cities()
    {
        static const QStringList names{u"Kestrelvane"_s, u"Port Alder"_s, u"Wrenmouth"_s, u"Saltcombe"_s};
        return names;
    }
    static const QStringList &mailHosts()
    {
        static const QStringList names{u"example.org"_s, u"mail.example"_s, u"post.example.net"_s};
        return names;
    }
    static const QStringList &notes()
    {
        static const QStringList names{u"Prefers a call in the morning."_s, u"Collects orders on Saturdays."_s,
                                       u"Trade account, invoice monthly."_s, u""_s,
                                       u"Asked to be told when the new season's stock arrives."_s};
        return names;
    }

    // A fixed seed makes every build write the same customer rows.
    std::mt19937 m_random{20240315};
};

void buildStore(const QString &folder)
{
    std::printf("building the 100 MB store in %s ...\n", qPrintable(folder));
    std::fflush(stdout);
    // Whatever is left in the folder, such as a database cut short, is removed so the build starts
    // empty.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    CreateDataFolder(folder, true);
    const StoreFile store(DatabaseFileName(folder), StoreFile::Build::Nothing);
    CustomerRows rows;
    const QString insert = u"INSERT INTO Customers (FirstName, LastName, Address1, Address2, City, State, Postal, "
                           "HomePhone, WorkPhone, CellPhone, EMail, Gender, Notes) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    // The size is checked only between transactions of 50,000 rows, so the file ends at or
    // somewhat above StoreBytes.
    while (QFileInfo(DatabaseFileName(folder)).size() < StoreBytes) {
        Sql::run(store.db(), u"BEGIN"_s);
        for (int n = 0; n < 50000; ++n)
            Sql::write(store.db(), insert, rows.next());
        Sql::run(store.db(), u"COMMIT"_s);
    }
}

QString cachedStore()
{
    const QString folder = storeFolder();
    // A file smaller than StoreBytes, for example from a build that stopped early, is rebuilt as
    // if missing.
    if (!QFileInfo(DatabaseFileName(folder)).isFile() || QFileInfo(DatabaseFileName(folder)).size() < StoreBytes)
        buildStore(folder);
    return folder;
}

void copyInto(const QString &from, const QString &to)
{
    for (const QString &name : {u"kvtl.db"_s, u"KVTL.ini"_s}) {
        // The target goes first because QFile::copy does not overwrite an existing file; a missing
        // source is skipped, not an error.
        QFile::remove(to + name);
        if (QFile::exists(from + name) && !QFile::copy(from + name, to + name))
            qFatal("cannot copy %s", qPrintable(from + name));
    }
}

void runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // Waits with no time limit; a crash or a nonzero exit code ends the benchmark through qFatal.
    // The tool's output is discarded while its errors reach the terminal.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
}

// The command-line tools' backup of the same data folder into another folder.
void toolsBackup(const QString &dataFolder, const QString &outFolder)
{
    const QString copy = outFolder + u"kvtl.db"_s;
    const QString archive = outFolder + u"backup.zip"_s;
    // Both outputs are removed first: VACUUM INTO refuses an existing non-empty file, and zip
    // would update an existing archive instead of writing a new one.
    QFile::remove(copy);
    QFile::remove(archive);
    runTool(u"sqlite3"_s, {dataFolder + u"kvtl.db"_s, u"VACUUM INTO '"_s + copy + u'\''});
    // -j stores the files without their folders and -q keeps zip quiet; the intermediate copy is
    // deleted afterwards so only the archive remains.
    runTool(u"zip"_s, {u"-9"_s, u"-j"_s, u"-q"_s, archive, copy, dataFolder + u"KVTL.ini"_s});
    QFile::remove(copy);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int passes = 5;
    const QStringList arguments = app.arguments();
    // --passes needs a following value; without one the default of five stays.
    if (const qsizetype at = arguments.indexOf(u"--passes"_s); at >= 0 && at + 1 < arguments.size())
        passes = arguments.at(at + 1).toInt();
    // Both tools are looked up on the PATH before any store is built, so a missing one ends the
    // run early with exit code 1.
    for (const QString &tool : {u"sqlite3"_s, u"zip"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::printf("the baseline needs the command-line tool %s\n", qPrintable(tool));
            return 1;
        }
    }
    const QString cached = cachedStore();
    TestEnvironment env;
    // The benchmark works on a copy, so backups made here never change the cached store.
    copyInto(cached, env.dataFolder());
    const QString toolsFolder = env.root() + u"tools/"_s;
    QDir().mkpath(toolsFolder);
    TConfig config;
    TDM dm(config, {}, {});
    int second = 0;
    // count is 1, so each sample is the time of one backup; with five passes our side runs at
    // 10:00:01 through 10:00:05.
    const Compared compared = Interleaved(
        passes, 1,
        [&](int) {
            // A new second each time: every pass writes an archive of its own.
            env.clock().current = QDateTime(QDate(2024, 3, 15), QTime(10, 0).addSecs(++second));
            backupData(dm, config);
        },
        [&](int) { toolsBackup(env.dataFolder(), toolsFolder); });
    const qint64 size = QFileInfo(DatabaseFileName(env.dataFolder())).size();
    // Megabytes without decimals: a file of 105,000,000 bytes prints as 100 MB store.
    const QString sizeText = QString::number(double(size) / (1024 * 1024), 'f', 0) + u" MB store"_s;
    PrintHeading(u"Backup of the store database"_s);
    PrintRatio(u"backupData (copy, zip -9, check)"_s, sizeText, compared.ours, u"sqlite3 VACUUM INTO + zip -9"_s,
               compared.baseline, 1.5);
    // The clock still holds the last pass's time, so this names the archive our final pass wrote.
    const qint64 ours = QFileInfo(backupArchiveName(config.DataPath, env.clock().current)).size();
    const qint64 theirs = QFileInfo(toolsFolder + u"backup.zip"_s).size();
    std::printf("  archive sizes: ours %lld bytes, the tools' %lld bytes\n", ours, theirs);
    return 0;
}
