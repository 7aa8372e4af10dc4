#include "config/Launchers.h"

#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <QProcess>

namespace {
void showLaunchError(const QString &text)
{
    Dialogs::instance().error(QStringLiteral("Launch Error"), text);
}

bool launchedOrReported(bool launched, const QString &path)
{
    if (!launched)
        showLaunchError(QStringLiteral("Could not launch ") + path);
    return launched;
}
}

bool OpenInBrowser(const QString &address, bool ask)
{
    if (ask
        && Dialogs::instance().ask(QStringLiteral("Connect to the Internet now?"), Dialogs::Kind::Question,
                                   Dialogs::Buttons(Dialogs::Yes) | Dialogs::No, Dialogs::Yes)
            != Dialogs::Yes)
        return false;
    if (Shell::instance().openUrl(address))
        return true;
    showLaunchError(QStringLiteral("Could not start your Internet browser"));
    return false;
}

bool LaunchFile(const QString &path)
{
    return launchedOrReported(Shell::instance().openFile(path), path);
}

bool LaunchFileWithParams(const QString &path, const QString &parameters)
{
    return launchedOrReported(Shell::instance().runProgram(path, QProcess::splitCommand(parameters)), path);
}
