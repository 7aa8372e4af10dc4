#pragma once

#include "report/ReportRunning.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class TDM;

// A box of a till screen and the text it shows.
using BoxTexts = QList<QPair<QString, QString>>;

// The day's figures as the end-of-day screen shows them, every one a text.
// Sums over no rows are empty, as the boxes show them.
struct EndOfDayFigures {
    QString TotalCustomers = QStringLiteral("0");
    QString TotalSales;
    QString TotalItems;
    QString Refunds;
    QString PaidOuts;
    QString Cash = QStringLiteral("0");
    QString Visa = QStringLiteral("0");
    QString MC = QStringLiteral("0");
    QString Amex = QStringLiteral("0");
    QString Debit = QStringLiteral("0");
    QString CashCount = QStringLiteral("0");
    QString LessFloat;
    QString AverageSale = QStringLiteral("0");
    QString ItemRatio = QStringLiteral("0");
    QString NetSales;
    // Whether the day has a stored cash count.
    bool cashCounted = false;
    // What the reconciliation compares with: the card sales as the
    // customers paid them (what the terminal should report), and what the
    // till should hold (every completed sale as paid, less the refunds and
    // paid-outs handed out).
    double terminalNet = 0;
    double tillShouldHold = 0;

    // The boxes these figures fill, by component name.
    BoxTexts boxes() const;
};

// Gathers the day's figures: completed sales (work in progress counts
// nowhere, not even under its payment type), their items, refunds and
// paid-outs, the sales of each payment type, the stored cash count, and
// the average sale, item ratio and net sales derived from them.
EndOfDayFigures GatherEndOfDay(TDM &dm, const QDate &day, double tillFloat);

// The totals typed from the card terminal.
struct TerminalTotals {
    QString Visa;
    QString MC;
    QString Amex;
    QString Debit;
    QString HostNet;
};

// The reconciliation, recomputed as the cashier types: what goes to the
// bank, the card totals typed, whether the till is over (positive) or short
// (negative), and how far the terminal's host net is from the card sales.
struct Reconciliation {
    QString ToBank;
    QString Total;
    QString OverShort;
    QString TerminalNet;
    QString Difference;
    bool shortOfMoney = false;

    BoxTexts boxes() const;
};
Reconciliation Reconcile(const EndOfDayFigures &figures, const TerminalTotals &typed);

// Stores the terminal's totals in the day's one EndOfDay record, changed in place.
void SaveEndOfDay(TDM &dm, const QDate &day, const TerminalTotals &typed);

// The run of rEndOfDay.frf: the day's stored record, and the boxes' texts
// as the report variables.
ReportRun EndOfDayReport(TDM &dm, const QDate &day, const EndOfDayFigures &figures,
                         const Reconciliation &reconciliation, ReportOutput output);
