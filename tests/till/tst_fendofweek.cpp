/*
 * Drives the end-of-week form through a test fixture that fixes today's date and seeds sales and
 * refunds, then checks the weekly grid, the three summary boxes, the toolbar and printing. Each
 * slot gets a fresh TillFixture from init and drops it in cleanup, and each test seeds its data
 * before it constructs EndOfWeekScreen. The screen wrapper shows the form and reads grid rows as
 * four strings: day, sales, customers and items.
 */
#include "till/fEndOfWeek.h"
#include "widgets/HeadedGrid.h"

#include "LocaleScope.h"
#include "ScreenDriver.h"
#include "TillFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {
// Falls in the week Monday 11 to Sunday 17 March 2024, which the sale dates in the tests straddle.
const QDate Wednesday(2024, 3, 13);

// Builds a date-time on the given day with seconds at zero, so 23:59 and 0:00 sit exactly one
// minute either side of midnight.
QDateTime at(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

// Owns the real form and shows it at once, so child lookups by object name and triggered actions
// work on a visible window.
class EndOfWeekScreen : public ScreenDriver
{
public:
    EndOfWeekScreen()
        : ScreenDriver(screen)
    {
        screen.show();
    }

    THeadedGrid *grid() const { return child<THeadedGrid>(u"sgWeeklySales"_s); }
    // Row 0 holds the headings, rows 1 to 7 Monday to Sunday, and row 8 the totals.
    QStringList row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells.append(grid()->cellText(column, row));
        return cells;
    }

    TfrmEndOfWeek screen;
};

using Sale = TillFixture::Sale;
}

// The fixture sits in a unique_ptr so that every test slot starts from a newly built fixture.
class TestFrmEndOfWeek : public QObject
{
    Q_OBJECT

