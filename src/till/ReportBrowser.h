#pragma once

#include "report/RowSource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Report;
class TDM;

// The shop's own reports offered by the report browser: templates in the
// Reports folder whose names begin with "in" (inventory reports) or "sa"
// (sales reports), letter case ignored. Each carries its query in its `SQL`
// variable.

struct ReportGroup {
    QString caption;
    // The file names without their first two letters and the extension.
    QStringList reports;
};

// "Inventory" and then "Sales", each only when it has a template.
QList<ReportGroup> UserReportGroups(const QString &reportsFolder);

// The file a report of a group stands for: the group caption's first two
// letters, the report's name, ".frf" ("In" + "Stock" + ".frf").
QString UserReportFileName(const QString &groupCaption, const QString &report);

// The path of the folder's file of that name, letter case ignored; nullopt
// when there is none.
std::optional<QString> FindFileIgnoringCase(const QString &folder, const QString &fileName);

QString ReportNotFoundMessage(const QString &path);

// Runs a user report's statement read-only, every "%DATE%" (any letter case)
// replaced by today's date; the rows for frDBDataSet3. The empty statement
// of a template without `SQL` is refused by the engine.
std::shared_ptr<const RowSource> RunUserReportStatement(TDM &dm, const QString &statement);

// Loads the template into the report and runs its `SQL` variable.
std::shared_ptr<const RowSource> LoadUserReport(TDM &dm, Report &report, const QString &path);
