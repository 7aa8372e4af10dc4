/*
 * Converts Markdown to HTML with QTextDocument and writes an HTML-escaped title and keywords meta
 * tag into the page head.
 */
#include "app/HelpPage.h"

#include <QTextDocument>

QString HelpPageFromMarkdown(const QString &markdown, const QString &title, const QStringList &keywords)
{
    QTextDocument document;
    document.setMarkdown(markdown);
    QString page = document.toHtml();
    const QString head = QStringLiteral("<head><title>%1</title><meta name=\"keywords\" content=\"%2\">")
                             .arg(title.toHtmlEscaped(), keywords.join(QStringLiteral(", ")).toHtmlEscaped());
    // If the output has no "<head>", the page comes back without a title or keywords.
    page.replace(QStringLiteral("<head>"), head);
    return page;
}
