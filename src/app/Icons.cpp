/*
 * Builds icons that prefer the desktop theme and fall back on the program's own 24- and 48-pixel
 * pictures from Qt resources.
 */
#include "app/Icons.h"

namespace {
QIcon drawnIcon(const QString &name)
{
    QIcon icon;
    for (const char *size : {"24", "48"})
        icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(QLatin1String(size), name));
    return icon;
}
}

QIcon ProgramIcon(const QString &name)
{
    // "reports" tries the theme icon "kvtl-reports", then falls back to :/icons/24/reports.png and
    // :/icons/48/reports.png.
    return QIcon::fromTheme(QStringLiteral("kvtl-") + name, drawnIcon(name));
}

QIcon ThemeIcon(const QString &themeName, const QString &ownName)
{
    return QIcon::fromTheme(themeName, drawnIcon(ownName));
}

QIcon ApplicationIcon()
{
    QIcon icon = ProgramIcon(QStringLiteral("kestrelvane"));
    // The application icon also gets a 256-pixel size.
    icon.addFile(QStringLiteral(":/icons/256/kestrelvane.png"));
    return icon;
}
