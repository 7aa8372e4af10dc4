/*
 * Starts outside programs through the Shell service: the browser, a file with its associated
 * program, a program with arguments, or a text editor. Each function shows a Launch Error message
 * when a start fails and returns whether it worked.
 */
#include "config/Launchers.h"

#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <QProcess>
#include <QStandardPaths>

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

// The editor the user chose for the desktop's programs, as a command line.
QStringList chosenEditor()
{
    // VISUAL is tried before EDITOR, and a variable that splits into nothing is skipped.
    for (const char *variable : {"VISUAL", "EDITOR"}) {
        const QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (!command.isEmpty())
            return command;
    }
    return {};
}

QString installedDesktopEditor()
{
    // The first of these editors found on the search path is used, in this order.
    for (const char *editor : {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma",
                               "featherpad", "leafpad"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(editor));
        if (!program.isEmpty())
            return program;
    }
    return {};
}
}

// With ask set, any answer but Yes returns false without starting the browser.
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
    // The parameters are split with shell-style quoting, so a "b c" gives two arguments.
    return launchedOrReported(Shell::instance().runProgram(path, QProcess::splitCommand(parameters)), path);
}

// With no editor variable set, a named file opens with its associated program; an installed editor
// is searched for only when there is no file. The file goes after the variable's own arguments, so
// EDITOR="code -w" with notes.txt runs code -w notes.txt.
bool LaunchTextEditor(const QString &file)
{
    QStringList command = chosenEditor();
    if (command.isEmpty() && !file.isEmpty())
        return launchedOrReported(Shell::instance().openFile(file), file);
    if (command.isEmpty())
        command = QStringList{installedDesktopEditor()};
    const QString program = command.takeFirst();
    if (program.isEmpty())
        return launchedOrReported(false, QStringLiteral("a text editor"));
    if (!file.isEmpty())
        command.append(file);
    return launchedOrReported(Shell::instance().runProgram(program, command), program);
}
