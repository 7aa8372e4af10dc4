/*
 * Lists the shop's own report templates and previews, prints or designs the one picked.
 * FormCreate, run from the constructor, fills the tree with one top node per group and one child
 * per template; only a child names a file. Preview and print go through runSelectedReport, and
 * editing goes through btnEditReportClick. Both load the template's rows for the dataset named
 * BrowserDataset after setting the store name variables. Menu items and tool buttons call the same
 * slots.
 */
#include "till/fReports.h"

#include "app/Help.h"
#include "app/Icons.h"
#include "config/Config.h"
#include "config/Launchers.h"
#include "i18n/Language.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "report/Report.h"
#include "report/ReportDesigner.h"
#include "report/ReportRunning.h"
#include "store/fDM.h"
#include "till/ReportBrowser.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int ReportingHelpTopic = 240;
constexpr int CustomReportingHelpTopic = 250;
constexpr QSize WindowSize(696, 480);
// The dataset name every template here reads its rows from, both when running and when designing.
const QString BrowserDataset = u"frDBDataSet3"_s;

// The tree lists the groups and names of the shop's own templates.
const QStringList translatedTexts = QStringList{
    u"frmReports.Caption"_s,
    u"frmReports.File1.Caption"_s,
    u"frmReports.Previewreport1.Caption"_s,
    u"frmReports.Printreport1.Caption"_s,
    u"frmReports.Editreport1.Caption"_s,
    u"frmReports.Exit1.Caption"_s,
    u"frmReports.Help1.Caption"_s,
    u"frmReports.Reporting1.Caption"_s,
    u"frmReports.CustomReporting1.Caption"_s,
    u"frmReports.Customreportingreference1.Caption"_s,
} + Screen::toolButtonPaths(u"frmReports", {"btnPreview", "btnPrint", "btnEditReport", "btnHome", "btnHelp"});

QString reportsFolder()
{
    // Both the tree listing and the file search use this folder.
    return ReportTemplatePath(QString());
}

// The store's name and place, which the shop's reports print in their heading.
void handOverStoreNames()
{
    const TConfig &config = TConfig::instance();
    // Set before each load, so the reports take the configuration's current values.
    ReportVariables::set(u"StoreName"_s, config.StoreName);
    ReportVariables::set(u"StoreLocation"_s, config.StoreLocation);
}

// The rows handed to the shared report for the designer, taken back when it closes.
class DesignerRows
{
public:
    // Binds the rows on construction and unbinds them on destruction, so the shared report holds
    // no rows after the designer closes, even if it throws. Copies are barred so the unbinding
    // happens only once.
    DesignerRows(Report &report, std::shared_ptr<const RowSource> rows)
        : m_report(report)
    {
        m_report.dataset(BrowserDataset).setSource(std::move(rows));
    }
    ~DesignerRows() { m_report.dataset(BrowserDataset).setSource(nullptr); }
    DesignerRows(const DesignerRows &) = delete;
    DesignerRows &operator=(const DesignerRows &) = delete;

private:
    Report &m_report;
};
}

TfrmReports::TfrmReports(QWidget *parent)
    : Screen("frmReports", parent)
{
    setHelpTopic(ReportingHelpTopic);
    setWindowTitle(u"KVTL Reports"_s);
    setFont(QFont(u"Arial"_s));
    resize(WindowSize);
    auto *layout = new QVBoxLayout(this);
    // The menu bar goes on the layout. The tool bar is built next and needs this layout in place,
    // because it adds itself through layout().
    layout->setMenuBar(buildMenuBar());
    buildToolBar();
    TreeView1 = named(new QTreeWidget(this), "TreeView1");
    TreeView1->setHeaderHidden(true);
    layout->addWidget(TreeView1);
    TLanguage::translateScreen(this, translatedTexts);
    // The tree is filled once, when the screen is made.
    FormCreate();
}

QMenuBar *TfrmReports::buildMenuBar()
{
    auto *bar = named(new QMenuBar(this), "MainMenu1");
    // Each item gets the object name its translation key is built from, and it is connected to its
    // slot through connectGuarded.
    const auto addItem = [this](QMenu *menu, const char *name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1StringView(name));
        connectGuarded(action, &QAction::triggered, this, handler);
    };
    QMenu *file = named(bar->addMenu(u"&File"_s), "File1");
    addItem(file, "Previewreport1", u"P&review report"_s, &TfrmReports::btnPreviewClick);
    addItem(file, "Printreport1", u"&Print report"_s, &TfrmReports::btnPrintClick);
    addItem(file, "Editreport1", u"&Edit report"_s, &TfrmReports::btnEditReportClick);
    file->addSeparator()->setObjectName(u"N1"_s);
    addItem(file, "Exit1", u"E&xit"_s, &TfrmReports::Exit1Click);
    QMenu *help = named(bar->addMenu(u"&Help"_s), "Help1");
    addItem(help, "Reporting1", u"Reporting"_s, &TfrmReports::Reporting1Click);
    addItem(help, "CustomReporting1", u"Custom Reporting"_s, &TfrmReports::CustomReporting1Click);
    addItem(help, "Customreportingreference1", u"Custom reporting reference"_s,
            &TfrmReports::Customreportingreference1Click);
    return bar;
}

