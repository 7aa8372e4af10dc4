#pragma once

#include "report/ReportRunning.h"
#include "till/TillScreen.h"

#include <QList>

class QGridLayout;
class QLineEdit;
class QToolBar;
class TAmountEdit;
struct CashCountLine;

// The cash count: the pieces of every denomination and the rolls in the
// drawer, the money of each line and the total, stored once per day and
// previewed or printed with rCashCount.frf.
class TfrmCashCount : public TillScreen
{
    Q_OBJECT

public:
    explicit TfrmCashCount(QWidget *parent = nullptr);

signals:
    // A count box lost the focus.
    void countBoxLeft(int line);

public slots:
    void FormShow() override;
    // Leaving a count box: its count normalised, its line's value and the total.
    void countBoxExit(int line);
    void ToolButton1Click();
    void btnCancelClick();
    void btnPrintClick();
    void btnCustHistClick();

private:
    void buildToolBar();
    void buildLines(QGridLayout *grid, int firstLine, int lastLine, int column, int firstRow);
    void enterCount(int line);
    void enterEveryCount();
    void runTotal();
    void runReport(ReportOutput output);

    // The count and value boxes, in the order of CashCountLines().
    QList<TAmountEdit *> m_countBoxes;
    QList<QLineEdit *> m_valueBoxes;
    QLineEdit *Total;
};
