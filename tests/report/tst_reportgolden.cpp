#include "report/ReportRunning.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Every template renders to the plain text and the CSV kept beside its data.
// One folder per template under golden/:
//
//   data.json       {"datasets": {"frDBDataSet3": {"fields": [...], "rows": [[...], ...]}},
//                    "grid": [[row 0 cells], [row 1 cells], ...],   (the grid reports)
//                    "pages": 1}                                    (the page count it must have)
//   variables.json  {"StoreName": "Corner Coffee", ...}             (the program-wide variables)
//   expected.txt    the plain text export
//   expected.csv    the CSV export
//   template.frf    a template of the test's own; without one, Reports/<folder>.frf
//
// JSON numbers are numbers, strings text and null a database NULL, as the
// store hands them over. The clock stands at 2024-03-15 10:30. With
// KVTL_UPDATE_GOLDEN=1 the exports are written into the folders instead of
// compared (read the difference before committing it); with
// KVTL_REPORT_OUTPUT=folder the PDF and a PNG of every page are kept there.
namespace {
const QString goldenFolder = QStringLiteral(KVTL_GOLDEN_FOLDER);
const QString reportsFolder = QStringLiteral(KVTL_REPORTS_FOLDER);

QJsonObject jsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("%s: %s", qPrintable(path), qPrintable(error.errorString()));
    return document.object();
}

QString textFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text.toUtf8());
}

// A JSON null is a database NULL; whole numbers stay whole.
QVariant fieldValue(const QJsonValue &value)
{
    if (value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    if (value.isDouble() && value.toDouble() == static_cast<double>(value.toInteger()))
        return static_cast<qlonglong>(value.toInteger());
    return value.toVariant();
}

std::shared_ptr<const RowSource> rowsOf(const QJsonObject &dataset)
{
    QStringList fields;
    for (const QJsonValue &field : dataset.value(u"fields").toArray())
        fields.append(field.toString());
    std::vector<QVariantList> rows;
    for (const QJsonValue &row : dataset.value(u"rows").toArray()) {
        QVariantList values;
        for (const QJsonValue &value : row.toArray())
            values.append(fieldValue(value));
        rows.push_back(values);
    }
    return std::make_shared<ListRows>(fields, rows);
}

QString templateOf(const QString &folder)
{
    const QString own = goldenFolder + u'/' + folder + QStringLiteral("/template.frf");
    return QFile::exists(own) ? own : reportsFolder + u'/' + folder + QStringLiteral(".frf");
}

QString pdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The numbers a text shows (amounts, counts, dates' parts).
QSet<QString> figuresOf(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral(R"(\d+(?:[.,:]\d+)*)"));
    QSet<QString> figures;
    for (const auto &match : figure.globalMatch(text))
        figures.insert(match.captured());
    return figures;
}

void keepForViewing(const PreparedReport &report, const QString &name)
{
    const QString folder = qEnvironmentVariable("KVTL_REPORT_OUTPUT");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    report.exportTo(folder + u'/' + name + QStringLiteral(".pdf"));
    for (int page = 0; page < report.pageCount(); ++page)
        report.pageImage(page, 110).save(folder + QStringLiteral("/%1-%2.png").arg(name).arg(page + 1));
}

void compareWithGolden(const QString &actual, const QString &path)
{
    if (qEnvironmentVariableIntValue("KVTL_UPDATE_GOLDEN") == 1) {
        writeTextFile(path, actual);
        return;
    }
    QCOMPARE(actual, textFile(path));
}
}

class TestReportGolden : public QObject
{
    Q_OBJECT

private slots:
    void everyShippedTemplateHasAGoldenFolder()
    {
        const QStringList shipped = QDir(reportsFolder).entryList({QStringLiteral("*.frf")}, QDir::Files);
        QVERIFY(!shipped.isEmpty());
        for (const QString &file : shipped)
            QVERIFY2(QFile::exists(goldenFolder + u'/' + QFileInfo(file).completeBaseName() + QStringLiteral("/data.json")),
                     qPrintable(file + QStringLiteral(" has no golden folder")));
    }

    void rendersAsItsGoldenFile_data()
    {
        QTest::addColumn<QString>("folder");
        for (const QString &folder : QDir(goldenFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QTest::newRow(qPrintable(folder)) << folder;
    }

    void rendersAsItsGoldenFile()
    {
        QFETCH(QString, folder);
        TestEnvironment env;
        ReportVariables::clear();
        const QString path = goldenFolder + u'/' + folder + u'/';
        const QJsonObject data = jsonFile(path + QStringLiteral("data.json"));
        Report report;
        ReportRun run;
        run.report = &report;
        run.templatePath = templateOf(folder);
        const QJsonObject datasets = data.value(u"datasets").toObject();
        for (auto it = datasets.begin(); it != datasets.end(); ++it)
            run.datasets.append({it.key(), rowsOf(it.value().toObject())});
        const QJsonObject variables = jsonFile(path + QStringLiteral("variables.json"));
        for (auto it = variables.begin(); it != variables.end(); ++it)
            run.variables.append({it.key(), it.value().toString()});
        const QJsonArray grid = data.value(u"grid").toArray();
        if (!grid.isEmpty())
            run.setGrid(static_cast<int>(grid.first().toArray().size()), static_cast<int>(grid.size()),
                        [grid](int column, int row) { return grid[row].toArray()[column].toString(); });

        QVERIFY(RunReport(run));
        QCOMPARE(env.printing().previewed.size(), 1);
        const PreparedReport &prepared = env.printing().previewed.first();
        QStringList blank;
        for (const UnknownName &unknown : report.unknownNames())
            blank.append(QStringLiteral("line %1: %2").arg(unknown.line).arg(unknown.name));
        QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("prints blank: ") + blank.join(QStringLiteral(", "))));
        QCOMPARE(prepared.pageCount(), data.value(u"pages").toInt(1));
        const QString text = prepared.toPlainText();
        const QString csv = prepared.toCsv();
        compareWithGolden(text, path + QStringLiteral("expected.txt"));
        compareWithGolden(csv, path + QStringLiteral("expected.csv"));

        // The exports carry every figure the printed pages show (page numbers
        // aside: the text has no pages between its first and its last).
        const QString pdf = env.root() + QStringLiteral("report.pdf");
        prepared.exportTo(pdf);
        QSet<QString> printed = figuresOf(pdfText(pdf));
        for (int page = 1; page <= prepared.pageCount(); ++page)
            printed.remove(QString::number(page));
        for (const QString &figure : std::as_const(printed)) {
            QVERIFY2(figuresOf(text).contains(figure), qPrintable(figure + QStringLiteral(" is missing from the text")));
            QVERIFY2(figuresOf(csv).contains(figure), qPrintable(figure + QStringLiteral(" is missing from the CSV")));
        }
        keepForViewing(prepared, folder);
    }
};

QTEST_MAIN(TestReportGolden)
#include "tst_reportgolden.moc"
