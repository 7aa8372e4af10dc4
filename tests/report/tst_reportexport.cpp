/*
 * Checks how a prepared report leaves the program: as aligned plain text, semicolon-separated CSV,
 * PDF, HTML, ODT, and a saved .kvp file that opens again with its paper and parts. It also checks
 * painting onto arbitrary sheets and devices. Reports are built straight from fixed HTML and a
 * PageSetup. PDF and ODT results are read back through external command-line tools run by
 * toolOutput, and wordBox locates a word on a PDF page. UnfinishedDevice plays a print target that
 * cannot be completed, so paintSheets must report failure on it.
 */
#include "report/PreparedReport.h"
#include "report/Report.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QProcess>
#include <QTest>

namespace {
// Shared body: a heading, a three-column table whose cells hold a semicolon and double quotes to
// exercise CSV quoting, and a closing paragraph.
const QString smallReport = QStringLiteral(
    "<h1>Stock on hand</h1>"
    "<table><tr><th>Product</th><th>Description</th><th>Qty</th></tr>"
    "<tr><td>P100</td><td>Beans; dark</td><td>14</td></tr>"
    "<tr><td>P200</td><td>Milk \"frother\"</td><td>3</td></tr></table>"
    "<p>Printed by the till</p>");

// Output of a command-line tool the test relies on (poppler-utils, unzip).
QString toolOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 seconds. On a timeout or a non-zero exit, the result is a marker holding the
    // tool's standard error; every later contains() check then fails and shows why in its message.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where pdftotext puts a word: its box in points, as "xMin yMin xMax yMax".
QRectF wordBox(const QString &pdf, const QString &word)
{
    const QString boxes = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Takes only the first box of the word found in pdftotext's bounding-box output; the four
    // captures are its corners in points.
    const QRegularExpression shape(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">%1</word>)re")
                                       .arg(word));
    const auto match = shape.match(boxes);
    // An empty QRectF for a missing word lets callers test with isEmpty().
    if (!match.hasMatch())
        return {};
    return QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                  QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
}

// A device whose painting cannot be finished, as a print job the system
// refuses or a file that cannot be completed.
class UnfinishedEngine final : public QPaintEngine
{
public:
    // begin() accepts painting but end() returns false, so QPainter::end fails; every drawing call
    // is ignored.
    UnfinishedEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return false; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
};

class UnfinishedDevice final : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // Describes an A4 page at 72 dpi: 595 × 842 device units over 210 × 297 mm. Every metric not
    // listed, the resolutions among them, returns 72.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 595;
        case PdmHeight: return 842;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // With a pixel ratio of 1, the scaled ratio equals the scale factor itself.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 72;
        }
    }

private:
    // mutable because paintEngine() is const but must hand out a non-const engine.
    mutable UnfinishedEngine m_engine;
};

// Parts that hold only a footer.
ReportParts withFooter(const QString &html)
{
    ReportParts parts;
    parts.footerHtml = html;
    return parts;
}

QString simplified(const QString &text)
{
    return text.simplified();
}
}

