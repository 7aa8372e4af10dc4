#pragma once

#include "report/Report.h"
#include "report/ReportRunning.h"
#include "till/EndOfWeek.h"
#include "till/TillScreen.h"

class QLineEdit;
class THeadedGrid;

// The end of week: net sales, customers and items of each day of the week
// that ends on the coming Sunday, their totals, the average sale, the item
// ratio and the refunds; previewed or printed with rEndOfWeek.frf, which
// walks the grid cell by cell.
class TfrmEndOfWeek : public TillScreen
{
    Q_OBJECT

public:
    explicit TfrmEndOfWeek(QWidget *parent = nullptr);

public slots:
    void FormShow() override;
    void btnPrintClick();
    void btnCustHistClick();

private:
    void buildToolBar();
    void buildFigures();
    void runReport(ReportOutput output);

    // The screen's own report object.
    Report frReport1;
    EndOfWeekFigures m_figures;
    QLineEdit *edtWeekEnding;
    THeadedGrid *sgWeeklySales;
    QLineEdit *edtWeeklyAverageSale;
    QLineEdit *edtWeeklyItemRatio;
    QLineEdit *edtRefundsThisWeek;
};
