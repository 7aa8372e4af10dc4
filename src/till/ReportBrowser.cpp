/*
 * Finds the shop's report templates in a folder, maps a group and report name back to a file name,
 * finds that file regardless of letter case, and runs a template's SQL variable for its rows.
 * UserReportGroups and UserReportFileName work as a pair: the first strips the two-letter prefix
 * and the extension, the second puts the caption's first two letters and .frf back.
 */
#include "till/ReportBrowser.h"

#include "report/Report.h"
#include "store/Lookups.h"
#include "store/ReportRows.h"

#include <QDir>

using namespace Qt::StringLiterals;

// Listed by hand rather than by a name filter, so that the prefix and the
// extension match in any letter case ("IN*.FRF" and "inStock.frf" alike).
QList<ReportGroup> UserReportGroups(const QString &reportsFolder)
{
    const QFileInfoList files = QDir(reportsFolder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    QList<ReportGroup> groups;
    // The groups are built in this fixed order, each with its own pass over the files.
    for (const auto &[caption, prefix] : {std::pair{u"Inventory"_s, u"in"_s}, {u"Sales"_s, u"sa"_s}}) {
        QStringList reports;
        for (const QFileInfo &file : files) {
            if (file.fileName().startsWith(prefix, Qt::CaseInsensitive)
                && file.suffix().compare(u"frf"_s, Qt::CaseInsensitive) == 0)
                reports.append(file.completeBaseName().mid(2));
        }
        // A group whose prefix matches no file is left out rather than shown empty.
        if (!reports.isEmpty())
            groups.append({caption, reports});
    }
    return groups;
}

QString UserReportFileName(const QString &groupCaption, const QString &report)
{
    // The result can differ in letter case from the file on disk ("InStock.frf" against
    // "inStock.frf"); FindFileIgnoringCase matches it either way.
    return groupCaption.left(2) + report + u".frf"_s;
}

std::optional<QString> FindFileIgnoringCase(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // When two files differ only in case, the first in name order wins.
        if (file.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    }
    return std::nullopt;
}

QString ReportNotFoundMessage(const QString &path)
{
    return path + u" not found"_s;
}

std::shared_ptr<const RowSource> RunUserReportStatement(TDM &dm, const QString &statement)
{
    return ReadOnlyReportRows(dm, ExpandDateMacro(statement));
}

std::shared_ptr<const RowSource> LoadUserReport(TDM &dm, Report &report, const QString &path)
{
    report.loadFromFile(path);
    // A template without SQL passes the empty statement on.
    return RunUserReportStatement(dm, report.dictionaryVariable(u"SQL"_s).value_or(QString()));
}
