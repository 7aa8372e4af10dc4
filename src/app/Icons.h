#pragma once

#include <QIcon>
#include <QString>

// A picture of the program by name ("quick-sale", "reports", ...): the
// desktop theme's "kvtl-<name>" when it has one, else our own drawing.
QIcon ProgramIcon(const QString &name);

// A command's picture: the desktop theme's under its standard name
// ("document-print"), else our own drawing of the same thing ("print").
QIcon ThemeIcon(const QString &themeName, const QString &ownName);

// The program's own picture, for windows and the About box.
QIcon ApplicationIcon();
