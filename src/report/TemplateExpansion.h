#pragma once

#include "report/ReportData.h"
#include "report/ReportTemplate.h"

#include <QString>

#include <functional>
#include <optional>

// What a template's names are looked up in, in this order: datasets for
// Dataset.Field, then the program-wide report variables, the template's
// dictionary, the screen's value handler, and the values Date and Time.
// Every name matches without regard to letter case.
struct ExpansionSources {
    std::function<ReportDataset *(const QString &name)> dataset;
    std::function<std::optional<QString>(const QString &name)> dictionary;
    std::function<std::optional<QString>(const QString &name)> valueRequest;
    // Told of a name that is no dataset, field, variable or value (it
    // prints blank). A bare name tested by [if] is not reported: testing
    // whether the screen handed a variable over is what [if StoreName] is for.
    std::function<void(int line, const QString &name)> unknownName;
};

// Expands template nodes into HTML. In a page header or footer, [Page] and
// [Pages] are kept for the page painter to fill.
QString expandTemplate(const std::vector<TemplateNode> &nodes, const ExpansionSources &sources,
                       bool pageBand = false);
