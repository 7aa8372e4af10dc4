/*
 * Drives the hours-worked timesheet: a grid with one row per employee and one column per weekday
 * of the week ending on the coming Sunday, saved into the EmployeeHours table. Tests change cells
 * through HoursScreen, save by triggering btnCancel (the action whose tooltip reads Save), and
 * read back every stored record through queryRows, which sorts by employee and date. The fixture
 * seeded by init already holds employees E01, Dana Whitfield, and E02, Luis Ortega, and today is
 * fixed to Wednesday 13 March 2024. Other tests add employees or hours before building the screen,
 * and they check preview, printing and the comma locale.
 */
#include "till/fHoursWorked.h"
#include "widgets/HeadedGrid.h"

#include "LocaleScope.h"
#include "ScreenDriver.h"
#include "TillFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {
const QDate Wednesday(2024, 3, 13);
// Monday of the fixed week, the date behind the first day column.
const QDate Monday(2024, 3, 11);

class HoursScreen : public ScreenDriver
{
public:
    HoursScreen()
        : ScreenDriver(screen)
    {
        screen.show();
    }

    THeadedGrid *grid() const { return child<THeadedGrid>(u"sgEmployeeHours"_s); }
    // Column 0 holds the employee name and columns 1 to 7 Monday to Sunday. Row 0 holds the day
    // headings and each later row one employee.
    QStringList row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < 8; ++column)
            cells.append(grid()->cellText(column, row));
        return cells;
    }
    // Writes the cell's text directly, without an editor. cellText and setCellText take the column
    // first, while this helper takes the row first.
    void setHours(int row, int column, const QString &hours) const { grid()->setCellText(column, row, hours); }
    // btnCancel is the toolbar action that saves, as its tooltip shows.
    void save() const { trigger(u"btnCancel"_s); }

    TfrmHoursWorked screen;
};
}

class TestFrmHoursWorked : public QObject
{
    Q_OBJECT

    std::unique_ptr<TillFixture> till;

