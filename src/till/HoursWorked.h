#pragma once

#include "report/ReportRunning.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TDM;

// One employee's line of the weekly time sheet: the employee it belongs to
// (two employees may share a name), the name shown, and the hours of
// Monday ... Sunday as texts ("" for a day without a record).
struct HoursRow {
    QString employeeID;
    QString name;
    QStringList hours = QStringList(7);
};

// Every employee in the order of their key, with the hours recorded for the
// week that ends on weekEnding (Monday to Sunday); other weeks' records stay
// out of it.
QList<HoursRow> LoadHoursSheet(TDM &dm, const QDate &weekEnding);

// Stores the week's hours in one transaction: each day's record of each
// employee is changed in place, a day without a record gets one only for
// hours above 0. Hours are read leniently (abc is 0).
void SaveHoursSheet(TDM &dm, const QDate &weekEnding, const QList<HoursRow> &rows);

// The time sheet's column headings: the employee column, then Mon ... Sun.
QStringList HoursSheetHeadings();
