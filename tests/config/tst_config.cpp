/*
 * Tests TConfig, which reads a per-user ini file and a store ini file in the data folder, and
 * IniFile, which edits ini text. Each test builds a TestEnvironment that supplies the folders and
 * system values. Constructing a TConfig reads both files; Save, SaveUserSettings and
 * SaveStoreOptions write them, and destruction writes nothing. The cases cover first-run defaults,
 * the choice of data folder, lenient parsing of numbers and booleans, locale-dependent decimals,
 * and keeping the bytes of lines the program does not write. A round trip also runs for each entry
 * of the Settings() table, using std::visit over member pointers.
 */
#include "config/Config.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "platform/AppError.h"

#include "LocaleScope.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <QVariant>

#include <memory>
#include <type_traits>
#include <variant>

using namespace Qt::StringLiterals;

namespace {
// A failing QVERIFY here returns only from this helper; the calling test records the failure and
// continues.
void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    // A missing or unreadable file yields empty bytes, so absence compares as empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString userIni(const TestEnvironment &env)
{
    // Both files share the same name; only the folder tells the user file from the store file.
    return env.userFolder() + u"KVTL.ini"_s;
}

QString storeIni(const TestEnvironment &env)
{
    return env.dataFolder() + u"KVTL.ini"_s;
}

// Gives the field a setting is written from a value unlike its default;
// returns it as text.
QString setOtherThanDefault(TConfig &config, const Setting &setting)
{
    // Picks a value by field type: text gets the key plus " value", a bool the negation of its
    // default, a quint16 4242 and any other type 12.25.
    return std::visit(
        [&](auto field) {
            using Value = std::remove_reference_t<decltype(config.*field)>;
            if constexpr (std::is_same_v<Value, QString>)
                config.*field = setting.key + u" value"_s;
            else if constexpr (std::is_same_v<Value, bool>)
                config.*field = !std::get<bool>(setting.defaultValue);
            else if constexpr (std::is_same_v<Value, quint16>)
                config.*field = 4242;
            else
                config.*field = 12.25;
            // Converted through QVariant like fieldText, so for example 12.25 becomes "12.25" and
            // true becomes "true" on both sides of the comparison.
            return QVariant(config.*field).toString();
        },
        setting.writtenField());
}

QString fieldText(const TConfig &config, const SettingField &field)
{
    // Reads back the member the setting is loaded into, which may differ from the member
    // writtenField saves.
    return std::visit([&](auto member) { return QVariant(config.*member).toString(); }, field);
}
}

class TestConfig : public QObject
{
    Q_OBJECT

private slots:
    void firstRunUsesTheDefaults()
    {
        TestEnvironment env;
        // The data folder is removed first, so the constructor must create it again.
        QDir(env.dataFolder()).removeRecursively();
        TConfig config;
        QCOMPARE(config.ProgramPath, env.system().program);
        QCOMPARE(config.UserPath, env.userFolder());
        QCOMPARE(config.UserIniFile, userIni(env));
        QCOMPARE(config.DataPath, env.dataFolder());
        QVERIFY(QDir(env.dataFolder()).exists());
        QCOMPARE(config.IPAddr, u"127.0.0.1"_s);
        QCOMPARE(config.ShowTips, true);
        QCOMPARE(config.StartingTip, quint16(1));
        QCOMPARE(config.LastLoginID, u"Administrator"_s);
        QCOMPARE(config.CurrentLoginID, QString());
        QCOMPARE(config.SecurityLevel, QChar(0));
        QCOMPARE(config.Language, QString());
        QCOMPARE(config.TaxRate, 0.0);
        QCOMPARE(config.Float, 0.0);
        QCOMPARE(config.PrintPreview, true);
        QCOMPARE(config.PromptEmployeeOnNewWO, false);
        QCOMPARE(config.UseInventoryTracking, false);
        QCOMPARE(config.StoreID, QString());
    }

    void isTheProgramWideInstanceWhileItLives()
    {
        TestEnvironment env;
        {
            auto first = std::make_unique<TConfig>();
            TConfig second;
            // instance() returns the most recently constructed live TConfig; destroying an older
            // one does not change that, and with none alive it throws std::logic_error.
            QCOMPARE(&TConfig::instance(), &second);
            first.reset();
            QCOMPARE(&TConfig::instance(), &second);
        }
        QVERIFY_THROWS_EXCEPTION(std::logic_error, TConfig::instance());
    }

    void dataFolderBesideTheProgramWins()
    {
        TestEnvironment env;
        env.system().program = env.root() + u"program/"_s;
        QDir().mkpath(env.root() + u"program/Data"_s);
        writeFile(userIni(env), "[Options]\nDataPath=/srv/elsewhere/\n");
        TConfig config;
        // A Data folder beside the program takes precedence over the DataPath in the user file,
        // and saving writes the chosen folder back.
        QCOMPARE(config.DataPath, env.root() + u"program/Data/"_s);
        config.SaveUserSettings();
        QVERIFY(contents(userIni(env)).contains(QByteArray("DataPath=" + env.root().toUtf8() + "program/Data/\n")));
    }

