/*
 * Lays out a report's HTML once in a QTextDocument at 96 pixels per inch, cut into pages of the
 * sheet's content size, then paints pages, finds text and exports from that layout. Construction
 * and assignment run layOut, which sets the document and the page count from the PageSetup. A roll
 * of receipt paper is one page as tall as its content; sheets reserve room at the bottom for the
 * footer, which is laid out again for each page with its own numbers. The file's ending picks the
 * export format; the .kvp format, which open() reads back, is key=value header lines, one blank
 * line, then the HTML.
 */
#include "report/PreparedReport.h"

#include "report/Expression.h"

#include "platform/AppError.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <utility>

namespace {
// Layout happens at the CSS pixel size (96 per inch), whatever the device
// that paints the pages later: the pages scale, the line breaks stay.
constexpr qreal layoutDpi = 96;
// Space between the page's content and the footer.
constexpr qreal footerGapMm = 3;
// First line of every saved report; open() refuses a file starting otherwise.
const QString savedMagic = QStringLiteral("KVTL prepared report 1");

// 25.4 mm is 96 pixels; a 210 mm width is about 793.7 pixels.
qreal pixels(qreal millimetres) { return millimetres / 25.4 * layoutDpi; }
qreal millimetres(qreal pixels) { return pixels * 25.4 / layoutDpi; }

QPaintDevice &layoutDevice()
{
    // The 1 by 1 image only carries the layout resolution: 96 / 0.0254 is about 3779.5, rounded to
    // 3780 dots per metre. The static is built once on first use.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(layoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

std::unique_ptr<QTextDocument> laidOutDocument(const QString &html, qreal widthPx)
{
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(&layoutDevice());
    // No margin of its own: paintPage places the page margins by moving the painter.
    document->setDocumentMargin(0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    // Text without a font of its own is set in this font and size, whatever the program's default.
    document->setDefaultFont(font);
    document->setHtml(html);
    document->setTextWidth(widthPx);
    return document;
}

QString footerFor(const QString &footer, int page, int pages)
{
    QString text = footer;
    // Pages count from 0 inside, so page 2 of 5 writes [Page] as 3 and [Pages] as 5; "[page]" in
    // any case matches too.
    text.replace(QStringLiteral("[Page]"), QString::number(page + 1), Qt::CaseInsensitive);
    text.replace(QStringLiteral("[Pages]"), QString::number(pages), Qt::CaseInsensitive);
    return text;
}

// The text of a table cell: its paragraphs joined by blanks.
QString cellText(const QTextTableCell &cell)
{
    QStringList parts;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid())
            parts.append(it.currentBlock().text().replace(QChar::LineSeparator, u' ').trimmed());
    }
    // Blank paragraphs of a cell are dropped before joining.
    parts.removeAll(QString());
    return parts.join(u' ');
}

using TableRows = QList<QStringList>;

// Walks the document in reading order: a paragraph at a time, a table at a time.
void visit(const QTextFrame &frame, const std::function<void(const QString &)> &paragraph,
           const std::function<void(const TableRows &)> &table)
{
    // The layout puts an empty paragraph after every table; it is no content.
    bool afterTable = false;
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        // Reads and clears the flag, so only the block directly after a table is checked for
        // emptiness.
        const bool skipEmpty = std::exchange(afterTable, false);
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *grid = qobject_cast<QTextTable *>(child)) {
                TableRows rows;
                for (int r = 0; r < grid->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < grid->columns(); ++c) {
                        const QTextTableCell cell = grid->cellAt(r, c);
                        // A cell spanning several columns or rows is reported at each covered
                        // position; only its top-left one is kept, so such a row has fewer
                        // entries.
                        if (cell.row() == r && cell.column() == c)
                            cells.append(cellText(cell));
                    }
                    rows.append(cells);
                }
                table(rows);
                afterTable = true;
            } else {
                visit(*child, paragraph, table);
            }
        } else if (it.currentBlock().isValid() && !(skipEmpty && it.currentBlock().text().isEmpty())) {
            // Line breaks inside a paragraph become "\n".
            paragraph(it.currentBlock().text().replace(QChar::LineSeparator, u'\n'));
        }
    }
}

bool isFigure(const QString &text)
{
    // A figure is text that numberOf can read, also with the locale's separator.
    return !text.isEmpty() && numberOf(QVariant(text)).has_value();
}

QString tableAsText(const TableRows &rows)
{
    // The widest entry of each column over all rows; rows may have different lengths.
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        for (int c = 0; c < row.size(); ++c) {
            if (widths.size() <= c)
                widths.append(0);
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    QStringList lines;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (int c = 0; c < row.size(); ++c)
            cells.append(isFigure(row[c]) ? row[c].rightJustified(widths[c]) : row[c].leftJustified(widths[c]));
        QString line = cells.join(QStringLiteral("  "));
        while (line.endsWith(u' '))
            line.chop(1);
        lines.append(line);
    }
    return lines.join(u'\n');
}

