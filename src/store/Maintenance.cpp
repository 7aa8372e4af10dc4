#include "store/Maintenance.h"

#include "platform/WaitCursor.h"
#include "store/EngineError.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>

#include <sqlite3.h>

#include <map>

using namespace Qt::StringLiterals;

namespace Maintenance {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw std::logic_error("the store database is not an SQLite connection");
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool insideTransaction(const QSqlDatabase &db)
{
    return sqlite3_get_autocommit(handleOf(db)) == 0;
}

namespace {

struct Object {
    QString type;
    QString name;
    QString sql;
};

QList<Object> schemaObjects(const QSqlDatabase &db)
{
    QList<Object> objects;
    QSqlQuery query = Sql::run(db, u"SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                   "AND name NOT LIKE 'sqlite_%' ORDER BY CASE type WHEN 'table' THEN 0 "
                                   "WHEN 'index' THEN 1 ELSE 2 END, rowid"_s);
    while (query.next())
        objects.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return objects;
}

void removeRepairCopy(const QString &copyFile)
{
    QFile::remove(copyFile);
    QFile::remove(copyFile + u"-journal"_s);
}

// The copy lies beside the store file, so that it never fills another file
// system and nothing of the store is left elsewhere; made and removed under
// the exclusive lock.
class RepairCopy
{
public:
    explicit RepairCopy(const QString &databaseFile)
        : m_file(repairCopyFileName(databaseFile))
    {
        removeRepairCopy(m_file);
    }
    ~RepairCopy() { removeRepairCopy(m_file); }
    RepairCopy(const RepairCopy &) = delete;
    RepairCopy &operator=(const RepairCopy &) = delete;

    const QString &file() const { return m_file; }

private:
    QString m_file;
};

// The repair copy is attached to the live connection while the rows move.
class Attached
{
public:
    Attached(const QSqlDatabase &db, const QString &file, const QString &table)
        : m_db(db)
    {
        Sql::run(m_db, u"ATTACH DATABASE ? AS repaired"_s, {file}, table);
    }
    ~Attached() { QSqlQuery(m_db).exec(u"DETACH DATABASE repaired"_s); }
    Attached(const Attached &) = delete;
    Attached &operator=(const Attached &) = delete;

private:
    QSqlDatabase m_db;
};

void copyRows(const QSqlDatabase &db, const QString &copyFile, const QString &table, const QList<Object> &objects)
{
    const Attached attached(db, copyFile, table);
    for (const Object &object : objects) {
        if (object.type != u"table"_s)
            continue;
        // The engine keeps every definition starting with the words "CREATE TABLE ".
        Sql::run(db, u"CREATE TABLE repaired."_s + object.sql.mid(13), {}, object.name);
        Sql::run(db, u"INSERT INTO repaired."_s + Sql::quoted(object.name) + u" SELECT * FROM main."_s
                         + Sql::quoted(object.name) + u" NOT INDEXED WHERE 1"_s,
                 {}, object.name);
    }
    if (Sql::scalar(db, u"SELECT count(*) FROM main.sqlite_master WHERE name = 'sqlite_sequence'"_s).toInt() > 0) {
        Sql::run(db, u"DELETE FROM repaired.sqlite_sequence"_s);
        Sql::run(db, u"INSERT INTO repaired.sqlite_sequence SELECT * FROM main.sqlite_sequence"_s);
    }
}

// The copy is built in a separate file, with every row read without the
// indexes, and the indexes built anew from their definitions.
void buildCopy(const QSqlDatabase &db, const QString &copyFile, const QString &table)
{
    const QList<Object> objects = schemaObjects(db);
    copyRows(db, copyFile, table, objects);
    const Sql::ScopedConnection copy(copyFile);
    if (!copy.isOpen())
        throw engineErrorFrom(copy.lastError(), table);
    for (const Object &object : objects) {
        if (object.type != u"table"_s)
            Sql::run(copy.db(), object.sql, {}, object.name);
    }
}

// Copies every page of one database over another under the engine's own
// locks, in one transaction of the target; named after the table for errors.
void copyPages(sqlite3 *from, sqlite3 *to, const QString &table)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    int result = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(to);
    if (backup)
        result = sqlite3_backup_finish(backup) == SQLITE_OK && result == SQLITE_DONE ? SQLITE_OK : result;
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
        throw EDBEngineError(EngineCode::AccessDenied, {table});
    if (result != SQLITE_OK)
        throw EDBEngineError(EngineCode::WriteError, {table});
}

// A database file of its own, opened through the engine's handle.
class EngineFile
{
public:
    EngineFile(const QString &file, int flags, const QString &table)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_handle, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(m_handle);
            throw EDBEngineError(EngineCode::WriteError, {table});
        }
    }
    ~EngineFile() { sqlite3_close(m_handle); }
    EngineFile(const EngineFile &) = delete;
    EngineFile &operator=(const EngineFile &) = delete;

    sqlite3 *handle() const { return m_handle; }

