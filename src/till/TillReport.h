#pragma once

#include "report/ReportRunning.h"

#include <QString>

// A till report's run as the four till screens start it: the template from
// the Reports folder, preview or print, the job's name and the shop's name
// and location for the heading.
ReportRun TillReport(const QString &templateFile, ReportOutput output, const QString &documentName);
