/*
 * Tests the reports screen end to end. Each slot builds a BrowserStore, which points the program
 * folder at the test's own directory, writes report templates into its Reports folder and adds two
 * sales. It then opens a ReportsScreen and drives its tree, tool buttons and menu actions through
 * ScreenDriver. Results are read back from the fake environment: dialog texts shown, reports
 * previewed or printed, help topics asked for and files opened. Templates are written before the
 * screen is built, because the tree lists the files as they were at that moment.
 */
#include "app/ScreenTable.h"
#include "app/fMain.h"
#include "config/Config.h"
#include "report/Report.h"
#include "report/ReportDesigner.h"
#include "till/fReports.h"

#include "store/Sql.h"
#include "store/fDM.h"

#include "Modal.h"
#include "ScreenDriver.h"
#include "StoreFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {
// Its %DATE% placeholder is replaced by the screen with today's date. In the preview test it
// matches only the second sale added by BrowserStore.
const QString TodaysSales = u"SELECT Invoice FROM Sales WHERE CAST(DateTime AS DATE) = '%DATE%' ORDER BY Invoice"_s;

// A program folder of the test's own whose Reports folder holds the
// templates each test writes, and a store with a sale of today and one of
// yesterday.
class BrowserStore : public StoreFixture
{
public:
    BrowserStore()
    {
        // Moving the program folder under the test root gives every test an empty Reports folder
        // of its own.
        env().system().program = env().root() + u"program/"_s;
        QDir().mkpath(reports());
        // The two sales fall on different days so that a date filter can tell them apart. Their
        // NetSale values add up to 30, which the refusal test checks afterwards.
        exec(u"INSERT INTO Sales (Invoice, DateTime, NetSale, WorkInProgress) VALUES "
             "('2403000001', '2024-03-14 16:00:00', 10, 0), ('2403000002', '2024-03-15 09:30:00', 20, 0)"_s);
    }

    // The trailing slash lets callers append a bare file name.
    QString reports() { return env().system().program + u"Reports/"_s; }

    // A null sql leaves out the "@var SQL" line, while any non-null string writes it. The body
    // prints [StoreName] once and one "Sale <invoice>" paragraph per row of frDBDataSet3.
    void writeTemplate(const QString &fileName, const QString &sql)
    {
        QFile file(reports() + fileName);
        // qFatal stops the whole test run, since no later check means anything without the file.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a template");
        if (!sql.isNull())
            file.write((u"@var SQL = "_s + sql + u'\n').toUtf8());
        file.write("<p>Report of [StoreName]</p>\n[band frDBDataSet3]<p>Sale [frDBDataSet3.Invoice]</p>[/band]\n");
    }

    // value(0) gives a default-constructed report when nothing was previewed, so a comparison
    // fails instead of reading past the list.
    QString previewedText() { return env().printing().previewed.value(0).toPlainText(); }
};

// Listed as the first base so that the dialog is constructed before ScreenDriver, which is handed
// a reference to it.
struct ReportsScreenBase {
    TfrmReports screen;
};

class ReportsScreen : public ReportsScreenBase, public ScreenDriver
{
public:
    ReportsScreen()
        : ScreenDriver(screen)
    {
        screen.show();
    }

    QTreeWidget *tree() const { return child<QTreeWidget>(u"TreeView1"_s); }

    // "Inventory: Stock | Sales: Daily, Weekly"
    QString nodes() const
    {
        QStringList groups;
        for (int top = 0; top < tree()->topLevelItemCount(); ++top) {
            const QTreeWidgetItem *group = tree()->topLevelItem(top);
            QStringList reports;
            for (int child = 0; child < group->childCount(); ++child)
                reports.append(group->child(child)->text(0));
            groups.append(group->text(0) + u": "_s + reports.join(u", "_s));
        }
        return groups.join(u" | "_s);
    }

    // An empty or unmatched report name leaves the group node itself selected. A failing QVERIFY
    // here returns only from this helper.
    void choose(const QString &group, const QString &report = {}) const
    {
        const QList<QTreeWidgetItem *> tops = tree()->findItems(group, Qt::MatchExactly);
        QVERIFY(!tops.isEmpty());
        QTreeWidgetItem *node = tops.first();
        for (int child = 0; child < node->childCount() && !report.isEmpty(); ++child) {
            if (node->child(child)->text(0) == report)
                node = node->child(child);
        }
        tree()->setCurrentItem(node);
    }
};
}