class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    // Each column is padded to its widest cell plus two spaces, and the Qty column is
    // right-aligned, so 14 and 3 end together. Paragraphs become single lines.
    void writesPlainText()
    {
        TestEnvironment env;
        const PreparedReport report(smallReport, PageSetup{});
        QCOMPARE(report.toPlainText(), QStringLiteral("Stock on hand\n"
                                                      "Product  Description     Qty\n"
                                                      "P100     Beans; dark      14\n"
                                                      "P200     Milk \"frother\"    3\n"
                                                      "Printed by the till\n"));
    }

    void writesCsvWithSemicolons()
    {
        TestEnvironment env;
        const PreparedReport report(smallReport, PageSetup{});
        // Fields are joined with semicolons. A field holding a semicolon or a double quote is
        // quoted, with inner quotes doubled, and each paragraph becomes a line of one field.
        QCOMPARE(report.toCsv(), QStringLiteral("Stock on hand\n"
                                                "Product;Description;Qty\n"
                                                "P100;\"Beans; dark\";14\n"
                                                "P200;\"Milk \"\"frother\"\"\";3\n"
                                                "Printed by the till\n"));
    }

    // Layout tables (a table whose cells hold tables) are read cell by cell;
    // a cell spanning columns keeps the fields after it under their headings.
    void keepsNestedTablesAndSpannedColumns_data()
    {
        // In the first row each inner table is aligned on its own: Bills widens for 100.00 and 13,
        // while Rolls keeps narrow columns. In the second row the colspan cell takes the width of
        // two columns and their gap in text, and is followed by an empty field in CSV.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("csv");
        QTest::newRow("tables side by side")
            << QStringLiteral("<table><tr><td><p>Bills</p><table><tr><td>$50</td><td>2</td><td>100.00</td></tr>"
                              "<tr><td>$5</td><td>13</td><td>65.00</td></tr></table></td>"
                              "<td><p>Rolls</p><table><tr><td>$2</td><td>1</td><td>50.00</td></tr></table></td></tr></table>"
                              "<p>Total 215.00</p>")
            << QStringLiteral("Bills\n$50   2  100.00\n$5   13   65.00\nRolls\n$2  1  50.00\nTotal 215.00\n")
            << QStringLiteral("Bills\n$50;2;100.00\n$5;13;65.00\nRolls\n$2;1;50.00\nTotal 215.00\n");
        QTest::newRow("spanned columns")
            << QStringLiteral("<table><tr><th>Invoice</th><th>Time</th><th>Net</th><th>Tax</th></tr>"
                              "<tr><td>2403000001</td><td>10:12</td><td>65.24</td><td>4.63</td></tr>"
                              "<tr><td colspan=\"2\">Sales: 1</td><td>65.24</td><td>4.63</td></tr></table>")
            << QStringLiteral("Invoice     Time   Net    Tax\n2403000001  10:12  65.24  4.63\nSales: 1           65.24  4.63\n")
            << QStringLiteral("Invoice;Time;Net;Tax\n2403000001;10:12;65.24;4.63\nSales: 1;;65.24;4.63\n");
    }

    void keepsNestedTablesAndSpannedColumns()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QString, csv);
        TestEnvironment env;
        const PreparedReport report(html, PageSetup{});
        QCOMPARE(report.toPlainText(), text);
        QCOMPARE(report.toCsv(), csv);
    }

    void exportsEveryFormat_data()
    {
        // One row per export format; the format follows the file suffix.
        QTest::addColumn<QString>("suffix");
        QTest::newRow("pdf") << QStringLiteral("pdf");
        QTest::newRow("html") << QStringLiteral("html");
        QTest::newRow("text") << QStringLiteral("txt");
        QTest::newRow("csv") << QStringLiteral("csv");
        QTest::newRow("odt") << QStringLiteral("odt");
        QTest::newRow("saved report") << QStringLiteral("kvp");
    }

    void exportsEveryFormat()
    {
        QFETCH(QString, suffix);
        TestEnvironment env;
        const PreparedReport report(smallReport, PageSetup{});
        const QString path = env.root() + QStringLiteral("stock.") + suffix;
        report.exportTo(path);
        QVERIFY(QFile::exists(path));

        // Each format is read back in its own way: PDF through pdftotext keeping the layout, ODT
        // by extracting content.xml from the zip, the saved report by opening it again, and the
        // rest as UTF-8 text.
        QString text;
        if (suffix == u"pdf")
            text = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        else if (suffix == u"odt")
            text = toolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("content.xml")});
        else if (suffix == u"kvp")
            text = PreparedReport::open(path).toPlainText();
        else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(file.readAll());
        }
        for (const QString &expected : {QStringLiteral("Stock on hand"), QStringLiteral("P100"), QStringLiteral("Beans"),
                                        QStringLiteral("14"), QStringLiteral("Printed by the till")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        // With the layout kept and whitespace collapsed, the product row must read in column order
        // on one line.
        if (suffix == u"pdf")
            QVERIFY2(simplified(text).contains(QStringLiteral("P100 Beans; dark 14")), qPrintable(text));
        if (suffix == u"html")
            QVERIFY(text.contains(QStringLiteral("<table")));
        if (suffix == u"odt")
            QVERIFY(text.contains(QStringLiteral("table:table")));
    }

    // A saved .kvp keeps the receipt paper, the margins and the footer text, with [Page] left as
    // written, and its text reads back unchanged.
    void savedReportOpensWithItsPaper()
    {
        TestEnvironment env;
        PageSetup roll;
        roll.paper = PageSetup::Paper::Receipt80;
        const PreparedReport report(QStringLiteral("<p>Thank you</p>"), roll, withFooter(QStringLiteral("Page [Page]")));
        const QString path = env.root() + QStringLiteral("receipt.kvp");
        report.exportTo(path);
        const PreparedReport opened = PreparedReport::open(path);
        QCOMPARE(opened.page().paper, PageSetup::Paper::Receipt80);
        QCOMPARE(opened.page().marginsMm, roll.marginsMm);
        QCOMPARE(opened.parts().footerHtml, QStringLiteral("Page [Page]"));
        QCOMPARE(opened.toPlainText(), QStringLiteral("Thank you\n"));
    }

    // Both a file with other content and a missing file make open() throw AppError. There is no
    // false return, unlike Report::loadFromFile for a missing file.
    void refusesFilesThatAreNoSavedReport()
    {
        TestEnvironment env;
        const QString path = env.root() + QStringLiteral("other.kvp");
        writeTextFile(path);
        QVERIFY_THROWS_EXCEPTION(AppError, PreparedReport::open(path));
        QVERIFY_THROWS_EXCEPTION(AppError, PreparedReport::open(env.root() + QStringLiteral("none.kvp")));
    }

    void reportsAnUnwritableFile_data()
    {
        // The folder in the path does not exist, so each of these writers must fail with "Unable
        // to write to" followed by the path.
        QTest::addColumn<QString>("suffix");
        QTest::newRow("pdf") << QStringLiteral("pdf");
        QTest::newRow("text") << QStringLiteral("txt");
        QTest::newRow("odt") << QStringLiteral("odt");
    }

    void reportsAnUnwritableFile()
    {
        QFETCH(QString, suffix);
        TestEnvironment env;
        const PreparedReport report(smallReport, PageSetup{});
        const QString path = env.root() + QStringLiteral("no/such/folder/x.") + suffix;
        try {
            report.exportTo(path);
            QFAIL("the export reported success");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), QStringLiteral("Unable to write to ") + path);
        }
    }

    void placesPagesOnAnySheetUndistorted_data()
    {
        // The page is scaled by the smaller of sheet width / page width and sheet height / page
        // height, never above 1, then centred. A4 on Letter: 279.4 / 297 ≈ 0.9407 is below 215.9 /
        // 210, giving width 197.5556 and x = (215.9 − 197.5556) / 2 = 9.1722. An 80 × 594 receipt
        // on A4 scales by 297 / 594 = 0.5 to 40 mm wide, with x = (210 − 40) / 2 = 85.
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QSizeF>("sheet");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("same size") << QSizeF(210, 297) << QSizeF(210, 297) << QRectF(0, 0, 210, 297);
        QTest::newRow("receipt on A4, its own size") << QSizeF(80, 120) << QSizeF(210, 297) << QRectF(65, 88.5, 80, 120);
        QTest::newRow("A4 on Letter, shrunk evenly")
            << QSizeF(210, 297) << QSizeF(215.9, 279.4) << QRectF(9.1722, 0, 197.5556, 279.4);
        QTest::newRow("landscape on portrait")
            << QSizeF(297, 210) << QSizeF(210, 297) << QRectF(0, 74.2576, 210, 148.4848);
        QTest::newRow("long receipt on A4") << QSizeF(80, 594) << QSizeF(210, 297) << QRectF(85, 0, 40, 297);
    }

    void placesPagesOnAnySheetUndistorted()
    {
        QFETCH(QSizeF, page);
        QFETCH(QSizeF, sheet);
        QFETCH(QRectF, expected);
        const QRectF placed = pageOnSheet(page, sheet);
        // Each coordinate is compared within 0.001 mm, then the aspect ratio is compared exactly.
        for (const auto &[actual, wanted] : {std::pair{placed.x(), expected.x()}, {placed.y(), expected.y()},
                                             {placed.width(), expected.width()}, {placed.height(), expected.height()}})
            QVERIFY2(qAbs(actual - wanted) < 0.001, qPrintable(QStringLiteral("%1 instead of %2").arg(actual).arg(wanted)));
        QCOMPARE(placed.width() / placed.height(), page.width() / page.height());
    }

    // An 80 mm receipt printed on an A4 sheet keeps its 80 mm, centred.
    void printsAReceiptRollAtItsOwnSize()
    {
        TestEnvironment env;
        PageSetup roll;
        roll.paper = PageSetup::Paper::Receipt80;
        // The same receipt is exported at its own size and also painted onto a margin-less A4
        // sheet as page 0. The callback is what paintSheets calls to move on to a further sheet.
        const PreparedReport receipt(QStringLiteral("<p>THANKS</p>"), roll);
        const QString own = env.root() + QStringLiteral("own.pdf");
        receipt.exportTo(own);
        const QString onA4 = env.root() + QStringLiteral("a4.pdf");
        QPdfWriter writer(onA4);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QVERIFY(receipt.paintSheets(writer, {0}, [&writer] { return writer.newPage(); }));

        const QRectF ownBox = wordBox(own, QStringLiteral("THANKS"));
        const QRectF a4Box = wordBox(onA4, QStringLiteral("THANKS"));
        QVERIFY(!ownBox.isEmpty() && !a4Box.isEmpty());
        // Points per millimetre. The A4 copy must sit (210 − 80) / 2 = 65 mm further right, about
        // 184 points, with the word's width unchanged within half a point.
        const qreal points = 72 / 25.4;
        QVERIFY2(qAbs(a4Box.width() - ownBox.width()) < 0.5, "the receipt is not stretched");
        QVERIFY2(qAbs(a4Box.left() - ownBox.left() - 65 * points) < 0.5, "the receipt is centred across the sheet");
    }

    void reportsAPrintThatCannotBeFinished()
    {
        TestEnvironment env;
        const PreparedReport report(smallReport, PageSetup{});
        UnfinishedDevice device;
        // The device's engine fails at end(), so painting one sheet reports false. With the
        // writer, two sheets need one new page, and a callback that refuses it also makes
        // paintSheets return false.
        QVERIFY(!report.paintSheets(device, {0}, [] { return true; }));
        QPdfWriter writer(env.root() + QStringLiteral("two.pdf"));
        QVERIFY(!report.paintSheets(writer, {0, 0}, [] { return false; }));
    }

    void namesTheDocument()
    {
        // The parts title becomes the PDF's document title as pdfinfo reads it, and it survives a
        // round trip through a saved report.
        TestEnvironment env;
        ReportParts parts;
        parts.title = QStringLiteral("Receipt 2403000001");
        const PreparedReport report(smallReport, PageSetup{}, parts);
        const QString path = env.root() + QStringLiteral("receipt.pdf");
        report.exportTo(path);
        QVERIFY(toolOutput(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("Title:           Receipt 2403000001")));
        report.exportTo(env.root() + QStringLiteral("receipt.kvp"));
        QCOMPARE(PreparedReport::open(env.root() + QStringLiteral("receipt.kvp")).parts().title, parts.title);
    }

    // The day headings of a long time sheet head every page it runs onto.
    void repeatsGridHeadingsOnEveryPage()
    {
        TestEnvironment env;
        const QStringList days{QString(), QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Sunday")};
        Report report;
        report.userDataset(QStringLiteral("ColDataset")).setRecordCount(static_cast<int>(days.size()));
        report.userDataset(QStringLiteral("RowDataset")).setRecordCount(120);
        // Row 0 supplies the day headings, with column 0 empty. Column 0 of each later row gets an
        // employee label, and every other cell gets 8. 120 rows force at least two pages.
        report.setValueRequest([&report, &days](const QString &) -> std::optional<QString> {
            const int column = report.userDataset(QStringLiteral("ColDataset")).recordNumber();
            const int row = report.userDataset(QStringLiteral("RowDataset")).recordNumber();
            if (row == 0)
                return days[column];
            return column == 0 ? QStringLiteral("Employee %1").arg(row) : QStringLiteral("8");
        });
        report.loadFromText(QStringLiteral("<table border=\"1\">[cross RowDataset ColDataset headings][Cell][/cross]</table>"),
                            QStringLiteral("grid.frf"));
        const PreparedReport prepared = report.prepare();
        QVERIFY(prepared.pageCount() >= 2);
        const QString path = env.root() + QStringLiteral("grid.pdf");
        prepared.exportTo(path);
        // pdftotext ends each page with a form feed, so splitting on it gives one string per page.
        // Every page must contain both the first and the last day heading.
        const QStringList pages = toolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                                      .split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), prepared.pageCount());
        for (const QString &page : pages)
            QVERIFY2(page.contains(QStringLiteral("Monday")) && page.contains(QStringLiteral("Sunday")), qPrintable(page));
    }

    void footerNumbersThePages()
    {
        // 120 lines span several A4 pages, and the footer's [Page] and [Pages] are filled in per
        // page. Both "Page 1 of N" and "Page N of N" must appear, and the form-feed count must
        // equal the page count.
        TestEnvironment env;
        QString lines;
        for (int i = 0; i < 120; ++i)
            lines += QStringLiteral("<p>Line %1</p>").arg(i);
        const PreparedReport report(lines, PageSetup{},
                                    withFooter(QStringLiteral("<p align=\"right\">Page [Page] of [Pages]</p>")));
        const QString path = env.root() + QStringLiteral("long.pdf");
        report.exportTo(path);
        const QString text = toolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Page 1 of %1").arg(report.pageCount())), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %1").arg(report.pageCount())), qPrintable(text));
        QCOMPARE(text.count(u'\f'), report.pageCount());
    }

private:
    static void writeTextFile(const QString &path)
    {
        // On failure, QVERIFY in this void helper records the failure and returns from the helper
        // only. The file's text is not a saved report.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello\n\nworld");
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
