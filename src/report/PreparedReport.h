#pragma once

#include "report/ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPaintDevice;
class QPainter;
class QTextDocument;

// A place in a prepared report where a searched text was found.
struct FoundText {
    int page = 0;        // counted from 0
    QRectF rectMm;       // on that page, in millimetres from its top left corner
    int position = 0;    // character position in the document
    int length = 0;
};

// A table as the text exports read it: rows of cells, each with the number
// of columns it spans.
struct TextCell {
    QString text;
    int span = 1;
};
using TextTable = QList<QList<TextCell>>;

// What a prepared report carries beside its body.
struct ReportParts {
    // Drawn at the top and the bottom of every A4 or Letter sheet; "[Page]"
    // and "[Pages]" in them become the page number and the page count.
    QString headerHtml;
    QString footerHtml;
    // Where images with a relative path are found: the template's folder.
    QString resourceFolder;
    // Names the document in print jobs and PDF files; empty for none.
    QString title;
};

// A report laid out into pages: the expanded HTML on the template's paper.
// Rendering goes through QPainter only (images, PDF, a printer), so no
// window is needed to make, export or check one.
class PreparedReport
{
public:
    PreparedReport(QString html, PageSetup page, ReportParts parts = {});
    // A report without pages.
    PreparedReport() : PreparedReport(QString(), PageSetup{}) {}
    PreparedReport(const PreparedReport &other);
    PreparedReport &operator=(const PreparedReport &other);
    ~PreparedReport();

    QString html() const { return m_html; }
    const PageSetup &page() const { return m_page; }
    const ReportParts &parts() const { return m_parts; }
    // What the document is called where it is sent, the print job's title
    // ("Receipt 2403000001"); empty for the program's general name.
    QString title() const { return m_parts.title; }

    // 0 when the report printed nothing at all.
    int pageCount() const;
    // The sheet in millimetres (a receipt roll is as long as its content).
    QSizeF pageSizeMm() const;

    // Draws one page scaled into target (device coordinates of painter);
    // the found texts given are highlighted, the current one more strongly.
    void paintPage(QPainter &painter, int page, const QRectF &target,
                   const QList<FoundText> &highlights = {}, int currentHighlight = -1) const;
    QImage pageImage(int page, qreal dotsPerInch) const;
    // Paints the pages given (counted from 0) one to a sheet of the device,
    // each at its own size and centred (see pageOnSheet); newSheet starts
    // the next sheet. False when the painter could not begin or end on the
    // device (a printer or file that failed) or a new sheet failed.
    bool paintSheets(QPaintDevice &device, const QList<int> &pages, const std::function<bool()> &newSheet) const;

    // Every occurrence of text, ignoring letter case, in reading order.
    QList<FoundText> find(const QString &text) const;

    // Export. The file writers return false when the file cannot be written.
    bool writePdf(const QString &path) const;
    bool writeOdt(const QString &path) const;
    QString toHtml() const;
    // Paragraphs as lines; table rows as columns padded to their widths.
    // Tables that lay out other tables are read cell by cell. The page
    // header comes first as on the first sheet, the page footer last as on
    // the last one.
    QString toPlainText() const;
    // One line per paragraph and per table row, fields separated by ";"; a
    // cell spanning columns is followed by an empty field for each other one.
    QString toCsv() const;
    // Writes the file named by path in the format its suffix names
    // (.pdf, .odt, .html/.htm, .txt, .csv), or as a saved prepared report
    // (.kvp, or any other suffix). Raises AppError when it cannot be written.
    void exportTo(const QString &path) const;

    // A saved prepared report, opened again by open().
    QString savedText() const;
    // Raises AppError when the file cannot be read or is no prepared report.
    static PreparedReport open(const QString &path);

    const QTextDocument &document() const;

private:
    void layOut();
    void paintBand(QPainter &painter, const QString &html, int page, Qt::Edge edge) const;
    void visitInReadingOrder(const std::function<void(const QString &)> &paragraph,
                             const std::function<void(const TextTable &)> &table) const;

    QString m_html;
    PageSetup m_page;
    ReportParts m_parts;
    std::unique_ptr<QTextDocument> m_document;
    int m_pageCount = 0;
    // Height of the page header and the gap below it, in layout pixels.
    qreal m_headerHeight = 0;
};

// Where a page goes on a sheet, in millimetres: at its own size and
// centred, or, when it is larger than the sheet, shrunk evenly to fit;
// never stretched or distorted.
QRectF pageOnSheet(const QSizeF &pageMm, const QSizeF &sheetMm);

// The pages a print job sends, counted from 0: pages firstPage..lastPage
// (counted from 1, clamped to the report; 0 for "all") repeated for each copy,
// whole sets one after the other when collated, each page's copies together
// otherwise.
QList<int> printedPageOrder(int pageCount, int firstPage, int lastPage, int copies, bool collate);
