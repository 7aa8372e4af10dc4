/*
 * Tests backing up and restoring the store's data folder. Each test gets a new environment with a
 * fixed clock, a new data folder, a configuration and a database module. A backup is checked by
 * its archive's entry names and compression methods. A restore is checked by customer counts, an
 * integrity check, and a fingerprint of every file under the environment root taken before and
 * after, so a refused restore must leave every byte as it was. Hostile archives are built entry by
 * entry with libzip. The last tests cover the first backup of each day, the removal of old
 * archives and the removal of left-behind work folders.
 */
#include "OtherTill.h"
#include "StoreFile.h"
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include "InitDb.h"
#include "config/Config.h"
#include "datamanager/Backup.h"
#include "datamanager/ScheduledBackup.h"
#include "store/DataFiles.h"
#include "store/DayTotals.h"
#include "store/EngineError.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <sys/time.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

struct ZipEntry {
    QString name;
    QByteArray contents;
    // When set, the entry is marked as a Unix symbolic link through its external attributes, and
    // its contents are the link target.
    bool link = false;
};

// An archive written entry by entry, as a hostile or careless tool may write one.
void writeZip(const QString &file, const QList<ZipEntry> &entries)
{
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the file exists. A failed QVERIFY returns
    // from this function at once.
    zip_t *archive = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    for (const ZipEntry &entry : entries) {
        // The entries' bytes outlive the archive, which reads them at closing.
        zip_source_t *source =
            zip_source_buffer(archive, entry.contents.constData(), zip_uint64_t(entry.contents.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        // The Unix mode goes into the high 16 bits of the external attributes, e.g. a regular
        // file's S_IFREG | 0644 shifted left by 16.
        const zip_uint32_t mode = entry.link ? (S_IFLNK | 0777u) : (S_IFREG | 0644u);
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    // The buffers are read and compressed only here, which is why the entries must still be alive.
    QCOMPARE(zip_close(archive), 0);
}

QStringList zipNames(const QString &file)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {u"<unreadable>"_s};
    QStringList names;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(index), 0, &stat);
        // Each entry is reported as name, colon and compression method number, so "kvtl.db:8"
        // means a deflated entry.
        names.append(QString::fromUtf8(stat.name) + u':' + QString::number(stat.comp_method));
    }
    zip_discard(archive);
    // Sorting makes the comparison independent of the order in which entries were stored.
    names.sort();
    return names;
}

