/*
 * Turns a template file into a ReportTemplate. The leading lines that start with "@" and a letter
 * are directives: they set the paper, the margins, the template's own variables and the page
 * header and footer. The first other non-blank line begins the body, which TemplateParser reads.
 * TemplateParser walks the text character by character, collecting literal HTML and reading each
 * [tag] into a value or a block node. Block tags recurse through block and parseUntil, and
 * m_closedBy tells a block which closing tag ended it. Every problem is thrown as a TemplateError
 * carrying the file name and the physical line.
 */
#include "report/ReportTemplate.h"

#include "report/Expression.h"
#include "report/ValueFormat.h"

#include <QRegularExpression>
#include <QStringList>

// The message reads "file, line N: problem", so TemplateError::line() and the text agree.
TemplateError::TemplateError(const QString &file, int line, const QString &problem)
    : AppError(QStringLiteral("%1, line %2: %3").arg(file).arg(line).arg(problem))
    , m_line(line)
{
}

QSizeF PageSetup::paperSizeMm() const
{
    // A landscape sheet swaps its sides, so A4 landscape is 297 × 210.
    QSizeF size;
    switch (paper) {
    case Paper::A4: size = {210, 297}; break;
    case Paper::Letter: size = {215.9, 279.4}; break;
    // A receipt roll returns before the landscape swap, so it stays 80 wide whatever @page says.
    case Paper::Receipt80: return {80, 0};
    }
    return landscape ? size.transposed() : size;
}

qreal PageSetup::contentWidthMm() const
{
    // A4 portrait with the default 15 mm margins gives 210 − 15 − 15 = 180. Receipt80 with the
    // margins readPaper gives it gives 80 − 4 − 4 = 72.
    return paperSizeMm().width() - marginsMm.left() - marginsMm.right();
}

namespace {
// Deeper templates are refused rather than followed until the stack ends.
constexpr int maxBlockDepth = 50;

TemplateNode makeNode(TemplateNode::Kind kind, int line, const QString &text = {})
{
    TemplateNode node;
    node.kind = kind;
    node.line = line;
    node.text = text;
    return node;
}

// A long tag is quoted by its beginning in a message.
QString quoted(const QString &tag)
{
    // A tag longer than 60 characters keeps its first 57 and gains "...", so the quoted form is 60
    // characters long.
    constexpr qsizetype longest = 60;
    return tag.size() <= longest ? tag : tag.left(longest - 3) + QStringLiteral("...");
}

// "expression:format" split at the last colon outside quotes.
std::pair<QString, QString> expressionAndFormat(const QString &text)
{
    // "Sale.Total:0.00" splits into "Sale.Total" and "0.00". If a quote follows the last colon,
    // that colon is taken to sit inside a string literal. So "x = 'a:b'" is all expression and has
    // no format.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0 || text.mid(colon).contains(u'\''))
        return {text.trimmed(), {}};
    return {text.left(colon).trimmed(), text.mid(colon + 1).trimmed()};
}

// Reads the template's text into nodes, keeping track of the line numbers.
class TemplateParser
{
public:
    TemplateParser(QString fileName, int firstLine)
        : m_fileName(std::move(fileName))
        , m_line(firstLine)
    {
    }

    // m_text points at the caller's string only while this call runs. m_at restarts at 0, but
    // m_line keeps the first line given to the constructor, so line numbers count from where the
    // text sits in the file.
    std::vector<TemplateNode> parse(const QString &text)
    {
        m_text = &text;
        m_at = 0;
        return parseUntil({});
    }

private:
    // Because fail never returns, expression() needs no return after its catch block.
    [[noreturn]] void fail(int line, const QString &problem) const
    {
        throw TemplateError(m_fileName, line, problem);
    }

    std::shared_ptr<const Expression> expression(const QString &text, int line) const
    {
        try {
            // An ExpressionError is turned into a TemplateError that quotes the tag and names this
            // node's line.
            return parseExpression(text);
        } catch (const ExpressionError &error) {
            fail(line, QStringLiteral("[%1]: %2").arg(quoted(text), QString::fromUtf8(error.what())));
        }
    }