    // Every stored record as "employee day hours", in key order.
    QStringList queryRows()
    {
        // Fetches rows one at a time by OFFSET after counting them, so each record comes back as
        // one string such as "E01 2024-03-11 8.0", with Hours read back as a real.
        QStringList records;
        const int count = till->scalar(u"SELECT count(*) FROM EmployeeHours"_s).toInt();
        for (int at = 0; at < count; ++at)
            records.append(till->scalar(u"SELECT EmployeeID || ' ' || WorkDate || ' ' || Hours FROM EmployeeHours "
                                        "ORDER BY EmployeeID, WorkDate LIMIT 1 OFFSET ?"_s,
                                        {at})
                               .toString());
        return records;
    }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        till->setToday(Wednesday);
    }
    void cleanup() { till.reset(); }

    void opensWithTheWeekAndTheEmployees()
    {
        LocaleScope locale(u"en_US"_s);
        HoursScreen screen;
        QCOMPARE(screen.screen.windowTitle(), u"Hours Worked"_s);
        QVERIFY(VisibleLabels(screen.screen).contains(u"Week ending"_s));
        QVERIFY(VisibleLabels(screen.screen).contains(u"Employee hours"_s));
        QCOMPARE(screen.text(u"edtWeekEnding"_s), u"3/17/24"_s);
        QVERIFY(!screen.child(u"edtWeekEnding"_s)->isEnabled());
        THeadedGrid *grid = screen.grid();
        QCOMPARE(grid->columnCount(), 8);
        QCOMPARE(grid->rowCount(), 3);
        // The name column is 195 pixels wide and each day column 34, with rows 20 pixels high.
        QCOMPARE(grid->columnWidth(0), 195);
        QCOMPARE(grid->columnWidth(1), 34);
        QCOMPARE(grid->rowHeight(1), 20);
        QCOMPARE(screen.row(0), (QStringList{u""_s, u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s,
                                             u"Sun"_s}));
        QCOMPARE(screen.row(1).first(), u"Dana Whitfield"_s);
        QCOMPARE(screen.row(2).first(), u"Luis Ortega"_s);
        // item() takes the row first: a day cell is editable, while the name column and the
        // heading row are not.
        QVERIFY(grid->item(1, 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(1, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(grid->item(0, 1)->flags() & Qt::ItemIsEditable));
        QStringList order;
        for (QAction *action : screen.child<QToolBar>(u"ToolBar1"_s)->actions())
            order.append(action->isSeparator() ? u"|"_s : action->objectName() + u'=' + action->toolTip());
        QCOMPARE(order, (QStringList{u"btnCancel=Save  cash count (Ctrl+S)"_s, u"btnPrint=Print preview  cash count"_s,
                                     u"btnCustHist=Print cash count (Ctrl+P)"_s, u"|"_s,
                                     u"btnHome=Return to control panel (Alt+H)"_s, u"|"_s, u"ToolButton2=Help (F1)"_s}));
        screen.trigger(u"ToolButton2"_s);
        // The help action must open topic 210.
        QCOMPARE(till->env().shell().help.last().topic, 210);
    }

    // Monday's column is Monday 11 March, Sunday's Sunday 17 March.
    void savingStoresTheWeekByDay()
    {
        HoursScreen screen;
        // Row 1 is E01, column 1 is Monday 11 March and column 7 is Sunday 17 March.
        screen.setHours(1, 1, u"8"_s);
        screen.setHours(1, 7, u"7.5"_s);
        // Text that is not a number stores nothing: no record for E02 appears.
        screen.setHours(2, 3, u"abc"_s);
        screen.save();
        QCOMPARE(queryRows(), (QStringList{u"E01 2024-03-11 8.0"_s, u"E01 2024-03-17 7.5"_s}));
    }

    void anEntryIsChangedInPlace()
    {
        HoursScreen screen;
        screen.setHours(2, 1, u"8"_s);
        // A second save of the same cell rewrites the one record instead of adding another.
        screen.save();
        screen.setHours(2, 1, u"6"_s);
        screen.save();
        QCOMPARE(queryRows(), QStringList{u"E02 2024-03-11 6.0"_s});
        // Clearing the cell keeps the record and sets it to 0.0. Non-numeric text afterwards
        // leaves it at 0.0.
        screen.setHours(2, 1, u""_s);
        screen.save();
        QCOMPARE(queryRows(), QStringList{u"E02 2024-03-11 0.0"_s});
        screen.setHours(2, 1, u"abc"_s);
        screen.save();
        QCOMPARE(queryRows(), QStringList{u"E02 2024-03-11 0.0"_s});
    }

    // Hours typed into a cell and saved without leaving it are stored.
    void theCellBeingTypedIntoIsSaved()
    {
        HoursScreen screen;
        // The window must be active so that the typed keys reach the cell editor.
        screen.screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.screen));
        screen.grid()->setFocus();
        // Row 1, column 2 is E01 on Tuesday 12 March.
        screen.grid()->setCurrentCell(1, 2);
        screen.grid()->editItem(screen.grid()->currentItem());
        ScreenDriver::typeKeys(u"5.5"_s);
        // The value has not left the open editor yet, so the cell is still empty. The save must
        // take it from the editor.
        QCOMPARE(screen.grid()->cellText(2, 1), u""_s);
        screen.save();
        QCOMPARE(queryRows(), QStringList{u"E01 2024-03-12 5.5"_s});
    }

    // Records of other weeks are neither shown nor copied into this one.
    void onlyThisWeeksHoursAreShown()
    {
        // Only 12 March falls in the week. 5 and 19 March belong to the weeks before and after.
        till->addHours(u"E01"_s, QDate(2024, 3, 5), 4);
        till->addHours(u"E01"_s, QDate(2024, 3, 12), 6);
        till->addHours(u"E01"_s, QDate(2024, 3, 19), 9);
        HoursScreen screen;
        QCOMPARE(screen.row(1), (QStringList{u"Dana Whitfield"_s, u""_s, u"6"_s, u""_s, u""_s, u""_s, u""_s, u""_s}));
        // Saving must leave the other weeks' records as they were and add no copies.
        screen.save();
        QCOMPARE(queryRows(), (QStringList{u"E01 2024-03-05 4.0"_s, u"E01 2024-03-12 6.0"_s,
                                           u"E01 2024-03-19 9.0"_s}));
    }

    // Two employees of one name each keep their own hours.
    void rowsBelongToEmployeesNotNames()
    {
        // E03 shares E01's name, and its row comes third, after E02.
        till->addEmployee(u"E03"_s, u"Dana Whitfield"_s);
        till->addHours(u"E01"_s, Monday, 8);
        till->addHours(u"E03"_s, Monday, 3);
        HoursScreen screen;
        QCOMPARE(screen.row(1).mid(0, 2), (QStringList{u"Dana Whitfield"_s, u"8"_s}));
        QCOMPARE(screen.row(3).mid(0, 2), (QStringList{u"Dana Whitfield"_s, u"3"_s}));
        // The change goes to row 3, so only E03's record changes, from 3 to 4.
        screen.setHours(3, 1, u"4"_s);
        screen.save();
        QCOMPARE(queryRows(), (QStringList{u"E01 2024-03-11 8.0"_s, u"E03 2024-03-11 4.0"_s}));
    }

    void withoutEmployeesOnlyTheHeadings()
    {
        till->exec(u"DELETE FROM Employees"_s);
        HoursScreen screen;
        // Only the heading row remains, and saving writes nothing.
        QCOMPARE(screen.grid()->rowCount(), 1);
        screen.save();
        QVERIFY(queryRows().isEmpty());
    }

    void aCommaLocale()
    {
        LocaleScope locale(u"de_DE"_s);
        till->addHours(u"E02"_s, QDate(2024, 3, 15), 7.5);
        HoursScreen screen;
        // Column 5 is Friday 15 March, shown with a comma.
        QCOMPARE(screen.row(2).at(5), u"7,5"_s);
        // Column 6 is Saturday 16 March, and "2,25" is read as 2.25 under de_DE.
        screen.setHours(2, 6, u"2,25"_s);
        screen.save();
        QCOMPARE(queryRows(), (QStringList{u"E02 2024-03-15 7.5"_s, u"E02 2024-03-16 2.25"_s}));
    }

    // The time sheet is printed as shown, unsaved hours included, and the
    // day headings start every page.
    void previewPrintsTheGridAsShown()
    {
        // Employees E03 to E60, zero-padded to two digits, make the sheet run past one page.
        for (int employee = 3; employee <= 60; ++employee)
            till->addEmployee(u"E%1"_s.arg(employee, 2, 10, QChar(u'0')), u"Employee number %1"_s.arg(employee));
        HoursScreen screen;
        screen.setHours(1, 1, u"7.25"_s);
        screen.trigger(u"btnPrint"_s);
        // A preview does not save: the typed 7.25 is in the report but not in the table.
        QVERIFY(queryRows().isEmpty());
        QCOMPARE(till->env().printing().previewed.size(), 1);
        const PreparedReport &report = till->env().printing().previewed.first();
        const QString text = report.toPlainText();
        QVERIFY2(text.contains(u"7.25"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Employee number 60"_s), qPrintable(text));
        QVERIFY2(text.contains(u"week ending "_s + screen.text(u"edtWeekEnding"_s)), qPrintable(text));
        QVERIFY(report.pageCount() >= 2);
        // The PDF is converted with pdftotext, and its form feeds split the pages, so each printed
        // page can be checked for the day headings. The pdftotext program must be installed for
        // this test.
        const QString pdf = till->env().root() + u"sheet.pdf"_s;
        report.exportTo(pdf);
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(pdftotext.waitForFinished());
        const QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), report.pageCount());
        for (const QString &page : pages)
            QVERIFY2(page.contains(u"Mon"_s) && page.contains(u"Sun"_s), qPrintable(page));
        screen.trigger(u"btnCustHist"_s);
        QCOMPARE(till->env().printing().printed.size(), 1);
    }

    void noPrinterNoReport()
    {
        // With no default printer, the preview is refused with a message box and nothing is
        // previewed.
        till->env().printing().printer.clear();
        HoursScreen screen;
        screen.trigger(u"btnPrint"_s);
        QVERIFY(till->env().dialogs().lastText().startsWith(u"You do not have a default printer defined."_s));
        QVERIFY(till->env().printing().previewed.isEmpty());
    }
};

QTEST_MAIN(TestFrmHoursWorked)
#include "tst_fhoursworked.moc"
