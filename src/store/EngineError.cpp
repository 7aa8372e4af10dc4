/*
 * Turns errors of the local SQLite engine into EDBEngineError values that carry the older engine's
 * codes and message texts. engineErrorFrom reads the primary result code from the driver's native
 * code and picks the engine code. The constructors fill that code's message template with table or
 * index names and put the code number in front. isDamage tells damage to the file from other
 * failures.
 */
#include "store/EngineError.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QHash<int, QString> &messageTable()
{
    static const QHash<int, QString> table{
        {EngineCode::PrematureBlobEnd, u"End of blob data in the table '%1' reached prematurely"_s},
        {EngineCode::HeaderCorrupt, u"Header information corrupt in the table '%1'"_s},
        {EngineCode::RecordBuffersCorrupt, u"Data record buffers corrupt in the table '%1'"_s},
        {EngineCode::BlobBuffersCorrupt, u"BLOB block buffers corrupt in the table '%1'"_s},
        {EngineCode::IndexPagesCorrupt, u"Index page buffers corrupt in the table '%1'"_s},
        {EngineCode::ReadError, u"Error reading from the table '%1'"_s},
        {EngineCode::WriteError, u"Error writing to the table '%1'"_s},
        {EngineCode::DuplicateKey, u"Duplicate key found in the index '%1' of the table '%2'"_s},
        {EngineCode::InvalidBlobOffset, u"Invalid blob offset into the table '%1' specified"_s},
        {EngineCode::InvalidIndexField,
         u"Invalid field number '%1' specified in the index '%2' for the table '%3'"_s},
        {EngineCode::InvalidBlobLength, u"Invalid blob length in the table '%1'"_s},
        {EngineCode::TableNotFound, u"Table '%1' does not exist"_s},
        {EngineCode::AccessDenied, u"Access denied to table '%1'"_s},
    };
    return table;
}

QString filledIn(QString format, const QStringList &names)
{
    // Each arg replaces the lowest-numbered placeholder left, so the names fill %1, %2, %3 in
    // order. DuplicateKey with {"Primary", "Sales"} reads "Duplicate key found in the index
    // 'Primary' of the table 'Sales'".
    for (const QString &name : names)
        format = format.arg(name);
    return format;
}

QString withPrefix(int code, const QString &message)
{
    return u"Database Engine Error # "_s + QString::number(code) + u' ' + message;
}

// SQLite's primary result codes (the low byte of the extended code).
enum SqliteResult { Busy = 5, Locked = 6, IoError = 10, Corrupt = 11, Constraint = 19, Misuse = 21, NotADatabase = 26 };
// An extended code keeps the primary code in its low byte and the detail above it. 10 | (1 << 8)
// is 266, a failed read; 10 | (2 << 8) is 522, a short read.
constexpr int IoErrRead = 10 | (1 << 8);
constexpr int IoErrShortRead = 10 | (2 << 8);

const QRegularExpression &duplicateKey()
{
    static const QRegularExpression unique(u"UNIQUE constraint failed: (\\w+)\\."_s);
    return unique;
}

int damageCode(int extended)
{
    if (extended == IoErrRead || extended == IoErrShortRead)
        return EngineCode::ReadError;
    // Every other I/O failure counts as a write error.
    return EngineCode::WriteError;
}

} // namespace

// A code missing from the table gets a general message that names the first name given.
EDBEngineError::EDBEngineError(int code, const QStringList &names)
    : EDBEngineError(filledIn(messageTable().value(code, u"Engine error in the table '%1'"_s), names), code)
{
}

EDBEngineError EDBEngineError::withText(int code, const QString &engineMessage)
{
    return EDBEngineError(engineMessage, code);
}

EDBEngineError::EDBEngineError(const QString &engineMessage, int code)
    : AppError(withPrefix(code, engineMessage))
    , m_code(code)
    , m_engineMessage(engineMessage)
{
}

// These are the codes for a damaged or unreadable file. Duplicate keys, missing tables, denied
// access and statement errors are not damage.
bool EDBEngineError::isDamage() const
{
    switch (m_code) {
    case EngineCode::PrematureBlobEnd:
    case EngineCode::HeaderCorrupt:
    case EngineCode::RecordBuffersCorrupt:
    case EngineCode::BlobBuffersCorrupt:
    case EngineCode::IndexPagesCorrupt:
    case EngineCode::ReadError:
    case EngineCode::WriteError:
    case EngineCode::InvalidBlobOffset:
    case EngineCode::InvalidIndexField:
    case EngineCode::InvalidBlobLength:
        return true;
    default:
        return false;
    }
}

EDBEngineError engineErrorFrom(const QSqlError &error, const QString &table)
{
    // The driver gives the extended code as text. Text that is not a number reads as 0 and falls
    // through to the general handling.
    const int extended = error.nativeErrorCode().toInt();
    // A statement the driver refused as a misuse before the engine ran it (two
    // statements in one text) leaves the engine saying "not an error": the
    // driver says why.
    const QString text = (extended & 0xff) == Misuse ? error.driverText() : error.databaseText();
    switch (extended & 0xff) {
    case Busy:
    case Locked:
        return EDBEngineError(EngineCode::AccessDenied, {table});
    case Corrupt:
        return EDBEngineError(EngineCode::RecordBuffersCorrupt, {table});
    case NotADatabase:
        return EDBEngineError(EngineCode::HeaderCorrupt, {table});
    case IoError:
        return EDBEngineError(damageCode(extended), {table});
    case Constraint:
        // Only a UNIQUE failure becomes a duplicate key. It names the given table or, when none is
        // given, the table named in the message. Other constraint failures fall through.
        if (const auto match = duplicateKey().match(text); match.hasMatch())
            return EDBEngineError(EngineCode::DuplicateKey, {u"Primary"_s, table.isEmpty() ? match.captured(1) : table});
        break;
    default:
        break;
    }
    // An optional schema prefix such as "main." is dropped, so the bare table name is reported.
    static const QRegularExpression missingTable(u"no such table: (?:\\w+\\.)?(\\S+)"_s);
    if (const auto match = missingTable.match(text); match.hasMatch())
        return EDBEngineError(EngineCode::TableNotFound, {match.captured(1)});
    // When the engine gave no text, the error's whole text is used.
    return EDBEngineError::withText(EngineCode::StatementError, text.isEmpty() ? error.text() : text);
}
