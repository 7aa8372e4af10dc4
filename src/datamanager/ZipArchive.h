#pragma once

#include "platform/AppError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The program's ZIP archives, through libzip: files stored under their bare
// names, deflated at the strongest level.
namespace ZipArchive {

struct Entry {
    QString name;       // the bare name inside the archive
    QString sourceFile; // the file whose contents it holds
};

// Writes the archive, replacing one of the same name. libzip writes a
// temporary file beside it and renames it at the end, so a failed write
// leaves no half archive. Raises AppError.
void write(const QString &archive, const QList<Entry> &entries);

// An archive that cannot be read, or one with an entry the program would not
// write: a name with a folder, "..", an absolute path, a link, a name it
// does not know, or contents that fail their CRC.
class Refused : public AppError
{
public:
    using AppError::AppError;
};

// Checks every entry of the archive, then unpacks each into targetFolder
// under its own name, checking every CRC on the way. Only the names in
// allowedNames may be there. Returns the unpacked files by name. Raises
// Refused before anything is unpacked when an entry is not acceptable.
QHash<QString, QString> unpackChecked(const QString &archive, const QString &targetFolder,
                                      const QStringList &allowedNames);

} // namespace ZipArchive
