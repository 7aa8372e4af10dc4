/*
 * Checks the CSV export and import functions against fixed expectations. CsvFieldText turns one
 * stored value into text under a given locale, and CsvLine joins texts into one quoted, CR
 * LF-ended UTF-8 line. ExportCsv and ImportCsv move whole tables between a database and a file.
 * The import tests write their input with writeFile and run ImportCsv on a StoreFixture's
 * database. They then check the thrown AppError message, the returned record count or failure
 * list, and the rows left in the table. One round trip exports every schema table, empties it,
 * imports it and exports it again to compare the bytes.
 */
#include "datamanager/CsvExport.h"
#include "datamanager/CsvImport.h"

#include "InitDb.h"
#include "LocaleScope.h"
#include "StoreFixture.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened reads as "(missing)" rather than as empty bytes, so a test
    // expecting an empty file, or comparing two exports, fails when a file was never written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // QVERIFY returns from this helper only; the calling test goes on after a failed open.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The whole table in its stored order.
QString everyRow(const QString &table)
{
    // Ordering by rowid lists rows in the order the table stores them, so both exports in
    // everyTableReadsBackUnchanged have the same order to compare byte for byte.
    return u"SELECT * FROM %1 ORDER BY rowid"_s.arg(Sql::quoted(table));
}
}

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void fieldTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("value");
        // The field type travels as an int and is cast back to FieldType in fieldTexts.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *locale, const QVariant &value, FieldType type,
                            const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(locale) << value << int(type) << expected;
        };
        // Text is written as stored, with its quotes single; doubling them is left to CsvLine.
        row("text as stored", "en_US", u"Smith \"Jr\""_s, FieldType::Text, u"Smith \"Jr\""_s);
        // A null value gives an empty text, even for a money field.
        row("null", "en_US", QVariant(), FieldType::Money, QString());
        row("money in general notation", "en_US", 12.5, FieldType::Money, u"12.5"_s);
        row("decimal comma", "de_DE", 12.5, FieldType::Float, u"12,5"_s);
        // 0.1 + 0.2 is 0.30000000000000004 as a double; with fifteen significant digits it becomes
        // 0.300000000000000, which general notation trims to "0.3".
        row("fifteen digits", "en_US", 0.1 + 0.2, FieldType::Float, u"0.3"_s);
        row("whole number", "de_DE", 1234567, FieldType::Integer, u"1234567"_s);
        row("truth", "en_US", 1, FieldType::Boolean, u"True"_s);
        row("untruth", "en_US", 0, FieldType::Boolean, u"False"_s);
        // Dates and times follow the locale: en_US gives month/day/two-digit year and a 12-hour
        // time, de_DE day.month.year and a 24-hour time.
        row("short date", "en_US", u"2026-12-02"_s, FieldType::Date, u"12/2/26"_s);
        row("long time, no zone", "en_US", u"17:05:09"_s, FieldType::Time, u"5:05:09 PM"_s);
        row("date and time", "de_DE", u"2026-12-02 17:05:09"_s, FieldType::DateTime, u"02.12.26 17:05:09"_s);
        // A date-time whose time is exactly midnight is written as the date alone.
        row("midnight leaves the time out", "en_CA", u"2026-12-02 00:00:00"_s, FieldType::DateTime,
            u"2026-12-02"_s);
        // Memo text keeps its CR LF here; CsvLine is what turns it into a blank.
        row("memo whole", "en_US", u"one\r\ntwo"_s, FieldType::Memo, u"one\r\ntwo"_s);
    }

    void fieldTexts()
    {
        QFETCH(QString, locale);
        QFETCH(QVariant, value);
        QFETCH(int, type);
        // The scope object is made before the call so CsvFieldText formats under the locale named
        // by the data row.
        const LocaleScope scope(locale);
        QTEST(CsvFieldText(value, FieldType(type)), "expected");
    }

    void lines_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("expected");
        // Eighteen characters: "1" (3) + comma + "Smith" (7) + comma + "12.5" (6); the CR LF
        // ending makes 20 bytes.
        QTest::newRow("three fields, 18 characters") << QStringList{u"1"_s, u"Smith"_s, u"12.5"_s}
                                                     << QByteArray("\"1\",\"Smith\",\"12.5\"\r\n");
        // An empty field still appears as a pair of quotes, so the line keeps three fields.
        QTest::newRow("empty field") << QStringList{u"1"_s, QString(), u"12.5"_s}
                                     << QByteArray("\"1\",\"\",\"12.5\"\r\n");
        QTest::newRow("doubled quote") << QStringList{u"say \"hi\""_s} << QByteArray("\"say \"\"hi\"\"\"\r\n");
        // A CR LF pair inside a field turns into one blank, keeping the value on one line.
        QTest::newRow("CR LF becomes a blank") << QStringList{u"one\r\ntwo"_s} << QByteArray("\"one two\"\r\n");
        // A lone LF or CR is widened to CR LF inside the quotes, so the field spans two lines of
        // the file.
        QTest::newRow("lone LF spans two lines") << QStringList{u"one\ntwo"_s} << QByteArray("\"one\r\ntwo\"\r\n");
        QTest::newRow("lone CR spans two lines") << QStringList{u"one\rtwo"_s} << QByteArray("\"one\r\ntwo\"\r\n");
        // The literal is split after the last hex escape so the following e is not read as one
        // more hex digit.
        QTest::newRow("UTF-8") << QStringList{u"Größe"_s} << QByteArray("\"Gr\xc3\xb6\xc3\x9f" "e\"\r\n");
    }

    void lines()
    {
        QFETCH(QStringList, fields);
        QTEST(CsvLine(fields), "expected");
    }

    void anEmptyTableGivesAnEmptyFile()
    {
        StoreFixture store;
        const QString file = store.env().root() + u"Suppliers.csv"_s;
        // Old contents are written first to show the export replaces the file; with no rows it
        // writes nothing and returns 0.
        writeFile(file, "old contents");
        QCOMPARE(ExportCsv(store.dm().DB(), everyRow(u"Suppliers"_s), u"Suppliers"_s, file), 0);
        QCOMPARE(contents(file), QByteArray());
    }

    // Under a locale whose short date is yyyy-mm-dd and whose decimal
    // separator is a point, every table of the demo store reads back as it was.
    void everyTableReadsBackUnchanged_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString &table : Schema::tableNames())
            QTest::newRow(qPrintable(table)) << table;
    }

    void everyTableReadsBackUnchanged()
    {
        QFETCH(QString, table);
        const LocaleScope scope(u"en_CA"_s);
        TestEnvironment env;
        CreateDataFolder(env.dataFolder(), true);
        StoreFile store(env.dataFolder() + u"kvtl.db"_s, StoreFile::Build::Nothing);
        const QString first = env.root() + u"first.csv"_s;
        const QString second = env.root() + u"second.csv"_s;
        // ExportCsv returns the number of rows written; after the DELETE the import must report
        // the same count.
        const qint64 records = ExportCsv(store.db(), everyRow(table), table, first);
        Sql::run(store.db(), u"DELETE FROM "_s + Sql::quoted(table));
        QCOMPARE(ImportCsv(store.db(), table, first).records, records);
        ExportCsv(store.db(), everyRow(table), table, second);
        QCOMPARE(contents(second), contents(first));
    }

    void aFailingLineImportsNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("header line") << QByteArray("Invoice,ProductID,Quantity,Refunded,StoreID\r\n1,LUBE,2,,S1\r\n")
                                     << u"Line 1, field Quantity: 'Quantity' is not a valid integer value"_s;
        QTest::newRow("letters for a quantity")
            << QByteArray("1,LUBE,2,,S1\r\n2,LUBE,abc,,S1\r\n")
            << u"Line 2, field Quantity: 'abc' is not a valid integer value"_s;
        QTest::newRow("too few values") << QByteArray("1,LUBE,2,,S1\r\n1,LUBE\r\n")
                                        << u"Line 2: 2 values for the 5 fields of SaleItems"_s;
        QTest::newRow("open quote") << QByteArray("1,LUBE,2,,S1\r\n1,\"LUBE,2,,S1\r\n")
                                    << u"Line 2: a quoted field is not closed"_s;
    }

    void aFailingLineImportsNothing()
    {
        QFETCH(QByteArray, file);
        StoreFixture store;
        const QString fileName = store.env().root() + u"items.csv"_s;
        writeFile(fileName, file);
        try {
            ImportCsv(store.dm().DB(), u"SaleItems"_s, fileName);
            // Reached only when ImportCsv returns without throwing.
            QFAIL("the import succeeded");
        } catch (const AppError &error) {
            QTEST(error.message(), "message");
        }
        QCOMPARE(store.count(u"SaleItems"_s), 0);
    }

    void aMissingFileIsNamed()
    {
        StoreFixture store;
        const QString fileName = store.env().root() + u"gone.csv"_s;
        // QVERIFY_THROWS_EXCEPTION checks only the type, so the import is run again to read the
        // message.
        QVERIFY_THROWS_EXCEPTION(AppError, ImportCsv(store.dm().DB(), u"SaleItems"_s, fileName));
        try {
            ImportCsv(store.dm().DB(), u"SaleItems"_s, fileName);
        } catch (const AppError &error) {
            QCOMPARE(error.message(), fileName + u" does not exist."_s);
        }
    }

    // Quoted values, doubled quotes, a line break inside quotes, LF line
    // ends and empty values read as the writer writes them.
    void quotedAndEmptyValuesAreRead()
    {
        StoreFixture store;
        const QString fileName = store.env().root() + u"suppliers.csv"_s;
        // Three LF-ended records: a quoted name with doubled quotes and a comma, an unquoted ID
        // with an empty second value, and a quoted name with a CR LF inside.
        writeFile(fileName, "\"ACME\",\"Acme \"\"Best\"\", Parts\"\nB2,\n\"C3\",\"Line one\r\nline two\"\n");
        QCOMPARE(ImportCsv(store.dm().DB(), u"Suppliers"_s, fileName).records, 3);
        // ORDER BY 1 sorts on SupplierID, giving ACME, B2, C3.
        const Sql::Rows rows = Sql::select(store.dm().DB(), u"SELECT SupplierID, Name FROM Suppliers ORDER BY 1"_s);
        QCOMPARE(rows.row(0), (QVariantList{u"ACME"_s, u"Acme \"Best\", Parts"_s}));
        QCOMPARE(rows.row(1).at(0), QVariant(u"B2"_s));
        // An empty unquoted value is stored as NULL, not as an empty string.
        QVERIFY(rows.row(1).at(1).isNull());
        QCOMPARE(rows.row(2), (QVariantList{u"C3"_s, u"Line one\r\nline two"_s}));
    }

    // Check only reads the whole file, lists every failing line and keeps nothing.
    void checkOnlyListsEveryFailingLine()
    {
        StoreFixture store;
        const QString fileName = store.env().root() + u"items.csv"_s;
        QByteArray file;
        for (int line = 1; line <= 250; ++line)
            file += line % 2 ? QByteArray("1,LUBE,x,,S1\r\n") : QByteArray::number(line) + ",LUBE,1,,S1\r\n";
        writeFile(fileName, file);
        const CsvImportResult result = ImportCsv(store.dm().DB(), u"SaleItems"_s, fileName, CsvImportMode::CheckOnly);
        // records counts the 125 lines that would import, though none is kept.
        QCOMPARE(result.records, 125);
        QCOMPARE(result.failures.size(), maxListedFailures);
        QCOMPARE(result.failures.first(), u"Line 1, field Quantity: 'x' is not a valid integer value"_s);
        QCOMPARE(result.failures.at(1), u"Line 3, field Quantity: 'x' is not a valid integer value"_s);
        QCOMPARE(store.count(u"SaleItems"_s), 0);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, as none of them needs widgets.
QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
