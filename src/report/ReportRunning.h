#pragma once

#include "report/Report.h"
#include "report/RowSource.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

// Asks the printing system for the default printer; without one shows the
// error box every print and preview command stops at, and returns false.
bool CheckDefaultPrinter();

// Where the program's templates are: the Reports folder beside the program.
QString ReportTemplatePath(const QString &fileName);

// Something set up for one run of a report and undone after it on every
// path. The document's rows need none: a query made for the run already
// holds only them.
struct DataSelection {
    std::function<void()> apply;
    std::function<void()> release;
};

enum class ReportOutput { Preview, Print };

// One run of a template, as every printing screen does it. The receipt
// (TQuery and ReportRows come from the store module):
//
//   TQuery qryInvoice(dm.DB(), invoiceSql);
//   qryInvoice.setFilter(u"Invoice=?"_s, {number});
//   qryInvoice.open();
//   TQuery qryInvoiceItems(dm.DB(), itemsSql);
//   qryInvoiceItems.setFilter(u"Invoice=?"_s, {number});
//   qryInvoiceItems.open();
//   ReportRun run;
//   run.templatePath = ReportTemplatePath(u"rSale.frf"_s);
//   run.output = config.PrintPreview ? ReportOutput::Preview : ReportOutput::Print;
//   run.datasets = {{u"frDBDataSet1"_s, ReportRows(qryInvoice)}, {u"frDBDataSet2"_s, ReportRows(qryInvoiceItems)}};
//   run.variables = {{u"StoreName"_s, config.StoreName}, {u"StoreLocation"_s, config.StoreLocation}};
//   run.documentName = u"Receipt "_s + number;
//   RunReport(run);
struct ReportRun {
    QString templatePath;              // usually ReportTemplatePath("rSale.frf")
    Report *report = nullptr;          // nullptr: the shared report object
    ReportOutput output = ReportOutput::Preview;
    bool checkPrinter = true;          // false when the caller has just checked
    // Names the print job and the PDF file, as "Receipt 2403000001"; empty
    // for the general name.
    QString documentName;
    QList<DataSelection> selections;
    // Dataset adapters of the report and the rows each reads.
    QList<QPair<QString, std::shared_ptr<const RowSource>>> datasets;
    // Program-wide report variables, set by name to the texts as shown.
    QList<QPair<QString, QString>> variables;

    // A grid report: ColDataset and RowDataset get the grid's column and row
    // counts, and the value "Cell" (any letter case) is answered with
    // cell(current ColDataset record, current RowDataset record).
    void setGrid(int columns, int rows, std::function<QString(int column, int row)> cell);
    int gridColumns = -1;
    int gridRows = -1;
    std::function<QString(int column, int row)> gridCell;
};

// Runs a report: printer check, data selection, template, datasets,
// variables, prepare, preview or print, and the selections, datasets, grid
// and document name released whatever happened. Returns false when there was no default printer (nothing else
// happened then). Errors of loading, preparing or printing travel on to the
// caller after the release.
bool RunReport(const ReportRun &run);

// The first half of a run: selections, template, datasets, variables and the
// prepared pages, titled as the run says, with the selections released
// again; nothing is shown or printed and no printer is asked for. A document
// that is stored is prepared inside its transaction and shown after the
// commit (StoredDocument). Errors of loading and preparing travel on.
PreparedReport PrepareReport(const ReportRun &run);
