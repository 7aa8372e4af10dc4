// The push of a day's sales to the central server: 10,000 sales of three
// items each, sent by Synchronize (its asks, then its writes, batch by
// batch) to a throw-away server on the loopback, against a bare baseline
// that sends the very same statements through libpq's pipeline mode in one
// transaction, with no local work at all. Printed as the ratio of the two
// times; the goal is at least half the baseline's throughput (a ratio of 2
// or less).
//
// Not run by CI: build, then run bin/bench_sync by hand (--sales N, --passes N).

#include "Timing.h"

#include "CentralServer.h"
#include "SyncFixture.h"

#include "store/Transaction.h"
#include "store/fDM.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>
#include <poll.h>

using namespace Qt::StringLiterals;

namespace {

void fail(const char *what, PGconn *connection)
{
    qFatal("%s: %s", what, PQerrorMessage(connection));
}

// Sends the statements in one pipeline and reads every answer.
void sendPipelined(PGconn *connection, const QStringList &statements)
{
    PQsetnonblocking(connection, 1);
    if (!PQenterPipelineMode(connection))
        fail("pipeline mode", connection);
    for (const QString &statement : statements) {
        if (!PQsendQueryParams(connection, statement.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
            fail("send", connection);
    }
    PQpipelineSync(connection);
    bool endOfAnswer = false;
    for (;;) {
        const int unsent = PQflush(connection);
        if (unsent < 0 || !PQconsumeInput(connection))
            fail("link", connection);
        while (!PQisBusy(connection)) {
            PGresult *result = PQgetResult(connection);
            if (!result) {
                if (endOfAnswer)
                    break;
                endOfAnswer = true;
                continue;
            }
            endOfAnswer = false;
            const ExecStatusType status = PQresultStatus(result);
            PQclear(result);
            if (status == PGRES_PIPELINE_SYNC) {
                PQexitPipelineMode(connection);
                return;
            }
            if (status == PGRES_FATAL_ERROR || status == PGRES_PIPELINE_ABORTED)
                fail("statement", connection);
        }
        pollfd socket{PQsocket(connection), short(POLLIN | (unsent ? POLLOUT : 0)), 0};
        ::poll(&socket, 1, 1000);
    }
}

bool isPush(const QString &statement)
{
    return !statement.startsWith(u"SELECT * FROM"_s) && statement != u"BEGIN TRANSACTION"_s
           && statement != u"COMMIT"_s;
}

int option(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int sales = option(arguments, u"--sales"_s, 10000);
    const int passes = option(arguments, u"--passes"_s, 3);

    CentralServer server(QStringList{u"S1"_s});
    if (!server.isUp())
        qFatal("no server: %s", qPrintable(server.error()));
    SyncFixture store(server);
    withTransaction(store.dm().DB(), [&] {
        for (int sale = 0; sale < sales; ++sale)
            store.addSale(u"2403%1"_s.arg(sale, 6, 10, QChar(u'0')), {u"COFFEE"_s, u"MUG"_s, u"FILTER"_s});
    });
    const auto reset = [&] {
        server.admin(u"TRUNCATE SaleItems, Sales"_s);
        store.store().exec(u"UPDATE Sales SET Modified=1"_s);
    };

    // The first run is the warm-up, and its statements (from the server's
    // log) are the baseline's; the log is then switched off for the timing.
    store.link();
    server.takeStatements();
    store.synchronize();
    QStringList pushed = server.takeStatements();
    pushed.removeIf([](const QString &statement) { return !isPush(statement); });
    server.admin(u"ALTER SYSTEM SET log_statement = 'none'"_s);
    server.admin(u"SELECT pg_reload_conf()"_s);

    PGconn *baseline = PQconnectdb(qPrintable(u"service=kvtl host=127.0.0.1 port=%1"_s.arg(server.port())));
    if (PQstatus(baseline) != CONNECTION_OK)
        fail("connect", baseline);
    QStringList oneTransaction{u"BEGIN TRANSACTION"_s};
    oneTransaction += pushed;
    oneTransaction.append(u"COMMIT"_s);

    Compared compared;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        reset();
        timer.start();
        store.synchronize();
        compared.ours.add(double(timer.nsecsElapsed()) / 1000.0);

        reset();
        timer.start();
        sendPipelined(baseline, oneTransaction);
        compared.baseline.add(double(timer.nsecsElapsed()) / 1000.0);
    }
    PQfinish(baseline);

    PrintHeading(u"Push of %1 sales of three items to a loopback server (%2 statements)"_s.arg(sales).arg(pushed.size()));
    PrintRatio(u"Synchronize"_s, u"%1 sales"_s.arg(sales), compared.ours, u"same statements, one pipeline"_s,
               compared.baseline, 2.0);
    return 0;
}
