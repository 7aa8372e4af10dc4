/*
 * Keeps a weekly time sheet of hours for each employee and day. FormShow works out the week ending
 * from today, loads one HoursRow per employee into m_rows and fills the grid: names in column 0,
 * days in columns 1 to 7, and grid row r holding m_rows[r - 1]. Saving and the report both read
 * the grid back after committing any open cell editor, so hours typed but not yet stored are the
 * ones saved or printed.
 */
#include "till/fHoursWorked.h"

#include "config/TextHelpers.h"
#include "i18n/Language.h"
#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "store/fDM.h"
#include "till/TillReport.h"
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
constexpr int HelpTopic = 210;
// The names column plus seven day columns.
constexpr int Columns = 8;

// The rows of the grid are the employees' names.
const QStringList translatedTexts = QStringList{
    u"frmHoursWorked.Caption"_s,
    u"frmHoursWorked.lblWeekEnding.Caption"_s,
    u"frmHoursWorked.lblEmployeeHours.Caption"_s,
    u"frmHoursWorked.sgEmployeeHours.ColumnTitles"_s,
} + Screen::toolButtonPaths(u"frmHoursWorked", {"btnCancel", "btnPrint", "btnCustHist", "btnHome", "ToolButton2"});
}

TfrmHoursWorked::TfrmHoursWorked(QWidget *parent)
    : TillScreen("frmHoursWorked", HelpTopic, parent)
{
    setWindowTitle(u"Hours Worked"_s);
    resize(455, 330);
    buildToolBar();
    buildSheet();
    TLanguage::translateScreen(this, translatedTexts);
}

void TfrmHoursWorked::buildToolBar()
{
    QToolBar *bar = addToolBar();
    QAction *save = addSaveButton(bar);
    QAction *preview = addPreviewButton(bar);
    QAction *print = addPrintButton(bar);
    endToolBar(bar);
    // btnCancelClick is wired to the save button and stores the sheet; btnPrintClick previews and
    // btnCustHistClick prints.
    connectGuarded(save, &QAction::triggered, this, &TfrmHoursWorked::btnCancelClick);
    connectGuarded(preview, &QAction::triggered, this, &TfrmHoursWorked::btnPrintClick);
    connectGuarded(print, &QAction::triggered, this, &TfrmHoursWorked::btnCustHistClick);
}

void TfrmHoursWorked::buildSheet()
{
    auto *form = new QFormLayout;
    column()->addLayout(form);
    edtWeekEnding = shownBox("edtWeekEnding", QString(), this);
    form->addRow(named(new QLabel(u"Week ending"_s, this), "lblWeekEnding"), edtWeekEnding);
    sgEmployeeHours = named(new THeadedGrid(Columns, 1, this), "sgEmployeeHours");
    // The first heading is left out of the titles given to the grid.
    sgEmployeeHours->setColumnTitles(HoursSheetHeadings().mid(1));
    sgEmployeeHours->horizontalHeader()->setDefaultSectionSize(34);
    sgEmployeeHours->setCellsEditable(true);
    // Every day in view beside the names.
    sgEmployeeHours->setMinimumWidth(195 + 7 * 34 + 2 * sgEmployeeHours->frameWidth());
    form->addRow(named(new QLabel(u"Employee hours"_s, this), "lblEmployeeHours"));
    form->addRow(sgEmployeeHours);
}

void TfrmHoursWorked::FormShow()
{
    m_weekEnding = WeekEnding(Clock::instance().today());
    edtWeekEnding->setText(WeekEndingText(m_weekEnding));
    // Widened to the 195 pixels that the grid's minimum width was reckoned with.
    sgEmployeeHours->setColumnWidth(0, 195);
    m_rows = LoadHoursSheet(TDM::instance(), m_weekEnding);
    // One row per employee plus heading row 0; with no employees, only the heading row remains.
    sgEmployeeHours->setGridRowCount(int(m_rows.size()) + 1);
    for (int row = 1; row <= m_rows.size(); ++row) {
        const HoursRow &employee = m_rows[row - 1];
        sgEmployeeHours->setCellText(0, row, employee.name);
        for (int day = 0; day < 7; ++day)
            sgEmployeeHours->setCellText(day + 1, row, employee.hours[day]);
    }
}

// What the grid shows, a cell being typed into included.
QList<HoursRow> TfrmHoursWorked::rowsOnScreen() const
{
    sgEmployeeHours->commitOpenEditor();
    // Starts from the loaded rows, so each row keeps its employee whatever the names column says;
    // only the seven hours are taken from the grid.
    QList<HoursRow> rows = m_rows;
    for (int row = 1; row <= rows.size(); ++row) {
        for (int day = 0; day < 7; ++day)
            rows[row - 1].hours[day] = sgEmployeeHours->cellText(day + 1, row);
    }
    return rows;
}

void TfrmHoursWorked::btnCancelClick()
{
    // The week stored is the one worked out at showing, not worked out again, so a sheet kept open
    // past the week's end still saves to that week.
    SaveHoursSheet(TDM::instance(), m_weekEnding, rowsOnScreen());
}

void TfrmHoursWorked::btnPrintClick()
{
    runReport(ReportOutput::Preview);
}

void TfrmHoursWorked::btnCustHistClick()
{
    runReport(ReportOutput::Print);
}

// The time sheet as it stands on the screen, unsaved hours included.
void TfrmHoursWorked::runReport(ReportOutput output)
{
    sgEmployeeHours->commitOpenEditor();
    // The title carries the week ending as an ISO date, while varWeekEnding passes the text shown
    // in the box.
    ReportRun run = TillReport(u"rHoursWorked.frf"_s, output, u"Hours worked "_s + IsoDateText(m_weekEnding));
    run.report = &frReport1;
    run.variables.append({u"varWeekEnding"_s, edtWeekEnding->text()});
    const THeadedGrid *grid = sgEmployeeHours;
    // The report's own texts are English; so are the day headings it prints.
    run.setGrid(grid->columnCount(), grid->rowCount(), [grid, headings = HoursSheetHeadings()](int column, int row) {
        return row == 0 ? headings.value(column) : grid->cellText(column, row);
    });
    RunReport(run);
}
