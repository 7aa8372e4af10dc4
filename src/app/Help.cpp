/*
 * Keeps the current help file in a function-local static, which is set on first use and afterwards
 * only by SetHelpFile. ShowHelpTopic passes the topic number and that file to the program-wide
 * Shell.
 */
#include "app/Help.h"

#include "platform/Shell.h"

namespace {
QString &currentHelpFile()
{
    // Starts as the relative "help/" folder, built from an empty program path.
    static QString helpFile = ProgramHelpFile(QString());
    return helpFile;
}
}

QString ProgramHelpFile(const QString &programPath)
{
    return programPath + QStringLiteral("help/");
}

QString OtherProductsHelpFile(const QString &programPath)
{
    return programPath + QStringLiteral("help/kestrel/");
}

QString EngineManualHelpFile(const QString &programPath)
{
    return programPath + QStringLiteral("help/engine/");
}

QString HelpFile()
{
    return currentHelpFile();
}

void SetHelpFile(const QString &helpFile)
{
    currentHelpFile() = helpFile;
}

void ShowHelpTopic(int topic)
{
    Shell::instance().showHelpTopic(HelpFile(), topic);
}
