/*
 * Tests how a ReportRun is carried out. Each slot builds a TestEnvironment whose fake printing and
 * dialogs record what is previewed, printed and shown, writes a small template under env.root(),
 * fills a ReportRun and calls RunReport. It then checks the output, the order in which the run's
 * selections were applied and released, and what is left in the Report afterwards. init clears
 * ReportVariables before every slot, so variables published by one run cannot satisfy the checks
 * of the next.
 */
#include "platform/Guarded.h"
#include "report/ReportRunning.h"

#include "ReportFixture.h"
#include "TestEnvironment.h"

#include <QTest>

namespace {
// The exact text, line breaks included, that the tests expect in the error dialog when no default
// printer is set.
const QString noPrinterMessage = QStringLiteral(
    "You do not have a default printer defined.\n\nPlease select a printer before running a report.");

// Rows whose reading fails, as a dataset whose table went away.
class UnreadableRows final : public RowSource
{
public:
    QStringList fieldNames() const override { return {QStringLiteral("Invoice")}; }
    // The throw comes from rowCount, so the failure happens while the run reads the dataset, after
    // its selections have been applied; releasesSelectionsWhenTheDataFails depends on that order.
    int rowCount() const override { throw AppError(QStringLiteral("Table 'Sales' does not exist")); }
    QVariant value(int, int) const override { return {}; }
};

// A selection that records when it is applied and released.
DataSelection recorded(QStringList &log, const QString &name)
{
    // Both lambdas capture the log by reference, so the log must outlive the run; the first entry
    // is written on apply and the second on release.
    return {[&log, name] { log.append(name + QStringLiteral(" on")); },
            [&log, name] { log.append(name + QStringLiteral(" off")); }};
}

// Output, datasets, variables and selections keep their ReportRun defaults; tests that leave
// output alone expect a preview, not a print.
ReportRun runOf(Report &report, const QString &templatePath)
{
    ReportRun run;
    run.report = &report;
    run.templatePath = templatePath;
    return run;
}
}

class TestReportRunning : public QObject
{
    Q_OBJECT

private slots:
    void init() { ReportVariables::clear(); }

