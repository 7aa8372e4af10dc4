/*
 * Drives the report preview window and the report designer window through their toolbar actions,
 * named child widgets and public methods, and checks what each one shows, saves, prints or asks.
 * Each test builds its own TestEnvironment, which supplies a scratch root folder and recording
 * fakes for dialogs, printing and the shell. A test queues dialog answers, such as file names or
 * unsaved-changes choices, before it triggers the action that consumes them, then inspects what
 * the fakes recorded. The helpers in the anonymous namespace build long reports, read files back
 * and click list rows so the tests stay short.
 */
#include "report/PageView.h"
#include "report/PreviewWindow.h"
#include "report/Report.h"
#include "report/ReportDesigner.h"
#include "report/TemplateEdit.h"

#include "app/Help.h"
#include "app/HelpIndex.h"
#include "platform/AppError.h"

#include "IconTheme.h"
#include "ReportFixture.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>

namespace {
PreparedReport threePages()
{
    QString lines;
    for (int i = 0; i < 150; ++i)
        lines += QStringLiteral("<p>Line %1%2</p>").arg(i).arg(i % 60 == 5 ? QStringLiteral(" needle") : QString());
    return PreparedReport(lines, PageSetup{});
}

// Template text of about three A4 pages.
QString threePagesSource()
{
    // Has no "needle" marks and puts a newline after each paragraph, so the designer's source
    // editor has one line per paragraph.
    QString lines;
    for (int i = 0; i < 150; ++i)
        lines += QStringLiteral("<p>Line %1</p>\n").arg(i);
    return lines;
}

// Returns an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison rather than a crash.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Clicks the centre of the row's visual rectangle on the viewport, which is what receives mouse
// events; the row must exist, because item(row) is otherwise null.
void clickItem(QListWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Single-column, single-row data source shared as const, used to give a dataset one known field
// and value.
std::shared_ptr<const RowSource> oneRow(const QString &field, const QString &value)
{
    return std::make_shared<ListRows>(QStringList{field}, std::vector<QVariantList>{{value}});
}
}

// Qt Test runs each private slot as a test case; a slot ending in _data supplies the rows that the
// slot of the same name reads with QFETCH.
class TestReportWindows : public QObject
{
    Q_OBJECT

private slots:
    // The window counts pages from 0 while the page spin box counts from 1, so setting the spin
    // box to 2 shows page index 1; Next on the last page stays there instead of wrapping.
    void previewNavigatesPages()
    {
        TestEnvironment env;
        const PreparedReport report = threePages();
        // Guards the navigation checks below: with fewer than three pages, Next and Last could
        // land on the same page.
        QVERIFY(report.pageCount() >= 3);
        PreviewWindow window(report);
        const ScreenDriver preview(window);
        window.show();
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblPages"))->text(),
                 QStringLiteral(" of %1 ").arg(report.pageCount()));
        preview.trigger(QStringLiteral("actNext"));
        QCOMPARE(window.currentPage(), 1);
        preview.trigger(QStringLiteral("actLast"));
        QCOMPARE(window.currentPage(), report.pageCount() - 1);
        preview.trigger(QStringLiteral("actNext"));
        QCOMPARE(window.currentPage(), report.pageCount() - 1);
        preview.trigger(QStringLiteral("actFirst"));
        QCOMPARE(window.currentPage(), 0);
        window.findChild<QSpinBox *>(QStringLiteral("spnPage"))->setValue(2);
        QCOMPARE(window.currentPage(), 1);
    }

    // Choosing a zoom entry changes the page view's scale at once. In an 800x700 window "Whole
    // page" has to fit the full page height, so "Page width" scales larger; "200%" is exactly
    // twice "100%".
    void previewZooms()
    {
        TestEnvironment env;
        PreviewWindow window(threePages());
        window.resize(800, 700);
        window.show();
        auto *zoom = window.findChild<QComboBox *>(QStringLiteral("cboZoom"));
        auto *view = window.findChild<PageView *>();
        zoom->setCurrentText(QStringLiteral("Whole page"));
        const qreal whole = view->scale();
        zoom->setCurrentText(QStringLiteral("Page width"));
        const qreal width = view->scale();
        QVERIFY(width > whole);
        zoom->setCurrentText(QStringLiteral("200%"));
        const qreal doubled = view->scale();
        zoom->setCurrentText(QStringLiteral("100%"));
        QCOMPARE(doubled, 2 * view->scale());
    }