QString csvField(const QString &text)
{
    // Quotes only where needed: a field holding ";", a quote or a line break is quoted, with
    // quotes doubled, so a"b becomes "a""b".
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void writeText(const QString &path, const QString &text)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw AppError(QStringLiteral("Unable to write to %1").arg(path));
}

// The names written in a saved file and matched by open().
QString paperName(PageSetup::Paper paper)
{
    switch (paper) {
    case PageSetup::Paper::A4: return QStringLiteral("A4");
    case PageSetup::Paper::Letter: return QStringLiteral("Letter");
    case PageSetup::Paper::Receipt80: return QStringLiteral("Receipt80");
    }
    return {};
}
}

PreparedReport::PreparedReport(QString html, PageSetup page, QString footerHtml)
    : m_html(std::move(html))
    , m_page(page)
    , m_footer(std::move(footerHtml))
{
    layOut();
}

// Delegates to the main constructor, so the copy lays out a document of its own; the title is
// copied afterwards.
PreparedReport::PreparedReport(const PreparedReport &other)
    : PreparedReport(other.m_html, other.m_page, other.m_footer)
{
    m_title = other.m_title;
}

PreparedReport &PreparedReport::operator=(const PreparedReport &other)
{
    if (this != &other) {
        m_html = other.m_html;
        m_page = other.m_page;
        m_footer = other.m_footer;
        m_title = other.m_title;
        // The layout must follow the new HTML and page setup.
        layOut();
    }
    return *this;
}

PreparedReport::~PreparedReport() = default;

namespace {
// Height on each sheet taken by the footer and the gap above it.
qreal footerHeightPx(const QString &footer, qreal widthPx)
{
    if (footer.trimmed().isEmpty())
        return 0;
    // The footer is measured with page numbers 99 of 99, two digits each.
    return laidOutDocument(footerFor(footer, 98, 99), widthPx)->size().height() + pixels(footerGapMm);
}
}

void PreparedReport::layOut()
{
    const qreal width = pixels(m_page.contentWidthMm());
    m_document = laidOutDocument(m_html, width);
    // A document with no visible text has no pages; paintPage then paints only the white sheet.
    if (m_document->toPlainText().trimmed().isEmpty()) {
        m_pageCount = 0;
        return;
    }
    // A roll has one page and no page size is set; pageSizeMm gives it the content's height.
    if (m_page.rollPaper()) {
        m_pageCount = 1;
        return;
    }
    const QSizeF sheet = m_page.paperSizeMm();
    // For a sheet 297 mm tall with top and bottom margins of 10 mm, 277 mm is about 1046.9 pixels,
    // less the footer's height.
    const qreal height = pixels(sheet.height() - m_page.marginsMm.top() - m_page.marginsMm.bottom())
                         - footerHeightPx(m_footer, width);
    m_document->setPageSize(QSizeF(width, height));
    // The document cuts itself into pages of the size just set.
    m_pageCount = m_document->pageCount();
}

int PreparedReport::pageCount() const
{
    return m_pageCount;
}

QSizeF PreparedReport::pageSizeMm() const
{
    if (!m_page.rollPaper())
        return m_page.paperSizeMm();
    // On a roll the sheet is as tall as the whole content plus the top and bottom margins.
    const qreal content = millimetres(m_document->size().height());
    return {m_page.paperSizeMm().width(), content + m_page.marginsMm.top() + m_page.marginsMm.bottom()};
}

const QTextDocument &PreparedReport::document() const
{
    return *m_document;
}