    QString format(const QString &format, const QString &tag, int line) const
    {
        // An empty format means none was written and is accepted. Any other format must be one
        // that isValueFormat knows, and the error lists the known ones.
        if (!format.isEmpty() && !isValueFormat(format))
            fail(line, QStringLiteral("[%1]: unknown format \"%2\" (known: %3)")
                           .arg(quoted(tag), format, knownValueFormats()));
        return format;
    }

    // Reads nodes until one of the closing tags is met (consumed; its name is
    // left in m_closedBy); an empty list reads to the end of the text. Inside
    // a band, its [header] and [footer] sections go to the band.
    std::vector<TemplateNode> parseUntil(const QStringList &closers, TemplateNode *band = nullptr)
    {
        // literalLine is the line where the current run of literal text began, so a Text node
        // reports its first line and not its last.
        std::vector<TemplateNode> nodes;
        QString literal;
        int literalLine = m_line;
        auto flush = [&] {
            if (!literal.isEmpty())
                nodes.push_back(makeNode(TemplateNode::Kind::Text, literalLine, literal));
            literal.clear();
        };
        while (m_at < m_text->size()) {
            const QChar c = m_text->at(m_at);
            // "[[" is the only escape and yields a single "[". A lone "]" is ordinary text.
            if (c == u'[' && m_at + 1 < m_text->size() && m_text->at(m_at + 1) == u'[') {
                if (literal.isEmpty())
                    literalLine = m_line;
                literal += u'[';
                m_at += 2;
                continue;
            }
            if (c != u'[') {
                if (literal.isEmpty())
                    literalLine = m_line;
                literal += c;
                // Only literal characters advance m_line. readTag refuses a tag that runs over a
                // newline, so tags never need to count lines.
                if (c == u'\n')
                    ++m_line;
                ++m_at;
                continue;
            }
            flush();
            const int tagLine = m_line;
            const QString tag = readTag();
            // The tag's first word is lower-cased, so "[/BAND]" closes a band and "[IF x]" opens a
            // condition.
            const QString word = tag.section(u' ', 0, 0).toLower();
            // Closers are checked before the stray-tag test. A closer of an outer block met inside
            // an inner one, such as "[/band]" inside an [if], is not in the inner list and fails
            // as having no opening tag.
            if (closers.contains(word)) {
                m_closedBy = word;
                return nodes;
            }
            if (word.startsWith(u'/') || word == u"else")
                fail(tagLine, QStringLiteral("[%1] without its opening tag").arg(quoted(tag)));
            // Only a band's own parseUntil receives the band pointer. A [header] inside an [if] or
            // a [group] within a band therefore fails in section.
            if (word == u"header" || word == u"footer")
                section(band, word, tagLine);
            else
                nodes.push_back(node(tag, word, tagLine));
        }
        flush();
        // Running out of text leaves m_closedBy empty. block reads that as its closing tag
        // missing.
        if (!closers.isEmpty())
            m_closedBy.clear();
        return nodes;
    }

    QString readTag()
    {
        // The "]" must come before the next newline; otherwise the tag is reported as unclosed on
        // the line where it starts.
        const qsizetype end = m_text->indexOf(u']', m_at);
        const qsizetype lineEnd = m_text->indexOf(u'\n', m_at);
        if (end < 0 || (lineEnd >= 0 && lineEnd < end))
            fail(m_line, QStringLiteral("\"[\" without \"]\" (write [[ for a bracket)"));
        // simplified() collapses runs of whitespace, so "[band   Items]" splits into words and
        // matches the shapes below.
        const QString tag = m_text->mid(m_at + 1, end - m_at - 1).simplified();
        m_at = end + 1;
        if (tag.isEmpty())
            fail(m_line, QStringLiteral("empty []"));
        return tag;
    }