    // Typing in the find box searches at once, and the status label counts from 1. Match 0 is on
    // page 0 and match 1 on a later page; two findPrevious calls from match 1 go to 0 and then
    // wrap to 2, the last match, shown as "3 of 3".
    void previewFindsAndSteps()
    {
        TestEnvironment env;
        PreviewWindow window(threePages());
        window.show();
        window.findChild<QLineEdit *>(QStringLiteral("edtFind"))->setText(QStringLiteral("needle"));
        // Three matches, one for each line that threePages marks with " needle".
        QCOMPARE(window.matchCount(), 3);
        window.findNext();
        QCOMPARE(window.currentMatch(), 0);
        QCOMPARE(window.currentPage(), 0);
        window.findNext();
        QCOMPARE(window.currentMatch(), 1);
        QVERIFY(window.currentPage() > 0);
        window.findPrevious();
        window.findPrevious();
        QCOMPARE(window.currentMatch(), 2);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), QStringLiteral("3 of 3"));
        // A new search text replaces the old matches; with none found, the status quotes the text.
        window.findChild<QLineEdit *>(QStringLiteral("edtFind"))->setText(QStringLiteral("haystack"));
        QCOMPARE(window.matchCount(), 0);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), QStringLiteral("\"haystack\" not found"));
    }

    // Queued file names are consumed in trigger order. The first save goes to a ".csv" name and
    // writes the report's plain text; the second name has no extension and gets ".kvp" appended.
    // Opening that file in another window replaces that window's report, which is then what Print
    // sends to the printing fake.
    void previewSavesOpensPrintsAndHelps()
    {
        TestEnvironment env;
        PreviewWindow window(PreparedReport(QStringLiteral("<p>Saved text</p>"), PageSetup{}));
        const ScreenDriver preview(window);
        const QString csv = env.root() + QStringLiteral("out.csv");
        const QString saved = env.root() + QStringLiteral("out");
        env.dialogs().files.enqueue(csv);
        env.dialogs().files.enqueue(saved);
        preview.trigger(QStringLiteral("actSave"));
        preview.trigger(QStringLiteral("actSave"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Saved text\n"));
        QVERIFY(QFile::exists(saved + QStringLiteral(".kvp")));

        PreviewWindow other(PreparedReport(QStringLiteral("<p>Other</p>"), PageSetup{}));
        const ScreenDriver otherPreview(other);
        env.dialogs().files.enqueue(saved + QStringLiteral(".kvp"));
        otherPreview.trigger(QStringLiteral("actOpen"));
        QCOMPARE(other.report().toPlainText(), QStringLiteral("Saved text\n"));

        otherPreview.trigger(QStringLiteral("actPrint"));
        QCOMPARE(env.printing().printed.size(), 1);
        QCOMPARE(env.printing().printed.first().toPlainText(), QStringLiteral("Saved text\n"));

        otherPreview.trigger(QStringLiteral("actHelp"));
        // Help passes the preview help page, under the program folder, to the shell fake.
        QCOMPARE(env.shell().files, QStringList{env.system().program + QStringLiteral("help/preview.html")});
    }

    // A file that cannot be read leaves the shown report as it was and reports the full path in a
    // message.
    void previewShowsAFailedOpen()
    {
        TestEnvironment env;
        PreviewWindow window(PreparedReport(QStringLiteral("<p>Kept</p>"), PageSetup{}));
        const ScreenDriver preview(window);
        env.dialogs().files.enqueue(env.root() + QStringLiteral("missing.kvp"));
        preview.trigger(QStringLiteral("actOpen"));
        QCOMPARE(env.dialogs().lastText(), QStringLiteral("Unable to read ") + env.root() + QStringLiteral("missing.kvp"));
        QCOMPARE(window.report().toPlainText(), QStringLiteral("Kept\n"));
    }

    // Neither window asks for more room than the screen has.
    void theWindowsFitTheAvailableScreen()
    {
        // The designer is built without being shown, so the check covers the size each window sets
        // when it is constructed.
        TestEnvironment env;
        PreviewWindow preview(threePages());
        Report report;
        ReportDesigner designer(report);
        // The casts give the braced list one element type, QWidget *, so both windows go through
        // the same loop.
        for (QWidget *window : {static_cast<QWidget *>(&preview), static_cast<QWidget *>(&designer)}) {
            const QSize room = window->screen()->availableGeometry().size();
            QVERIFY2(window->width() <= room.width() && window->height() <= room.height(),
                     qPrintable(window->objectName()));
            // Integer arithmetic: on a 1920-pixel-wide area a window must be at least 1440 pixels
            // wide.
            QVERIFY(window->width() >= room.width() * 3 / 4);
        }
    }

    // Print and Close show the desktop theme's pictures, or our drawings.
    void previewPrintAndCloseShowWhatTheyDo_data()
    {
        // The "hint" column is read by QTEST below rather than QFETCH, which is why that slot has
        // no variable for it.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("themeName");
        QTest::addColumn<QString>("ownName");
        QTest::newRow("print") << QStringLiteral("actPrint") << QStringLiteral("Print (Ctrl+P)")
                               << QStringLiteral("document-print") << QStringLiteral("print");
        QTest::newRow("close") << QStringLiteral("actClose") << QStringLiteral("Close (Esc)")
                               << QStringLiteral("window-close") << QStringLiteral("close");
    }

    // With a theme that has the named icon, the action uses the theme icon. With an empty theme,
    // it falls back to the bundled 24-pixel picture, which is compared pixel for pixel after both
    // images are converted to ARGB32, so that a format difference alone cannot fail the test.
    void previewPrintAndCloseShowWhatTheyDo()
    {
        QFETCH(QString, action);
        QFETCH(QString, themeName);
        QFETCH(QString, ownName);
        TestEnvironment env;
        {
            // The inner block destroys this theme and its window before the bare theme is
            // installed, so the two themes never exist together.
            const TestIconTheme theme(env.root(), {themeName});
            PreviewWindow window(threePages());
            QCOMPARE(ScreenDriver(window).child<QAction>(action)->icon().name(), themeName);
            QTEST(ScreenDriver(window).child<QAction>(action)->toolTip(), "hint");
        }
        const TestIconTheme bare(env.root() + QStringLiteral("bare"), {});
        PreviewWindow window(threePages());
        const QImage drawn(QStringLiteral(":/icons/24/%1.png").arg(ownName));
        QCOMPARE(ScreenDriver(window).child<QAction>(action)->icon().pixmap(24).toImage().convertToFormat(
                     QImage::Format_ARGB32),
                 drawn.convertToFormat(QImage::Format_ARGB32));
    }

    // Loads a template that uses a variable and a dataset field. A source that fails to parse
    // leaves the report's own template in place, as prepare() still yields "Total 40"; a source
    // that parses becomes the report's prepared output. Save writes back to the loaded path
    // without asking, and Save As takes a queued name and appends ".frf".
    void designerPreviewsAndReportsErrors()
    {
        TestEnvironment env;
        // Report variables are global, so they are cleared first, or values set by an earlier test
        // would show up in this one.
        ReportVariables::clear();
        ReportVariables::set(QStringLiteral("varTotalSales"), QStringLiteral("40"));
        const QString path = env.root() + QStringLiteral("daily.frf");
        writeFile(path, QStringLiteral("<p>Total [varTotalSales]</p>"));
        Report report;
        report.dataset(QStringLiteral("frDBDataSet3"))
            .setSource(std::make_shared<ListRows>(QStringList{QStringLiteral("Invoice")},
                                                  std::vector<QVariantList>{{QStringLiteral("2403000001")}}));
        QVERIFY(report.loadFromFile(path));
        ReportDesigner designer(report);
        const ScreenDriver screen(designer);
        QCOMPARE(designer.source(), QStringLiteral("<p>Total [varTotalSales]</p>"));
        const auto *fields = designer.findChild<QListWidget *>(QStringLiteral("lstFields"));
        // Dataset fields are listed as "dataset.field", and variables by their bare names.
        QVERIFY(!fields->findItems(QStringLiteral("frDBDataSet3.Invoice"), Qt::MatchExactly).isEmpty());
        QVERIFY(!fields->findItems(QStringLiteral("varTotalSales"), Qt::MatchExactly).isEmpty());

        designer.setSource(QStringLiteral("<p>\n[band frDBDataSet3]\n"));
        designer.refreshPreview();
        QCOMPARE(designer.errorText(), path + QStringLiteral(", line 2: [band frDBDataSet3] without [/band]"));
        QCOMPARE(report.prepare().toPlainText(), QStringLiteral("Total 40\n"));

        // insertField into an empty source leaves just the bracketed field, which is exactly what
        // Save writes below, with no trailing newline.
        designer.setSource(QString());
        designer.insertField(QStringLiteral("frDBDataSet3.Invoice"));
        designer.refreshPreview();
        QCOMPARE(designer.errorText(), QString());
        QCOMPARE(report.prepared()->toPlainText(), QStringLiteral("2403000001\n"));

        screen.trigger(QStringLiteral("actSave"));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("[frDBDataSet3.Invoice]"));

        const QString copy = env.root() + QStringLiteral("copy");
        env.dialogs().files.enqueue(copy);
        screen.trigger(QStringLiteral("actSaveAs"));
        QVERIFY(QFile::exists(copy + QStringLiteral(".frf")));
        QCOMPARE(designer.fileName(), copy + QStringLiteral(".frf"));
    }

    // The line-number gutter widens as the line count gains digits (2 lines against 1200), and the
    // text viewport always starts at or past the gutter's right edge, so numbers never overlap
    // text.
    void designerNumbersTheSourceLines()
    {
        TestEnvironment env;
        Report report;
        ReportDesigner designer(report);
        designer.show();
        auto *source = ScreenDriver(designer).child<TemplateEdit>(QStringLiteral("edtSource"));
        designer.setSource(QStringLiteral("<p>one</p>\n<p>two</p>"));
        const int narrow = source->numberAreaWidth();
        QVERIFY(source->viewport()->geometry().left() >= narrow);
        designer.setSource(QStringLiteral("<br/>\n").repeated(1200));
        const int wide = source->numberAreaWidth();
        QVERIFY(wide > narrow);
        QVERIFY(source->viewport()->geometry().left() >= wide);
    }

    // An unnamed template reports syntax errors under "(new template)", and the unknown-name
    // problems here carry no file prefix. The expected line is where the cursor must land after
    // the problem is clicked. A band over an unknown dataset is reported as that dataset's name.
    void designerListsProblemsByLine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("line");
        QTest::newRow("syntax error")
            << "<p>a</p>\n<p>b</p>\n[band frDBDataSet3]\n<p>c</p>"
            << "(new template), line 3: [band frDBDataSet3] without [/band]" << 3;
        QTest::newRow("misspelt field")
            << "<p>a</p>\n<p>[frDBDataSet3.Invoce]</p>"
            << "line 2: [frDBDataSet3.Invoce] is no dataset, field or variable and prints blank" << 2;
        QTest::newRow("misspelt variable")
            << "<p>a</p>\n\n\n<p>[varTotalSale]</p>"
            << "line 4: [varTotalSale] is no dataset, field or variable and prints blank" << 4;
        QTest::newRow("misspelt dataset")
            << "<p>a</p>\n[band frDBDataSet9]<p>b</p>[/band]"
            << "line 2: [frDBDataSet9] is no dataset, field or variable and prints blank" << 2;
    }

    // The problem list is hidden while it is empty. The cursor is moved to the end first, so that
    // clicking the problem visibly moves it to the problem's line; a source with no problems
    // empties the list and hides it again.
    void designerListsProblemsByLine()
    {
        QFETCH(QString, source);
        QFETCH(QString, problem);
        QFETCH(int, line);
        TestEnvironment env;
        ReportVariables::clear();
        Report report;
        // Gives the dataset one field so that [frDBDataSet3.Invoice] is known and only the
        // misspelt names count as problems.
        report.dataset(QStringLiteral("frDBDataSet3")).setSource(oneRow(QStringLiteral("Invoice"), QStringLiteral("7")));
        ReportDesigner designer(report);
        designer.show();
        const ScreenDriver screen(designer);
        auto *problems = screen.child<QListWidget>(QStringLiteral("lstProblems"));
        QVERIFY(problems->isHidden());
        designer.setSource(source);
        designer.refreshPreview();
        QCOMPARE(designer.problems(), QStringList{problem});
        QVERIFY(!problems->isHidden());
        auto *edit = screen.child<TemplateEdit>(QStringLiteral("edtSource"));
        edit->moveCursor(QTextCursor::End);
        clickItem(problems, 0);
        QCOMPARE(edit->cursorLine(), line);

        designer.setSource(QStringLiteral("<p>[frDBDataSet3.Invoice]</p>"));
        designer.refreshPreview();
        QCOMPARE(designer.problems(), QStringList{});
        QVERIFY(problems->isHidden());
    }

    // The designer's preview has the same page controls as the preview window. A refresh keeps the
    // page on show if it still exists and goes back to page 0 when it doesn't; the zoom also
    // survives a refresh.
    void designerShowsEveryPage()
    {
        TestEnvironment env;
        Report report;
        ReportDesigner designer(report);
        designer.resize(1200, 800);
        designer.show();
        const ScreenDriver screen(designer);
        designer.setSource(threePagesSource());
        designer.refreshPreview();
        const int pages = designer.pageCount();
        QVERIFY(pages >= 3);
        QCOMPARE(screen.text(QStringLiteral("lblPages")), QStringLiteral(" of %1 ").arg(pages));
        screen.trigger(QStringLiteral("actNext"));
        QCOMPARE(designer.currentPage(), 1);
        screen.trigger(QStringLiteral("actLast"));
        QCOMPARE(designer.currentPage(), pages - 1);
        screen.child<QSpinBox>(QStringLiteral("spnPage"))->setValue(2);
        QCOMPARE(designer.currentPage(), 1);

        // Page Down moves the cursor in the source, not the preview's page.
        screen.child<TemplateEdit>(QStringLiteral("edtSource"))->setFocus();
        // The editor has focus, so Page Down is handled by the source and the preview page must
        // not change.
        QTest::keyClick(screen.child<TemplateEdit>(QStringLiteral("edtSource")), Qt::Key_PageDown);
        QCOMPARE(designer.currentPage(), 1);

        // Editing keeps the page on show while it exists.
        designer.insertField(QStringLiteral("Date"));
        designer.refreshPreview();
        QCOMPARE(designer.currentPage(), 1);
        designer.setSource(QStringLiteral("<p>short</p>"));
        designer.refreshPreview();
        QCOMPARE(designer.currentPage(), 0);
        QCOMPARE(screen.text(QStringLiteral("lblPages")), QStringLiteral(" of 1 "));

        auto *view = designer.findChild<PageView *>();
        auto *zoom = screen.child<QComboBox>(QStringLiteral("cboZoom"));
        zoom->setCurrentText(QStringLiteral("100%"));
        const qreal real = view->scale();
        zoom->setCurrentText(QStringLiteral("200%"));
        QCOMPARE(view->scale(), 2 * real);
        designer.setSource(threePagesSource());
        designer.refreshPreview();
        QCOMPARE(view->scale(), 2 * real);
    }

    // The runner is called only when the statement after "@var SQL =" differs from the last one: a
    // text-only edit runs nothing, and SELECT 2 runs once and replaces the listed fields. A
    // failing statement is run once over two refreshes, its error is listed with the "SQL: "
    // prefix, and the earlier fields stay listed.
    void designerRerunsTheStatementWhenSqlChanges()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("saDaily.frf");
        writeFile(path, QStringLiteral("@var SQL = SELECT 1\n<p>[frDBDataSet3.First]</p>"));
        Report report;
        report.dataset(QStringLiteral("frDBDataSet3")).setSource(oneRow(QStringLiteral("First"), QStringLiteral("one")));
        QVERIFY(report.loadFromFile(path));
        QStringList ran;
        ReportDesigner designer(report);
        // ran is declared before designer, so it outlives the designer and the runner lambda that
        // captures it by reference.
        designer.setStatementRunner(QStringLiteral("frDBDataSet3"), [&ran](const QString &statement) {
            ran.append(statement);
            // Throwing AppError is how the runner reports a failed statement; its message becomes
            // the listed problem.
            if (statement.contains(u"Nowhere"))
                throw AppError(QStringLiteral("no such table: Nowhere"));
            return oneRow(QStringLiteral("Second"), QStringLiteral("two"));
        });
        const auto *fields = designer.findChild<QListWidget *>(QStringLiteral("lstFields"));

        designer.setSource(QStringLiteral("@var SQL = SELECT 1\n<p>[frDBDataSet3.First]!</p>"));
        designer.refreshPreview();
        QCOMPARE(ran, QStringList{});

        designer.setSource(QStringLiteral("@var SQL = SELECT 2\n<p>[frDBDataSet3.Second]</p>"));
        designer.refreshPreview();
        QCOMPARE(ran, QStringList{QStringLiteral("SELECT 2")});
        QCOMPARE(report.prepared()->toPlainText(), QStringLiteral("two\n"));
        QVERIFY(!fields->findItems(QStringLiteral("frDBDataSet3.Second"), Qt::MatchExactly).isEmpty());
        QVERIFY(fields->findItems(QStringLiteral("frDBDataSet3.First"), Qt::MatchExactly).isEmpty());

        designer.setSource(QStringLiteral("@var SQL = SELECT * FROM Nowhere\n<p>[frDBDataSet3.Second]</p>"));
        designer.refreshPreview();
        designer.refreshPreview();
        // One run for SELECT 2 and one for the failing statement; the second refresh with the same
        // SQL ran nothing.
        QCOMPARE(ran.size(), 2);
        QCOMPARE(designer.problems(), QStringList{QStringLiteral("SQL: no such table: Nowhere")});
        QVERIFY(!fields->findItems(QStringLiteral("frDBDataSet3.Second"), Qt::MatchExactly).isEmpty());
    }

    // Opening with unsaved edits first asks about them. Cancel keeps the current file and leaves
    // the queued file name unused, while Discard goes on to open it. New clears the source, name
    // and error without asking, because nothing was edited after the open.
    void designerOpensAndStartsTemplates()
    {
        TestEnvironment env;
        const QString first = env.root() + QStringLiteral("first.frf");
        const QString second = env.root() + QStringLiteral("second.frf");
        writeFile(first, QStringLiteral("<p>first</p>"));
        writeFile(second, QStringLiteral("<p>second</p>\n[band frDBDataSet3]"));
        Report report;
        QVERIFY(report.loadFromFile(first));
        ReportDesigner designer(report);
        const ScreenDriver screen(designer);

        designer.insertField(QStringLiteral("Date"));
        env.dialogs().files.enqueue(second);
        // The edit made by insertField makes the designer ask; this answer is used by the first
        // Open.
        env.dialogs().unsavedAnswers.enqueue(Dialogs::UnsavedChoice::Cancel);
        screen.trigger(QStringLiteral("actOpen"));
        QCOMPARE(designer.fileName(), first);
        QCOMPARE(env.dialogs().files.size(), 1);

        env.dialogs().unsavedAnswers.enqueue(Dialogs::UnsavedChoice::Discard);
        screen.trigger(QStringLiteral("actOpen"));
        QCOMPARE(designer.fileName(), second);
        QCOMPARE(designer.source(), QStringLiteral("<p>second</p>\n[band frDBDataSet3]"));
        QCOMPARE(designer.windowTitle(), QStringLiteral("Report designer - second.frf"));
        // A template that does not parse opens all the same, its error listed.
        QCOMPARE(designer.errorText(), second + QStringLiteral(", line 2: [band frDBDataSet3] without [/band]"));

        screen.trigger(QStringLiteral("actNew"));
        QCOMPARE(designer.source(), QString());
        QCOMPARE(designer.fileName(), QString());
        QCOMPARE(designer.windowTitle(), QStringLiteral("Report designer - (new template)"));
        QCOMPARE(designer.errorText(), QString());
        // Asked twice, and the open dialog shown only once, after Discard.
        const QString ask = QStringLiteral("Save the changes to first.frf before closing?");
        QCOMPARE(env.dialogs().shownTexts(), (QStringList{ask, ask, QString()}));

        env.dialogs().files.enqueue(env.root() + QStringLiteral("gone.frf"));
        screen.trigger(QStringLiteral("actOpen"));
        // A missing file gives a "not found" message, and the designer keeps its empty file name.
        QCOMPARE(env.dialogs().lastText(), env.root() + QStringLiteral("gone.frf not found"));
        QCOMPARE(designer.fileName(), QString());
    }

    // Preview and Print go to the printing fake, and Export writes the plain text to the queued
    // ".csv" name and puts the saved path in the status label.
    void designerPreviewsPrintsAndExports()
    {
        TestEnvironment env;
        Report report;
        ReportDesigner designer(report);
        const ScreenDriver screen(designer);
        designer.setSource(QStringLiteral("<p>Designed</p>"));
        screen.trigger(QStringLiteral("actPreview"));
        screen.trigger(QStringLiteral("actPrint"));
        const QString csv = env.root() + QStringLiteral("designed.csv");
        env.dialogs().files.enqueue(csv);
        screen.trigger(QStringLiteral("actExport"));
        QCOMPARE(env.printing().previewed.size(), 1);
        QCOMPARE(env.printing().previewed.first().toPlainText(), QStringLiteral("Designed\n"));
        QCOMPARE(env.printing().printed.size(), 1);
        QCOMPARE(readText(csv), QStringLiteral("Designed\n"));
        QCOMPARE(screen.text(QStringLiteral("lblStatus")), QStringLiteral("Saved ") + csv);

        // What is printed is the source as it stands, not the last good preview.
        designer.setSource(QStringLiteral("<p>Designed</p>\n[if 1]"));
        // The source fails to parse, so nothing more is printed and the error is shown in a
        // message instead.
        screen.trigger(QStringLiteral("actPrint"));
        QCOMPARE(env.printing().printed.size(), 1);
        QCOMPARE(env.dialogs().lastText(), QStringLiteral("(new template), line 2: [if 1] without [/if]"));

        designer.setSource(QString());
        // An empty source prints nothing either; the printed count stays at 1.
        screen.trigger(QStringLiteral("actPrint"));
        QCOMPARE(env.printing().printed.size(), 1);
    }

    // The Help action and the HelpKey shortcut each send one request for topic 250 in the main
    // help file. The help page for that topic must then show every heading of the reports README,
    // which ties the help text to the template documentation.
    void designerHelpShowsTheTemplateFormat()
    {
        TestEnvironment env;
        Report report;
        ReportDesigner designer(report);
        designer.show();
        ScreenDriver(designer).trigger(QStringLiteral("actHelp"));
        // activated() is emitted directly as a signal, which runs the shortcut's handler without a
        // key press.
        designer.findChild<QShortcut *>(QStringLiteral("HelpKey"))->activated();
        QCOMPARE(env.shell().help.size(), 2);
        for (const auto &request : env.shell().help) {
            QCOMPARE(request.file, HelpFile());
            QCOMPARE(request.topic, 250);
        }

        // The help and reports folders come from compile-time macros, so the test reads the files
        // in the source tree.
        const HelpIndex help(QStringLiteral(KVTL_HELP_FOLDER));
        const HelpTopic *page = help.topic(250);
        QVERIFY(page);
        QCOMPARE(page->title, QStringLiteral("Report templates"));
        QVERIFY(page->keywords.contains(QStringLiteral("report designer")));
        QTextDocument shown;
        shown.setHtml(readText(page->path));
        const QString text = shown.toPlainText();
        const QString readme = readText(QStringLiteral(KVTL_REPORTS_FOLDER "/README.md"));
        // Multiline mode makes ^ and $ match at each line of the README, and the capture takes the
        // heading text after the run of '#' and its space.
        static const QRegularExpression heading(QStringLiteral("^#+ (.+)$"), QRegularExpression::MultilineOption);
        int headings = 0;
        for (const auto &match : heading.globalMatch(readme)) {
            // Backticks are dropped because they mark code in the README, while the rendered HTML
            // shows no backticks.
            const QString words = QString(match.captured(1)).remove(u'`');
            QVERIFY2(text.contains(words), qPrintable(words));
            ++headings;
        }
        // More than ten headings proves that the regex actually matched, so the loop checked
        // something.
        QVERIFY(headings > 10);
    }

    // Each row gives how the window is closed, whether it was edited, the queued answer, whether
    // it should end up closed, and the file text expected afterwards. The answer is stored as an
    // int for the column and cast back to the enum when it is used. Save writes "[Date]" in front,
    // where insertField put it, at the start of the loaded text.
    void designerAsksBeforeDiscardingEdits_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("saved");
        const auto save = static_cast<int>(Dialogs::UnsavedChoice::Save);
        const auto discard = static_cast<int>(Dialogs::UnsavedChoice::Discard);
        const auto cancel = static_cast<int>(Dialogs::UnsavedChoice::Cancel);
        QTest::newRow("Close, kept") << "actClose" << true << cancel << false << "<p>old</p>";
        QTest::newRow("Escape, kept") << "Escape" << true << cancel << false << "<p>old</p>";
        QTest::newRow("close button, kept") << "window" << true << cancel << false << "<p>old</p>";
        QTest::newRow("Close, discarded") << "actClose" << true << discard << true << "<p>old</p>";
        QTest::newRow("Escape, saved") << "Escape" << true << save << true << "[Date]<p>old</p>";
        QTest::newRow("close button, saved") << "window" << true << save << true << "[Date]<p>old</p>";
        QTest::newRow("nothing edited") << "Escape" << false << cancel << true << "<p>old</p>";
    }

    // "window" closes through close(), like the title-bar button. An unedited designer closes
    // without asking even though Cancel is queued, which is why its row expects no question.
    void designerAsksBeforeDiscardingEdits()
    {
        QFETCH(QString, closing);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, saved);
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("daily.frf");
        writeFile(path, QStringLiteral("<p>old</p>"));
        Report report;
        QVERIFY(report.loadFromFile(path));
        ReportDesigner designer(report);
        designer.show();
        if (edited)
            designer.insertField(QStringLiteral("Date"));
        env.dialogs().unsavedAnswers.enqueue(static_cast<Dialogs::UnsavedChoice>(answer));
        if (closing == u"actClose")
            ScreenDriver(designer).trigger(closing);
        else if (closing == u"Escape")
            QTest::keyClick(&designer, Qt::Key_Escape);
        else
            designer.close();

        QCOMPARE(!designer.isVisible(), closed);
        QCOMPARE(env.dialogs().shownTexts(),
                 edited ? QStringList{QStringLiteral("Save the changes to daily.frf before closing?")} : QStringList{});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), saved);
    }

    // Save is chosen for an unnamed template, but the save dialog returns no file, so the save
    // fails and the close is called off, leaving the window visible.
    void designerStaysOpenWhenTheSaveFails()
    {
        TestEnvironment env;
        Report report;
        ReportDesigner designer(report);
        designer.show();
        designer.insertField(QStringLiteral("Date"));
        env.dialogs().unsavedAnswers.enqueue(Dialogs::UnsavedChoice::Save);
        env.dialogs().files.enqueue(std::nullopt);
        designer.close();
        QVERIFY(designer.isVisible());
        QCOMPARE(env.dialogs().shownTexts().constFirst(),
                 QStringLiteral("Save the changes to the new template before closing?"));
    }
};

// QTEST_MAIN creates the application object and runs every test slot; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"