void PreparedReport::paintPage(QPainter &painter, int page, const QRectF &target,
                               const QList<FoundText> &highlights, int currentHighlight) const
{
    const QSizeF sheet = pageSizeMm();
    painter.save();
    painter.translate(target.topLeft());
    // Maps layout pixels onto the target, so any target size gets the same line breaks at a
    // different scale.
    painter.scale(target.width() / pixels(sheet.width()), target.height() / pixels(sheet.height()));
    painter.fillRect(QRectF(0, 0, pixels(sheet.width()), pixels(sheet.height())), Qt::white);
    if (page < 0 || page >= m_pageCount) {
        painter.restore();
        return;
    }

    const qreal width = pixels(m_page.contentWidthMm());
    const qreal height = m_page.rollPaper() ? m_document->size().height() : m_document->pageSize().height();
    painter.save();
    painter.translate(pixels(m_page.marginsMm.left()), pixels(m_page.marginsMm.top()));
    painter.setClipRect(QRectF(0, 0, width, height));
    // Page n's slice of the document starts at n times the page height; moving up by that puts it
    // at the top of the content area, and the clip keeps the neighbouring slices out.
    painter.translate(0, -page * height);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, page * height, width, height);
    context.palette.setColor(QPalette::Text, Qt::black);
    // Positions are character positions in the document, as find returns them; the current
    // highlight is orange, the others yellow.
    for (int i = 0; i < highlights.size(); ++i) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(m_document.get());
        selection.cursor.setPosition(highlights[i].position);
        selection.cursor.setPosition(highlights[i].position + highlights[i].length, QTextCursor::KeepAnchor);
        selection.format.setBackground(i == currentHighlight ? QColor(255, 150, 50) : QColor(255, 235, 90));
        selection.format.setForeground(Qt::black);
        context.selections.append(selection);
    }
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();

    if (!m_page.rollPaper() && !m_footer.trimmed().isEmpty()) {
        // Laid out again with this page's numbers and placed so that its bottom meets the bottom
        // margin; the inner restore has already returned the painter to the sheet's origin.
        auto footer = laidOutDocument(footerFor(m_footer, page, m_pageCount), width);
        painter.translate(pixels(m_page.marginsMm.left()),
                          pixels(sheet.height() - m_page.marginsMm.bottom()) - footer->size().height());
        QAbstractTextDocumentLayout::PaintContext footerContext;
        footerContext.palette.setColor(QPalette::Text, Qt::black);
        footer->documentLayout()->draw(&painter, footerContext);
    }
    // Undoes the sheet scaling.
    painter.restore();
}

QImage PreparedReport::pageImage(int page, qreal dotsPerInch) const
{
    const QSizeF sheet = pageSizeMm();
    // Millimetres to dots, rounded up: a 210 mm width at 96 dpi is 793.7, so 794.
    QImage image(qCeil(sheet.width() / 25.4 * dotsPerInch), qCeil(sheet.height() / 25.4 * dotsPerInch),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, page, QRectF(0, 0, image.width(), image.height()));
    return image;
}

QList<FoundText> PreparedReport::find(const QString &text) const
{
    QList<FoundText> found;
    if (text.isEmpty() || m_pageCount == 0)
        return found;
    const qreal pageHeight = m_page.rollPaper() ? m_document->size().height() : m_document->pageSize().height();
    QTextCursor cursor(m_document.get());
    for (;;) {
        // Each search continues after the previous match; with no flags given, QTextDocument::find
        // ignores letter case.
        cursor = m_document->find(text, cursor);
        if (cursor.isNull())
            break;
        const QTextBlock block = cursor.block();
        const QPointF origin = m_document->documentLayout()->blockBoundingRect(block).topLeft();
        const int start = cursor.selectionStart() - block.position();
        const int end = cursor.selectionEnd() - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(start);
        // A match whose line has no layout is skipped.
        if (!line.isValid())
            continue;
        const qreal left = line.cursorToX(start);
        const qreal right = line.cursorToX(end);
        const qreal top = origin.y() + line.y();
        // The page comes from the line's top: with pages 1000 pixels high, a top of 2350 is page
        // 2, at 350 pixels plus the top margin on it; clamping keeps it within the pages.
        const int page = std::clamp(static_cast<int>(top / pageHeight), 0, m_pageCount - 1);
        const QRectF onPage(origin.x() + left + pixels(m_page.marginsMm.left()),
                            top - page * pageHeight + pixels(m_page.marginsMm.top()), right - left, line.height());
        // Rectangles are in millimetres on the sheet; position and length are in document
        // characters.
        found.append({page,
                      QRectF(millimetres(onPage.x()), millimetres(onPage.y()), millimetres(onPage.width()),
                             millimetres(onPage.height())),
                      cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()});
    }
    return found;
}

