#include "report/PreparedReport.h"

#include "report/Expression.h"

#include "platform/AppError.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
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
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {
// Layout happens at the CSS pixel size (96 per inch), whatever the device
// that paints the pages later: the pages scale, the line breaks stay.
constexpr qreal layoutDpi = 96;
// Between the body and the page header or footer.
constexpr qreal bandGapMm = 3;
const QString savedMagic = QStringLiteral("KVTL prepared report 1");

qreal pixels(qreal millimetres) { return millimetres / 25.4 * layoutDpi; }
qreal millimetres(qreal pixels) { return pixels * 25.4 / layoutDpi; }

QPaintDevice &layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(layoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

std::unique_ptr<QTextDocument> laidOutDocument(const QString &html, qreal widthPx, const QString &resourceFolder)
{
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(&layoutDevice());
    document->setDocumentMargin(0);
    if (!resourceFolder.isEmpty())
        document->setBaseUrl(QUrl::fromLocalFile(QDir(resourceFolder).absolutePath() + u'/'));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document->setDefaultFont(font);
    document->setHtml(html);
    document->setTextWidth(widthPx);
    return document;
}

// A page header or footer with its page number and the page count filled in.
QString bandFor(const QString &band, int page, int pages)
{
    QString text = band;
    text.replace(QStringLiteral("[Page]"), QString::number(page + 1), Qt::CaseInsensitive);
    text.replace(QStringLiteral("[Pages]"), QString::number(pages), Qt::CaseInsensitive);
    return text;
}

// A paragraph's text, its line breaks as given; an image has no text.
QString blockText(const QTextBlock &block, QChar lineBreak)
{
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter);
    return text.replace(QChar::LineSeparator, lineBreak);
}

// The text of a table cell: its paragraphs joined by blanks.
QString cellText(const QTextTableCell &cell)
{
    QStringList parts;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid())
            parts.append(blockText(it.currentBlock(), u' ').trimmed());
    }
    parts.removeAll(QString());
    return parts.join(u' ');
}


// Every row has a cell for every column: a cell spanning columns counts for
// them all, the rows a cell spans downwards get an empty one there.
TextTable rowsOf(const QTextTable &table)
{
    TextTable rows;
    for (int r = 0; r < table.rows(); ++r) {
        QList<TextCell> cells;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.column() != c)
                continue;
            cells.append({cell.row() == r ? cellText(cell) : QString(), cell.columnSpan()});
        }
        rows.append(cells);
    }
    return rows;
}

// A table used to lay out other tables side by side.
bool holdsTables(const QTextTable &table)
{
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (it.currentFrame())
                    return true;
            }
        }
    }
    return false;
}

struct DocumentVisitor {
    std::function<void(const QString &)> paragraph;
    std::function<void(const TextTable &)> table;
};

void visit(QTextFrame::iterator it, const DocumentVisitor &visitor);

// A layout table is read cell by cell, each cell's content in turn.
void visitCells(const QTextTable &table, const DocumentVisitor &visitor)
{
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                visit(cell.begin(), visitor);
        }
    }
}

// Walks the document in reading order: a paragraph at a time, a table at a time.
void visit(QTextFrame::iterator it, const DocumentVisitor &visitor)
{
    // The layout puts an empty paragraph after every table; it is no content.
    bool afterTable = false;
    for (; !it.atEnd(); ++it) {
        const bool skipEmpty = std::exchange(afterTable, false);
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *grid = qobject_cast<QTextTable *>(child)) {
                if (holdsTables(*grid))
                    visitCells(*grid, visitor);
                else
                    visitor.table(rowsOf(*grid));
                afterTable = true;
            } else {
                visit(child->begin(), visitor);
            }
        } else if (it.currentBlock().isValid() && !(skipEmpty && it.currentBlock().text().isEmpty())) {
            visitor.paragraph(blockText(it.currentBlock(), u'\n'));
        }
    }
}

bool isFigure(const QString &text)
{
    return !text.isEmpty() && numberOf(QVariant(text)).has_value();
}