    std::unique_ptr<TillFixture> till;

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        // With today a Wednesday, the screen's week ends on Sunday 17 March unless a test sets
        // another day.
        till->setToday(Wednesday);
    }
    void cleanup() { till.reset(); }

    void opensWithTheHeadingsAndToolBar()
    {
        EndOfWeekScreen screen;
        QCOMPARE(screen.screen.windowTitle(), u"End Of Week"_s);
        // Each caption is checked on its own, so the failure message names the one that is
        // missing.
        const QStringList captions = VisibleLabels(screen.screen);
        for (const QString &caption : {u"Week ending"_s, u"Weeks sales"_s, u"Weekly average sale:"_s,
                                       u"Weekly item ratio:"_s, u"Refunds this week:"_s})
            QVERIFY2(captions.contains(caption), qPrintable(caption));
        QCOMPARE(screen.grid()->columnCount(), 4);
        QCOMPARE(screen.grid()->rowCount(), 9);
        QCOMPARE(screen.row(0), (QStringList{u""_s, u"Sales"_s, u"Customers"_s, u"Items"_s}));
        QStringList days;
        for (int row = 1; row <= 8; ++row)
            days.append(screen.grid()->cellText(0, row));
        QCOMPARE(days, (QStringList{u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s,
                                    u"Totals"_s}));
        // The week-ending date is shown but cannot be edited.
        QVERIFY(!screen.child(u"edtWeekEnding"_s)->isEnabled());
        QStringList order;
        // Separators become "|" and actions become "name=tooltip", so one comparison checks both
        // the order and the tooltips.
        for (QAction *action : screen.child<QToolBar>(u"ToolBar1"_s)->actions())
            order.append(action->isSeparator() ? u"|"_s : action->objectName() + u'=' + action->toolTip());
        QCOMPARE(order, (QStringList{u"btnPrint=Print preview  cash count"_s, u"btnCustHist=Print cash count (Ctrl+P)"_s,
                                     u"|"_s, u"btnHome=Return to control panel (Alt+H)"_s, u"|"_s,
                                     u"ToolButton2=Help (F1)"_s}));
        screen.trigger(u"ToolButton2"_s);
        // The fake shell records each help request, and the last one must carry topic 200.
        QCOMPARE(till->env().shell().help.last().topic, 200);
    }

    // The week ends on the next Sunday, or on the Sunday after that when today is Sunday itself,
    // so Sunday 17 March shows 24 March.
    void theWeekEndsOnTheComingSunday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Wednesday") << Wednesday << u"3/17/24"_s;
        QTest::newRow("Saturday") << QDate(2024, 3, 16) << u"3/17/24"_s;
        QTest::newRow("Sunday") << QDate(2024, 3, 17) << u"3/24/24"_s;
        QTest::newRow("Monday") << QDate(2024, 3, 18) << u"3/24/24"_s;
    }

    void theWeekEndsOnTheComingSunday()
    {
        QFETCH(QDate, today);
        QFETCH(QString, shown);
        // The en_US locale makes the date read as M/d/yy, for example 3/17/24.
        LocaleScope locale(u"en_US"_s);
        till->setToday(today);
        EndOfWeekScreen screen;
        QCOMPARE(screen.text(u"edtWeekEnding"_s), shown);
    }

    // Only the week from Monday 11 to Sunday 17 March counts, by the day of
    // each sale and each refund.
    void theWeekIsCountedByWeekday()
    {
        // This January sale and its January refund fall outside the week and must not appear in
        // any row.
        till->addSale(Sale{u"2401000001"_s, at(QDate(2024, 1, 15), 10), 1, 50, 0, 0, 0, false,
                           {{u"LUBE"_s, {1, 0}}}});
        // One minute before Monday starts, so it stays out of the week.
        till->addSale(Sale{u"2403000001"_s, at(QDate(2024, 3, 10), 23, 59), 1, 7, 0, 0, 0, false,
                           {{u"LUBE"_s, {1, 0}}}});
        // Exactly midnight on Monday counts. Together with the 17:00 sale, Monday's sales are 20 +
        // 30.5 = 50.5 from two sales, shown as 2 customers.
        till->addSale(Sale{u"2403000002"_s, at(QDate(2024, 3, 11), 0, 0), 1, 20, 0, 0, 0, false,
                           {{u"TUBE26"_s, {2, 1}}, {u"LUBE"_s, {1, 0}}}});
        till->addSale(Sale{u"2403000003"_s, at(QDate(2024, 3, 11), 17), 2, 30.5, 0, 0, 0, false,
                           {{u"CHAIN11"_s, {1, 0}}}});
        // The sale with the true flag is the only one dated Thursday, yet the Thursday row stays
        // blank, so a sale with this flag is not counted.
        till->addSale(Sale{u"2403000004"_s, at(QDate(2024, 3, 14), 9), 2, 65, 0, 0, 0, true,
                           {{u"TUNEUP"_s, {1, 0}}}});
        till->addSale(Sale{u"2403000005"_s, at(QDate(2024, 3, 17), 23, 59), 1, 10, 0, 0, 0, false,
                           {{u"FLATFIX"_s, {1, 0}}}});
        // Midnight after Sunday already belongs to the next week.
        till->addSale(Sale{u"2403000006"_s, at(QDate(2024, 3, 18), 0, 0), 1, 99, 0, 0, 0, false,
                           {{u"FLATFIX"_s, {1, 0}}}});
        // The refund counts on Tuesday, the day it was made, and not on Monday when the sale was
        // made. It shows as -5 sales and -1 customer.
        till->addRefund(u"2403000002"_s, at(QDate(2024, 3, 12), 10), 5, 0.35);
        till->addRefund(u"2401000001"_s, at(QDate(2024, 1, 16), 10), 50, 3.5);
        EndOfWeekScreen screen;
        // Monday's sale of 3 tubes, 1 refunded the next day, is 2 items.
        QCOMPARE(screen.row(1), (QStringList{u"Mon"_s, u"50.5"_s, u"2"_s, u"4"_s}));
        QCOMPARE(screen.row(2), (QStringList{u"Tue"_s, u"-5"_s, u"-1"_s, u""_s}));
        QCOMPARE(screen.row(4), (QStringList{u"Thu"_s, u""_s, u""_s, u""_s}));
        QCOMPARE(screen.row(7), (QStringList{u"Sun"_s, u"10"_s, u"1"_s, u"1"_s}));
        // Totals: 50.5 - 5 + 10 = 55.5 sales, 2 - 1 + 1 = 2 customers and 4 + 1 = 5 items.
        QCOMPARE(screen.row(8), (QStringList{u"Totals"_s, u"55.5"_s, u"2"_s, u"5"_s}));
        // The average is 55.5 / 2 customers = 27.75, and the item ratio is 5 / 2 = 2.5.
        QCOMPARE(screen.text(u"edtWeeklyAverageSale"_s), u"27.75"_s);
        QCOMPARE(screen.text(u"edtWeeklyItemRatio"_s), u"2.5"_s);
        QCOMPARE(screen.text(u"edtRefundsThisWeek"_s), u"5"_s);
    }

    void anEmptyWeek()
    {
        // The week's only sale carries the true flag, so nothing counts.
        till->addSale(Sale{u"2403000001"_s, at(QDate(2024, 3, 12), 10), 1, 65, 0, 0, 0, true,
                           {{u"TUNEUP"_s, {1, 0}}}});
        EndOfWeekScreen screen;
        for (int row = 1; row <= 7; ++row)
            QCOMPARE(screen.row(row).mid(1), (QStringList{u""_s, u""_s, u""_s}));
        // Day rows stay blank, but the totals row still shows zeros.
        QCOMPARE(screen.row(8), (QStringList{u"Totals"_s, u"0"_s, u"0"_s, u"0"_s}));
        // With zero customers there is no average or ratio, and all three summary boxes are left
        // empty.
        QCOMPARE(screen.text(u"edtWeeklyAverageSale"_s), u""_s);
        QCOMPARE(screen.text(u"edtWeeklyItemRatio"_s), u""_s);
        QCOMPARE(screen.text(u"edtRefundsThisWeek"_s), u""_s);
    }

    void aCommaLocale()
    {
        // de_DE makes every amount use a comma as the decimal mark.
        LocaleScope locale(u"de_DE"_s);
        till->addSale(Sale{u"2403000001"_s, at(QDate(2024, 3, 11), 10), 1, 20.5, 0, 0, 0, false,
                           {{u"LUBE"_s, {1, 0}}}});
        till->addSale(Sale{u"2403000002"_s, at(QDate(2024, 3, 12), 10), 1, 10, 0, 0, 0, false,
                           {{u"LUBE"_s, {2, 0}}}});
        // A same-day refund of 0.25 leaves Monday at 20.5 - 0.25 = 20,25 and 1 - 1 = 0 customers.
        till->addRefund(u"2403000001"_s, at(QDate(2024, 3, 11), 11), 0.25, 0);
        EndOfWeekScreen screen;
        QCOMPARE(screen.row(1).mid(1), (QStringList{u"20,25"_s, u"0"_s, u"1"_s}));
        // Totals: 20.25 + 10 = 30,25 sales, 0 + 1 = 1 customer and 1 + 2 = 3 items. The average is
        // 30.25 / 1 = 30,25.
        QCOMPARE(screen.row(8).mid(1), (QStringList{u"30,25"_s, u"1"_s, u"3"_s}));
        QCOMPARE(screen.text(u"edtWeeklyAverageSale"_s), u"30,25"_s);
        QCOMPARE(screen.text(u"edtRefundsThisWeek"_s), u"0,25"_s);
    }

    void previewAndPrintWalkTheGrid()
    {
        till->addSale(Sale{u"2403000001"_s, at(QDate(2024, 3, 11), 10), 1, 20.5, 0, 0, 0, false,
                           {{u"LUBE"_s, {1, 0}}}});
        EndOfWeekScreen screen;
        // btnPrint previews and btnCustHist prints, so one trigger of each gives exactly one entry
        // in each list of the fake printing.
        screen.trigger(u"btnPrint"_s);
        screen.trigger(u"btnCustHist"_s);
        FakePrinting &printing = till->env().printing();
        QCOMPARE(printing.previewed.size(), 1);
        QCOMPARE(printing.printed.size(), 1);
        const QString text = printing.previewed.first().toPlainText();
        // The expected date is taken from the box itself, so the check follows whatever format the
        // locale gives it.
        for (const QString &shown : QStringList{u"Week ending "_s + screen.text(u"edtWeekEnding"_s), u"Customers"_s,
                                     u"Mon"_s, u"20.5"_s, u"Totals"_s, u"Weekly average sale"_s})
            QVERIFY2(text.contains(shown), qPrintable(shown + u"\n"_s + text));
    }

    void noPrinterNoReport()
    {
        // Clearing the fake default printer makes printing refuse with a message box, and nothing
        // is printed.
        till->env().printing().printer.clear();
        EndOfWeekScreen screen;
        screen.trigger(u"btnCustHist"_s);
        QVERIFY(till->env().dialogs().lastText().startsWith(u"You do not have a default printer defined."_s));
        QVERIFY(till->env().printing().printed.isEmpty());
    }
};

QTEST_MAIN(TestFrmEndOfWeek)
#include "tst_fendofweek.moc"