private:
    sqlite3 *m_handle = nullptr;
};

// Writes the copy's pages over the live file under the engine's own locks,
// so other connections to the file see the repaired tables.
void copyBack(const QSqlDatabase &db, const QString &copyFile, const QString &table)
{
    const EngineFile source(copyFile, SQLITE_OPEN_READONLY, table);
    copyPages(source.handle(), handleOf(db), table);
}

// The check of one table and its indexes; damage that stops the check
// itself is a failed check too.
bool tableChecksOut(const QSqlDatabase &db, const QString &table)
{
    try {
        return Sql::scalar(db, u"PRAGMA integrity_check("_s + Sql::quoted(table) + u')', {}, table).toString()
               == u"ok"_s;
    } catch (const EDBEngineError &error) {
        if (!error.isDamage())
            throw;
        return false;
    }
}

void repairHeld(const QSqlDatabase &db, const QString &table)
{
    const RepairCopy copy(db.databaseName());
    buildCopy(db, copy.file(), table);
    copyBack(db, copy.file(), table);
}

} // namespace

ExclusiveUse::ExclusiveUse(const QSqlDatabase &db, const QString &table)
    : m_db(db)
{
    // Taken in the normal mode, which lets go of the file while it waits for
    // a till that is storing: in the exclusive mode the wait would hold on to
    // it, and the till could never commit.
    Sql::run(m_db, u"BEGIN EXCLUSIVE"_s, {}, table);
    try {
        // In this mode the lock the transaction took outlives the transaction.
        Sql::run(m_db, u"PRAGMA locking_mode = EXCLUSIVE"_s, {}, table);
        Sql::run(m_db, u"COMMIT"_s, {}, table);
    } catch (...) {
        if (insideTransaction(m_db))
            Sql::run(m_db, u"ROLLBACK"_s, {}, table);
        release();
        throw;
    }
}

ExclusiveUse::~ExclusiveUse()
{
    release();
}

void ExclusiveUse::release()
{
    // The engine lets the lock go at the first access in the normal mode.
    QSqlQuery query(m_db);
    query.exec(u"PRAGMA locking_mode = NORMAL"_s);
    query.exec(u"SELECT count(*) FROM sqlite_master"_s);
}

QString connectOptions(int busyTimeoutMs)
{
    return u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(busyTimeoutMs);
}

void configureConnection(const QSqlDatabase &db)
{
    // No table is read yet: a failure here is about the file.
    const QString file = db.databaseName();
    Sql::run(db, u"PRAGMA journal_mode = DELETE"_s, {}, file);
    Sql::run(db, u"PRAGMA synchronous = FULL"_s, {}, file);
    Sql::run(db, u"PRAGMA foreign_keys = OFF"_s, {}, file);
    // What is overwritten or deleted is zeroed in the file, so that a plain
    // password replaced by its hash leaves no readable trace behind.
    Sql::run(db, u"PRAGMA secure_delete = ON"_s, {}, file);
}

void setTemporaryFolder(const QString &folder)
{
    // The engine keeps the folder in a global that must outlive every connection.
    char *previous = sqlite3_temp_directory;
    sqlite3_temp_directory = folder.isEmpty() ? nullptr : sqlite3_mprintf("%s", QDir::toNativeSeparators(folder).toUtf8().constData());
    sqlite3_free(previous);
}

bool tableExists(const QSqlDatabase &db, const QString &table)
{
    return Sql::scalar(db, u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s,
                       {table}, table)
               .toInt()
           > 0;
}

Columns tableColumns(const QSqlDatabase &db, const QString &table)
{
    Columns columns;
    std::map<int, QString> keyByPosition;
    QSqlQuery info = Sql::run(db, u"PRAGMA table_info("_s + Sql::quoted(table) + u')', {}, table);
    QString integerKey;
    while (info.next()) {
        const QString field = info.value(1).toString();
        columns.fields.append(field);
        columns.defaults.append(info.value(4).toString());
        if (const int keyPosition = info.value(5).toInt(); keyPosition > 0) {
            keyByPosition[keyPosition] = field;
            if (info.value(2).toString().compare(u"INTEGER"_s, Qt::CaseInsensitive) == 0)
                integerKey = field;
        }
    }
    for (const auto &[position, field] : keyByPosition)
        columns.primaryKey.append(field);
    // Only a sole key declared INTEGER is the row number itself.
    if (columns.primaryKey == QStringList{integerKey})
        columns.rowNumberField = integerKey;
    return columns;
}

