/*
 * Builds the run description shared by the till screens' reports, filling the heading variables
 * from the shop's configuration.
 */
#include "till/TillReport.h"

#include "config/Config.h"

using namespace Qt::StringLiterals;

ReportRun TillReport(const QString &templateFile, ReportOutput output, const QString &documentName)
{
    const TConfig &config = TConfig::instance();
    ReportRun run;
    run.templatePath = ReportTemplatePath(templateFile);
    run.output = output;
    run.documentName = documentName;
    // Read from the configuration at each call, so a changed store name shows in the next report.
    run.variables = {{u"StoreName"_s, config.StoreName}, {u"StoreLocation"_s, config.StoreLocation}};
    return run;
}
