#pragma once

#include "report/ReportRunning.h"
#include "till/EndOfDay.h"
#include "till/TillScreen.h"

class QGridLayout;
class QLineEdit;
class TAmountEdit;

// The end of day: the day's customers, items, sales, refunds and paid-outs,
// the sales of each payment type and the cash count, the totals typed from
// the card terminal, and the reconciliation of the till with them. Save
// keeps the terminal's totals in the day's EndOfDay record; the report is
// rEndOfDay.frf.
class TfrmEndOfDay : public TillScreen
{
    Q_OBJECT

public:
    explicit TfrmEndOfDay(QWidget *parent = nullptr);

public slots:
    void FormShow() override;
    // A terminal total was typed: the reconciliation follows at once.
    void terminalTotalChange();
    void btnCancelClick();
    void btnPrintClick();
    void btnCustHistClick();

private:
    void buildToolBar();
    void buildFigures();
    QLineEdit *captionedBox(const QString &name, const QString &caption, QGridLayout *grid, int row, int column);
    // The box with its caption before it, at (row, column) of the grid.
    template <typename Box>
    Box *placeCaptioned(Box *box, const QString &caption, QGridLayout *grid, int row, int column);
    TAmountEdit *typedBox(const QString &name, const QString &caption, QGridLayout *grid, int row, int column);
    void showBoxes(const BoxTexts &boxes);
    TerminalTotals typedTotals() const;
    void runReport(ReportOutput output);

    EndOfDayFigures m_figures;
    Reconciliation m_reconciliation;
    TAmountEdit *edtVisa;
    TAmountEdit *edtMC;
    TAmountEdit *edtAmex;
    TAmountEdit *edtDebit;
    TAmountEdit *edtHostNet;
    QLineEdit *OverShort;
};