class TestFrmReports : public QObject
{
    Q_OBJECT

private slots:
    void opensWithItsMenusAndButtons()
    {
        BrowserStore store;
        ReportsScreen screen;
        // Size, title and font are compared exactly, so any change to the form's layout shows up
        // here.
        QCOMPARE(screen.screen.windowTitle(), u"KVTL Reports"_s);
        QCOMPARE(screen.screen.size(), QSize(696, 480));
        QCOMPARE(screen.screen.font().family(), u"Arial"_s);
        const QList<QPair<QString, QString>> items{{u"Previewreport1"_s, u"P&review report"_s},
                                                   {u"Printreport1"_s, u"&Print report"_s},
                                                   {u"Editreport1"_s, u"&Edit report"_s},
                                                   {u"Exit1"_s, u"E&xit"_s},
                                                   {u"Reporting1"_s, u"Reporting"_s},
                                                   {u"CustomReporting1"_s, u"Custom Reporting"_s},
                                                   {u"Customreportingreference1"_s, u"Custom reporting reference"_s}};
        for (const auto &[name, caption] : items)
            QCOMPARE(screen.child<QAction>(name)->text(), caption);
        QCOMPARE(screen.child<QMenu>(u"File1"_s)->title(), u"&File"_s);
        QCOMPARE(screen.child<QMenu>(u"Help1"_s)->title(), u"&Help"_s);
        // The separator sits at index 3, after the three report actions and before Exit.
        QCOMPARE(screen.child<QMenu>(u"File1"_s)->actions().at(3)->isSeparator(), true);
        const QList<QPair<QString, QString>> hints{{u"btnPreview"_s, u"Preview report"_s},
                                                   {u"btnPrint"_s, u"Print report"_s},
                                                   {u"btnEditReport"_s, u"Edit report"_s},
                                                   {u"btnHome"_s, u"Home"_s},
                                                   {u"btnHelp"_s, u"Help"_s}};
        for (const auto &[name, hint] : hints)
            QCOMPARE(screen.child<QToolButton>(name)->toolTip(), hint);
    }

    void theTreeListsInventoryAndSalesReports_data()
    {
        // The expected "nodes" string uses the format produced by ReportsScreen::nodes().
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("nodes");
        // Only .frf files whose names start with "in" or "sa", in any letter case, become nodes.
        // The rest of the name is the node text, and children are expected in name order whatever
        // order they were written in. README.md and rSale.frf are ignored.
        QTest::newRow("both kinds") << QStringList{u"inStock.frf"_s, u"saWeekly.frf"_s, u"saDaily.frf"_s,
                                                   u"rSale.frf"_s, u"README.md"_s}
                                    << u"Inventory: Stock | Sales: Daily, Weekly"_s;
        QTest::newRow("any letter case") << QStringList{u"SAmonth.FRF"_s, u"Inventory.txt"_s, u"INvalue.frf"_s}
                                         << u"Inventory: value | Sales: month"_s;
        // A group with no reports is left out of the tree altogether.
        QTest::newRow("no sales reports") << QStringList{u"inStock.frf"_s, u"rEndOfDay.frf"_s}
                                          << u"Inventory: Stock"_s;
        // With no report at all, the tree is empty and nodes() returns an empty string.
        QTest::newRow("no reports") << QStringList{u"rSale.frf"_s} << QString();
    }

    void theTreeListsInventoryAndSalesReports()
    {
        QFETCH(QStringList, files);
        BrowserStore store;
        for (const QString &file : files)
            store.writeTemplate(file, TodaysSales);
        ReportsScreen screen;
        QTEST(screen.nodes(), "nodes");
    }

    // The statement finds today's sales, its placeholder written in any letter case.
    void previewRunsTheStatementOnTodaysSales_data()
    {
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("capitals") << u"%DATE%"_s;
        QTest::newRow("small letters") << u"%date%"_s;
        QTest::newRow("mixed") << u"%Date%"_s;
    }

