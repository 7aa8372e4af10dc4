/*
 * Starts a throw-away PostgreSQL cluster for a test by running the setup script with a free
 * loopback port and a temporary folder, then turns on statement logging so a test can read what
 * the server received. Every PostgreSQL tool goes through pgCommand, which picks the newest
 * installed version's binaries and adds runuser when running as root, and through runCommand,
 * which runs it from the root folder with a two-minute limit. takeLog keeps one read offset into
 * the server log, so takeStatements and takeBoundValues each consume the log for the other too.
 * The cluster is stopped by the destructor, or by a detached shell watcher when the process dies
 * without unwinding.
 */
#include "CentralServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The one the system hands out for port 0.
int FreeLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // Leaving sin_port at 0 lets the kernel choose the port, and getsockname writes it back into
    // the same struct; if either call fails the result stays 0.
    if (::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

namespace {

QString newestPostgresBin()
{
    QStringList versions = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorts numerically, since a string sort would put "16" before "9": entries {"16", "9", "12"}
    // become 9, 12, 16, and the last one gives "/usr/lib/postgresql/16/bin/".
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    // An empty result means no version folder, which the constructor reports as not installed.
    return versions.isEmpty() ? QString() : u"/usr/lib/postgresql/"_s + versions.last() + u"/bin/"_s;
}

bool runningAsRoot() { return ::geteuid() == 0; }

} // namespace

CentralServer::CentralServer(const QStringList &stores)
    : m_folder(QDir::tempPath() + u"/kvtl-server-XXXXXX"_s)
    , m_bin(newestPostgresBin())
    , m_port(FreeLoopbackPort())
{
    if (m_bin.isEmpty()) {
        m_error = u"PostgreSQL is not installed"_s;
        return;
    }
    // The store names follow as further arguments to the setup script.
    QStringList setup{QStringLiteral(KVTL_SERVER_DIR "/setup"), u"--port"_s, QString::number(m_port), u"--dir"_s,
                      m_folder.path(), u"--listen"_s, u"127.0.0.1"_s};
    setup += stores;
    QString output;
    if (!runCommand(setup, &output)) {
        m_error = u"server/setup failed: "_s + output;
        return;
    }
    // The watcher is registered as soon as the cluster exists, so any later failure still leaves
    // it stopped.
    m_up = true;
    stopWhenThisProcessEnds();
    // An empty prefix makes log lines begin with "LOG:" or "DETAIL:", which the patterns in
    // takeStatements and takeBoundValues anchor on; the panic level keeps an erroring statement
    // from being logged a second time.
    for (const QString &setting : {u"log_statement = 'all'"_s, u"log_line_prefix = ''"_s,
                                   u"log_min_error_statement = 'panic'"_s})
        admin(u"ALTER SYSTEM SET "_s + setting);
    admin(u"SELECT pg_reload_conf()"_s);
    // The reload takes effect in the backends started after it.
    QTest::qWait(200);
    // Discards everything logged so far, setup and the settings above included, so a test's first
    // take sees only its own statements.
    takeStatements();
}

// A test that dies (a crash, a fatal error, the test runner's time limit)
// runs no destructor: a watcher of its own stops the cluster and removes the
// folder once this process is gone.
void CentralServer::stopWhenThisProcessEnds() const
{
    // The script silences its output, polls the test's pid once a second with kill -0, then runs
    // the remaining arguments (the pg_ctl stop) and deletes the folder; "watcher" fills $0, so $1
    // is the pid and $2 the folder.
    QStringList arguments{u"-c"_s,
                          u"exec </dev/null >/dev/null 2>&1; pid=$1; folder=$2; shift 2; while kill -0 \"$pid\" 2>/dev/null; do sleep 1; done;"
                          " \"$@\" >/dev/null 2>&1; rm -rf \"$folder\""_s,
                          u"watcher"_s, QString::number(QCoreApplication::applicationPid()), m_folder.path()};
    arguments += pgCommand(u"pg_ctl"_s, {u"-D"_s, cluster(), u"stop"_s, u"-m"_s, u"immediate"_s});
    QProcess::startDetached(u"/bin/sh"_s, arguments, QDir::rootPath());
}

CentralServer::~CentralServer()
{
    // postmaster.pid exists only while the cluster runs, so nothing is stopped after a failed
    // setup or an earlier crash() or stop(); the folder is removed afterwards, when m_folder is
    // destroyed.
    if (QFile::exists(cluster() + u"/postmaster.pid"_s))
        runCommand(pgCommand(u"pg_ctl"_s, {u"-D"_s, cluster(), u"stop"_s, u"-m"_s, u"immediate"_s}));
}

QStringList CentralServer::pgCommand(const QString &program, const QStringList &arguments) const
{
    QStringList command;
    if (runningAsRoot())
        command << u"runuser"_s << u"-u"_s << u"postgres"_s << u"--"_s;
    return command << m_bin + program << arguments;
}

bool CentralServer::runCommand(const QStringList &command, QString *output) const
{
    QProcess process;
    // The cluster's owner may not enter the test's own folder.
    process.setWorkingDirectory(QDir::rootPath());
    process.start(command.first(), command.mid(1));
    // A timeout, or a program that never starts, counts as failure.
    const bool finished = process.waitForFinished(120000);
    const bool succeeded = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output) {
        *output = QString::fromUtf8(process.readAllStandardOutput());
        // Standard error is added only on failure, so a successful psql returns just its rows.
        if (!succeeded)
            *output += QString::fromUtf8(process.readAllStandardError());
    }
    return succeeded;
}