// Column widths from the cells of one column; a spanning cell widens the
// last column it spans only when it does not fit the columns together.
QList<qsizetype> columnWidths(const TextTable &rows)
{
    QList<qsizetype> widths;
    for (const bool spanning : {false, true}) {
        for (const auto &row : rows) {
            qsizetype column = 0;
            for (const TextCell &cell : row) {
                const qsizetype last = column + cell.span - 1;
                while (widths.size() <= last)
                    widths.append(0);
                if ((cell.span > 1) == spanning) {
                    qsizetype room = 2 * (cell.span - 1);
                    for (qsizetype c = column; c <= last; ++c)
                        room += widths[c];
                    widths[last] += std::max<qsizetype>(0, cell.text.size() - room);
                }
                column = last + 1;
            }
        }
    }
    return widths;
}

QString tableAsText(const TextTable &rows)
{
    const QList<qsizetype> widths = columnWidths(rows);
    QStringList lines;
    for (const auto &row : rows) {
        QStringList cells;
        qsizetype column = 0;
        for (const TextCell &cell : row) {
            qsizetype width = 2 * (cell.span - 1);
            for (int c = 0; c < cell.span; ++c)
                width += widths[column + c];
            column += cell.span;
            cells.append(isFigure(cell.text) ? cell.text.rightJustified(width) : cell.text.leftJustified(width));
        }
        QString line = cells.join(QStringLiteral("  "));
        while (line.endsWith(u' '))
            line.chop(1);
        lines.append(line);
    }
    return lines.join(u'\n');
}

QString csvField(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void writeText(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw AppError(QStringLiteral("Unable to write to %1").arg(path));
}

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

PreparedReport::PreparedReport(QString html, PageSetup page, ReportParts parts)
    : m_html(std::move(html))
    , m_page(page)
    , m_parts(std::move(parts))
{
    layOut();
}

PreparedReport::PreparedReport(const PreparedReport &other)
    : PreparedReport(other.m_html, other.m_page, other.m_parts)
{
}

PreparedReport &PreparedReport::operator=(const PreparedReport &other)
{
    if (this != &other) {
        m_html = other.m_html;
        m_page = other.m_page;
        m_parts = other.m_parts;
        layOut();
    }
    return *this;
}

PreparedReport::~PreparedReport() = default;

namespace {
// Height on each sheet taken by a page header or footer and its gap.
qreal bandHeightPx(const QString &band, qreal widthPx, const QString &resourceFolder)
{
    if (band.trimmed().isEmpty())
        return 0;
    return laidOutDocument(bandFor(band, 98, 99), widthPx, resourceFolder)->size().height() + pixels(bandGapMm);
}
}

void PreparedReport::layOut()
{
    const qreal width = pixels(m_page.contentWidthMm());
    m_document = laidOutDocument(m_html, width, m_parts.resourceFolder);
    m_headerHeight = 0;
    if (m_document->toPlainText().trimmed().isEmpty()) {
        m_pageCount = 0;
        return;
    }
    if (m_page.rollPaper()) {
        m_pageCount = 1;
        return;
    }
    m_headerHeight = bandHeightPx(m_parts.headerHtml, width, m_parts.resourceFolder);
    const QSizeF sheet = m_page.paperSizeMm();
    const qreal height = pixels(sheet.height() - m_page.marginsMm.top() - m_page.marginsMm.bottom()) - m_headerHeight
                         - bandHeightPx(m_parts.footerHtml, width, m_parts.resourceFolder);
    m_document->setPageSize(QSizeF(width, height));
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
    painter.scale(target.width() / pixels(sheet.width()), target.height() / pixels(sheet.height()));
    painter.fillRect(QRectF(0, 0, pixels(sheet.width()), pixels(sheet.height())), Qt::white);
    if (page < 0 || page >= m_pageCount) {
        painter.restore();
        return;
    }

    const qreal width = pixels(m_page.contentWidthMm());
    const qreal height = m_page.rollPaper() ? m_document->size().height() : m_document->pageSize().height();
    painter.save();
    painter.translate(pixels(m_page.marginsMm.left()), pixels(m_page.marginsMm.top()) + m_headerHeight);
    painter.setClipRect(QRectF(0, 0, width, height));
    painter.translate(0, -page * height);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, page * height, width, height);
    context.palette.setColor(QPalette::Text, Qt::black);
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

    if (!m_page.rollPaper()) {
        paintBand(painter, m_parts.headerHtml, page, Qt::TopEdge);
        paintBand(painter, m_parts.footerHtml, page, Qt::BottomEdge);
    }
    painter.restore();
}

