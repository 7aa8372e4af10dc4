#pragma once

#include <QString>
#include <QStringList>

// A help topic page made from a Markdown document, with the title and the
// keywords the help window's contents and index read.
QString HelpPageFromMarkdown(const QString &markdown, const QString &title, const QStringList &keywords);
