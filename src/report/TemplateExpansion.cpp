/*
 * Expands parsed template nodes into HTML. Expander walks the nodes, and it answers the
 * expressions' name lookups and totals through the value and aggregate callbacks of its
 * ExpressionScope. Bands, groups and cross tables move their datasets' current record. A
 * RecordScope narrows the records that inner bands, groups and totals see for a dataset, keeping
 * the narrowed lists in m_scopes, and puts back both the list and the current record when it ends.
 * Unknown datasets, fields and names do not stop the expansion: each is passed to unknownName with
 * the line of the node being expanded.
 */
#include "report/TemplateExpansion.h"

#include "report/Expression.h"
#include "report/ValueFormat.h"

#include "platform/Clock.h"

#include <QDateTime>

#include <map>
#include <numeric>
#include <utility>

namespace {
QString html(const QString &text)
{
    // Only computed values are escaped; Text nodes are template HTML and are copied as they are.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(u'\n', QStringLiteral("<br/>"));
    return escaped;
}

bool hasField(const ReportDataset &dataset, const QString &field)
{
    const QStringList fields = dataset.fieldNames();
    // A dataset without rows bound to it cannot tell its fields.
    return fields.isEmpty() || fields.contains(field, Qt::CaseInsensitive);
}

class Expander
{
public:
    Expander(const ExpansionSources &sources, bool pageBand)
        : m_sources(sources)
        , m_pageBand(pageBand)
    {
        // The callbacks capture this, so m_scope can be used only while this Expander lives.
        m_scope.value = [this](const QString &name) { return lookUp(name); };
        m_scope.aggregate = [this](const QString &function, const QString &dataset, const Expression *operand) {
            return aggregate(function, dataset, operand);
        };
    }

    QString expand(const std::vector<TemplateNode> &nodes)
    {
        QString out;
        for (const TemplateNode &node : nodes)
            out += expand(node);
        return out;
    }

private:
    // While it lives, a band's or a group's records are the records of its
    // dataset: inner bands and groups walk only them and totals add only
    // them. The dataset's current record is restored when it goes.
    class RecordScope
    {
    public:
        RecordScope(Expander &expander, ReportDataset &dataset, std::vector<int> records)
            : m_scopes(expander.m_scopes)
            , m_dataset(dataset)
            , m_previousRecord(dataset.recordNumber())
        {
            // A band or group nested over the same dataset replaces the outer record list. That
            // outer list is kept here and restored in the destructor.
            const auto found = m_scopes.find(&dataset);
            if (found != m_scopes.end())
                m_previous = std::move(found->second);
            m_scopes[&dataset] = std::move(records);
        }
        ~RecordScope()
        {
            if (m_previous)
                m_scopes[&m_dataset] = std::move(*m_previous);
            else
                m_scopes.erase(&m_dataset);
            m_dataset.setRecordNumber(m_previousRecord);
        }
        // Copying is refused because each scope must restore the map and the record exactly once.
        RecordScope(const RecordScope &) = delete;
        RecordScope &operator=(const RecordScope &) = delete;

    private:
        std::map<const ReportDataset *, std::vector<int>> &m_scopes;
        ReportDataset &m_dataset;
        int m_previousRecord;
        std::optional<std::vector<int>> m_previous;
    };

    // The records a band, group or total over the dataset takes: those of
    // the innermost band or group over it, or else all of them.
    std::vector<int> recordsOf(const ReportDataset &dataset) const
    {
        const auto found = m_scopes.find(&dataset);
        if (found != m_scopes.end())
            return found->second;
        // With 3 records and no scope this gives {0, 1, 2}. A negative count gives no records.
        std::vector<int> all(static_cast<size_t>(std::max(dataset.recordCount(), 0)));
        std::iota(all.begin(), all.end(), 0);
        return all;
    }

    QString expand(const TemplateNode &node)
    {
        // unknownName receives the line of the node most recently begun.
        m_line = node.line;
        switch (node.kind) {
        case TemplateNode::Kind::Text:
            return node.text;
        case TemplateNode::Kind::Value:
            return html(formatValue(evaluate(*node.expression, m_scope), node.format));
        case TemplateNode::Kind::Condition:
            return expand(holds(node) ? node.children : node.otherwise);
        case TemplateNode::Kind::Band:
            return band(node);
        case TemplateNode::Kind::Group:
            return group(node);
        case TemplateNode::Kind::Cross:
            return cross(node);
        }
        return {};
    }

    bool holds(const TemplateNode &condition)
    {
        // While a condition is evaluated, an unknown plain name is not reported, so [if Name] can
        // test whether a variable exists. exchange keeps the outer flag for nested conditions.
        // Unknown datasets and fields are still reported.
        const bool outer = std::exchange(m_inCondition, true);
        const bool result = isTrue(evaluate(*condition.expression, m_scope));
        m_inCondition = outer;
        return result;
    }

