#pragma once

#include <QList>
#include <QString>

#include <functional>

// The times of several passes of one measurement, in microseconds.
class Samples
{
public:
    void add(double microseconds) { m_values.append(microseconds); }
    double median() const;
    double min() const;
    double max() const;
    // "12.3 us [11.9-14.0]": the median and the spread of the passes.
    QString text() const;

private:
    QList<double> m_values;
};

struct Compared {
    Samples ours;
    Samples baseline;
};

// Microseconds per operation of `count` calls of operation(n).
double MicrosecondsPerCall(int count, const std::function<void(int)> &operation);

// `passes` passes of `count` calls of each side, the two sides taking turns
// (and turns about who goes first), so that both meet the same machine.
Compared Interleaved(int passes, int count, const std::function<void(int)> &ours,
                     const std::function<void(int)> &baseline);

// One row of the report: what was measured, the store's size, our path, the
// baseline, their ratio and the goal for it (0 for none).
void PrintRatio(const QString &path, const QString &size, const Samples &ours, const QString &baselineName,
                const Samples &baseline, double goal);
// A row with a goal on its own figures.
void PrintFigure(const QString &path, const QString &size, const QString &figure, const QString &goal, bool met);
void PrintHeading(const QString &text);
// A time for people: "850 us", "12.3 ms", "2.41 s".
QString Duration(double microseconds);
