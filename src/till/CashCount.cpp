/*
 * Describes the seventeen lines of a cash count and turns the typed counts into money values and a
 * total. It also reads and writes a day's counts in tblCashCount, keyed by date, and builds the
 * day's cash count report run. The order of CashCountLines() is the order of the texts
 * StoredCounts returns and of entry.counts in SaveCashCount, so the two must stay aligned.
 */
#include "till/CashCount.h"

#include "config/TextHelpers.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/fDM.h"
#include "till/TillReport.h"
#include "till/TillText.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {
CashCountLine whole(const char16_t *box, const char16_t *field, int multiplier, bool roll)
{
    // The value box name drops the first letter of the count box and prefixes "t", or "rt" for a
    // roll: "x100" gives "t100", and "r25c" gives "rt25c".
    const QString name = QString::fromUtf16(box);
    return {name, (roll ? u"rt"_s + name.mid(1) : u"t"_s + name.mid(1)), QString::fromUtf16(field),
            CashCountLine::Kind::Whole, multiplier, 1};
}

CashCountLine fraction(const char16_t *box, const char16_t *field, long double factor, bool roll)
{
    // Built as a whole line with multiplier 1 and then turned into a fraction, so it shares the
    // same box naming.
    CashCountLine line = whole(box, field, 1, roll);
    line.kind = CashCountLine::Kind::Fraction;
    line.factor = factor;
    return line;
}
}

const QList<CashCountLine> &CashCountLines()
{
    // Built once on first call; every later call returns the same list.
    static const QList<CashCountLine> lines = [] {
        QList<CashCountLine> all{
            whole(u"x100", u"X100", 100, false), whole(u"x50", u"X50", 50, false),
            whole(u"x20", u"X20", 20, false),    whole(u"x10", u"X10", 10, false),
            whole(u"x5", u"X5", 5, false),       whole(u"x2", u"X2", 2, false),
            whole(u"x1", u"X1", 1, false),
            fraction(u"x25c", u"X25c", 0.25L, false), fraction(u"x10c", u"X10c", 0.1L, false),
            fraction(u"x5c", u"X5c", 0.05L, false),   fraction(u"x1c", u"X1c", 0.01L, false),
            whole(u"r2", u"Roll2", 50, true),   whole(u"r1", u"Roll1", 25, true),
            whole(u"r25c", u"Roll25c", 10, true), whole(u"r10c", u"Roll10c", 5, true),
            whole(u"r5c", u"Roll5c", 2, true),
            fraction(u"r1c", u"Roll1c", 0.5L, true),
        };
        // Index 6 is the x1 line, so its value box shows the count unchanged.
        all[6].kind = CashCountLine::Kind::Unconverted;
        return all;
    }();
    return lines;
}

QString NormalisedCount(const QString &typed)
{
    return GeneralNumberText(LenientNumber(typed));
}

QString CountValue(const CashCountLine &line, const QString &normalisedCount)
{
    if (line.kind == CashCountLine::Kind::Unconverted)
        return normalisedCount;
    // Fraction counts are multiplied in long double, so 7 counts of x25c give 1.75.
    const int count = StrToInt(normalisedCount);
    if (line.kind == CashCountLine::Kind::Fraction)
        return GeneralNumberText(double(count * line.factor));
    // Multiplied in 64 bits so that overflow can be caught: 30000000 × 100 = 3000000000 is above
    // the int maximum and throws.
    const qint64 value = qint64(count) * line.multiplier;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw IntegerConversionError(normalisedCount);
    return QString::number(value);
}

QString CashCountTotal(const QStringList &values)
{
    // Each text is read leniently and summed in long double; it is narrowed to double only for the
    // final text.
    long double total = 0;
    for (const QString &value : values)
        total += LenientNumber(value);
    return GeneralNumberText(double(total));
}

std::optional<QStringList> StoredCounts(TDM &dm, const QDate &day)
{
    dm.OpenTable(dm.tblCashCount);
    const std::optional<TRecord> record = dm.tblCashCount.findKey({day});
    if (!record)
        return std::nullopt;
    QStringList counts;
    for (const CashCountLine &line : CashCountLines())
        counts.append(ShownValue(record->value(line.field)));
    return counts;
}

void SaveCashCount(TDM &dm, const QDate &day, const CashCountEntry &entry)
{
    dm.OpenTable(dm.tblCashCount);
    // Finds the day's record or starts a new one, so a day keeps one record; CountDate is set only
    // on a new record.
    TRecord record = dm.tblCashCount.findKey({day}).value_or(dm.tblCashCount.newRecord());
    if (record.isNew())
        record.setValue(u"CountDate"_s, day);
    const QList<CashCountLine> &lines = CashCountLines();
    for (qsizetype i = 0; i < lines.size(); ++i)
        record.setValue(lines[i].field, LenientNumber(entry.counts.value(i)));
    record.setValue(u"CashCount"_s, LenientNumber(entry.total));
    dm.tblCashCount.post(record);
}

ReportRun CashCountReport(TDM &dm, const QDate &day, ReportOutput output)
{
    TQuery count(dm.DB(), u"SELECT * FROM CashCount WHERE CountDate = ?"_s, {day});
    count.open();
    ReportRun run = TillReport(u"rCashCount.frf"_s, output, u"Cash count "_s + IsoDateText(day));
    // The day's row or rows become the report's frDBDataSet3 dataset.
    run.datasets = {{u"frDBDataSet3"_s, ReportRows(count)}};
    return run;
}
