#include "till/TillWeek.h"

#include <QLocale>

QDate WeekEnding(const QDate &today)
{
    // Qt numbers the days 1 = Monday ... 7 = Sunday; a Sunday counts as 0 here.
    return today.addDays(7 - today.dayOfWeek() % 7);
}

QDate WeekStart(const QDate &weekEnding)
{
    return weekEnding.addDays(-6);
}

QString WeekEndingText(const QDate &weekEnding)
{
    return QLocale().toString(weekEnding, QLocale::ShortFormat);
}
