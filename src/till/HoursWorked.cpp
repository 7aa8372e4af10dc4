/*
 * Loads and saves a weekly hours sheet. Each row holds one employee with seven hour texts, Monday
 * to Sunday, read from tblEmployeeHours for the week ending on the given day. Saving writes every
 * employee's seven days back inside one transaction, one record per employee and day.
 */
#include "till/HoursWorked.h"

#include "config/TextHelpers.h"
#include "store/fDM.h"
#include "till/TillText.h"
#include "till/TillWeek.h"

using namespace Qt::StringLiterals;

namespace {
// Monday is column 0 of a row's hours, Sunday column 6.
int dayColumn(const QDate &day)
{
    // QDate::dayOfWeek gives 1 for Monday through 7 for Sunday.
    return day.dayOfWeek() - 1;
}

QStringList hoursOfTheWeek(TDM &dm, const QString &employeeID, const QDate &weekEnding)
{
    // Seven empty texts; a day with no record stays empty.
    QStringList hours(7);
    const Selection week{u"EmployeeID = ? AND WorkDate >= ? AND WorkDate <= ?"_s,
                         {employeeID, WeekStart(weekEnding), weekEnding}, {}};
    for (const TRecord &record : dm.tblEmployeeHours.rows(week))
        hours[dayColumn(record.asDate(u"WorkDate"_s))] = ShownValue(record.value(u"Hours"_s));
    return hours;
}

void saveDay(TDM &dm, const QString &employeeID, const QDate &day, const QString &typed)
{
    const double hours = LenientNumber(typed);
    std::optional<TRecord> record = dm.tblEmployeeHours.findKey({employeeID, day});
    // With no record, zero or negative hours create nothing. An existing record is updated, even
    // to 0, and never removed.
    if (!record) {
        if (hours <= 0)
            return;
        record = dm.tblEmployeeHours.newRecord();
        record->setValue(u"EmployeeID"_s, employeeID);
        record->setValue(u"WorkDate"_s, day);
    }
    record->setValue(u"Hours"_s, hours);
    dm.tblEmployeeHours.post(*record);
}
}

QList<HoursRow> LoadHoursSheet(TDM &dm, const QDate &weekEnding)
{
    dm.OpenTable(dm.tblEmployees);
    dm.OpenTable(dm.tblEmployeeHours);
    QList<HoursRow> rows;
    for (const TRecord &employee : dm.tblEmployees.rows()) {
        HoursRow row;
        row.employeeID = employee.asString(u"EmployeeID"_s);
        row.name = employee.asString(u"Name"_s);
        row.hours = hoursOfTheWeek(dm, row.employeeID, weekEnding);
        rows.append(row);
    }
    return rows;
}

void SaveHoursSheet(TDM &dm, const QDate &weekEnding, const QList<HoursRow> &rows)
{
    dm.OpenTable(dm.tblEmployeeHours);
    const QDate monday = WeekStart(weekEnding);
    // All days of all rows are saved in one transaction.
    dm.withTransaction([&] {
        for (const HoursRow &row : rows) {
            for (int day = 0; day < 7; ++day)
                saveDay(dm, row.employeeID, monday.addDays(day), row.hours.value(day));
        }
    });
}

QStringList HoursSheetHeadings()
{
    // The first heading is empty, over the name column.
    QStringList headings{QString()};
    for (int column = 1; column <= 7; ++column)
        headings.append(ShortDayName(column % 7 + 1));
    return headings;
}
