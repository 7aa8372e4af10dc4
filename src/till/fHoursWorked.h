#pragma once

#include "report/Report.h"
#include "report/ReportRunning.h"
#include "till/HoursWorked.h"
#include "till/TillScreen.h"

#include <QDate>

class QLineEdit;
class THeadedGrid;

// The weekly time sheet: one row per employee, one column per day from
// Monday to Sunday of the week that ends on the coming Sunday. Save stores
// the hours in EmployeeHours; the time sheet is rHoursWorked.frf, printed
// from the grid as it stands.
class TfrmHoursWorked : public TillScreen
{
    Q_OBJECT

public:
    explicit TfrmHoursWorked(QWidget *parent = nullptr);

public slots:
    void FormShow() override;
    void btnCancelClick();
    void btnPrintClick();
    void btnCustHistClick();

private:
    void buildToolBar();
    void buildSheet();
    QList<HoursRow> rowsOnScreen() const;
    void runReport(ReportOutput output);

    // The screen's own report object.
    Report frReport1;
    QDate m_weekEnding;
    // Each row's employee, by grid row - 1: names may be shared.
    QList<HoursRow> m_rows;
    QLineEdit *edtWeekEnding;
    THeadedGrid *sgEmployeeHours;
};
