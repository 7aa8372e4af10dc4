/*
 * Measures and reports benchmark timings. MicrosecondsPerCall times a loop of calls, Interleaved
 * runs it for both sides pass by pass into the two Samples of a Compared, and the Print functions
 * turn medians and spreads into aligned report rows on stdout.
 */
#include "Timing.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
QList<double> sorted(QList<double> values)
{
    // Sorts a copy taken by value, so median leaves the stored order as it was.
    std::sort(values.begin(), values.end());
    return values;
}
}

double Samples::median() const
{
    const QList<double> values = sorted(m_values);
    // Empty samples give 0, as in min and max. An even count averages the two middle values: 1, 2,
    // 3, 4 gives 2.5.
    if (values.isEmpty())
        return 0;
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Samples::min() const
{
    return m_values.isEmpty() ? 0 : *std::min_element(m_values.begin(), m_values.end());
}

double Samples::max() const
{
    return m_values.isEmpty() ? 0 : *std::max_element(m_values.begin(), m_values.end());
}

QString Samples::text() const
{
    return Duration(median()) + u" ["_s + Duration(min()) + u" - "_s + Duration(max()) + u']';
}

QString Duration(double microseconds)
{
    // Below 10 us two decimals, otherwise one: 9.5 gives 9.50 us, 850 gives 850.0 us, 12300 gives
    // 12.30 ms.
    if (microseconds < 1000)
        return QString::number(microseconds, 'f', microseconds < 10 ? 2 : 1) + u" us"_s;
    if (microseconds < 1000000)
        return QString::number(microseconds / 1000, 'f', 2) + u" ms"_s;
    return QString::number(microseconds / 1000000, 'f', 2) + u" s"_s;
}

double MicrosecondsPerCall(int count, const std::function<void(int)> &operation)
{
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < count; ++n)
        operation(n);
    // Elapsed nanoseconds divided by 1000 and by count, so count must be above zero.
    return double(timer.nsecsElapsed()) / 1000.0 / count;
}

Compared Interleaved(int passes, int count, const std::function<void(int)> &ours,
                     const std::function<void(int)> &baseline)
{
    Compared compared;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass hands both sides fresh indices: with count 50, pass 2 calls n = 100 to 149.
        const int offset = pass * count;
        const auto runOurs = [&] {
            compared.ours.add(MicrosecondsPerCall(count, [&](int n) { ours(offset + n); }));
        };
        const auto runBaseline = [&] {
            compared.baseline.add(MicrosecondsPerCall(count, [&](int n) { baseline(offset + n); }));
        };
        if (pass % 2 == 0) {
            runOurs();
            runBaseline();
        } else {
            runBaseline();
            runOurs();
        }
    }
    return compared;
}

void PrintHeading(const QString &text)
{
    std::printf("\n%s\n", qPrintable(text));
}

void PrintRatio(const QString &path, const QString &size, const Samples &ours, const QString &baselineName,
                const Samples &baseline, double goal)
{
    // A baseline median of 0 gives ratio 0; otherwise 30 us against 12 us gives 2.50, ok under a
    // goal of 3.
    const double ratio = baseline.median() > 0 ? ours.median() / baseline.median() : 0;
    std::printf("  %-44s %-30s %-34s %-26s %-34s ratio %6.2f", qPrintable(path), qPrintable(size),
                qPrintable(ours.text()), qPrintable(baselineName), qPrintable(baseline.text()), ratio);
    if (goal > 0)
        std::printf("  goal %.1fx %s", goal, ratio <= goal ? "ok" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

void PrintFigure(const QString &path, const QString &size, const QString &figure, const QString &goal, bool met)
{
    std::printf("  %-44s %-30s %-96s goal %s %s\n", qPrintable(path), qPrintable(size), qPrintable(figure),
                qPrintable(goal), met ? "ok" : "MISSED");
    std::fflush(stdout);
}