    void previewRunsTheStatementOnTodaysSales()
    {
        QFETCH(QString, placeholder);
        BrowserStore store;
        store.config().StoreName = u"Harbour Street Cycles"_s;
        // TodaysSales is copied first because replace changes the string in place.
        store.writeTemplate(u"saToday.frf"_s, QString(TodaysSales).replace(u"%DATE%"_s, placeholder));
        ReportsScreen screen;
        screen.choose(u"Sales"_s, u"Today"_s);
        screen.click(u"btnPreview"_s);
        // No dialog is shown, only the 2024-03-15 sale is listed, nothing is printed, and the
        // shared dataset is left without a source once the report has run.
        QCOMPARE(store.env().dialogs().shownTexts(), QStringList());
        QCOMPARE(store.previewedText(), u"Report of Harbour Street Cycles\nSale 2403000002\n"_s);
        QVERIFY(store.env().printing().printed.isEmpty());
        QVERIFY(!Report::shared().dataset(u"frDBDataSet3"_s).source());
    }

    void printAndTheMenuRunTheSameReport_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("printed");
        QTest::newRow("print button") << u"btnPrint"_s << true;
        QTest::newRow("print menu") << u"Printreport1"_s << true;
        QTest::newRow("preview menu") << u"Previewreport1"_s << false;
    }

    void printAndTheMenuRunTheSameReport()
    {
        QFETCH(QString, command);
        QFETCH(bool, printed);
        BrowserStore store;
        // This statement has no date filter, so both sales must appear in whichever list the
        // command fills.
        store.writeTemplate(u"inAll.frf"_s, u"SELECT Invoice FROM Sales ORDER BY Invoice"_s);
        ReportsScreen screen;
        screen.choose(u"Inventory"_s, u"All"_s);
        screen.trigger(command);
        const QList<PreparedReport> &shown =
            printed ? store.env().printing().printed : store.env().printing().previewed;
        QCOMPARE(shown.size(), 1);
        // endsWith skips the "Report of" heading line, which depends on the store name.
        QVERIFY(shown.first().toPlainText().endsWith(u"Sale 2403000001\nSale 2403000002\n"_s));
    }

    // The file name is rebuilt from the tree ("Sa" + "month" + ".frf") and found in any letter case.
    void aReportIsFoundWhateverTheLetterCaseOfItsFile()
    {
        BrowserStore store;
        store.writeTemplate(u"SAmonth.FRF"_s, TodaysSales);
        ReportsScreen screen;
        screen.choose(u"Sales"_s, u"month"_s);
        screen.click(u"btnPreview"_s);
        QCOMPARE(store.env().printing().previewed.size(), 1);
    }

    void aDeletedTemplateIsNamedAsNotFound_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("preview") << u"btnPreview"_s;
        QTest::newRow("print") << u"btnPrint"_s;
        QTest::newRow("edit") << u"btnEditReport"_s;
    }

    void aDeletedTemplateIsNamedAsNotFound()
    {
        QFETCH(QString, command);
        BrowserStore store;
        store.writeTemplate(u"inStock.frf"_s, TodaysSales);
        ReportsScreen screen;
        // The file is removed after the screen was built, so its node is still in the tree.
        QVERIFY(QFile::remove(store.reports() + u"inStock.frf"_s));
        screen.choose(u"Inventory"_s, u"Stock"_s);
        screen.click(command);
        // The name in the message is rebuilt from the tree ("In" + "Stock"), not taken from the
        // deleted file, hence the capital I.
        QCOMPARE(store.env().dialogs().shownTexts(), QStringList{store.reports() + u"InStock.frf not found"_s});
        QVERIFY(store.env().printing().previewed.isEmpty());
        QVERIFY(store.env().printing().printed.isEmpty());
    }

    void aTopNodeRunsNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("preview") << u"btnPreview"_s;
        QTest::newRow("print") << u"btnPrint"_s;
    }

    void aTopNodeRunsNothing()
    {
        QFETCH(QString, command);
        BrowserStore store;
        store.writeTemplate(u"saToday.frf"_s, TodaysSales);
        ReportsScreen screen;
        // The command is clicked once with nothing chosen and once with only the group node
        // chosen. Neither shows a dialog or runs a report.
        screen.click(command);
        screen.choose(u"Sales"_s);
        screen.click(command);
        QCOMPARE(store.env().dialogs().shownTexts(), QStringList());
        QVERIFY(store.env().printing().previewed.isEmpty());
        QVERIFY(store.env().printing().printed.isEmpty());
    }

    // A template is a file anyone can change: its statement may only read.
    void aStatementThatWritesIsRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("told");
        // The same engine error text is expected for every write, whichever command runs it:
        // preview, print or edit.
        const QStringList readOnly{u"Database Engine Error # 11949 attempt to write a readonly database"_s};
        QTest::newRow("delete") << u"DELETE FROM Sales"_s << u"btnPreview"_s << readOnly;
        QTest::newRow("update") << u"UPDATE Sales SET NetSale = 0"_s << u"btnPrint"_s << readOnly;
        QTest::newRow("drop") << u"DROP TABLE Sales"_s << u"btnPreview"_s << readOnly;
        QTest::newRow("insert on edit") << u"INSERT INTO Sales (Invoice) VALUES ('X')"_s << u"btnEditReport"_s
                                        << readOnly;
        // A reading statement followed by a writing one is refused as a whole, with a different
        // message.
        QTest::newRow("second statement")
            << u"SELECT Invoice FROM Sales; DELETE FROM Sales"_s << u"btnPreview"_s
            << QStringList{u"Database Engine Error # 11949 Unable to execute multiple statements at a time"_s};
    }

    void aStatementThatWritesIsRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, command);
        BrowserStore store;
        store.writeTemplate(u"saClear.frf"_s, sql);
        ReportsScreen screen;
        screen.choose(u"Sales"_s, u"Clear"_s);
        screen.click(command);
        const QStringList told = store.env().dialogs().shownTexts();
        QTEST(told, "told");
        QVERIFY(store.env().printing().previewed.isEmpty());
        QVERIFY(store.env().printing().printed.isEmpty());
        // Both the row count and the NetSale total must be unchanged, so no part of the statement
        // took effect.
        QCOMPARE(store.count(u"Sales"_s), 2);
        QCOMPARE(store.scalar(u"SELECT sum(NetSale) FROM Sales"_s).toInt(), 30);
    }

    void aTemplateWithoutAStatementIsRefused()
    {
        BrowserStore store;
        // A null statement means the template has no "@var SQL" line at all.
        store.writeTemplate(u"saNothing.frf"_s, QString());
        ReportsScreen screen;
        screen.choose(u"Sales"_s, u"Nothing"_s);
        screen.click(u"btnPreview"_s);
        QCOMPARE(store.env().dialogs().shownTexts(),
                 QStringList{u"Database Engine Error # 11949 No SQL statement to run"_s});
        QVERIFY(store.env().printing().previewed.isEmpty());
    }

    void withoutAPrinterNothingIsRun()
    {
        BrowserStore store;
        store.writeTemplate(u"saToday.frf"_s, TodaysSales);
        // An empty printer name stands for a machine with no default printer.
        store.env().printing().printer.clear();
        ReportsScreen screen;
        screen.choose(u"Sales"_s, u"Today"_s);
        screen.click(u"btnPreview"_s);
        QCOMPARE(store.env().dialogs().shownTexts(),
                 QStringList{u"You do not have a default printer defined.\n\n"
                             "Please select a printer before running a report."_s});
        QVERIFY(store.env().printing().previewed.isEmpty());
    }

    // The designer gets the template with its rows, and a changed statement is run read-only too.
    void editOpensTheDesignerOnTheTemplate()
    {
        BrowserStore store;
        store.writeTemplate(u"saToday.frf"_s, TodaysSales);
        // The printer is cleared here as well, so the designer opens even where preview refuses to
        // run.
        store.env().printing().printer.clear();
        ReportsScreen screen;
        screen.choose(u"Sales"_s, u"Today"_s);
        QString source;
        QString previewed;
        QStringList problems;
        // The handler runs while the designer is shown modally. It previews the template, then
        // previews a deleting statement to collect exactly one problem. It puts the original
        // source back before accepting.
        whenModalShown([&](QDialog &dialog) {
            auto *designer = qobject_cast<ReportDesigner *>(&dialog);
            QVERIFY(designer);
            source = designer->source();
            designer->refreshPreview();
            previewed = Report::shared().prepared()->toPlainText();
            designer->setSource(u"@var SQL = DELETE FROM Sales\n<p>gone</p>\n"_s);
            designer->refreshPreview();
            problems = designer->problems();
            designer->setSource(source);
            designer->refreshPreview();
            dialog.accept();
        });
        screen.click(u"btnEditReport"_s);
        QVERIFY(source.startsWith(u"@var SQL = "_s + TodaysSales));
        QVERIFY2(previewed.endsWith(u"Sale 2403000002\n"_s), qPrintable(previewed));
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().startsWith(u"SQL: Database Engine Error # "_s), qPrintable(problems.first()));
        // The deleting statement tried in the designer must not have removed any sale.
        QCOMPARE(store.count(u"Sales"_s), 2);
        QVERIFY(!Report::shared().dataset(u"frDBDataSet3"_s).source());
    }

    void helpOpensTheReportingPages_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("topic");
        // The topic numbers are the values the screen is expected to pass to the shell.
        QTest::newRow("help button") << u"btnHelp"_s << 240;
        QTest::newRow("reporting") << u"Reporting1"_s << 240;
        QTest::newRow("custom reporting") << u"CustomReporting1"_s << 250;
    }

    void helpOpensTheReportingPages()
    {
        QFETCH(QString, command);
        BrowserStore store;
        ReportsScreen screen;
        screen.trigger(command);
        // Emitting activated directly stands in for pressing the key. Its topic is checked as the
        // second help entry.
        emit screen.child<QShortcut>(u"HelpKey"_s)->activated();
        QCOMPARE(store.env().shell().help.size(), 2);
        QTEST(store.env().shell().help[0].topic, "topic");
        QCOMPARE(store.env().shell().help[1].topic, 240);
    }

    void theReferenceOpensTheTemplateDocumentation()
    {
        BrowserStore store;
        ReportsScreen screen;
        screen.trigger(u"Customreportingreference1"_s);
        // The reference is the README.md in the Reports folder, opened through the shell.
        QCOMPARE(store.env().shell().files, QStringList{store.reports() + u"README.md"_s});
        // When the shell reports failure, the screen names the file it could not launch.
        store.env().shell().succeed = false;
        screen.trigger(u"Customreportingreference1"_s);
        QCOMPARE(store.env().dialogs().shownTexts(), QStringList{u"Could not launch "_s + store.reports() + u"README.md"_s});
    }

    void exitAndHomeCloseTheScreen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("exit") << u"Exit1"_s;
        QTest::newRow("home") << u"btnHome"_s;
    }

    void exitAndHomeCloseTheScreen()
    {
        QFETCH(QString, command);
        BrowserStore store;
        ReportsScreen screen;
        screen.trigger(command);
        QVERIFY(!screen.screen.isVisible());
        // Both commands close the dialog with Accepted as its result.
        QCOMPARE(screen.screen.result(), int(QDialog::Accepted));
    }

    void reportsOnTheControlPanelOpensThisScreen()
    {
        BrowserStore store;
        // The main panel is built on the program's own screen list, so its Reports button opens
        // the real screen.
        const TfrmMain panel(ProgramScreens());
        QPointer<TfrmReports> shown;
        whenModalShown([&](QDialog &dialog) {
            shown = qobject_cast<TfrmReports *>(&dialog);
            QVERIFY(shown);
            dialog.reject();
        });
        panel.findChild<QToolButton *>(u"btnReports"_s)->click();
        // A null QPointer shows that the reports screen was destroyed once it was closed. No other
        // dialog was shown along the way.
        QVERIFY(shown.isNull());
        QVERIFY(store.env().dialogs().shown.isEmpty());
    }
};

QTEST_MAIN(TestFrmReports)
#include "tst_freports.moc"
