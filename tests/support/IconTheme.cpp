/*
 * Writes an index.theme that declares one fixed 24x24 folder and saves the same magenta picture
 * under each given name, then makes that theme current. The previous search paths and theme name
 * are captured in the initialiser list, before any change, and the destructor puts them back.
 */
#include "IconTheme.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>

namespace {
const QString themeName = QStringLiteral("kvtl-test");
}

TestIconTheme::TestIconTheme(const QString &folder, const QStringList &names)
    : m_previousSearchPaths(QIcon::themeSearchPaths())
    , m_previousName(QIcon::themeName())
{
    const QString theme = folder + QStringLiteral("/icons/") + themeName;
    QDir().mkpath(theme + QStringLiteral("/24x24"));
    QFile index(theme + QStringLiteral("/index.theme"));
    // qFatal ends the process, since no theme could be made.
    if (!index.open(QIODevice::WriteOnly))
        qFatal("cannot write the test icon theme");
    index.write("[Icon Theme]\nName=kvtl-test\nDirectories=24x24\n\n[24x24]\nSize=24\nType=Fixed\n");
    index.close();
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(Qt::magenta);
    for (const QString &name : names)
        picture.save(theme + QStringLiteral("/24x24/") + name + QStringLiteral(".png"));
    // The search path is replaced, not added to, so only the test's folder is searched.
    QIcon::setThemeSearchPaths({folder + QStringLiteral("/icons")});
    QIcon::setThemeName(themeName);
}

TestIconTheme::~TestIconTheme()
{
    QIcon::setThemeSearchPaths(m_previousSearchPaths);
    QIcon::setThemeName(m_previousName);
}