    TemplateNode node(const QString &tag, const QString &word, int line)
    {
        if (word == u"band")
            return band(tag, line);
        if (word == u"group")
            return group(tag, line);
        if (word == u"cross")
            return cross(tag, line);
        if (word == u"if")
            return condition(tag, line);
        // Any tag whose first word is not a block keyword is read as a value, so
        // "[Sale.Total:0.00]" and "[Date]" both land here.
        return value(tag, line);
    }

    // Reads the children up to the closing tag, which must come.
    std::vector<TemplateNode> block(const QStringList &closers, const QString &opening, int line,
                                    TemplateNode *band = nullptr)
    {
        // A nesting limit of 50 stops a deep template before the recursion exhausts the stack. A
        // thrown error ends the whole parse, so m_depth matters only on the normal path.
        if (++m_depth > maxBlockDepth)
            fail(line, QStringLiteral("blocks nested more than %1 deep").arg(maxBlockDepth));
        std::vector<TemplateNode> children = parseUntil(closers, band);
        if (m_closedBy.isEmpty())
            fail(line, QStringLiteral("[%1] without [%2]").arg(quoted(opening), closers.constLast()));
        --m_depth;
        return children;
    }

    void section(TemplateNode *band, const QString &word, int line)
    {
        if (!band)
            fail(line, QStringLiteral("[%1] belongs directly inside a [band]").arg(word));
        // The section's nodes are stored on the band and not among its children, so the expander
        // prints them once around the records.
        std::vector<TemplateNode> &part = word == u"header" ? band->header : band->footer;
        // A second [header] or [footer] in one band is refused.
        if (!part.empty())
            fail(line, QStringLiteral("a band has one [%1]").arg(word));
        part = block({u'/' + word}, word, line);
    }

    TemplateNode band(const QString &tag, int line)
    {
        // This shape accepts "band Items" and "band Items where Invoice = Sale.Number". The
        // captures are the dataset, the link field and the master expression. The expression is
        // parsed only when "where" is present.
        static const QRegularExpression shape(
            QStringLiteral(R"(^band\s+(\w+)(?:\s+where\s+(\w+)\s*=\s*(.+))?$)"),
            QRegularExpression::CaseInsensitiveOption);
        const auto match = shape.match(tag);
        if (!match.hasMatch())
            fail(line, QStringLiteral("[%1]: write [band Dataset] or [band Dataset where Field = Master.Field]")
                           .arg(quoted(tag)));
        TemplateNode band = makeNode(TemplateNode::Kind::Band, line);
        band.dataset = match.captured(1);
        band.linkField = match.captured(2);
        if (!band.linkField.isEmpty())
            band.expression = expression(match.captured(3), line);
        // The band under construction is passed in, so the [header] and [footer] found directly
        // inside it are written into it while its children are read.
        band.children = block({QStringLiteral("/band")}, tag, line, &band);
        return band;
    }