    ReportDataset *datasetNamed(const QString &name)
    {
        ReportDataset *dataset = m_sources.dataset(name);
        if (!dataset)
            reportUnknown(name);
        return dataset;
    }

    void reportUnknown(const QString &name) const
    {
        if (m_sources.unknownName)
            m_sources.unknownName(m_line, name);
    }

    // The band's records: all of its scope, or with "where" those whose
    // field equals the master value.
    std::vector<int> bandRecords(const TemplateNode &band, ReportDataset &dataset)
    {
        std::vector<int> records = recordsOf(dataset);
        if (band.linkField.isEmpty())
            return records;
        if (!hasField(dataset, band.linkField))
            reportUnknown(band.dataset + u'.' + band.linkField);
        // The master expression is evaluated with the outer bands' current records. For "where
        // Invoice = Sale.Number" with Sale.Number 7, only the Items records whose Invoice is 7
        // remain.
        const QVariant master = evaluate(*band.expression, m_scope);
        const int previous = dataset.recordNumber();
        std::erase_if(records, [&](int record) {
            // Each record is made current in turn so its field can be read. The current record is
            // restored afterwards.
            dataset.setRecordNumber(record);
            return !linked(dataset.value(band.linkField), master);
        });
        dataset.setRecordNumber(previous);
        return records;
    }

    static bool linked(const std::optional<QVariant> &own, const QVariant &master)
    {
        // A missing field or a NULL on either side never links.
        if (!own || isNullValue(*own) || isNullValue(master))
            return false;
        const auto ownNumber = numberOf(*own);
        const auto masterNumber = numberOf(master);
        // The comparison is numeric when the own value is numeric and both sides convert to
        // numbers, so 7 and 7.0 link. Otherwise the two texts must be equal.
        if (isNumericValue(*own) && ownNumber && masterNumber)
            return *ownNumber == *masterNumber;
        return own->toString() == master.toString();
    }

    QString band(const TemplateNode &node)
    {
        ReportDataset *dataset = datasetNamed(node.dataset);
        if (!dataset)
            return {};
        const std::vector<int> records = bandRecords(node, *dataset);
        // A band with no records prints nothing, not even its header or footer.
        if (records.empty())
            return {};
        RecordScope scope(*this, *dataset, records);
        // The header sees the first record as current and the footer the last one the loop left.
        // Totals in either add only this band's records, because the scope is still in force.
        dataset->setRecordNumber(records.front());
        QString out = expand(node.header);
        for (int record : records) {
            dataset->setRecordNumber(record);
            out += expand(node.children);
        }
        return out + expand(node.footer);
    }

    // Runs of consecutive records with the same key, in the dataset's order.
    std::vector<std::vector<int>> groupsOf(const TemplateNode &group, ReportDataset &dataset)
    {
        std::vector<std::vector<int>> groups;
        QString lastKey;
        const int previous = dataset.recordNumber();
        for (int record : recordsOf(dataset)) {
            dataset.setRecordNumber(record);
            // Keys are compared after formatting, so with "date" every time on one day gives one
            // key.
            const QString key = formatValue(evaluate(*group.expression, m_scope), group.format);
            // Only neighbouring records join a group. Keys A, A, B, A give three groups: {0, 1},
            // {2} and {3}.
            if (groups.empty() || key != lastKey)
                groups.emplace_back();
            groups.back().push_back(record);
            lastKey = key;
        }
        dataset.setRecordNumber(previous);
        return groups;
    }

    QString group(const TemplateNode &node)
    {
        ReportDataset *dataset = datasetNamed(node.dataset);
        if (!dataset)
            return {};
        QString out;
        for (std::vector<int> &records : groupsOf(node, *dataset)) {
            // The first record is read before the list is moved into the scope.
            const int first = records.front();
            RecordScope scope(*this, *dataset, std::move(records));
            dataset->setRecordNumber(first);
            out += expand(node.children);
        }
        return out;
    }

    QString cross(const TemplateNode &node)
    {
        ReportDataset *rows = datasetNamed(node.dataset);
        ReportDataset *columns = datasetNamed(node.columns);
        if (!rows || !columns)
            return {};
        const int previousRow = rows->recordNumber();
        const int previousColumn = columns->recordNumber();
        QString out;
        // Both datasets are walked by position from 0 to recordCount() − 1, with each row dataset
        // record as a table row and each column dataset record as a cell.
        for (int row = 0; row < rows->recordCount(); ++row) {
            rows->setRecordNumber(row);
            QString cells;
            for (int column = 0; column < columns->recordCount(); ++column) {
                columns->setRecordNumber(column);
                // With headings, cells of row 0 or column 0 become th cells, and only the top
                // row's cells after the corner are centred.
                cells += cell(expand(node.children), node.headings && (row == 0 || column == 0),
                              node.headings && row == 0 && column > 0);
            }
            // The heading row repeats at the top of every page the table runs onto.
            out += node.headings && row == 0 ? QStringLiteral("<thead><tr>%1</tr></thead>\n").arg(cells)
                                             : QStringLiteral("<tr>%1</tr>\n").arg(cells);
        }
        rows->setRecordNumber(previousRow);
        columns->setRecordNumber(previousColumn);
        return out;
    }