// The page header below the top margin, the page footer above the bottom one.
void PreparedReport::paintBand(QPainter &painter, const QString &html, int page, Qt::Edge edge) const
{
    if (html.trimmed().isEmpty())
        return;
    auto band = laidOutDocument(bandFor(html, page, m_pageCount), pixels(m_page.contentWidthMm()), m_parts.resourceFolder);
    const qreal top = edge == Qt::TopEdge
                          ? pixels(m_page.marginsMm.top())
                          : pixels(pageSizeMm().height() - m_page.marginsMm.bottom()) - band->size().height();
    painter.save();
    painter.translate(pixels(m_page.marginsMm.left()), top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    band->documentLayout()->draw(&painter, context);
    painter.restore();
}

QImage PreparedReport::pageImage(int page, qreal dotsPerInch) const
{
    const QSizeF sheet = pageSizeMm();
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
        cursor = m_document->find(text, cursor);
        if (cursor.isNull())
            break;
        const QTextBlock block = cursor.block();
        const QPointF origin = m_document->documentLayout()->blockBoundingRect(block).topLeft();
        const int start = cursor.selectionStart() - block.position();
        const int end = cursor.selectionEnd() - block.position();
        const QTextLine line = block.layout()->lineForTextPosition(start);
        if (!line.isValid())
            continue;
        const qreal left = line.cursorToX(start);
        const qreal right = line.cursorToX(end);
        const qreal top = origin.y() + line.y();
        const int page = std::clamp(static_cast<int>(top / pageHeight), 0, m_pageCount - 1);
        const QRectF onPage(origin.x() + left + pixels(m_page.marginsMm.left()),
                            top - page * pageHeight + pixels(m_page.marginsMm.top()) + m_headerHeight, right - left,
                            line.height());
        found.append({page,
                      QRectF(millimetres(onPage.x()), millimetres(onPage.y()), millimetres(onPage.width()),
                             millimetres(onPage.height())),
                      cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()});
    }
    return found;
}

bool PreparedReport::paintSheets(QPaintDevice &device, const QList<int> &pages,
                                 const std::function<bool()> &newSheet) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal perMmX = device.logicalDpiX() / 25.4;
    const qreal perMmY = device.logicalDpiY() / 25.4;
    const QRectF placed = pageOnSheet(pageSizeMm(), QSizeF(device.width() / perMmX, device.height() / perMmY));
    const QRectF target(placed.x() * perMmX, placed.y() * perMmY, placed.width() * perMmX, placed.height() * perMmY);
    bool sheetsStarted = true;
    for (qsizetype i = 0; i < pages.size() && sheetsStarted; ++i) {
        sheetsStarted = i == 0 || newSheet();
        if (sheetsStarted)
            paintPage(painter, pages[i], target);
    }
    return painter.end() && sheetsStarted;
}

