/*
 * Shows a week's sales figures and sends them to a report. The constructor lays out the toolbar,
 * the week-ending box, the headed grid and three summary boxes, then translates them. FormShow
 * gathers the figures for the week that holds today into m_figures and copies them to the screen.
 * Both toolbar buttons go through runReport, which reuses m_figures as last shown rather than
 * gathering them again, so FormShow must have run before a report is asked for.
 */
#include "till/fEndOfWeek.h"

#include "i18n/Language.h"
#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "store/fDM.h"
#include "till/EndOfWeek.h"
#include "till/TillWeek.h"
#include "widgets/HeadedGrid.h"

#include <QAction>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {
constexpr int HelpTopic = 200;

// The keys of every caption the screen translates, followed by the paths of its five tool buttons.
const QStringList translatedTexts = QStringList{
    u"frmEndOfWeek.Caption"_s,
    u"frmEndOfWeek.lblWeekEnding.Caption"_s,
    u"frmEndOfWeek.lblWeeksSales.Caption"_s,
    u"frmEndOfWeek.sgWeeklySales.ColumnTitles"_s,
    u"frmEndOfWeek.sgWeeklySales.RowTitles"_s,
    u"frmEndOfWeek.lblWeeklyAverageSale.Caption"_s,
    u"frmEndOfWeek.lblWeeklyItemRatio.Caption"_s,
    u"frmEndOfWeek.lblRefundsThisWeek.Caption"_s,
} + Screen::toolButtonPaths(u"frmEndOfWeek", {"btnPrint", "btnCustHist", "btnHome", "ToolButton2"});
}

TfrmEndOfWeek::TfrmEndOfWeek(QWidget *parent)
    : TillScreen("frmEndOfWeek", HelpTopic, parent)
{
    setWindowTitle(u"End Of Week"_s);
    resize(335, 415);
    buildToolBar();
    buildFigures();
    TLanguage::translateScreen(this, translatedTexts);
}

void TfrmEndOfWeek::buildToolBar()
{
    QToolBar *bar = addToolBar();
    QAction *preview = addPreviewButton(bar);
    QAction *print = addPrintButton(bar);
    endToolBar(bar);
    // The preview button runs btnPrintClick and the print button runs btnCustHistClick; each one
    // only picks the output it hands to runReport.
    connectGuarded(preview, &QAction::triggered, this, &TfrmEndOfWeek::btnPrintClick);
    connectGuarded(print, &QAction::triggered, this, &TfrmEndOfWeek::btnCustHistClick);
}

void TfrmEndOfWeek::buildFigures()
{
    auto *form = new QFormLayout;
    column()->addLayout(form);
    edtWeekEnding = shownBox("edtWeekEnding", QString(), this);
    form->addRow(named(new QLabel(u"Week ending"_s, this), "lblWeekEnding"), edtWeekEnding);
    sgWeeklySales = named(new THeadedGrid(4, 9, this), "sgWeeklySales");
    sgWeeklySales->horizontalHeader()->setDefaultSectionSize(78);
    // Room for four 78-pixel columns and nine 20-pixel rows, with 4 pixels to spare: 316 by 184.
    sgWeeklySales->setMinimumSize(4 * 78 + 4, 9 * 20 + 4);
    sgWeeklySales->setColumnTitles(EndOfWeekColumnHeadings());
    sgWeeklySales->setRowTitles(EndOfWeekRowHeadings());
    form->addRow(named(new QLabel(u"Weeks sales"_s, this), "lblWeeksSales"));
    form->addRow(sgWeeklySales);
    edtWeeklyAverageSale = shownBox("edtWeeklyAverageSale", QString(), this);
    edtWeeklyItemRatio = shownBox("edtWeeklyItemRatio", QString(), this);
    edtRefundsThisWeek = shownBox("edtRefundsThisWeek", QString(), this);
    form->addRow(named(new QLabel(u"Weekly average sale:"_s, this), "lblWeeklyAverageSale"), edtWeeklyAverageSale);
    form->addRow(named(new QLabel(u"Weekly item ratio:"_s, this), "lblWeeklyItemRatio"), edtWeeklyItemRatio);
    form->addRow(named(new QLabel(u"Refunds this week:"_s, this), "lblRefundsThisWeek"), edtRefundsThisWeek);
}

void TfrmEndOfWeek::FormShow()
{
    // Gathered anew at each showing, for the week that holds today's date on the shared clock.
    m_figures = GatherEndOfWeek(TDM::instance(), Clock::instance().today());
    edtWeekEnding->setText(WeekEndingText(m_figures.weekEnding));
    // The headings were given when the screen was made, in its language.
    for (int row = 1; row < m_figures.grid.rowCount(); ++row) {
        for (int column = 1; column < m_figures.grid.columnCount(); ++column)
            sgWeeklySales->setCellText(column, row, m_figures.grid.cell(column, row));
    }
    edtWeeklyAverageSale->setText(m_figures.WeeklyAverageSale);
    edtWeeklyItemRatio->setText(m_figures.WeeklyItemRatio);
    edtRefundsThisWeek->setText(m_figures.RefundsThisWeek);
}

void TfrmEndOfWeek::btnPrintClick()
{
    runReport(ReportOutput::Preview);
}

void TfrmEndOfWeek::btnCustHistClick()
{
    runReport(ReportOutput::Print);
}

void TfrmEndOfWeek::runReport(ReportOutput output)
{
    // Without a default printer nothing runs. The check is made once here, so checkPrinter is
    // cleared below and RunReport does not make it again.
    if (!CheckDefaultPrinter())
        return;
    // The report takes the figures as they are shown, not gathered again, together with today's
    // date; the screen's own frReport1 is then set as the report to fill.
    ReportRun run = EndOfWeekReport(TDM::instance(), Clock::instance().today(), m_figures, output);
    run.report = &frReport1;
    run.checkPrinter = false;
    RunReport(run);
}
