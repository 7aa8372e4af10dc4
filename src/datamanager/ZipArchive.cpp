/*
 * Writes and unpacks the program's ZIP archives through libzip. write opens the target with
 * create-and-truncate and adds each entry as a file source, deflated and marked as a Unix regular
 * file; the archive counts as written only when zip_close succeeds, and until then the unique_ptr
 * holds it and discards it on a throw. unpackChecked opens read-only with a consistency check and
 * checks every entry name with checkedNames before any entry is opened. Only then does it stream
 * each entry into targetFolder, so an archive refused by the name check leaves no file behind.
 */
#include "datamanager/ZipArchive.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace ZipArchive {

namespace {

// Nine is the strongest level deflate takes, which zip_set_file_compression applies to each entry
// added.
constexpr zip_uint32_t DeflateLevel = 9;
// Unix external attributes carry st_mode in their high 16 bits, so the mode of a regular file
// readable by all and writable by its owner is shifted up 16 places.
constexpr zip_uint32_t RegularFileAttributes = (S_IFREG | 0644u) << 16;

// zip_discard frees the archive without writing anything, so an archive left by an exception
// before zip_close leaves the target as it was.
struct Discard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, Discard>;

struct CloseEntry {
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};
using EntryReader = std::unique_ptr<zip_file_t, CloseEntry>;

// zip_open gives only an error code, not a zip_t to ask, so a zip_error_t is built from the code
// for its message and finalised before returning.
QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// A file that cannot be opened for reading is raised as Refused, the same as an entry that fails
// its checks, so callers handle both alike.
Archive openArchive(const QString &file, int flags)
{
    int code = ZIP_ER_OK;
    zip_t *archive = zip_open(QFile::encodeName(file).constData(), flags, &code);
    if (!archive)
        throw Refused(file + u": "_s + openErrorText(code));
    return Archive(archive);
}

QString archiveError(zip_t *archive, const QString &file)
{
    return file + u": "_s + QString::fromUtf8(zip_strerror(archive));
}

// zip_source_file reads sourceFile only when the archive is closed, so an unreadable source file
// can surface as a zip_close failure in write. ZIP_FL_OVERWRITE lets a second entry of the same
// name replace the first.
void addEntry(zip_t *archive, const Entry &entry, const QString &file)
{
    zip_source_t *source = zip_source_file(archive, QFile::encodeName(entry.sourceFile).constData(), 0, -1);
    if (!source)
        throw AppError(archiveError(archive, entry.sourceFile));
    const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    // When zip_file_add fails, the source still belongs to the caller and has to be freed here;
    // once added, the archive owns it.
    if (index < 0) {
        zip_source_free(source);
        throw AppError(archiveError(archive, file));
    }
    // Compression and attributes are set on the entry index zip_file_add returned, and take effect
    // when the archive is closed.
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, DeflateLevel) != 0
        || zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, RegularFileAttributes)
               != 0)
        throw AppError(archiveError(archive, file));
}

// Refusing separators, a drive colon, "." and ".." keeps targetFolder + "/" + name inside
// targetFolder.
bool isBareName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':')
           && name != u"."_s && name != u".."_s;
}

// Attributes that cannot be read count as a link, so the entry is refused rather than unpacked.
bool isLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return true;
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// The names of every entry, each checked before anything is unpacked.
QStringList checkedNames(zip_t *archive, const QString &file, const QStringList &allowedNames)
{
    // Names are kept in entry order, so names[i] later belongs to entry i; a repeated name is
    // refused, so no target file is written twice.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QStringList names;
    for (zip_int64_t index = 0; index < count; ++index) {
        // A missing name becomes an empty string, which isBareName rejects.
        const char *raw = zip_get_name(archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!isBareName(name) || !allowedNames.contains(name) || names.contains(name))
            throw Refused(file + u": the entry \""_s + name + u"\" is not one the program writes"_s);
        if (isLink(archive, zip_uint64_t(index)))
            throw Refused(file + u": the entry \""_s + name + u"\" is a link"_s);
        names.append(name);
    }
    return names;
}

// The entry is copied in 1 MiB (1 << 20 byte) chunks; the buffer is left uninitialised because
// only the bytes each read fills are written out.
void unpackEntry(zip_t *archive, zip_uint64_t index, const QString &archiveFile, const QString &targetFile)
{
    const EntryReader entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        throw Refused(archiveError(archive, archiveFile));
    QFile target(targetFile);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(u"Unable to write to "_s + targetFile);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        // libzip checks the CRC when the last byte has been read.
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        // A negative read covers both a damaged entry and a CRC mismatch on the last chunk, which
        // is why every chunk is read to the end before the entry counts as unpacked.
        if (read < 0)
            throw Refused(archiveFile + u": "_s + QString::fromUtf8(zip_file_strerror(entry.get())));
        if (read == 0)
            break;
        if (target.write(buffer.constData(), read) != read)
            throw AppError(u"Unable to write to "_s + targetFile);
    }
    if (!target.flush())
        throw AppError(u"Unable to write to "_s + targetFile);
}

} // namespace

// ZIP_TRUNCATE makes an existing archive of that name start empty instead of gaining entries.
void write(const QString &archive, const QList<Entry> &entries)
{
    int code = ZIP_ER_OK;
    Archive writing(zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!writing)
        throw AppError(archive + u": "_s + openErrorText(code));
    for (const Entry &entry : entries)
        addEntry(writing.get(), entry, archive);
    // zip_close does the real writing; when it fails, the archive is still open and the unique_ptr
    // discards it.
    if (zip_close(writing.get()) != 0)
        throw AppError(archiveError(writing.get(), archive));
    // Closed: nothing is left to discard.
    static_cast<void>(writing.release());
}

// The loop index doubles as the libzip entry index, which holds because checkedNames lists every
// entry in order or throws.
QHash<QString, QString> unpackChecked(const QString &archive, const QString &targetFolder,
                                      const QStringList &allowedNames)
{
    const Archive reading = openArchive(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    const QStringList names = checkedNames(reading.get(), archive, allowedNames);
    QHash<QString, QString> unpacked;
    for (qsizetype index = 0; index < names.size(); ++index) {
        const QString target = targetFolder + u'/' + names[index];
        unpackEntry(reading.get(), zip_uint64_t(index), archive, target);
        unpacked.insert(names[index], target);
    }
    return unpacked;
}

} // namespace ZipArchive
