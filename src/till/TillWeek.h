#pragma once

#include <QDate>
#include <QString>

// The week the till closes and the time sheet covers: Monday to the Sunday
// that ends it. On a Sunday that is the coming week's Sunday, as the shop
// closes the week it has just begun.
QDate WeekEnding(const QDate &today);
QDate WeekStart(const QDate &weekEnding);
// The week's end as the "Week ending" boxes show it: the locale's short date.
QString WeekEndingText(const QDate &weekEnding);
