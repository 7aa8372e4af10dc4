#pragma once

#include "report/ReportRunning.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TDM;

// One line of the cash count: the box the count is typed into, the box
// showing its money value, the stored field, and how a count becomes money.
struct CashCountLine {
    // Whole: count x multiplier in 32-bit integers. Fraction: count x factor,
    // in general notation. Unconverted: the count itself ($1 bills may be
    // counted as 2.5).
    enum class Kind { Whole, Fraction, Unconverted };
    QString countBox;
    QString valueBox;
    QString field;
    Kind kind;
    int multiplier = 1;
    long double factor = 1;
};

// The seventeen lines, bills and loose coins first, then the rolls: the
// order in which the total adds them up.
const QList<CashCountLine> &CashCountLines();

// What a count box shows once left: the first number typed, in general
// notation ("0" for none).
QString NormalisedCount(const QString &typed);
// The money value of a normalised count; raises the conversion error for a
// count that is not a 32-bit integer, or whose value leaves that range.
QString CountValue(const CashCountLine &line, const QString &normalisedCount);
// The total of the value boxes' texts, in general notation.
QString CashCountTotal(const QStringList &values);

// The counts of one day, by field, as texts, and the total.
struct CashCountEntry {
    QStringList counts; // in the order of CashCountLines()
    QString total;
};

// The day's stored counts, as a count box shows them; nullopt when the day
// has no count.
std::optional<QStringList> StoredCounts(TDM &dm, const QDate &day);
// Stores the day's count: the day's one record, changed in place.
void SaveCashCount(TDM &dm, const QDate &day, const CashCountEntry &entry);
// The run of rCashCount.frf on the day's stored count.
ReportRun CashCountReport(TDM &dm, const QDate &day, ReportOutput output);
