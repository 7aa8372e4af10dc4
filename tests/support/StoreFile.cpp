/*
 * Opens a scoped connection with a busy timeout, configures it as the program does, and can build
 * the schema on it. DamagePageOf reads an object's root page and the page size through a
 * short-lived StoreFile, overwrites that page in the file, and requires quick_check to report the
 * damage.
 */
#include "StoreFile.h"

#include "store/Maintenance.h"
#include "store/Schema.h"

#include "store/Sql.h"

#include <QFile>

#include <stdexcept>

StoreFile::StoreFile(const QString &file, Build build, int busyTimeoutMs)
    : m_connection(file, Maintenance::connectOptions(busyTimeoutMs))
{
    if (!m_connection.isOpen())
        throw std::runtime_error("cannot open the test database");
    Maintenance::configureConnection(db());
    if (build == Build::AllTables)
        Schema::createDatabase(db());
}

void StoreFile::run(const QStringList &statements) const
{
    for (const QString &statement : statements)
        Sql::runDialect(db(), statement);
}

void DamagePageOf(const QString &file, const QString &objectName)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        // The block closes this connection before the file is written.
        const StoreFile store(file, StoreFile::Build::Nothing);
        const QString rootPage = QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?");
        page = Sql::scalar(store.db(), rootPage, {objectName}).toLongLong();
        pageSize = Sql::scalar(store.db(), QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    QFile data(file);
    // Pages count from 1, so page n starts at byte (n-1)*pageSize: page 3 with 4096-byte pages
    // begins at 8192. Page 1 holds the file header, so any page below 2 is refused.
    if (page < 2 || !data.open(QIODevice::ReadWrite) || !data.seek((page - 1) * pageSize))
        throw std::runtime_error("cannot damage the test database");
    data.write(QByteArray(int(pageSize), '\xAB'));
    data.close();
    const StoreFile damaged(file, StoreFile::Build::Nothing);
    if (Sql::scalar(damaged.db(), QStringLiteral("PRAGMA quick_check")).toString() == QStringLiteral("ok"))
        throw std::runtime_error("the damage to the test database went unnoticed");
}