QByteArray contents(const QString &file)
{
    QFile read(file);
    // A file that cannot be opened yields empty bytes, so it fingerprints like an empty file.
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

QByteArray fingerprint(const QString &file)
{
    return QCryptographicHash::hash(contents(file), QCryptographicHash::Sha256).toHex();
}

void writeFile(const QString &file, const QByteArray &bytes)
{
    QFile write(file);
    QVERIFY(write.open(QIODevice::WriteOnly | QIODevice::Truncate));
    write.write(bytes);
}

// Every file below a folder with its fingerprint, so a test sees any change.
QStringList folderState(const QString &folder)
{
    QStringList state;
    const QDir root(folder);
    // QDir::System also lists entries such as broken links. Folders recurse and add only their
    // files' lines.
    for (const QFileInfo &info : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (info.isDir())
            state += folderState(info.filePath());
        else
            state.append(info.filePath() + u' ' + QString::fromLatin1(fingerprint(info.filePath())));
    }
    return state;
}

void setModified(const QString &path, const QDateTime &when)
{
    // Access and modification times are both set, in whole seconds.
    const timeval times[2] = {{time_t(when.toSecsSinceEpoch()), 0}, {time_t(when.toSecsSinceEpoch()), 0}};
    QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TDM> dm;

    QString dataFolder() const { return env->dataFolder(); }
    QString databaseFile() const { return DatabaseFileName(dataFolder()); }
    QString iniFile() const { return dataFolder() + u"KVTL.ini"_s; }

    // The old module is dropped before the new configuration and module are built, so two modules
    // never hold the file at once. A short busy timeout makes a locked file fail fast.
    void start(int busyTimeoutMs = TDM::DefaultBusyTimeoutMs)
    {
        dm.reset();
        config = std::make_unique<TConfig>();
        dm = std::make_unique<TDM>(*config, AskDataFolderFn{}, &ShowInDialogs, busyTimeoutMs);
        QVERIFY(dm->connected());
    }

    int customers() const { return Sql::scalar(dm->DB(), u"SELECT count(*) FROM Customers"_s).toInt(); }

    QString backUp()
    {
        const QString text = backupData(*dm, *config);
        // The message reads "Data backup up to <path>.": the prefix is 18 characters, and size -
        // 19 also drops the final full stop, leaving the archive path.
        return text.mid(18, text.size() - 19);
    }

    // A copy of the store's database with one page of a table overwritten.
    QByteArray damagedDatabase()
    {
        // The copy is built under the environment root but outside the data folder, and it is made
        // before a test takes its snapshot.
        const QString copy = env->root() + u"damaged/kvtl.db"_s;
        QDir().mkpath(env->root() + u"damaged"_s);
        QFile::copy(databaseFile(), copy);
        DamagePageOf(copy, u"Products"_s);
        return contents(copy);
    }

    QByteArray databaseWithout(const QString &table)
    {
        const QString copy = env->root() + u"without/kvtl.db"_s;
        QDir().mkpath(env->root() + u"without"_s);
        QFile::copy(databaseFile(), copy);
        {
            // The StoreFile is scoped so its connection is closed before the file's bytes are
            // read.
            StoreFile store(copy, StoreFile::Build::Nothing);
            Sql::run(store.db(), u"DROP TABLE "_s + table);
        }
        return contents(copy);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        // With the clock fixed, every archive name is known ahead, e.g. 2024-03-15_14-05-09.zip.
        env->clock().current = QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9));
        CreateDataFolder(dataFolder(), true);
        start();
    }

    void cleanup()
    {
        dm.reset();
        config.reset();
        env.reset();
    }

    void aBackupHoldsTheDatabaseAndTheOptionsUnderBareNames()
    {
        const QString archive = dataFolder() + u"Backup/2024-03-15_14-05-09.zip"_s;
        QCOMPARE(backupData(*dm, *config), u"Data backup up to "_s + archive + u'.');
        // Both entries sit under bare names with no folder part, and both are deflated.
        QCOMPARE(zipNames(archive), (QStringList{u"KVTL.ini:8"_s, u"kvtl.db:8"_s}));
        // Nothing but the archive is left in the backup folder.
        QCOMPARE(QDir(dataFolder() + u"Backup"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"2024-03-15_14-05-09.zip"_s});
    }

    void backupsOfTheSameSecondReplaceEachOther()
    {
        backUp();
        // Two backups in the same second give the same name, so only one file remains. One second
        // later a second archive appears.
        backUp();
        env->clock().current = env->clock().current.addSecs(1);
        backUp();
        QCOMPARE(QDir(dataFolder() + u"Backup"_s).entryList({u"*.zip"_s}),
                 (QStringList{u"2024-03-15_14-05-09.zip"_s, u"2024-03-15_14-05-10.zip"_s}));
    }

    void aBackupThatFailsItsCheckIsRemoved()
    {
        // Without Products the backup fails its check. The test expects an AppError naming the
        // table and a Backup folder with nothing in it.
        Sql::run(dm->DB(), u"DROP TABLE Products"_s);
        try {
            backupData(*dm, *config);
            QFAIL("a backup without the catalogue was reported made");
        } catch (const AppError &error) {
            QVERIFY2(error.message().contains(u"Table 'Products' does not exist"_s), qPrintable(error.message()));
        }
        QCOMPARE(QDir(dataFolder() + u"Backup"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Another till stores all along: the backup is a consistent copy, the
    // restore brings the backed-up rows back, and what the other till
    // stores after the restore lands in the restored file.
    void backupAndRestoreRoundTripWhileAnotherTillWrites()
    {
        OtherTill till(databaseFile());
        // Three rows must already be written, so the other till is running while the backup copies
        // the file.
        till.waitForRows(3);
        const int customersBefore = customers();
        const QString archive = backUp();
        Sql::run(dm->DB(), u"DELETE FROM Customers"_s);
        // The clock moves 60 seconds on, so the copy kept before the restore is named
        // 2024-03-15_14-06-09.
        env->clock().current = env->clock().current.addSecs(60);
        // The table is opened first to show that the restore leaves it closed.
        dm->OpenTable(dm->tblCustomers);
        QCOMPARE(restoreData(*dm, *config, archive), u"Data restored."_s);
        QVERIFY(!dm->tblCustomers.active());
        // Three more rows after the restore show the other till's writes reach the restored file.
        // The Stores row for its last number, T<n>, must then be found.
        till.waitForRows(till.stored() + 3);
        const int lastStored = till.stop();
        QCOMPARE(till.failure(), QString());
        QCOMPARE(customers(), customersBefore);
        QCOMPARE(Sql::scalar(dm->DB(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        const QVariant storedAfter = Sql::scalar(dm->DB(), u"SELECT count(*) FROM Stores WHERE StoreID = ?"_s,
                                                 {QVariant(u"T"_s + QString::number(lastStored))});
        QCOMPARE(storedAfter.toInt(), 1);
        // The data as it stood before the restore is kept beside the backups.
        const QString kept = dataFolder() + u"Backup/before-restore-2024-03-15_14-06-09.zip"_s;
        QCOMPARE(zipNames(kept), (QStringList{u"KVTL.ini:8"_s, u"kvtl.db:8"_s}));
    }

    void theKeptDataRestoresWhatTheRestoreReplaced()
    {
        const QString archive = backUp();
        Sql::run(dm->DB(), u"DELETE FROM Customers"_s);
        env->clock().current = env->clock().current.addSecs(60);
        QCOMPARE(restoreData(*dm, *config, archive), u"Data restored."_s);
        QVERIFY(customers() > 0);
        env->clock().current = env->clock().current.addSecs(60);
        QCOMPARE(restoreData(*dm, *config, dataFolder() + u"Backup/before-restore-2024-03-15_14-06-09.zip"_s),
                 u"Data restored."_s);
        // Restoring the kept copy brings back the state with no customers, as it was just before
        // the first restore.
        QCOMPARE(customers(), 0);
    }

    // A backup made before the day totals were kept is brought up to this
    // version as it is restored, so the closing figures can read them at once.
    void aBackupOfAnEarlierStoreGetsTheDayTotals()
    {
        // Dropping the day totals makes the store look like an earlier one. The two sales on 15
        // March, 10 and 20, come to 30.
        DayTotals::drop(dm->DB());
        Sql::run(dm->DB(), u"INSERT INTO Sales (Invoice, DateTime, NetSale, WorkInProgress) VALUES "
                           "('1', '2024-03-15T09:00:00', 10, 0), ('2', '2024-03-15T10:00:00', 20, 0)"_s);
        const QString archive = backUp();
        env->clock().current = env->clock().current.addSecs(60);
        QCOMPARE(restoreData(*dm, *config, archive), u"Data restored."_s);
        QVERIFY(DayTotals::isCurrent(dm->DB()));
        // Each total row carries 2 sales and 30.0, the sum 10 + 20.
        QCOMPARE(Sql::scalar(dm->DB(), u"SELECT group_concat(SaleCount || ' ' || Sales, '; ') FROM DayTotals"_s)
                     .toString(),
                 u"2 30.0; 2 30.0"_s);
    }

    // A damaged store is what a restore is most needed for: it is kept as it
    // stands, page for page, and the restore goes ahead.
    void aDamagedStoreIsKeptAsItIsAndRestored()
    {
        const QString archive = backUp();
        dm.reset();
        // The page is damaged while no module holds the file, and the module is then reopened on
        // the damaged file.
        DamagePageOf(databaseFile(), u"Customers"_s);
        start();
        env->clock().current = env->clock().current.addSecs(60);
        QCOMPARE(restoreData(*dm, *config, archive), u"Data restored."_s);
        QCOMPARE(Sql::scalar(dm->DB(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        QVERIFY(customers() > 0);
        const QString kept = dataFolder() + u"Backup/before-restore-2024-03-15_14-06-09.zip"_s;
        // The kept copy still fails as a damaged database, which shows it was kept page for page.
        QCOMPARE(restoreData(*dm, *config, kept), u"Error:8962 Not all tables could be restored."_s);
    }

    void restoredOptionsReplaceTheOnesInMemory()
    {
        config->TaxRate = 0.07;
        // Saving puts the 0.07 rate into the options file, which the backup then holds.
        config->SaveStoreOptions();
        const QString archive = backUp();
        config->TaxRate = 0.2;
        config->SaveStoreOptions();
        QCOMPARE(restoreData(*dm, *config, archive), u"Data restored."_s);
        QCOMPARE(config->TaxRate, 0.07);
        // What shutdown writes keeps the restored options.
        config->Save();
        // A new TConfig reads the options file afresh, so this shows Save wrote the restored rate.
        QCOMPARE(TConfig().TaxRate, 0.07);
    }

    void aRestoreWhileAnotherTillHoldsTheFileChangesNothing()
    {
        // The 200 ms busy timeout lets the restore give up soon on the file locked by BEGIN
        // IMMEDIATE.
        start(200);
        const QString archive = backUp();
        Sql::run(dm->DB(), u"DELETE FROM Customers"_s);
        const QStringList before = folderState(env->root());
        {
            StoreFile other(databaseFile(), StoreFile::Build::Nothing);
            Sql::run(other.db(), u"BEGIN IMMEDIATE"_s);
            QCOMPARE(restoreData(*dm, *config, archive), u"Could not close database, data files may be open."_s);
            Sql::run(other.db(), u"ROLLBACK"_s);
        }
        // Every file under the root is unchanged, and the customers deleted before the attempt are
        // still gone.
        QCOMPARE(folderState(env->root()), before);
        QCOMPARE(customers(), 0);
    }

    void aVanishedArchiveIsPassedOverSilently()
    {
        const QStringList before = folderState(env->root());
        // A missing archive gives an empty message and touches nothing.
        QCOMPARE(restoreData(*dm, *config, dataFolder() + u"Backup/gone.zip"_s), QString());
        QCOMPARE(folderState(env->root()), before);
    }

    void theQuestionNamesTheDataFolder()
    {
        QCOMPARE(restoreQuestion(u"/srv/till/"_s),
                 u"Are you sure you want to overwrite your existing data in /srv/till/ with this archived data?"_s);
    }

    void aBadArchiveIsRefusedAndNothingChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Archives with a bad form or bad entry names all fail at extraction. Bad database
        // contents give the restore's own error numbers.
        const QString extract = u"Error in Extract."_s;
        QTest::newRow("damaged contents") << u"damaged"_s << extract;
        QTest::newRow("cut short") << u"truncated"_s << extract;
        QTest::newRow("no archive at all") << u"not a zip"_s << extract;
        QTest::newRow("name climbing out") << u"../kvtl.db"_s << extract;
        QTest::newRow("absolute name") << u"/tmp/kvtl.db"_s << extract;
        QTest::newRow("name with a folder") << u"Backup/kvtl.db"_s << extract;
        QTest::newRow("backslash name") << u"..\\KVTL.ini"_s << extract;
        QTest::newRow("a name the program never writes") << u"Sales.DAT"_s << extract;
        QTest::newRow("symbolic link") << u"link"_s << extract;
        QTest::newRow("damaged database") << u"damaged database"_s
                                          << u"Error:8962 Not all tables could be restored."_s;
        QTest::newRow("a table missing") << u"without Products"_s
                                         << u"Error:11010 Not all tables could be restored."_s;
        QTest::newRow("no database") << u"options only"_s << u"Error:11010 Not all tables could be restored."_s;
    }

    void aBadArchiveIsRefusedAndNothingChanges()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString good = backUp();
        const QByteArray database = contents(databaseFile());
        const QByteArray options = contents(iniFile());
        const QString archive = env->root() + u"hostile.zip"_s;
        if (kind == u"damaged"_s) {
            QByteArray bytes = contents(good);
            // 64 bytes in the middle of a good archive are overwritten, so the archive no longer
            // reads correctly.
            bytes.replace(bytes.size() / 2, 64, QByteArray(64, '\x5A'));
            writeFile(archive, bytes);
        } else if (kind == u"truncated"_s) {
            writeFile(archive, contents(good).first(contents(good).size() / 2));
        } else if (kind == u"not a zip"_s) {
            writeFile(archive, "this is no archive");
        } else if (kind == u"link"_s) {
            // The database entry is a link pointing outside the folder, next to real options.
            writeZip(archive, {{u"kvtl.db"_s, "../../../etc/passwd", true}, {u"KVTL.ini"_s, options}});
        } else if (kind == u"damaged database"_s) {
            writeZip(archive, {{u"kvtl.db"_s, damagedDatabase()}, {u"KVTL.ini"_s, options}});
        } else if (kind == u"without Products"_s) {
            writeZip(archive, {{u"kvtl.db"_s, databaseWithout(u"Products"_s)}, {u"KVTL.ini"_s, options}});
        } else if (kind == u"options only"_s) {
            writeZip(archive, {{u"KVTL.ini"_s, "[Options]\nTaxRate=0.5\n"}});
        } else {
            // Every other kind names the options entry, so each name case pairs a good database
            // with one badly named entry.
            writeZip(archive, {{u"kvtl.db"_s, database}, {kind, "[Options]\nTaxRate=0.5\n"}});
        }
        // Customers are emptied after the archive is built and before the snapshot, so a restore
        // that went through would show customers again.
        Sql::run(dm->DB(), u"DELETE FROM Customers"_s);
        const QStringList before = folderState(env->root());
        const double taxRate = config->TaxRate;
        QCOMPARE(restoreData(*dm, *config, archive), message);
        QCOMPARE(folderState(env->root()), before);
        QCOMPARE(customers(), 0);
        QCOMPARE(config->TaxRate, taxRate);
    }

    void theFirstStartOfADayMakesItsBackup()
    {
        // Before any backup, the last backup date is an invalid QDate.
        QCOMPARE(lastBackupDate(dataFolder()), QDate());
        QCOMPARE(backUpAtFirstStartOfDay(*dm, *config),
                 u"Data backup up to "_s + dataFolder() + u"Backup/2024-03-15_14-05-09.zip."_s);
        env->clock().current = env->clock().current.addSecs(3600);
        // An hour later on the same day, no backup is made and the result is empty.
        QCOMPARE(backUpAtFirstStartOfDay(*dm, *config), QString());
        QCOMPARE(lastBackupDate(dataFolder()), QDate(2024, 3, 15));
        // One second past midnight counts as a new day, so the first start of 16 March makes a
        // backup.
        env->clock().current = QDateTime(QDate(2024, 3, 16), QTime(0, 0, 1));
        QVERIFY(!backUpAtFirstStartOfDay(*dm, *config).isEmpty());
        QCOMPARE(lastBackupDate(dataFolder()), QDate(2024, 3, 16));
    }

    void archivesOlderThanTheDaysKeptAreRemoved()
    {
        const QString folder = dataFolder() + u"Backup/"_s;
        QDir().mkpath(folder);
        const QStringList names{u"2024-03-01_23-59-59.zip"_s, u"2024-03-02_00-00-00.zip"_s,
                                u"before-restore-2024-01-01_10-00-00.zip"_s, u"2024-01-01 notes.zip"_s};
        for (const QString &name : names)
            writeFile(folder + name, "kept?");
        // With 14 days kept on 15 March, the archive of 1 March is removed even at 23:59:59, while
        // the one of 2 March at midnight stays, so the limit goes by day. Names not of the plain
        // dated form, such as before-restore or notes archives, are left alone.
        config->BackupDays = 14;
        backUpAtFirstStartOfDay(*dm, *config);
        QCOMPARE(QDir(folder).entryList({u"*.zip"_s}, QDir::Files, QDir::Name),
                 (QStringList{u"2024-01-01 notes.zip"_s, u"2024-03-02_00-00-00.zip"_s, u"2024-03-15_14-05-09.zip"_s,
                              u"before-restore-2024-01-01_10-00-00.zip"_s}));
    }

    void workFoldersLeftByAKilledBackupAreRemoved()
    {
        const QString folder = dataFolder() + u"Backup/"_s;
        const QString left = folder + backupWorkFolderPrefix() + u"a1b2c3/"_s;
        const QString recent = folder + backupWorkFolderPrefix() + u"d4e5f6/"_s;
        QVERIFY(QDir().mkpath(left));
        QVERIFY(QDir().mkpath(recent));
        writeFile(left + u"kvtl.db"_s, "half a copy");
        // The left folder dates from 13 March and the recent one from 14 March. With the clock on
        // 15 March, only the older one is removed.
        setModified(left, QDateTime(QDate(2024, 3, 13), QTime(23, 0)));
        setModified(recent, QDateTime(QDate(2024, 3, 14), QTime(1, 0)));
        backUpAtFirstStartOfDay(*dm, *config);
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(QFileInfo::exists(recent));
    }

    void noDaysKeptMeansNoScheduledBackup()
    {
        const QString folder = dataFolder() + u"Backup/"_s;
        QDir().mkpath(folder);
        writeFile(folder + u"2020-01-01_00-00-00.zip"_s, "old");
        // With no days kept, no backup is made and nothing is removed, so even the 2020 archive
        // stays.
        config->BackupDays = 0;
        QCOMPARE(backUpAtFirstStartOfDay(*dm, *config), QString());
        QCOMPARE(QDir(folder).entryList({u"*.zip"_s}), QStringList{u"2020-01-01_00-00-00.zip"_s});
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