    void dataPathFromTheUserFile_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        // Blanks are trimmed, quotes removed and a separator appended; an empty value leaves just
        // "/". The @ in both value and expected stands for the environment root.
        QTest::newRow("blanks, no separator") << QByteArray("  @store  ") << u"@store/"_s;
        QTest::newRow("quoted blanks") << QByteArray("\"  @store\"") << u"@store/"_s;
        QTest::newRow("empty") << QByteArray() << u"/"_s;
    }

    void dataPathFromTheUserFile()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        TestEnvironment env;
        const QByteArray root = env.root().toUtf8();
        writeFile(userIni(env), "[Options]\r\nDataPath=" + value.replace('@', root) + "\r\n");
        TConfig config;
        QCOMPARE(config.DataPath, expected.replace(u'@', env.root()));
        // The chosen folder is created if it does not exist.
        QVERIFY(QDir(config.DataPath).exists());
    }

    void userSettingsRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("ipAddr");
        QTest::addColumn<int>("startingTip");
        QTest::addColumn<bool>("showTips");
        QTest::addColumn<QString>("lastLoginID");
        QTest::newRow("all given")
            << QByteArray("[Options]\nIPAddr=10.0.0.5\n[Defaults]\nShowTips=0\nStartingTip=12\nLastLoginID=anna\n")
            << u"10.0.0.5"_s << 12 << false << u"anna"_s;
        QTest::newRow("empty values")
            << QByteArray("[Options]\nIPAddr=\n[Defaults]\nLastLoginID=\n") << u"127.0.0.1"_s << 1 << true << QString();
        // Only the low 16 bits are kept: 70000 − 65536 = 4464.
        QTest::newRow("low 16 bits") << QByteArray("[Defaults]\nStartingTip=70000\n") << u"127.0.0.1"_s << 4464
                                     << true << u"Administrator"_s;
        // Section and key names are matched case-insensitively; 0x1F reads as 31, and -3 counts as
        // true because it is non-zero.
        QTest::newRow("hexadecimal, any non-zero is true")
            << QByteArray("[defaults]\nstartingtip=0x1F\nSHOWTIPS=-3\n") << u"127.0.0.1"_s << 31 << true
            << u"Administrator"_s;
        // Values that do not parse fall back to the defaults, 1 and true.
        QTest::newRow("unreadable numbers")
            << QByteArray("[Defaults]\nStartingTip=12abc\nShowTips=no\n") << u"127.0.0.1"_s << 1 << true
            << u"Administrator"_s;
        // Keys under an unexpected section are ignored.
        QTest::newRow("keys of another section")
            << QByteArray("[Other]\nIPAddr=10.9.9.9\nStartingTip=5\n") << u"127.0.0.1"_s << 1 << true
            << u"Administrator"_s;
    }

    void userSettingsRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, ipAddr);
        QFETCH(int, startingTip);
        QFETCH(bool, showTips);
        QFETCH(QString, lastLoginID);
        TestEnvironment env;
        writeFile(userIni(env), file);
        TConfig config;
        QCOMPARE(config.IPAddr, ipAddr);
        QCOMPARE(config.StartingTip, quint16(startingTip));
        QCOMPARE(config.ShowTips, showTips);
        QCOMPARE(config.LastLoginID, lastLoginID);
    }

    void savedLoginIsTheLoginOfThisRun_data()
    {
        QTest::addColumn<QString>("login");
        QTest::newRow("nobody logged in") << QString();
        QTest::newRow("bob logged in") << u"bob"_s;
    }

    void savedLoginIsTheLoginOfThisRun()
    {
        QFETCH(QString, login);
        TestEnvironment env;
        writeFile(userIni(env), "[Defaults]\nLastLoginID=anna\n");
        {
            TConfig config;
            config.CurrentLoginID = login;
            config.Save();
        }
        TConfig next;
        // What gets saved is this run's CurrentLoginID, even when it is empty, replacing the anna
        // from before.
        QCOMPARE(next.LastLoginID, login);
    }

    void storeOptionsRoundTrip()
    {
        TestEnvironment env;
        {
            TConfig config;
            config.TaxRate = 0.07;
            config.Float = 150.5;
            config.PrintPreview = false;
            config.PromptEmployeeOnNewWO = true;
            config.UseInventoryTracking = true;
            config.StoreID = u"S01"_s;
            config.StoreName = u"Corner Shop"_s;
            config.StoreLocation = u"High Street 4"_s;
            config.SaveStoreOptions();
        }
        // The store file lists its keys in a fixed order, with booleans as 0 or 1, and
        // BackupDays=14 is written although the test never set it.
        QCOMPARE(contents(storeIni(env)),
                 "[Options]\nTaxRate=0.07\nFloat=150.5\nPrintPreview=0\nPromptEmployeeOnNewWO=1\n"
                 "UseInventoryTracking=1\nStoreID=S01\nStoreName=Corner Shop\nStoreLocation=High Street 4\n"
                 "BackupDays=14\n");
        TConfig next;
        QCOMPARE(next.TaxRate, 0.07);
        QCOMPARE(next.Float, 150.5);
        QCOMPARE(next.PrintPreview, false);
        QCOMPARE(next.PromptEmployeeOnNewWO, true);
        QCOMPARE(next.UseInventoryTracking, true);
        QCOMPARE(next.StoreID, u"S01"_s);
        QCOMPARE(next.StoreName, u"Corner Shop"_s);
        QCOMPARE(next.StoreLocation, u"High Street 4"_s);
    }

    void rateWrittenWithACommaReadsAsZeroUnderAPoint()
    {
        TestEnvironment env;
        LocaleScope localeScope(QLocale(QLocale::German, QLocale::Germany));
        {
            TConfig config;
            config.TaxRate = 0.07;
            config.SaveStoreOptions();
        }
        // The decimal is written with the locale's separator; it reads back under the same locale,
        // but under the C locale the comma text reads as 0.
        QVERIFY(contents(storeIni(env)).contains("TaxRate=0,07\n"));
        QCOMPARE(TConfig().TaxRate, 0.07);
        localeScope.use(QLocale::c());
        QCOMPARE(TConfig().TaxRate, 0.0);
    }

    void writingLeavesEveryOtherLineAlone()
    {
        TestEnvironment env;
        const QByteArray before = "; kept comment\r\n"
                                  "[Printer]\r\n"
                                  "Name = Receipt\r\n"
                                  "\r\n"
                                  "[OPTIONS]\r\n"
                                  "taxrate=0.5\r\n"
                                  "Unknown=keep me\r\n"
                                  "\r\n"
                                  "[Later]\r\n"
                                  "StoreID=not this one\r\n";
        writeFile(storeIni(env), before);
        TConfig config;
        // [OPTIONS] and taxrate match despite their case; the value is rewritten in place, keeping
        // the file's spelling of the key.
        QCOMPARE(config.TaxRate, 0.5);
        config.TaxRate = 0.25;
        config.StoreID = u"S02"_s;
        config.SaveStoreOptions();
        // Missing keys are appended after the section's last line, before its blank line, using
        // the file's CR LF. The comment, [Printer] and the StoreID under [Later] stay as they
        // were.
        const QByteArray after = "; kept comment\r\n"
                                 "[Printer]\r\n"
                                 "Name = Receipt\r\n"
                                 "\r\n"
                                 "[OPTIONS]\r\n"
                                 "taxrate=0.25\r\n"
                                 "Unknown=keep me\r\n"
                                 "Float=0\r\n"
                                 "PrintPreview=1\r\n"
                                 "PromptEmployeeOnNewWO=0\r\n"
                                 "UseInventoryTracking=0\r\n"
                                 "StoreID=S02\r\n"
                                 "StoreName=\r\n"
                                 "StoreLocation=\r\n"
                                 "BackupDays=14\r\n"
                                 "\r\n"
                                 "[Later]\r\n"
                                 "StoreID=not this one\r\n";
        QCOMPARE(contents(storeIni(env)), after);
    }

    // Bytes that are no UTF-8, a lone LF among CR LF and a last line without
    // a break stay as they were in every line the program does not write.
    void linesNotWrittenKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray options = "TaxRate=0.25\r\n"
                                   "Float=0\r\n"
                                   "PrintPreview=1\r\n"
                                   "PromptEmployeeOnNewWO=0\r\n"
                                   "UseInventoryTracking=0\r\n"
                                   "StoreID=S02\r\n"
                                   "StoreName=\r\n"
                                   "StoreLocation=\r\n"
                                   "BackupDays=14\r\n";
        const QByteArray foreign = "; caf\xE9 in Latin-1\r\n"
                                   "[Printer]\r\n"
                                   "Name=Caf\xE9\xFF\n"
                                   "Bad=\xC3\x28 sequence\r\n";
        // Without an Options section, the final line gets a line break, then a blank line and a
        // new [Options] section are added at the end.
        QTest::newRow("section of its own") << foreign + "[Later]\r\nTail=\xE9"
                                            << foreign + "[Later]\r\nTail=\xE9\r\n\r\n[Options]\r\n" + options;
        QTest::newRow("beside the program's keys")
            << foreign + "[Options]\r\nTaxRate=0.5\r\nNote=\xE9\xE8\n"
            << foreign + "[Options]\r\n" + options.first(14) + "Note=\xE9\xE8\n" + options.sliced(14);
    }

    void linesNotWrittenKeepTheirBytes()
    {
        QFETCH(QByteArray, before);
        TestEnvironment env;
        writeFile(storeIni(env), before);
        TConfig config;
        config.TaxRate = 0.25;
        config.StoreID = u"S02"_s;
        config.SaveStoreOptions();
        QTEST(contents(storeIni(env)), "after");
    }

    void iniFileAddsAMissingSectionAtTheEnd()
    {
        TestEnvironment env;
        const QString fileName = env.root() + u"test.ini"_s;
        writeFile(fileName, "[First]\nA=1");
        IniFile ini(fileName);
        ini.writeInteger(u"second"_s, u"B"_s, -7);
        ini.writeString(u"FIRST"_s, u"a"_s, u"2"_s);
        // Line breaks inside a value become blanks, so the value cannot start a section: each CR
        // and each LF turns into one space.
        ini.writeString(u"First"_s, u"Name"_s, u"x\r\n[second]\nB=1"_s);
        ini.save();
        // The missing section goes to the end after a blank line, with LF breaks like the rest of
        // the file, and A keeps its spelling.
        QCOMPARE(contents(fileName), "[First]\nA=2\nName=x  [second] B=1\n\n[second]\nB=-7\n");
        QCOMPARE(IniFile(fileName).readInteger(u"Second"_s, u"b"_s, 0), -7);
    }

    void unwritableFileRaisesItsName()
    {
        TestEnvironment env;
        // The parent is a file, so even root cannot write there.
        writeFile(env.root() + u"plain"_s, "x");
        TConfig config;
        config.DataPath = env.root() + u"plain/store/"_s;
        try {
            config.Save();
            QFAIL("the write succeeded");
        } catch (const AppError &error) {
            // The error message names the file that could not be written.
            QCOMPARE(error.message(), u"Unable to write to "_s + env.root() + u"plain/store/KVTL.ini"_s);
        }
    }

    void everySettingHasItsOwnKey()
    {
        QStringList keys;
        for (const Setting &setting : Settings()) {
            // Keys must differ ignoring case, because reading matches keys case-insensitively.
            QVERIFY2(!keys.contains(setting.key, Qt::CaseInsensitive), qPrintable(setting.key));
            keys.append(setting.key);
        }
    }

    void everySettingIsReadBackAsWritten_data()
    {
        QTest::addColumn<qsizetype>("index");
        for (qsizetype index = 0; index < qsizetype(Settings().size()); ++index) {
            const Setting &setting = Settings()[index];
            // Settings with the DataFolder rule get no row.
            if (setting.rule != SettingRule::DataFolder)
                QTest::newRow(qPrintable(setting.key)) << index;
        }
    }

    void everySettingIsReadBackAsWritten()
    {
        QFETCH(qsizetype, index);
        const Setting &setting = Settings()[index];
        TestEnvironment env;
        QString written;
        {
            TConfig config;
            written = setOtherThanDefault(config, setting);
            config.Save();
        }
        // A fresh TConfig reads the files that Save wrote, so the round trip goes through disk.
        QCOMPARE(fieldText(TConfig(), setting.field), written);
    }

    void destructionWritesNothing()
    {
        TestEnvironment env;
        {
            TConfig config;
            config.TaxRate = 0.1;
        }
        // Changing a field and destroying the object leaves both files unwritten.
        QVERIFY(!QFile::exists(storeIni(env)));
        QVERIFY(!QFile::exists(userIni(env)));
    }

    void withoutAnApplicationDataFolderTheHomeFolderServes_data()
    {
        QTest::addColumn<bool>("homeExists");
        QTest::newRow("home folder there") << true;
        QTest::newRow("home folder missing") << false;
    }

    void withoutAnApplicationDataFolderTheHomeFolderServes()
    {
        QFETCH(bool, homeExists);
        TestEnvironment env;
        // The scope guard restores HOME even when a failed check returns early.
        const auto restoreHome = qScopeGuard([previous = qgetenv("HOME")] { qputenv("HOME", previous); });
        const QString home = env.root() + u"home/"_s;
        if (homeExists)
            QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        // With the data-home value cleared, the folders are taken from HOME, and both are created
        // whether or not the home folder existed.
        env.system().dataHome.clear();
        {
            TConfig config;
            QCOMPARE(config.UserPath, home);
            QCOMPARE(config.UserIniFile, home + u"KVTL.ini"_s);
            QCOMPARE(config.DataPath, home + u"Kestrelvane/KVTL/"_s);
            QVERIFY(QDir(config.DataPath).exists());
            QVERIFY(QDir(config.UserPath).exists());
        }
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
