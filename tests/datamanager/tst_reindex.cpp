/*
 * Tests reindexTable against a TDM opened on a freshly created data folder in every test. start
 * builds the configuration and then the TDM, optionally with a short busy timeout. Each test
 * compares the returned message with the expected text. A SHA-256 fingerprint of the database
 * file, taken before and after, proves that refused or unneeded re-indexing leaves the file
 * unchanged byte for byte. Damage comes from DamagePageOf or from a second StoreFile connection
 * that holds a lock or drops a table before the TDM starts.
 */
#include "StoreFile.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include "InitDb.h"
#include "config/Config.h"
#include "datamanager/Reindex.h"
#include "store/DataFiles.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestReindex : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Created in start, before dm, which is built from it.
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TDM> dm;

    QString file() const { return DatabaseFileName(env->dataFolder()); }

    // A shorter timeout makes a lock held by another connection fail quickly instead of waiting
    // the default time.
    void start(int busyTimeoutMs = TDM::DefaultBusyTimeoutMs)
    {
        config = std::make_unique<TConfig>();
        dm = std::make_unique<TDM>(*config, AskDataFolderFn{}, &ShowInDialogs, busyTimeoutMs);
    }

    // Returns an empty array when the file cannot be opened.
    QByteArray fingerprint() const
    {
        QFile read(file());
        return read.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(read.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        CreateDataFolder(env->dataFolder(), true);
    }

    void cleanup()
    {
        // dm goes first because it was built from *config, and both use the data folder that env
        // owns.
        dm.reset();
        config.reset();
        env.reset();
    }

    void whatHasNoTableCannotBeReindexed_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("SQL File") << u"SQL File"_s;
        // An empty entry is refused with the same message as the "SQL File" entry.
        QTest::newRow("no entry") << QString();
    }

    void whatHasNoTableCannotBeReindexed()
    {
        QFETCH(QString, entry);
        start();
        const QByteArray before = fingerprint();
        QCOMPARE(reindexTable(*dm, entry), u"Cannot re-index this dataset"_s);
        QCOMPARE(fingerprint(), before);
    }

    void aSoundTableIsLeftAsItIs()
    {
        start();
        dm->OpenTable(dm->tblProducts);
        const QByteArray before = fingerprint();
        // The lower-case name is accepted, and the open table stays active.
        QCOMPARE(reindexTable(*dm, u"products"_s), u"Table requires no re-indexing."_s);
        QCOMPARE(fingerprint(), before);
        QVERIFY(dm->tblProducts.active());
    }

    void damagedIndexPagesAreRebuilt_data()
    {
        QTest::addColumn<QString>("index");
        QTest::newRow("secondary index") << u"Products_UPCCode"_s;
        // Covers both a named secondary index and the engine's automatic primary-key index.
        QTest::newRow("primary index") << u"sqlite_autoindex_Products_1"_s;
    }

    void damagedIndexPagesAreRebuilt()
    {
        QFETCH(QString, index);
        // Damaged before start, so the TDM opens the already damaged file.
        DamagePageOf(file(), index);
        start();
        QCOMPARE(reindexTable(*dm, u"Products"_s), u"Re-Indexing successful."_s);
        QVERIFY(dm->tblProducts.active());
        QCOMPARE(Sql::scalar(dm->DB(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        QCOMPARE(dm->tblProducts.count(), 9);
        // A lookup by UPCCode still finds the right row, so the rebuilt index is usable.
        QCOMPARE(dm->tblProducts.findKey({u"062815002013"_s}, u"UPCCode"_s)->asString(u"ProductID"_s), u"CHAIN11"_s);
        // Once rebuilt, the table is reported as needing nothing.
        QCOMPARE(reindexTable(*dm, u"Products"_s), u"Table requires no re-indexing."_s);
    }

    // Another till in the middle of a write: the table is opened again, for reading.
    void aFileHeldElsewhereIsNotReindexed()
    {
        start(200);
        dm->OpenTable(dm->tblProducts);
        const QByteArray before = fingerprint();
        StoreFile other(file(), StoreFile::Build::Nothing);
        // The other connection takes the write lock and holds it while reindexTable runs.
        Sql::run(other.db(), u"BEGIN IMMEDIATE"_s);
        QCOMPARE(reindexTable(*dm, u"Products"_s),
                 u"Re-index failed: To re-index this table no one else can have it open."_s);
        QVERIFY(dm->tblProducts.active());
        Sql::run(other.db(), u"ROLLBACK"_s);
        // The refusal wrote nothing to the file.
        QCOMPARE(fingerprint(), before);
        // The exclusive use ended with the command.
        Sql::run(other.db(), u"BEGIN EXCLUSIVE"_s);
        Sql::run(other.db(), u"ROLLBACK"_s);
    }

    void otherEngineErrorsShowTheirCodeAndText()
    {
        {
            // Scoped so this connection is closed before the TDM opens the file.
            StoreFile store(file(), StoreFile::Build::Nothing);
            Sql::run(store.db(), u"DROP TABLE Suppliers"_s);
        }
        start();
        // Engine errors are shown as "Error:" followed by the quoted code and text.
        QCOMPARE(reindexTable(*dm, u"Suppliers"_s), u"Error: \"11010\" \"Table 'Suppliers' does not exist\""_s);
        QVERIFY(!dm->tblSuppliers.active());
    }
};

QTEST_GUILESS_MAIN(TestReindex)
#include "tst_reindex.moc"