void CentralServer::useStore(const QString &store) const
{
    const QString files = m_folder.path() + u"/stores/"_s + store;
    // Only libpq connections opened after this call read the new files.
    qputenv("PGSERVICEFILE", QFile::encodeName(files + u"/pg_service.conf"_s));
    qputenv("PGPASSFILE", QFile::encodeName(files + u"/pgpass"_s));
}

QString CentralServer::admin(const QString &sql) const
{
    QString output;
    // A path given to -h is taken as the socket folder; ON_ERROR_STOP makes an SQL error end psql
    // with a non-zero exit.
    const bool ran = runCommand(pgCommand(u"psql"_s, {u"-X"_s, u"-q"_s, u"-tA"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s,
                                                       u"-h"_s, m_folder.path(), u"-p"_s, QString::number(m_port),
                                                       u"-d"_s, u"kvtl"_s, u"-c"_s, sql}),
                                &output);
    if (!ran)
        QTest::qFail(qPrintable(u"psql: "_s + output), __FILE__, __LINE__);
    return output.trimmed();
}

QStringList CentralServer::adminRows(const QString &sql) const
{
    const QString output = admin(sql);
    // Empty output gives no rows rather than one empty row.
    return output.isEmpty() ? QStringList() : output.split(u'\n');
}

void CentralServer::crash() const
{
    runCommand(pgCommand(u"pg_ctl"_s, {u"-D"_s, cluster(), u"stop"_s, u"-m"_s, u"immediate"_s}));
}

void CentralServer::stop() const
{
    // Unlike crash(), a fast stop shuts the cluster down cleanly.
    runCommand(pgCommand(u"pg_ctl"_s, {u"-D"_s, cluster(), u"stop"_s, u"-m"_s, u"fast"_s}));
}

void CentralServer::start() const
{
    // -w waits until the server accepts connections; -l appends to the same log, so the offset
    // kept by takeLog stays valid.
    runCommand(pgCommand(u"pg_ctl"_s, {u"-D"_s, cluster(), u"-l"_s, logFile(), u"-w"_s, u"-o"_s,
                                       u"-p "_s + QString::number(m_port), u"start"_s}));
}

QString CentralServer::takeLog()
{
    QFile log(logFile());
    // A log that cannot be opened yields nothing and leaves the offset unchanged.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    log.seek(m_logRead);
    const QString text = QString::fromUtf8(log.readAll());
    m_logRead = log.pos();
    return text;
}

QStringList CentralServer::takeBoundValues()
{
    const QString text = takeLog();
    static const QRegularExpression bound(u"^DETAIL:  parameters: (.*)$"_s, QRegularExpression::MultilineOption);
    QStringList values;
    for (auto match = bound.globalMatch(text); match.hasNext();)
        values.append(match.next().captured(1));
    return values;
}

QStringList CentralServer::takeStatements()
{
    const QString text = takeLog();
    // The second form matches extended-protocol lines, e.g. "LOG:  execute S_1: SELECT 1" gives
    // "SELECT 1".
    static const QRegularExpression statement(u"^LOG:  (?:statement|execute [^:]*): (.*)$"_s,
                                              QRegularExpression::MultilineOption);
    QStringList statements;
    for (auto match = statement.globalMatch(text); match.hasNext();)
        statements.append(match.next().captured(1));
    return statements;
}