QStringList indexColumns(const QSqlDatabase &db, const QString &sqlIndexName)
{
    QStringList fields;
    QSqlQuery info = Sql::run(db, u"PRAGMA index_info("_s + Sql::quoted(sqlIndexName) + u')');
    while (info.next())
        fields.append(info.value(2).toString());
    return fields;
}

QStringList indexLeadingFields(const QSqlDatabase &db, const QString &table)
{
    QStringList indexes;
    QSqlQuery list = Sql::run(db, u"PRAGMA index_list("_s + Sql::quoted(table) + u')', {}, table);
    while (list.next())
        indexes.append(list.value(1).toString());
    QStringList fields;
    for (const QString &index : indexes) {
        const QString leading = indexColumns(db, index).value(0);
        if (!leading.isEmpty() && !fields.contains(leading))
            fields.append(leading);
    }
    return fields;
}

void probeTable(const QSqlDatabase &db, const QString &table)
{
    Sql::run(db, u"SELECT * FROM "_s + Sql::quoted(table) + u" LIMIT 1"_s, {}, table);
}

bool fileIsSound(const QSqlDatabase &db)
{
    return Sql::scalar(db, u"PRAGMA quick_check"_s).toString() == u"ok"_s;
}

void repair(const QSqlDatabase &db, const QString &table)
{
    const WaitCursor repairing;
    const ExclusiveUse held(db, table);
    repairHeld(db, table);
}

Reindexed reindex(const QSqlDatabase &db, const QString &table)
{
    const WaitCursor reindexing;
    const ExclusiveUse held(db, table);
    if (tableChecksOut(db, table))
        return Reindexed::NotNeeded;
    // The copy the repair builds is laid out afresh, every index built anew
    // from its definition: the file comes out as compact as a vacuum leaves it.
    repairHeld(db, table);
    if (!tableChecksOut(db, table))
        throw EDBEngineError(EngineCode::IndexPagesCorrupt, {table});
    return Reindexed::Repaired;
}

void copyConsistently(const QSqlDatabase &db, const QString &targetFile)
{
    // One read transaction: other tills go on writing once it ends.
    Sql::run(db, u"VACUUM INTO ?"_s, {targetFile}, db.databaseName());
}

void checkStoreFile(const QString &file, const QStringList &tables)
{
    const Sql::ScopedConnection check(file, u"QSQLITE_OPEN_READONLY"_s);
    if (!check.isOpen())
        throw engineErrorFrom(check.lastError(), file);
    QString verdict;
    try {
        verdict = Sql::scalar(check.db(), u"PRAGMA integrity_check"_s, {}, file).toString();
    } catch (const EDBEngineError &error) {
        if (!error.isDamage())
            throw;
    }
    if (verdict != u"ok"_s)
        throw EDBEngineError(EngineCode::RecordBuffersCorrupt, {file});
    for (const QString &table : tables) {
        if (!tableExists(check.db(), table))
            throw EDBEngineError(EngineCode::TableNotFound, {table});
    }
}

void replaceContents(const QSqlDatabase &db, const QString &sourceFile)
{
    copyBack(db, sourceFile, db.databaseName());
}

void copyPagesTo(const QSqlDatabase &db, const QString &targetFile)
{
    const EngineFile target(targetFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db.databaseName());
    copyPages(handleOf(db), target.handle(), db.databaseName());
}

QString repairCopyFileName(const QString &databaseFile)
{
    return databaseFile + u".repair"_s;
}

void removeRepairLeftovers(const QSqlDatabase &db)
{
    const QString copyFile = repairCopyFileName(db.databaseName());
    if (!QFile::exists(copyFile) && !QFile::exists(copyFile + u"-journal"_s))
        return;
    try {
        // While this connection reads the store file no repair can be running
        // at another till (a repair holds the file exclusively), so the copy
        // is a leftover of one that was killed.
        Transaction reading(db);
        Sql::run(db, u"SELECT count(*) FROM sqlite_master"_s);
        removeRepairCopy(copyFile);
        reading.commit();
    } catch (const EDBEngineError &) {
        // The file is held: the copy may still be in use, and the next open clears it.
    }
}

} // namespace Maintenance
