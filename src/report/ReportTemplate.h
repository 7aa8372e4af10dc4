#pragma once

#include "platform/AppError.h"

#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct Expression;

// A template that does not parse: the text names the file and the line.
class TemplateError : public AppError
{
public:
    TemplateError(const QString &file, int line, const QString &problem);
    int line() const { return m_line; }

private:
    int m_line;
};

// The paper a report is laid out on.
struct PageSetup {
    enum class Paper { A4, Letter, Receipt80 };
    Paper paper = Paper::A4;
    bool landscape = false;
    // Left, top, right, bottom, in millimetres.
    QMarginsF marginsMm{15, 15, 15, 15};

    // The sheet in millimetres; a receipt roll's length follows the content,
    // so its height here is 0.
    QSizeF paperSizeMm() const;
    bool rollPaper() const { return paper == Paper::Receipt80; }
    // The printable width in millimetres.
    qreal contentWidthMm() const;
};

// One piece of a template's body.
struct TemplateNode {
    enum class Kind {
        Text,      // HTML copied as it is
        Value,     // [expression] or [expression:format]
        Band,      // [band Dataset] ... [/band], once per record, with its [header] and [footer]
        Group,     // [group Dataset by key] ... [/group], once per run of records with one key
        Cross,     // [cross Rows Columns] cell [/cross], a table walked across and down
        Condition, // [if expression] ... [else] ... [/if]
    };
    Kind kind = Kind::Text;
    int line = 0;
    QString text;       // Text: the HTML; Value, Condition: the expression's source
    // Value, Condition; Band: the link value; Group: the key
    std::shared_ptr<const Expression> expression;
    QString format;     // Value, Group: a format of Reports/README.md ("0.00", "date", ...)
    QString dataset;    // Band, Group: the dataset; Cross: the row dataset
    QString columns;    // Cross: the column dataset
    bool headings = false; // Cross: row 0 and column 0 are headings
    QString linkField;  // Band: detail field that must equal ...
    std::vector<TemplateNode> children;   // Band, Group, Cross, Condition (then)
    std::vector<TemplateNode> otherwise;  // Condition (else)
    std::vector<TemplateNode> header;     // Band: printed once before its records
    std::vector<TemplateNode> footer;     // Band: printed once after its records
};

// A parsed template file: its directives (page, margins, page header and
// footer, its own variables) and its body. See Reports/README.md for the format.
class ReportTemplate
{
public:
    ReportTemplate() = default;
    // Raises TemplateError naming fileName and the line of the fault.
    static ReportTemplate parse(const QString &source, const QString &fileName);

    QString fileName() const { return m_fileName; }
    QString source() const { return m_source; }
    const PageSetup &page() const { return m_page; }
    // The page header and footer, themselves template text ([Page] and
    // [Pages] are known there).
    const std::vector<TemplateNode> &pageHeader() const { return m_header; }
    const std::vector<TemplateNode> &pageFooter() const { return m_footer; }
    const std::vector<TemplateNode> &body() const { return m_body; }
    // The template's own dictionary variables (@var NAME = text).
    const QMap<QString, QString> &dictionary() const { return m_dictionary; }
    // One of them, its name matched without regard to letter case.
    std::optional<QString> variable(const QString &name) const;

private:
    // One header line: "@page", its argument and its line number.
    void apply(const QString &directive, const QString &argument, int line);

    QString m_fileName;
    QString m_source;
    PageSetup m_page;
    std::vector<TemplateNode> m_header;
    std::vector<TemplateNode> m_footer;
    std::vector<TemplateNode> m_body;
    QMap<QString, QString> m_dictionary;
};
