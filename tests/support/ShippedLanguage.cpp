/*
 * Points a configuration at French in the program folder and reads texts from the Translations
 * section of French.lng there. A path that is absent from the file reads as an empty string, which
 * is how pathsWithoutShippedFrench finds the missing ones.
 */
#include "ShippedLanguage.h"

#include "config/Config.h"
#include "config/IniFile.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {
QString programFolder()
{
    return QCoreApplication::applicationDirPath() + u'/';
}
}

void chooseShippedFrench(TConfig &config)
{
    config.ProgramPath = programFolder();
    config.Language = u"French"_s;
}

QString shippedFrenchText(const QString &path)
{
    return IniFile(programFolder() + u"French.lng"_s).readString(u"Translations"_s, path, QString());
}

QStringList pathsWithoutShippedFrench(const QStringList &paths)
{
    QStringList missing;
    for (const QString &path : paths) {
        if (shippedFrenchText(path).isEmpty())
            missing << path;
    }
    return missing;
}
