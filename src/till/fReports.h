#pragma once

#include "report/RowSource.h"
#include "widgets/Screen.h"

#include <memory>
#include <optional>

class QMenuBar;
class QTreeWidget;
enum class ReportOutput;

// The report browser: the shop's own inventory and sales reports in a
// two-level tree, previewed, printed or opened in the designer, each run
// on its own read-only query.
class TfrmReports : public Screen
{
    Q_OBJECT

public:
    explicit TfrmReports(QWidget *parent = nullptr);

public slots:
    void btnPreviewClick();
    void btnPrintClick();
    void btnEditReportClick();
    void Exit1Click();
    void btnHelpClick();
    void Reporting1Click();
    void CustomReporting1Click();
    void Customreportingreference1Click();

private:
    void FormCreate();
    QMenuBar *buildMenuBar();
    void buildToolBar();
    // The template of the chosen report; nullopt when a top node or nothing
    // is chosen, or its file is missing (the user is told).
    std::optional<QString> selectedReportFile();
    // Loads the template into the shared report and runs its statement.
    std::shared_ptr<const RowSource> loadReport(const QString &path);
    void runSelectedReport(ReportOutput output);

    QTreeWidget *TreeView1;
};
