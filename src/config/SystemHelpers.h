#pragma once

#include <QString>

// The system services of the helpers: user name, folders and files (the
// launchers, which ask and report in message boxes, are config/Launchers.h).
// They go through the System seam and never raise.

QString WindowsUserName();
// A line that cannot be written posts the notice "Could not access <file>"
// titled "Access Error"; the caller goes on.
bool AppendLine(const QString &fileName, const QString &line);

enum class FolderKind { ApplicationData };
QString SpecialFolder(FolderKind kind);
QString WindowsFolder();
QString TempFolder();
QString TempFileName(int number);
QString ListFileNames(const QString &folder, const QString &mask);
QString FileTitle(const QString &path);
QString NormalizeFolder(const QString &text);
