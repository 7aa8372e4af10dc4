// Makes a help topic page from a Markdown document at build time:
// kvtl-helppage <document.md> <page.html> <title> [keyword...]
#include "app/HelpPage.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Laying out text needs fonts, not a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: kvtl-helppage <document.md> <page.html> <title> [keyword...]\n", stderr);
        return 2;
    }
    QFile document(arguments[1]);
    if (!document.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kvtl-helppage: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    const QString page =
        HelpPageFromMarkdown(QString::fromUtf8(document.readAll()), arguments[3], arguments.mid(4));
    QSaveFile out(arguments[2]);
    if (!out.open(QIODevice::WriteOnly) || out.write(page.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "kvtl-helppage: cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
