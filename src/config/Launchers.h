#pragma once

#include <QString>

// Handing an address, a file or a program to the desktop through the Shell
// seam. A launch that fails is reported in a box titled "Launch Error" and
// returns false; they never raise.

// With ask, the user is first asked "Connect to the Internet now?".
bool OpenInBrowser(const QString &address, bool ask);
bool LaunchFile(const QString &path);
bool LaunchFileWithParams(const QString &path, const QString &parameters);

// The desktop's plain-text editor, on a file or on none: the one VISUAL or
// EDITOR names (with its options), else for a file the desktop's own
// program for it, else the first graphical text editor installed.
bool LaunchTextEditor(const QString &file = {});