bool PreparedReport::writePdf(const QString &path) const
{
    QPdfWriter writer(path);
    const QSizeF sheet = pageSizeMm();
    writer.setPageSize(QPageSize(sheet, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    // No printer margins: paintPage draws the page margins itself onto the full sheet.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Kestrelvane Point of Sale"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRectF target(0, 0, writer.width(), writer.height());
    // At least one page, so a report without pages still gives a PDF with one blank sheet.
    for (int page = 0; page < std::max(m_pageCount, 1); ++page) {
        if (page > 0)
            writer.newPage();
        paintPage(painter, page, target);
    }
    return painter.end();
}

bool PreparedReport::writeOdt(const QString &path) const
{
    QTextDocumentWriter writer(path, "odf");
    return writer.write(m_document.get());
}

QString PreparedReport::toHtml() const
{
    return m_document->toHtml();
}

QString PreparedReport::toPlainText() const
{
    QStringList lines;
    // Paragraphs are trimmed, tables aligned as text; trailing blank lines are removed and the
    // text ends with one line break.
    visit(*m_document->rootFrame(), [&](const QString &paragraph) { lines.append(paragraph.trimmed()); },
          [&](const TableRows &rows) { lines.append(tableAsText(rows)); });
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines.join(u'\n') + u'\n';
}

QString PreparedReport::toCsv() const
{
    QStringList lines;
    visit(*m_document->rootFrame(),
          [&](const QString &paragraph) {
              // Blank paragraphs are left out; each other paragraph becomes a one-field line, and
              // each table row a line of fields parted by ";".
              if (!paragraph.trimmed().isEmpty())
                  lines.append(csvField(paragraph.trimmed()));
          },
          [&](const TableRows &rows) {
              for (const QStringList &row : rows) {
                  QStringList fields;
                  for (const QString &cell : row)
                      fields.append(csvField(cell));
                  lines.append(fields.join(u';'));
              }
          });
    return lines.join(u'\n') + u'\n';
}

void PreparedReport::exportTo(const QString &path) const
{
    // Letter case of the ending does not matter: "report.PDF" writes a PDF. Any ending not listed,
    // .kvp included, writes the saved format. writeText throws by itself; the two writers report
    // failure through their result.
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool written = true;
    if (suffix == u"pdf")
        written = writePdf(path);
    else if (suffix == u"odt")
        written = writeOdt(path);
    else if (suffix == u"html" || suffix == u"htm")
        writeText(path, toHtml());
    else if (suffix == u"txt")
        writeText(path, toPlainText());
    else if (suffix == u"csv")
        writeText(path, toCsv());
    else
        writeText(path, savedText());
    if (!written)
        throw AppError(QStringLiteral("Unable to write to %1").arg(path));
}

QString PreparedReport::savedText() const
{
    const QMarginsF &m = m_page.marginsMm;
    QString footer = m_footer;
    // The footer must stay on its one header line: a line break could make the blank line that
    // ends the header.
    footer.replace(u'\n', u' ');
    return savedMagic + u'\n' + QStringLiteral("paper=") + paperName(m_page.paper) + u'\n'
           + QStringLiteral("landscape=") + QString::number(m_page.landscape ? 1 : 0) + u'\n'
           + QStringLiteral("margins=%1;%2;%3;%4\n").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom())
           + QStringLiteral("footer=") + footer + QStringLiteral("\n\n") + m_html;
}

PreparedReport PreparedReport::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Unable to read %1").arg(path));
    const QString text = QString::fromUtf8(file.readAll());
    // The first blank line ends the header; without one, indexOf gives -1 and the file is refused.
    const qsizetype headerEnd = text.indexOf(QStringLiteral("\n\n"));
    const QStringList header = text.left(headerEnd).split(u'\n');
    if (headerEnd < 0 || header.value(0) != savedMagic)
        throw AppError(QStringLiteral("%1 is not a saved report").arg(path));
    PageSetup page;
    QString footer;
    // Keys it does not know are ignored; an unknown paper name, or margins without exactly four
    // parts, leave the default PageSetup values. The value keeps everything after the first "=",
    // so a footer may hold "=".
    for (const QString &line : header.mid(1)) {
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1);
        if (key == u"paper") {
            for (auto paper : {PageSetup::Paper::A4, PageSetup::Paper::Letter, PageSetup::Paper::Receipt80}) {
                if (paperName(paper) == value)
                    page.paper = paper;
            }
        } else if (key == u"landscape") {
            page.landscape = value == u"1";
        } else if (key == u"margins") {
            const QStringList parts = value.split(u';');
            if (parts.size() == 4)
                page.marginsMm = QMarginsF(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(),
                                           parts[3].toDouble());
        } else if (key == u"footer") {
            footer = value;
        }
    }
    // The HTML starts after the two line breaks.
    return PreparedReport(text.mid(headerEnd + 2), page, footer);
}

// The page range is 1-based and clamped: firstPage 0 or less means 1, lastPage 0 or less means the
// last page, and last is kept between first and the count. For 5 pages, pages 2 to 4 and 2 copies,
// collated gives 1,2,3,1,2,3 and uncollated 1,1,2,2,3,3, as 0-based indexes.
QList<int> printedPageOrder(int pageCount, int firstPage, int lastPage, int copies, bool collate)
{
    QList<int> order;
    if (pageCount <= 0 || copies <= 0)
        return order;
    const int first = firstPage <= 0 ? 1 : std::min(firstPage, pageCount);
    const int last = lastPage <= 0 ? pageCount : std::clamp(lastPage, first, pageCount);
    if (collate) {
        for (int copy = 0; copy < copies; ++copy) {
            for (int page = first; page <= last; ++page)
                order.append(page - 1);
        }
    } else {
        for (int page = first; page <= last; ++page) {
            for (int copy = 0; copy < copies; ++copy)
                order.append(page - 1);
        }
    }
    return order;
}