    // Headings bold, column headings centred over their column; figures
    // right-aligned so that their decimals line up.
    static QString cell(const QString &content, bool heading, bool columnHeading)
    {
        const QString tag = heading ? QStringLiteral("th") : QStringLiteral("td");
        // A cell counts as a figure when its whole expanded text converts to a number.
        const bool figure = numberOf(QVariant(content)).has_value();
        const QString align = columnHeading ? QStringLiteral("center")
                              : figure      ? QStringLiteral("right")
                                            : QStringLiteral("left");
        return QStringLiteral("<%1 align=\"%2\">%3</%1>").arg(tag, align, content);
    }

    std::optional<QVariant> fieldValue(const QString &name, qsizetype dot)
    {
        // "Sale.Total" splits at the first dot into dataset "Sale" and field "Total".
        ReportDataset *dataset = datasetNamed(name.left(dot));
        if (!dataset)
            return std::nullopt;
        const QString field = name.mid(dot + 1);
        auto value = dataset->value(field);
        // When no value comes back, a report is made only if the field is not among the dataset's
        // names.
        if (!value && !hasField(*dataset, field))
            reportUnknown(name);
        return value;
    }

    std::optional<QVariant> lookUp(const QString &name)
    {
        const qsizetype dot = name.indexOf(u'.');
        if (dot >= 0)
            return fieldValue(name, dot);
        // Only in a page header or footer are Page and Pages answered, and the answer is the
        // bracketed name itself, such as "[Pages]".
        if (m_pageBand && (name.compare(u"Page", Qt::CaseInsensitive) == 0
                           || name.compare(u"Pages", Qt::CaseInsensitive) == 0))
            return QVariant(u'[' + name + u']');
        // The order decides which value wins: program-wide variables first, then the template's
        // @var entries, then the caller's valueRequest, and only then the current date and time. A
        // variable called Date therefore hides today's date.
        if (const auto variable = ReportVariables::value(name))
            return QVariant(*variable);
        if (const auto own = m_sources.dictionary(name))
            return QVariant(*own);
        if (m_sources.valueRequest) {
            if (const auto answer = m_sources.valueRequest(name))
                return QVariant(*answer);
        }
        if (name.compare(u"Date", Qt::CaseInsensitive) == 0)
            return QVariant(Clock::instance().today());
        if (name.compare(u"Time", Qt::CaseInsensitive) == 0)
            return QVariant(Clock::instance().now().time());
        if (!m_inCondition)
            reportUnknown(name);
        return std::nullopt;
    }

    // Totals leave NULLs out, as SQL's do; a value that is no number blanks
    // the total, and so does a column of nothing but NULLs. No records at
    // all total 0.
    std::optional<QVariant> aggregate(const QString &function, const QString &datasetName,
                                      const Expression *operand)
    {
        ReportDataset *dataset = datasetNamed(datasetName);
        if (!dataset)
            return std::nullopt;
        const std::vector<int> records = recordsOf(*dataset);
        // count, or a total with no operand, gives the number of records in scope.
        if (function == u"count" || !operand)
            return QVariant(static_cast<int>(records.size()));
        const int previous = dataset->recordNumber();
        double total = 0;
        // For example, 2, NULL and 3 total 5. 2 and "x" give no total. NULL and NULL give none
        // either, because nothing was counted. No records give 0, because counted starts true.
        bool counted = records.empty();
        bool complete = true;
        for (int record : records) {
            dataset->setRecordNumber(record);
            const QVariant value = evaluate(*operand, m_scope);
            if (isNullValue(value))
                continue;
            const auto number = numberOf(value);
            complete = number.has_value();
            if (!complete)
                break;
            total += *number;
            counted = true;
        }
        // The current record is restored, so a total in a header or footer does not move the
        // band's record.
        dataset->setRecordNumber(previous);
        return complete && counted ? std::optional<QVariant>(total) : std::nullopt;
    }

    const ExpansionSources &m_sources;
    bool m_pageBand;
    ExpressionScope m_scope;
    std::map<const ReportDataset *, std::vector<int>> m_scopes;
    int m_line = 0;
    bool m_inCondition = false;
};
}

QString expandTemplate(const std::vector<TemplateNode> &nodes, const ExpansionSources &sources, bool pageBand)
{
    // Each call builds a new Expander, so no record scopes or flags carry over from one expansion
    // to the next.
    return Expander(sources, pageBand).expand(nodes);
}