    TemplateNode group(const QString &tag, int line)
    {
        // For "group Sales by Sales.DateTime:date" the dataset is "Sales", the key expression is
        // "Sales.DateTime" and the format is "date".
        static const QRegularExpression shape(QStringLiteral(R"(^group\s+(\w+)\s+by\s+(.+)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto match = shape.match(tag);
        if (!match.hasMatch())
            fail(line, QStringLiteral("[%1]: write [group Dataset by expression] or add a format, as in "
                                      "[group Dataset by Dataset.DateTime:date]")
                           .arg(quoted(tag)));
        TemplateNode group = makeNode(TemplateNode::Kind::Group, line);
        group.dataset = match.captured(1);
        const auto [key, keyFormat] = expressionAndFormat(match.captured(2));
        group.text = key;
        group.format = format(keyFormat, tag, line);
        group.expression = expression(key, line);
        group.children = block({QStringLiteral("/group")}, tag, line);
        return group;
    }

    TemplateNode cross(const QString &tag, int line)
    {
        // "cross Rows Cols headings" gives the row dataset, the column dataset and the headings
        // flag. The flag is set only when the word is present.
        static const QRegularExpression shape(QStringLiteral(R"(^cross\s+(\w+)\s+(\w+)(\s+headings)?$)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto match = shape.match(tag);
        if (!match.hasMatch())
            fail(line, QStringLiteral("[%1]: write [cross RowDataset ColDataset] or add \"headings\"").arg(quoted(tag)));
        TemplateNode cross = makeNode(TemplateNode::Kind::Cross, line);
        cross.dataset = match.captured(1);
        cross.columns = match.captured(2);
        cross.headings = match.hasCaptured(3);
        cross.children = block({QStringLiteral("/cross")}, tag, line);
        return cross;
    }

    TemplateNode condition(const QString &tag, int line)
    {
        TemplateNode condition = makeNode(TemplateNode::Kind::Condition, line);
        // The tag starts with "if" in some letter case, so dropping two characters leaves the
        // expression.
        condition.text = tag.mid(2).trimmed();
        condition.expression = expression(condition.text, line);
        // [else] or [/if] ends the first part. Only after [else] is a second part read up to
        // [/if]. A second [else] in that part fails as a stray tag.
        condition.children = block({QStringLiteral("else"), QStringLiteral("/if")}, tag, line);
        if (m_closedBy == u"else")
            condition.otherwise = block({QStringLiteral("/if")}, tag, line);
        return condition;
    }

    TemplateNode value(const QString &tag, int line)
    {
        TemplateNode value = makeNode(TemplateNode::Kind::Value, line);
        // The whole tag is the expression, with an optional trailing format.
        const auto [text, valueFormat] = expressionAndFormat(tag);
        value.text = text;
        value.format = format(valueFormat, tag, line);
        value.expression = expression(value.text, line);
        return value;
    }

    QString m_fileName;
    int m_line;
    const QString *m_text = nullptr;
    qsizetype m_at = 0;
    QString m_closedBy;
    int m_depth = 0;
};

// One value sets all four margins, as "10" gives 10 on every side. Four values are left, top,
// right and bottom. Any other count, a negative number, a non-number or no value at all is
// refused.
bool readMargins(const QString &text, QMarginsF &margins)
{
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    QList<qreal> values;
    for (const QString &part : parts) {
        bool ok = false;
        const qreal value = part.toDouble(&ok);
        if (!ok || value < 0)
            return false;
        values.append(value);
    }
    if (values.size() == 1)
        margins = QMarginsF(values[0], values[0], values[0], values[0]);
    else if (values.size() == 4)
        margins = QMarginsF(values[0], values[1], values[2], values[3]);
    else
        return false;
    return true;
}

bool readPaper(const QString &text, PageSetup &page)
{
    const QStringList words = text.toLower().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 2)
        return false;
    if (words[0] == u"a4")
        page.paper = PageSetup::Paper::A4;
    else if (words[0] == u"letter")
        page.paper = PageSetup::Paper::Letter;
    else if (words[0] == u"receipt80") {
        page.paper = PageSetup::Paper::Receipt80;
        // Receipt80 sets its own margins, so "@margins" written after "@page Receipt80" overrides
        // them, while "@page Receipt80" written after "@margins" replaces them.
        page.marginsMm = QMarginsF(4, 4, 4, 6);
    } else
        return false;
    if (words.size() == 2) {
        if (words[1] != u"landscape" && words[1] != u"portrait")
            return false;
        // "portrait" clears a landscape set by an earlier @page. Without a second word the earlier
        // setting stays.
        page.landscape = words[1] == u"landscape";
    }
    return true;
}

// A header line is "@" followed by a letter; any other line, "@ 2.50 each"
// too, begins the body.
bool isDirective(const QString &line)
{
    // The line is tested after trimming, so an indented "@page" still counts as a directive.
    return line.size() > 1 && line[0] == u'@' && line[1].isLetter();
}

struct Directive {
    int line = 0;      // counted from 1
    QString name;      // "@page", in lower case
    QString argument;  // the rest, its continuation lines joined by "\n"
};

// Reads the directive starting at lines[index] and the lines that continue
// it (each line but the last ending in "\"); leaves index on its last line.
Directive readDirective(const QStringList &lines, int &index)
{
    Directive directive;
    directive.line = index + 1;
    QString text = lines[index].trimmed();
    // A trailing backslash joins the next line. On the last line of the file the backslash is just
    // dropped.
    while (text.endsWith(u'\\')) {
        text.chop(1);
        if (index + 1 >= lines.size())
            break;
        text = text.trimmed() + u'\n' + lines[++index].trimmed();
    }
    // The name runs up to the first whitespace, which can be the newline of a continuation. A
    // directive with no whitespace has the whole text as its name and an empty argument.
    const qsizetype blank = text.indexOf(QRegularExpression(QStringLiteral(R"(\s)")));
    directive.name = text.left(blank).toLower();
    directive.argument = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
    return directive;
}
}

std::optional<QString> ReportTemplate::variable(const QString &name) const
{
    // QMap orders its keys by case-sensitive comparison, so a case-insensitive lookup has to walk
    // every entry.
    for (auto it = m_dictionary.cbegin(); it != m_dictionary.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

void ReportTemplate::apply(const QString &directive, const QString &argument, int line)
{
    auto fail = [&](const QString &problem) { throw TemplateError(m_fileName, line, problem); };
    if (directive == u"@page") {
        if (!readPaper(argument, m_page))
            fail(QStringLiteral("@page takes A4, Letter or Receipt80, then optionally portrait or landscape"));
    } else if (directive == u"@margins") {
        if (!readMargins(argument, m_page.marginsMm))
            fail(QStringLiteral("@margins takes one or four millimetre values (left top right bottom)"));
    } else if (directive == u"@var") {
        // The split is at the first "=", so "@var Note = a=b" stores "a=b". When there is no "=",
        // left(-1) returns the whole argument, and the equals < 0 test rejects it.
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = argument.left(equals).trimmed();
        if (equals < 0 || name.isEmpty() || name.contains(QRegularExpression(QStringLiteral(R"(\s)"))))
            fail(QStringLiteral("write @var NAME = text"));
        // One variable per name, whatever its letter case: the last line wins.
        m_dictionary.removeIf([&](const auto &entry) { return entry.key().compare(name, Qt::CaseInsensitive) == 0; });
        m_dictionary.insert(name, argument.mid(equals + 1).trimmed());
    } else if (directive == u"@header") {
        // The parser starts at the directive's line, and its continuation lines are joined with
        // "\n", so errors in a multi-line @header name the physical line. A later @header replaces
        // an earlier one.
        m_header = TemplateParser(m_fileName, line).parse(argument);
    } else if (directive == u"@footer") {
        m_footer = TemplateParser(m_fileName, line).parse(argument);
    } else {
        fail(QStringLiteral("unknown directive %1").arg(directive));
    }
}

ReportTemplate ReportTemplate::parse(const QString &source, const QString &fileName)
{
    ReportTemplate result;
    result.m_fileName = fileName;
    result.m_source = source;

    // Splitting on "\n" alone leaves any "\r" at the line ends. For directives the trim removes
    // it, and the body keeps its text unchanged.
    const QStringList lines = source.split(u'\n');
    int line = 0;
    for (; line < lines.size(); ++line) {
        const QString text = lines[line].trimmed();
        if (text.isEmpty())
            continue;
        if (!isDirective(text))
            break;
        // readDirective moves line onto the directive's last continuation line. The loop's ++line
        // then continues after it.
        const Directive directive = readDirective(lines, line);
        result.apply(directive.name, directive.argument, directive.line);
    }
    // The body starts at the first non-directive line and keeps its original indentation. When
    // every line is a directive or blank, the body is empty.
    const QString body = lines.mid(line).join(u'\n');
    // line is 0-based here, so line + 1 numbers the body's first line as it appears in the file.
    result.m_body = TemplateParser(fileName, line + 1).parse(body);
    return result;
}