    void checksTheDefaultPrinter_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("printer") << QStringLiteral("Office laser") << true << QStringList{};
        // An empty printer name stands for no default printer: the check returns false and shows
        // the message once.
        QTest::newRow("no printer") << QString() << false << QStringList{noPrinterMessage};
    }

    void checksTheDefaultPrinter()
    {
        QFETCH(QString, printer);
        QFETCH(bool, expected);
        QFETCH(QStringList, shown);
        TestEnvironment env;
        env.printing().printer = printer;
        bool found = false;
        guarded([&found] { found = CheckDefaultPrinter(); });
        QCOMPARE(found, expected);
        QCOMPARE(env.dialogs().shownTexts(), shown);
        if (!shown.isEmpty()) {
            // Only checked when a message is expected: it must be an error dialog titled with the
            // program's name.
            QCOMPARE(env.dialogs().shown.first().type, FakeDialogs::Shown::Type::Error);
            QCOMPARE(env.dialogs().shown.first().title, QStringLiteral("Kestrelvane Point of Sale"));
        }
    }

    void withoutPrinterNothingIsSelectedOrShown()
    {
        TestEnvironment env;
        env.printing().printer.clear();
        QStringList log;
        ReportRun run;
        // The template file is never written in this slot, and run.report is left unset.
        run.templatePath = env.root() + QStringLiteral("a.frf");
        run.selections = {recorded(log, QStringLiteral("Sales"))};
        run.variables = {{QStringLiteral("varTotalSales"), QStringLiteral("40")}};
        bool ran = true;
        // ran starts true, so a false result can only come from RunReport itself.
        guarded([&] { ran = RunReport(run); });
        QVERIFY(!ran);
        // An empty log means no selection was applied, and so none needed releasing.
        QVERIFY(log.isEmpty());
        QVERIFY(env.printing().previewed.isEmpty());
        // The run's variables are not published when it stops for the missing printer.
        QCOMPARE(ReportVariables::value(QStringLiteral("varTotalSales")), std::nullopt);
        QCOMPARE(env.dialogs().shownTexts(), QStringList{noPrinterMessage});
    }

    void previewsOrPrintsWithDataAndVariables_data()
    {
        QTest::addColumn<int>("output");
        QTest::newRow("preview") << static_cast<int>(ReportOutput::Preview);
        QTest::newRow("print") << static_cast<int>(ReportOutput::Print);
    }

    void previewsOrPrintsWithDataAndVariables()
    {
        // The output kind travels through the data table as an int and is cast back to
        // ReportOutput.
        QFETCH(int, output);
        TestEnvironment env;
        ReportFixture fixture;
        fixture.fillShop();
        const QString path = env.root() + QStringLiteral("r.frf");
        writeFile(path, QStringLiteral("<p>[varStore]</p>[band frDBDataSet1]<p>[frDBDataSet1.Invoice] "
                                       "[frDBDataSet1.NetSale:0.00]</p>[/band]"));
        Report report;
        ReportRun run = runOf(report, path);
        run.output = static_cast<ReportOutput>(output);
        run.datasets = {{QStringLiteral("frDBDataSet1"),
                         fixture.rows(QStringLiteral("SELECT * FROM Sales"), QStringLiteral("Invoice=?"),
                                      {QStringLiteral("2403000001")})}};
        run.variables = {{QStringLiteral("varStore"), QStringLiteral("Main St")}};
        QVERIFY(RunReport(run));

        const auto &shown = output == static_cast<int>(ReportOutput::Preview) ? env.printing().previewed
                                                                               : env.printing().printed;
        QCOMPARE(shown.size(), 1);
        // The :0.00 format prints NetSale with two decimals; each paragraph and each band row ends
        // its own line of plain text.
        QCOMPARE(shown.first().toPlainText(), QStringLiteral("Main St\n2403000001 65.24\n"));
    }

    // The rows of one run must not reach the next template, the designer, or
    // outlive the connection they come from.
    void releasesTheDatasetsWithTheRun_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("after a run") << QStringLiteral("[band frDBDataSet3][frDBDataSet3.Invoice][/band]");
        QTest::newRow("after a failed run") << QStringLiteral("[band frDBDataSet3]");
    }

    // Both rows share the same dataset and grid: the first template completes, the second throws
    // TemplateError for its unclosed band. Either way the dataset's source is cleared, the grid's
    // RowDataset has no records, and a later template counting frDBDataSet3 renders "0|" with an
    // empty field.
    void releasesTheDatasetsWithTheRun()
    {
        QFETCH(QString, source);
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("r.frf");
        writeFile(path, source);
        Report report;
        ReportRun run = runOf(report, path);
        run.datasets = {{QStringLiteral("frDBDataSet3"),
                         std::make_shared<ListRows>(QStringList{QStringLiteral("Invoice")},
                                                    std::vector<QVariantList>{{QStringLiteral("2403000001")}})}};
        run.setGrid(2, 3, [](int, int) { return QStringLiteral("x"); });
        // The TemplateError of the second row is swallowed so that the checks below run for both
        // rows.
        try {
            RunReport(run);
        } catch (const TemplateError &) {
        }
        QVERIFY(!report.dataset(QStringLiteral("frDBDataSet3")).source());
        QCOMPARE(report.userDataset(QStringLiteral("RowDataset")).recordCount(), 0);
        report.loadFromText(QStringLiteral("[count(frDBDataSet3)]|[frDBDataSet3.Invoice]"), QStringLiteral("next.frf"));
        QCOMPARE(report.prepare().html(), QStringLiteral("0|"));
    }

    void namesThePrintJobAfterTheDocument()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("r.frf");
        writeFile(path, QStringLiteral("<p>receipt</p>"));
        Report report;
        ReportRun run = runOf(report, path);
        run.output = ReportOutput::Print;
        run.documentName = QStringLiteral("Receipt 2403000001");
        QVERIFY(RunReport(run));
        // documentName becomes the title of the printed document; a later prepare of the same
        // Report has no title.
        QCOMPARE(env.printing().printed.first().parts().title, QStringLiteral("Receipt 2403000001"));
        // The name belongs to that document only.
        QCOMPARE(report.prepare().parts().title, QString());
    }

    void releasesSelectionsAfterAnError()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("broken.frf");
        writeFile(path, QStringLiteral("ok\n[band frDBDataSet3]\n"));
        QStringList log;
        ReportRun run;
        run.templatePath = path;
        run.selections = {recorded(log, QStringLiteral("Sales")), recorded(log, QStringLiteral("Items"))};
        QVERIFY_THROWS_EXCEPTION(TemplateError, RunReport(run));
        // Selections are applied in list order and released in reverse order, even though the run
        // ends in an error and nothing is previewed.
        QCOMPARE(log, (QStringList{QStringLiteral("Sales on"), QStringLiteral("Items on"),
                                   QStringLiteral("Items off"), QStringLiteral("Sales off")}));
        QVERIFY(env.printing().previewed.isEmpty());
    }

    void releasesSelectionsWhenTheDataFails()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("r.frf");
        writeFile(path, QStringLiteral("[band frDBDataSet3][frDBDataSet3.Invoice][/band]"));
        QStringList log;
        Report report;
        ReportRun run = runOf(report, path);
        run.datasets = {{QStringLiteral("frDBDataSet3"), std::make_shared<UnreadableRows>()}};
        run.selections = {recorded(log, QStringLiteral("Sales"))};
        // The AppError from UnreadableRows reaches the caller, and the one selection is still
        // released.
        QVERIFY_THROWS_EXCEPTION(AppError, RunReport(run));
        QCOMPARE(log, (QStringList{QStringLiteral("Sales on"), QStringLiteral("Sales off")}));
    }

    void aFailingReleaseIsAnError_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("after a run") << QStringLiteral("fine") << QStringLiteral("Sales is locked");
        // In this row the template also fails, and the error that reaches the caller is the
        // template's, naming the file and line, not the release's.
        QTest::newRow("after a failed run") << QStringLiteral("[band D]")
                                            << QStringLiteral("r.frf, line 1: [band D] without [/band]");
    }

    void aFailingReleaseIsAnError()
    {
        QFETCH(QString, source);
        QFETCH(QString, error);
        TestEnvironment env;
        writeFile(env.root() + QStringLiteral("r.frf"), source);
        QStringList log;
        Report report;
        ReportRun run = runOf(report, env.root() + QStringLiteral("r.frf"));
        // The middle selection has no apply step and a release that throws. The log shows the
        // others are still released in reverse order (Refunds before Items) after it fails.
        run.selections = {recorded(log, QStringLiteral("Items")),
                          {nullptr, [] { throw AppError(QStringLiteral("Sales is locked")); }},
                          recorded(log, QStringLiteral("Refunds"))};
        try {
            RunReport(run);
            // Reached only if RunReport returns instead of throwing.
            QFAIL("the run reported success");
        } catch (const AppError &raised) {
            QVERIFY2(raised.message().endsWith(error), qPrintable(raised.message()));
        }
        QCOMPARE(log, (QStringList{QStringLiteral("Items on"), QStringLiteral("Refunds on"),
                                   QStringLiteral("Refunds off"), QStringLiteral("Items off")}));
    }

    void missingTemplateRunsThePreviousOne()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("first.frf");
        writeFile(path, QStringLiteral("first template"));
        Report report;
        ReportRun run = runOf(report, path);
        QVERIFY(RunReport(run));
        run.templatePath = env.root() + QStringLiteral("missing.frf");
        // The path no longer exists, yet the run still succeeds, previews the first template's
        // text again and shows no dialog.
        QVERIFY(RunReport(run));
        QCOMPARE(env.printing().previewed.size(), 2);
        QCOMPARE(env.printing().previewed.last().toPlainText(), QStringLiteral("first template\n"));
        QVERIFY(env.dialogs().shown.isEmpty());
    }

    void gridReportsAnswerCell()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("grid.frf");
        writeFile(path, QStringLiteral("<table>[cross RowDataset ColDataset headings][Cell][/cross]</table>"));
        const QList<QStringList> grid{{QString(), QStringLiteral("Sales")},
                                      {QStringLiteral("Mon"), QStringLiteral("70")},
                                      {QStringLiteral("Tue"), QStringLiteral("-5")}};
        Report report;
        ReportRun run = runOf(report, path);
        // setGrid takes the column count, then the row count, then a cell callback called with
        // column and row; row 0 holds the headings and the empty corner cell gives the CSV its
        // leading ';'.
        run.setGrid(2, 3, [&grid](int column, int row) { return grid[row][column]; });
        QVERIFY(RunReport(run));
        QCOMPARE(env.printing().previewed.first().toCsv(), QStringLiteral(";Sales\nMon;70\nTue;-5\n"));
        // The answer reads the screen's grid, so it is gone after the run.
        report.loadFromText(QStringLiteral("[Cell]"), QStringLiteral("t.frf"));
        // [Cell] renders nothing once the run is over.
        QCOMPARE(report.prepare().html(), QString());
    }

    void printingNeedsPages()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("empty.frf");
        writeFile(path, QStringLiteral("[band frDBDataSet3][frDBDataSet3.Invoice][/band]"));
        Report report;
        // The empty dataset is set directly on the Report rather than through run.datasets.
        report.dataset(QStringLiteral("frDBDataSet3"))
            .setSource(std::make_shared<ListRows>(QStringList{QStringLiteral("Invoice")}, std::vector<QVariantList>{}));
        ReportRun run = runOf(report, path);
        run.output = ReportOutput::Print;
        // The run succeeds even though the template yields no pages, and nothing is printed.
        QVERIFY(RunReport(run));
        QVERIFY(env.printing().printed.isEmpty());
    }

    void templatesAreFoundBesideTheProgram()
    {
        TestEnvironment env;
        env.system().program = QStringLiteral("/opt/kvtl/");
        // With a program folder that ends in '/', the template path is that folder plus Reports/
        // and the file name.
        QCOMPARE(ReportTemplatePath(QStringLiteral("rSale.frf")), QStringLiteral("/opt/kvtl/Reports/rSale.frf"));
    }
};

QTEST_MAIN(TestReportRunning)
#include "tst_reportrunning.moc"