void TfrmReports::buildToolBar()
{
    auto *bar = named(new QToolBar(this), "ToolBar1");
    layout()->addWidget(bar);
    const struct {
        const char *name;
        QString hint;
        QIcon icon;
        void (TfrmReports::*handler)();
        bool separatorBefore;
    } buttons[] = {
        {"btnPreview", u"Preview report"_s, ThemeIcon(u"document-print-preview"_s, u"reports"_s),
         &TfrmReports::btnPreviewClick, false},
        {"btnPrint", u"Print report"_s, ThemeIcon(u"document-print"_s, u"print"_s), &TfrmReports::btnPrintClick,
         false},
        {"btnEditReport", u"Edit report"_s, style()->standardIcon(QStyle::SP_FileDialogDetailedView),
         &TfrmReports::btnEditReportClick, false},
        {"btnHome", u"Home"_s, ThemeIcon(u"go-home"_s, u"home"_s), &TfrmReports::Exit1Click, true},
        {"btnHelp", u"Help"_s, ThemeIcon(u"help-contents"_s, u"help"_s), &TfrmReports::btnHelpClick, true},
    };
    for (const auto &button : buttons) {
        // Home and Help each start a new group after a separator.
        if (button.separatorBefore)
            bar->addSeparator();
        // addToolButton returns the action, whose triggered signal runs the button's slot.
        connectGuarded(addToolButton(bar, button.name, button.hint, button.icon), &QAction::triggered, this,
                       button.handler);
    }
}

// Lists the templates anew at each opening.
void TfrmReports::FormCreate()
{
    TreeView1->clear();
    for (const ReportGroup &group : UserReportGroups(reportsFolder())) {
        auto *top = new QTreeWidgetItem(TreeView1, {group.caption});
        for (const QString &report : group.reports)
            new QTreeWidgetItem(top, {report});
        // Each group opens expanded, so every template is in view.
        top->setExpanded(true);
    }
}

// A top node or a template gone missing does nothing after its message.
std::optional<QString> TfrmReports::selectedReportFile()
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node || !node->parent())
        return std::nullopt;
    // The file name is built from the group caption and the template name, then found in the
    // folder without regard to case; the message gives the full path that was looked for.
    const QString fileName = UserReportFileName(node->parent()->text(0), node->text(0));
    std::optional<QString> found = FindFileIgnoringCase(reportsFolder(), fileName);
    if (!found)
        Dialogs::instance().message(ReportNotFoundMessage(ReportTemplatePath(fileName)));
    return found;
}

std::shared_ptr<const RowSource> TfrmReports::loadReport(const QString &path)
{
    handOverStoreNames();
    // Loads the template at path into the shared Report and returns the rows for its dataset.
    return LoadUserReport(TDM::instance(), Report::shared(), path);
}

void TfrmReports::runSelectedReport(ReportOutput output)
{
    // The printer check comes before the selection, so with no default printer not even the
    // missing-template message appears.
    if (!CheckDefaultPrinter())
        return;
    const std::optional<QString> path = selectedReportFile();
    if (!path)
        return;
    ReportRun run;
    run.templatePath = *path;
    run.output = output;
    run.checkPrinter = false;
    // The rows loaded for the template are bound under BrowserDataset for this run.
    run.datasets = {{BrowserDataset, loadReport(*path)}};
    RunReport(run);
}

void TfrmReports::btnPreviewClick()
{
    runSelectedReport(ReportOutput::Preview);
}

void TfrmReports::btnPrintClick()
{
    runSelectedReport(ReportOutput::Print);
}

// The designer runs a changed statement read-only too.
void TfrmReports::btnEditReportClick()
{
    const std::optional<QString> path = selectedReportFile();
    if (!path)
        return;
    Report &report = Report::shared();
    // Lives until edit returns, which keeps the rows bound for the whole design session.
    const DesignerRows rows(report, loadReport(*path));
    TDM &dm = TDM::instance();
    ReportDesigner::edit(report, this, BrowserDataset,
                         [&dm](const QString &statement) { return RunUserReportStatement(dm, statement); });
}

void TfrmReports::Exit1Click()
{
    // Home and Exit both close the screen with an accepted result.
    done(QDialog::Accepted);
}

void TfrmReports::btnHelpClick()
{
    // The Help button and the Reporting menu item show the same topic.
    ShowHelpTopic(ReportingHelpTopic);
}

void TfrmReports::Reporting1Click()
{
    ShowHelpTopic(ReportingHelpTopic);
}

void TfrmReports::CustomReporting1Click()
{
    ShowHelpTopic(CustomReportingHelpTopic);
}

// The template format's own documentation, beside the templates.
void TfrmReports::Customreportingreference1Click()
{
    LaunchFile(ReportTemplatePath(u"README.md"_s));
}