bool PreparedReport::writePdf(const QString &path) const
{
    QPdfWriter writer(path);
    const QSizeF sheet = pageSizeMm();
    writer.setPageSize(QPageSize(sheet, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Kestrelvane Point of Sale"));
    writer.setTitle(m_parts.title);
    QList<int> pages;
    for (int page = 0; page < std::max(m_pageCount, 1); ++page)
        pages.append(page);
    return paintSheets(writer, pages, [&writer] { return writer.newPage(); });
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

void PreparedReport::visitInReadingOrder(const std::function<void(const QString &)> &paragraph,
                                         const std::function<void(const TextTable &)> &table) const
{
    const DocumentVisitor visitor{paragraph, table};
    const bool bands = !m_page.rollPaper() && m_pageCount > 0;
    const qreal width = pixels(m_page.contentWidthMm());
    if (bands && !m_parts.headerHtml.trimmed().isEmpty())
        visit(laidOutDocument(bandFor(m_parts.headerHtml, 0, m_pageCount), width, m_parts.resourceFolder)
                  ->rootFrame()->begin(),
              visitor);
    visit(m_document->rootFrame()->begin(), visitor);
    if (bands && !m_parts.footerHtml.trimmed().isEmpty())
        visit(laidOutDocument(bandFor(m_parts.footerHtml, m_pageCount - 1, m_pageCount), width, m_parts.resourceFolder)
                  ->rootFrame()->begin(),
              visitor);
}

QString PreparedReport::toPlainText() const
{
    QStringList lines;
    visitInReadingOrder([&](const QString &paragraph) { lines.append(paragraph.trimmed()); },
                        [&](const TextTable &rows) { lines.append(tableAsText(rows)); });
    while (!lines.isEmpty() && lines.constFirst().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines.join(u'\n') + u'\n';
}

QString PreparedReport::toCsv() const
{
    QStringList lines;
    visitInReadingOrder(
        [&](const QString &paragraph) {
            if (!paragraph.trimmed().isEmpty())
                lines.append(csvField(paragraph.trimmed()));
        },
        [&](const TextTable &rows) {
            for (const auto &row : rows) {
                QStringList fields;
                for (const TextCell &cell : row) {
                    fields.append(csvField(cell.text));
                    for (int spanned = 1; spanned < cell.span; ++spanned)
                        fields.append(QString());
                }
                lines.append(fields.join(u';'));
            }
        });
    return lines.join(u'\n') + u'\n';
}

void PreparedReport::exportTo(const QString &path) const
{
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

namespace {
// A header line of a saved report: its value on one line.
QString savedLine(const QString &key, QString value)
{
    value.replace(u'\n', u' ');
    return key + u'=' + value + u'\n';
}
}

QString PreparedReport::savedText() const
{
    const QMarginsF &m = m_page.marginsMm;
    return savedMagic + u'\n' + savedLine(QStringLiteral("paper"), paperName(m_page.paper))
           + savedLine(QStringLiteral("landscape"), QString::number(m_page.landscape ? 1 : 0))
           + savedLine(QStringLiteral("margins"),
                       QStringLiteral("%1;%2;%3;%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()))
           + savedLine(QStringLiteral("header"), m_parts.headerHtml)
           + savedLine(QStringLiteral("footer"), m_parts.footerHtml)
           + savedLine(QStringLiteral("folder"), m_parts.resourceFolder)
           + savedLine(QStringLiteral("title"), m_parts.title) + u'\n' + m_html;
}

PreparedReport PreparedReport::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Unable to read %1").arg(path));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype headerEnd = text.indexOf(QStringLiteral("\n\n"));
    const QStringList header = text.left(headerEnd).split(u'\n');
    if (headerEnd < 0 || header.value(0) != savedMagic)
        throw AppError(QStringLiteral("%1 is not a saved report").arg(path));
    PageSetup page;
    ReportParts parts;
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
        } else if (key == u"header") {
            parts.headerHtml = value;
        } else if (key == u"footer") {
            parts.footerHtml = value;
        } else if (key == u"folder") {
            parts.resourceFolder = value;
        } else if (key == u"title") {
            parts.title = value;
        }
    }
    return PreparedReport(text.mid(headerEnd + 2), page, parts);
}

QRectF pageOnSheet(const QSizeF &pageMm, const QSizeF &sheetMm)
{
    if (pageMm.isEmpty() || sheetMm.isEmpty())
        return {};
    const qreal scale = std::min({1.0, sheetMm.width() / pageMm.width(), sheetMm.height() / pageMm.height()});
    const QSizeF placed = pageMm * scale;
    return {QPointF((sheetMm.width() - placed.width()) / 2, (sheetMm.height() - placed.height()) / 2), placed};
}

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
