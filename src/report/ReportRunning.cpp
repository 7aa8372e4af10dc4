#include "report/ReportRunning.h"

#include "platform/Dialogs.h"
#include "platform/Notices.h"
#include "platform/Printing.h"
#include "platform/System.h"

#include <QList>

#include <exception>

bool CheckDefaultPrinter()
{
    if (!Printing::instance().defaultPrinterName().isEmpty())
        return true;
    // The core only tells; the screen's handler shows it when it ends.
    postNotice({applicationTitle(), QStringLiteral("You do not have a default printer defined.\n\n"
                                                   "Please select a printer before running a report.")});
    return false;
}

QString ReportTemplatePath(const QString &fileName)
{
    return System::instance().programFolder() + QStringLiteral("Reports/") + fileName;
}

void ReportRun::setGrid(int columns, int rows, std::function<QString(int column, int row)> cell)
{
    gridColumns = columns;
    gridRows = rows;
    gridCell = std::move(cell);
}

namespace {
// The selections applied so far, released last first. Every release runs even
// when one fails; the first failure travels on.
class AppliedSelections
{
public:
    void apply(const DataSelection &selection)
    {
        m_applied.append(selection.release);
        if (selection.apply)
            selection.apply();
    }
    void releaseAll()
    {
        std::exception_ptr failure;
        while (!m_applied.isEmpty()) {
            const std::function<void()> release = m_applied.takeLast();
            try {
                if (release)
                    release();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    QList<std::function<void()>> m_applied;
};

// What a run hands the report (rows, the grid and its cell answer, the
// document's name) is taken back when the run ends, however it ends: the
// next template or the designer must not see this run's rows, nor rows of a
// connection that may be gone, nor ask a grid that no longer exists.
class HandOver
{
public:
    HandOver(Report &report, const ReportRun &run);
    HandOver(const HandOver &) = delete;
    HandOver &operator=(const HandOver &) = delete;
    ~HandOver();

private:
    void handOverGrid(const ReportRun &run);

    Report &m_report;
    QStringList m_datasets;
    bool m_grid = false;
};

HandOver::HandOver(Report &report, const ReportRun &run)
    : m_report(report)
{
    for (const auto &[name, source] : run.datasets) {
        report.dataset(name).setSource(source);
        m_datasets.append(name);
    }
    if (run.gridColumns >= 0 && run.gridCell)
        handOverGrid(run);
    report.setDocumentName(run.documentName);
}

HandOver::~HandOver()
{
    for (const QString &name : std::as_const(m_datasets))
        m_report.dataset(name).setSource(nullptr);
    if (m_grid) {
        m_report.setValueRequest(nullptr);
        m_report.userDataset(QStringLiteral("ColDataset")).setRecordCount(0);
        m_report.userDataset(QStringLiteral("RowDataset")).setRecordCount(0);
    }
    m_report.setDocumentName(QString());
}

void HandOver::handOverGrid(const ReportRun &run)
{
    m_grid = true;
    UserDataset &columns = m_report.userDataset(QStringLiteral("ColDataset"));
    UserDataset &rows = m_report.userDataset(QStringLiteral("RowDataset"));
    columns.setRecordCount(run.gridColumns);
    rows.setRecordCount(run.gridRows);
    const auto cell = run.gridCell;
    m_report.setValueRequest([&columns, &rows, cell](const QString &name) -> std::optional<QString> {
        if (name.compare(u"Cell", Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return cell(columns.recordNumber(), rows.recordNumber());
    });
}

// Hands the run's template, datasets, grid and variables to the report and
// runs use while the grid's cell answer is in place.
template <typename Use>
decltype(auto) withRunLoaded(Report &report, const ReportRun &run, Use &&use)
{
    const HandOver handOver(report, run);
    report.loadFromFile(run.templatePath);
    for (const auto &[name, text] : run.variables)
        ReportVariables::set(name, text);
    return use();
}

// Runs body with the run's selections applied; they are released on every path.
template <typename Body>
decltype(auto) withSelections(const ReportRun &run, Body &&body)
{
    AppliedSelections selections;
    try {
        for (const DataSelection &selection : run.selections)
            selections.apply(selection);
        decltype(auto) result = body();
        selections.releaseAll();
        return result;
    } catch (...) {
        // The error that stopped the run is the one to show, not a later
        // failure to release the data.
        try {
            selections.releaseAll();
        } catch (...) {
        }
        throw;
    }
}

Report &reportOf(const ReportRun &run)
{
    return run.report ? *run.report : Report::shared();
}
}

bool RunReport(const ReportRun &run)
{
    if (run.checkPrinter && !CheckDefaultPrinter())
        return false;
    Report &report = reportOf(run);
    return withSelections(run, [&] {
        withRunLoaded(report, run, [&] {
            if (run.output == ReportOutput::Preview)
                report.showPreview();
            else
                report.print();
        });
        return true;
    });
}

PreparedReport PrepareReport(const ReportRun &run)
{
    Report &report = reportOf(run);
    return withSelections(run, [&] {
        return withRunLoaded(report, run, [&] { return report.prepare(); });
    });
}
