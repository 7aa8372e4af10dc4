// Runs one synchronisation of a data folder with the central server, as the
// data manager's command does, and prints its progress: until the program
// has that command, a till is synchronised with this tool.
//
//   kvtl-sync [DATAFOLDER]
//
// The data folder and the server's address (IPAddr) come from the user's
// KVTL.ini unless a folder is given; the database and role from libpq's
// service file (entry "kvtl") and password file.

#include "config/Config.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "store/fDM.h"
#include "sync/Synchronize.h"
#include "sync/fAstaDM.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int GiveUpAfterMs = 10 * 60 * 1000;

void print(FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", qPrintable(text));
    std::fflush(stream);
}

// Tells why the run ends and ends it.
void fail(const QString &text)
{
    print(stderr, u"kvtl-sync: "_s + text);
    QCoreApplication::exit(1);
}

// Nobody is there to answer: a server that cannot be reached ends the run.
class NoRetry final : public LinkQuestions
{
public:
    bool askYesNo(const QString &text) override
    {
        fail(text);
        return false;
    }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return {}; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() > 1 || arguments.value(0).startsWith(u'-')) {
        std::fputs("usage: kvtl-sync [DATAFOLDER]\n", stderr);
        return 2;
    }
    Clock::install(std::make_unique<SystemClock>());
    System::install(std::make_unique<RealSystem>());

    TConfig config;
    if (!arguments.isEmpty())
        config.DataPath = QDir(arguments.first()).absolutePath() + u'/';
    bool failed = false;
    const TellUserFn tellUser = [&failed](const QString &text) {
        failed = true;
        fail(text);
    };
    TDM dm(config, [](QString &) { return false; }, tellUser);
    if (failed || !dm.connected())
        return 1;
    NoRetry questions;
    TAstaDM link(config, questions, tellUser);
    Synchronize(dm, link, [](const QString &text) {
        print(stdout, text);
        if (text == u"Synchronization complete.")
            QCoreApplication::exit(0);
    });
    QTimer::singleShot(GiveUpAfterMs, [] { fail(u"the server did not finish in time"_s); });
    return application.exec();
}
