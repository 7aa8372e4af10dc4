/*
 * Checks the end-of-day screen against trade rows written by TillFixture and a cash count saved
 * through the cash count screen. Each test starts a new fixture with the clock on Friday 15 March
 * 2024. tradeADay fills a demo day whose figures are worked out in its comment. countTheTill must
 * run before the screen opens, because the screen reads the day's saved count on opening and warns
 * when there is none. EndOfDayScreen types terminal amounts into the edit boxes, and the tests
 * read the computed figure and reconciliation boxes as text, including their locale and empty
 * forms.
 */
#include "config/Config.h"
#include "selling/Refund.h"
#include "selling/StoredDocument.h"
#include "store/Sql.h"
#include "store/fDM.h"
#include "till/fCashCount.h"
#include "till/fEndOfDay.h"

#include "LocaleScope.h"
#include "ScreenDriver.h"
#include "TillFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {
const QDate Friday(2024, 3, 15);

QDateTime at(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

// The end of day as the control panel shows it.
class EndOfDayScreen : public ScreenDriver
{
public:
    // The window is only shown, not activated. type() sets a box's text without leaving it, and
    // the reconciliation boxes are checked right after, so they follow the text as it changes.
    EndOfDayScreen()
        : ScreenDriver(screen)
    {
        screen.show();
    }

    void type(const QString &box, const QString &amount) const
    {
        child<QLineEdit>(box)->clear();
        typeInto(box, amount);
    }

    TfrmEndOfDay screen;
};

// Counts the drawer on the cash count screen and saves it (Save enters every count).
void countTheTill(const QList<QPair<QString, QString>> &counts)
{
    // The cash count form lives only for this call; its saved row is what the end-of-day screen
    // reads later.
    TfrmCashCount screen;
    screen.show();
    const ScreenDriver driver(screen);
    for (const auto &[box, count] : counts)
        driver.setText(box, count);
    // btnCancel is the Save action on this screen, as its tool tip shows.
    driver.trigger(u"btnCancel"_s);
}

// A day at the demo shop, Friday 15 March 2024, with a float of 100:
//   A  cash   40.00, tax 2.80                     paid  42.80  items 2 tubes, 1 lube (refunded)
//   B  Visa  100.00 less 10% and a 5 coupon, tax 5.95  paid  90.95  1 helmet
//   C  Debit  34.95, tax 2.45                     paid  37.40  1 chain
//   D  MC     65.00 work order picked up, tax 4.55 paid  69.55  1 tune-up
//   E  Cash   15.00 work order still in the shop           1 flat repair
//   the lube of A refunded: 9.50 and 0.67 tax; a paid-out of 12.25;
//   and on Thursday a cash sale of 500, a refund of 3 and a paid-out of 99.
// The drawer holds the float, A's cash, less the refund and the paid-out:
// 100 + 42.80 - 10.17 - 12.25 = 120.38.
void tradeADay(TillFixture &till)
{
    // A float of 100 becomes LessFloat and is taken from the counted 120.38, leaving 20.38 to
    // bank.
    till.config().Float = 100;
    // The lube line {0, 1} keeps no piece and has one refunded, so A adds 2 items to the day's 5.
    till.addSale({u"2403000001"_s, at(Friday, 9, 5), 1, 40, 0, 0, 2.80, false,
                  {{u"TUBE700"_s, {2, 0}}, {u"LUBE"_s, {0, 1}}}});
    till.addSale({u"2403000002"_s, at(Friday, 10, 15), 2, 100, 0.10, 5, 5.95, false, {{u"HELMET-M"_s, {1, 0}}}});
    till.addSale({u"2403000003"_s, at(Friday, 11, 0), 5, 34.95, 0, 0, 2.45, false, {{u"CHAIN11"_s, {1, 0}}}});
    till.addSale({u"2403000004"_s, at(Friday, 14, 30), 3, 65, 0, 0, 4.55, false, {{u"TUNEUP"_s, {1, 0}}}});
    // E is work in progress, so it counts as no customer, item or payment.
    till.addSale({u"2403000005"_s, at(Friday, 16, 0), 1, 15, 0, 0, 1.05, true, {{u"FLATFIX"_s, {1, 0}}}});
    // The Thursday rows, one as late as 23:59, lie outside Friday and must leave every figure
    // unchanged.
    till.addSale({u"2403000006"_s, at(Friday.addDays(-1), 23, 59), 1, 500, 0, 0, 35, false,
                  {{u"LIGHTSET"_s, {3, 0}}}});
    till.addRefund(u"2403000001"_s, at(Friday, 15, 0), 9.50, 0.67);
    till.addRefund(u"2403000006"_s, at(Friday.addDays(-1), 12, 0), 3, 0.21);
    till.addPaidOut(at(Friday, 12, 0), 12.25);
    till.addPaidOut(at(Friday.addDays(-1), 12, 0), 99);
}

QStringList boxTexts(const ScreenDriver &screen, const QStringList &boxes)
{
    QStringList texts;
    for (const QString &box : boxes)
        texts.append(screen.text(box));
    return texts;
}

const QStringList figureBoxes{u"TotalCustomers"_s, u"AverageSale"_s, u"TotalItems"_s, u"ItemRatio"_s,
                              u"TotalSales"_s,     u"Refunds"_s,     u"PaidOuts"_s,   u"NetSales"_s,
                              u"Cash"_s,           u"Visa"_s,        u"MC"_s,         u"Amex"_s,
                              u"Debit"_s,          u"CashCount"_s,   u"LessFloat"_s};
const QStringList reconciliationBoxes{u"ToBank"_s, u"Total"_s, u"OverShort"_s, u"TerminalNet"_s, u"Difference"_s};
}

class TestFrmEndOfDay : public QObject
{
    Q_OBJECT

    std::unique_ptr<TillFixture> till;

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        // The clock stands at 10:30, yet sales later that Friday still count, so the figures take
        // in the whole date.
        till->setToday(Friday);
    }
    void cleanup() { till.reset(); }

    void opensWithItsBoxesAndToolBar()
    {
        // An empty count is saved so that the missing-count warning does not appear.
        countTheTill({});
        EndOfDayScreen screen;
        QCOMPARE(screen.screen.windowTitle(), u"End Of Day"_s);
        const QStringList captions = VisibleLabels(screen.screen);
        for (const QString &caption :
             {u"Total customers:"_s, u"Average sale:"_s, u"Total items:"_s, u"Item ratio:"_s, u"Total sales:"_s,
              u"Refunds:"_s, u"Paid outs:"_s, u"Net sales:"_s, u"Cash:"_s, u"Visa:"_s, u"MC:"_s, u"Amex:"_s,
              u"Debit:"_s, u"Cash count:"_s, u"Les float:"_s, u"To bank:"_s, u"Total:"_s, u"Over/Short:"_s,
              u"Host net:"_s, u"Terminal net:"_s, u"Difference:"_s})
            QVERIFY2(captions.contains(caption), qPrintable(caption));
        // Visa has two captions: one for the sales figure and one for the typed terminal amount.
        QCOMPARE(captions.count(u"Visa:"_s), 2);
        const QStringList typed{u"edtVisa"_s, u"edtMC"_s, u"edtAmex"_s, u"edtDebit"_s, u"edtHostNet"_s};
        for (const QString &box : typed) {
            QVERIFY(screen.child(box)->isEnabled());
            QCOMPARE(screen.text(box), u"0"_s);
        }
        for (const QString &box : figureBoxes + reconciliationBoxes)
            QVERIFY2(!screen.child(box)->isEnabled(), qPrintable(box));
        QStringList order;
        for (QAction *action : screen.child<QToolBar>(u"ToolBar1"_s)->actions())
            order.append(action->isSeparator() ? u"|"_s : action->objectName() + u'=' + action->toolTip());
        QCOMPARE(order, (QStringList{u"btnCancel=Save  cash count (Ctrl+S)"_s, u"btnPrint=Print preview  cash count"_s,
                                     u"btnCustHist=Print cash count (Ctrl+P)"_s, u"|"_s,
                                     u"btnHome=Return to control panel (Alt+H)"_s, u"|"_s, u"ToolButton2=Help (F1)"_s}));
        screen.trigger(u"ToolButton2"_s);
        QCOMPARE(till->env().shell().help.last().topic, 190);
    }

    // Every box of the demo day, worked out by hand above; the till balances.
    void aDayOfTradeAddsUp()
    {
        tradeADay(*till);
        countTheTill({{u"x100"_s, u"1"_s}, {u"x20"_s, u"1"_s}, {u"x25c"_s, u"1"_s}, {u"x10c"_s, u"1"_s},
                      {u"x1c"_s, u"3"_s}});
        EndOfDayScreen screen;
        QVERIFY2(till->env().dialogs().shown.isEmpty(), qPrintable(till->env().dialogs().shownTexts().join(u"\n"_s)));
        // Worked: 4 customers (A to D). Total sales are 40 + 100 + 34.95 + 65 = 239.95, and the
        // average is (239.95 - 9.5) / 4 = 57.6125. Items are 2 + 1 + 1 + 1 = 5, so the ratio is 5
        // / 4 = 1.25. Net sales are 239.95 - 9.5 - 12.25 = 218.2. Payment boxes take the net sale
        // before discount and tax, so Visa shows 100.
        QCOMPARE(boxTexts(screen, figureBoxes),
                 (QStringList{u"4"_s, u"57.6125"_s, u"5"_s, u"1.25"_s, u"239.95"_s, u"9.5"_s, u"12.25"_s,
                              u"218.2"_s, u"40"_s, u"100"_s, u"65"_s, u"0"_s, u"34.95"_s, u"120.38"_s,
                              u"100"_s}));
        // Before any terminal amount is typed, Total is 0 and TerminalNet is what the card sales
        // were paid, 90.95 + 69.55 + 37.40 = 197.9. With the cash balanced, OverShort (Total less
        // TerminalNet) and Difference (host net less TerminalNet) are both -197.9.
        QCOMPARE(boxTexts(screen, reconciliationBoxes),
                 (QStringList{u"20.38"_s, u"0"_s, u"-197.9"_s, u"197.9"_s, u"-197.9"_s}));
        screen.type(u"edtVisa"_s, u"90.95"_s);
        screen.type(u"edtMC"_s, u"69.55"_s);
        screen.type(u"edtDebit"_s, u"37.40"_s);
        screen.type(u"edtHostNet"_s, u"197.90"_s);
        QCOMPARE(boxTexts(screen, reconciliationBoxes),
                 (QStringList{u"20.38"_s, u"197.9"_s, u"0"_s, u"197.9"_s, u"0"_s}));
        // A balanced till shows OverShort in the screen's own disabled text colour, not red.
        QCOMPARE(screen.child(u"OverShort"_s)->palette().color(QPalette::Disabled, QPalette::Text),
                 screen.screen.palette().color(QPalette::Disabled, QPalette::Text));
    }

    void aShortTillShowsRed_data()
    {
        QTest::addColumn<QString>("visa");
        QTest::addColumn<QString>("overShort");
        QTest::addColumn<bool>("red");
        // A Visa amount 10 short of 90.95 gives OverShort -10 and red; 91 gives +0.05, an over,
        // which stays uncoloured. Difference is 200 - 197.9 = 2.1 in both rows.
        QTest::newRow("short by 10") << u"80.95"_s << u"-10"_s << true;
        QTest::newRow("over by 0.05") << u"91"_s << u"0.05"_s << false;
    }

    void aShortTillShowsRed()
    {
        QFETCH(QString, visa);
        QFETCH(QString, overShort);
        QFETCH(bool, red);
        tradeADay(*till);
        countTheTill({{u"x100"_s, u"1"_s}, {u"x20"_s, u"1"_s}, {u"x25c"_s, u"1"_s}, {u"x10c"_s, u"1"_s},
                      {u"x1c"_s, u"3"_s}});
        EndOfDayScreen screen;
        screen.type(u"edtVisa"_s, visa);
        screen.type(u"edtMC"_s, u"69.55"_s);
        screen.type(u"edtDebit"_s, u"37.4"_s);
        screen.type(u"edtHostNet"_s, u"200"_s);
        QCOMPARE(screen.text(u"OverShort"_s), overShort);
        QCOMPARE(screen.text(u"Difference"_s), u"2.1"_s);
        const QColor shown = screen.child(u"OverShort"_s)->palette().color(QPalette::Disabled, QPalette::Text);
        QCOMPARE(shown == QColor(Qt::red), red);
    }

    // A refund stored as the refund screen stores it: its amount and tax
    // are handed back from the drawer, its piece is no longer sold.
    void aStoredRefundIsPaidOutOfTheTill()
    {
        till->addSale({u"2403000001"_s, at(Friday, 9), 1, 19, 0, 0, 1.33, false, {{u"LUBE"_s, {2, 0}}}});
        StoredDocument slip;
        // The refund of one lube at a 0.07 tax rate is 9.5 plus 0.67 tax, and the sale line's kept
        // quantity falls from 2 to 1.
        StoreRefund(till->dm(), {u"2403000001"_s, u"Dana Whitfield"_s, u"Leaking"_s, {{u"LUBE"_s, u"1"_s}}, u"S1"_s,
                                 0.07, false},
                    slip);
        countTheTill({{u"x10"_s, u"1"_s}, {u"x10c"_s, u"1"_s}, {u"x5c"_s, u"1"_s}, {u"x1c"_s, u"1"_s}});
        EndOfDayScreen screen;
        // Expected cash is 19 + 1.33 - 9.5 - 0.67 = 10.16, the same as counted, so OverShort is 0;
        // with no float set, ToBank equals the count.
        QCOMPARE(boxTexts(screen, {u"TotalItems"_s, u"Refunds"_s, u"NetSales"_s, u"CashCount"_s, u"ToBank"_s,
                                   u"OverShort"_s}),
                 (QStringList{u"1"_s, u"9.5"_s, u"9.5"_s, u"10.16"_s, u"10.16"_s, u"0"_s}));
    }

    void twoSalesAndARefund()
    {
        countTheTill({});
        till->addSale({u"2403000001"_s, at(Friday, 9), 1, 10, 0, 0, 0, false, {{u"LUBE"_s, {1, 0}}}});
        till->addSale({u"2403000002"_s, at(Friday, 11), 1, 30, 0, 0, 0, false, {{u"TUBE26"_s, {2, 0}}}});
        till->addRefund(u"2403000002"_s, at(Friday, 12), 5, 0);
        EndOfDayScreen screen;
        // The average is (40 - 5) / 2 = 17.5 and the ratio 3 / 2 = 1.5; with no paid-outs, the
        // PaidOuts box stays empty rather than showing 0.
        QCOMPARE(boxTexts(screen, {u"TotalCustomers"_s, u"TotalSales"_s, u"TotalItems"_s, u"AverageSale"_s,
                                   u"ItemRatio"_s, u"NetSales"_s, u"PaidOuts"_s}),
                 (QStringList{u"2"_s, u"40"_s, u"3"_s, u"17.5"_s, u"1.5"_s, u"35"_s, u""_s}));
    }

    // A quantity with a fraction (typed into the data manager) counts as it stands.
    void aFractionOfAPieceCounts()
    {
        countTheTill({});
        till->addSale({u"2403000001"_s, at(Friday, 9), 1, 10, 0, 0, 0, false, {{u"LUBE"_s, {1, 0}}, {u"TUBE26"_s, {2, 0}}}});
        // The quantity is written through SQL because addSale takes whole quantities; 1.5 + 2
        // gives 3.5 items.
        Sql::run(till->dm().DB(), u"UPDATE SaleItems SET Quantity = 1.5 WHERE ProductID = 'LUBE'"_s);
        EndOfDayScreen screen;
        QCOMPARE(screen.text(u"TotalItems"_s), u"3.5"_s);
    }

    void aDayWithoutSales()
    {
        countTheTill({});
        till->addPaidOut(at(Friday, 8), 12.25);
        till->addRefund(u"2402000001"_s, at(Friday, 9), 5, 0.35);
        EndOfDayScreen screen;
        // With no sales the sums come out empty, yet AverageSale and ItemRatio show 0 instead of
        // dividing by zero customers; net sales are -5 - 12.25 = -17.25.
        QCOMPARE(boxTexts(screen, {u"TotalCustomers"_s, u"TotalSales"_s, u"AverageSale"_s, u"ItemRatio"_s,
                                   u"NetSales"_s, u"TotalItems"_s, u"Cash"_s}),
                 (QStringList{u"0"_s, u""_s, u"0"_s, u"0"_s, u"-17.25"_s, u""_s, u"0"_s}));
        // Expected cash is -(12.25 + 5 + 0.35) = -17.6 against a count of 0, so OverShort comes
        // out at 17.6.
        QCOMPARE(screen.text(u"OverShort"_s), u"17.6"_s);
    }

    // Work in progress has not been paid: it counts under no payment type either.
    void workInProgressCountsNowhere()
    {
        countTheTill({});
        till->addSale({u"2403000001"_s, at(Friday, 9), 2, 50, 0, 0, 3.5, true, {{u"TUNEUP"_s, {1, 0}}}});
        EndOfDayScreen screen;
        QCOMPARE(boxTexts(screen, {u"TotalCustomers"_s, u"TotalSales"_s, u"Visa"_s, u"TerminalNet"_s}),
                 (QStringList{u"0"_s, u""_s, u"0"_s, u"0"_s}));
    }

    void onlyTheFiveNamesFillABox()
    {
        countTheTill({});
        // 'VISA' differs from 'Visa' by case and 'Check' matches no box, so only type 4 fills a
        // box (Amex 40). TotalSales still counts all three sales: 20 + 30 + 40 = 90.
        till->exec(u"INSERT INTO PaymentTypes (ID, PaymentType) VALUES (6, 'VISA'), (7, 'Check')"_s);
        till->addSale({u"2403000001"_s, at(Friday, 9), 6, 20, 0, 0, 0, false, {}});
        till->addSale({u"2403000002"_s, at(Friday, 9), 7, 30, 0, 0, 0, false, {}});
        till->addSale({u"2403000003"_s, at(Friday, 9), 4, 40, 0, 0, 0, false, {}});
        EndOfDayScreen screen;
        QCOMPARE(boxTexts(screen, {u"Cash"_s, u"Visa"_s, u"MC"_s, u"Amex"_s, u"Debit"_s, u"TotalSales"_s}),
                 (QStringList{u"0"_s, u"0"_s, u"0"_s, u"40"_s, u"0"_s, u"90"_s}));
    }

    void withoutACashCountTheCashierIsTold()
    {
        EndOfDayScreen screen;
        // With no saved count, the screen warns once on opening and shows the count as 0.
        QCOMPARE(till->env().dialogs().shownTexts(),
                 QStringList{u"The Cash Count should be done before the End of Day Report"_s});
        QCOMPARE(screen.text(u"CashCount"_s), u"0"_s);
    }

    void savingTwiceADayKeepsOneRecord()
    {
        countTheTill({});
        {
            EndOfDayScreen screen;
            screen.type(u"edtVisa"_s, u"10"_s);
            screen.trigger(u"btnCancel"_s);
            screen.type(u"edtVisa"_s, u"12.5"_s);
            screen.type(u"edtHostNet"_s, u"30"_s);
            screen.trigger(u"btnCancel"_s);
        }
        // The second save updates the same dated row instead of adding one.
        QCOMPARE(till->scalar(u"SELECT count(*) FROM EndOfDay"_s).toInt(), 1);
        QCOMPARE(till->scalar(u"SELECT Visa FROM EndOfDay WHERE Date = '2024-03-15'"_s).toDouble(), 12.5);
        QCOMPARE(till->scalar(u"SELECT HostNet FROM EndOfDay WHERE Date = '2024-03-15'"_s).toDouble(), 30.0);
        EndOfDayScreen again;
        // The typed terminal boxes are not loaded back from the saved row, so they open at 0.
        QCOMPARE(again.text(u"edtVisa"_s), u"0"_s);
    }

    void aCommaLocale()
    {
        LocaleScope locale(u"de_DE"_s);
        tradeADay(*till);
        countTheTill({{u"x100"_s, u"1"_s}, {u"x20"_s, u"1"_s}, {u"x25c"_s, u"1"_s}, {u"x10c"_s, u"1"_s},
                      {u"x1c"_s, u"3"_s}});
        EndOfDayScreen screen;
        QCOMPARE(screen.text(u"AverageSale"_s), u"57,6125"_s);
        screen.type(u"edtVisa"_s, u"90,95"_s);
        screen.type(u"edtMC"_s, u"69,55"_s);
        screen.type(u"edtDebit"_s, u"37,4"_s);
        // Comma input is parsed: the three card amounts sum to 197.9, matching TerminalNet, so
        // OverShort is 0 even with no host net typed.
        QCOMPARE(screen.text(u"OverShort"_s), u"0"_s);
        QCOMPARE(screen.text(u"ToBank"_s), u"20,38"_s);
    }

    // The report has the boxes as shown and the record as last saved.
    void previewShowsTheBoxesAndTheSavedRecord()
    {
        tradeADay(*till);
        countTheTill({{u"x100"_s, u"1"_s}, {u"x20"_s, u"1"_s}, {u"x25c"_s, u"1"_s}, {u"x10c"_s, u"1"_s},
                      {u"x1c"_s, u"3"_s}});
        EndOfDayScreen screen;
        screen.type(u"edtVisa"_s, u"90.95"_s);
        screen.trigger(u"btnCancel"_s);
        screen.type(u"edtVisa"_s, u"100"_s);
        screen.type(u"edtMC"_s, u"69.55"_s);
        screen.type(u"edtDebit"_s, u"37.4"_s);
        screen.trigger(u"btnPrint"_s);
        QCOMPARE(till->env().printing().previewed.size(), 1);
        const QString text = till->env().printing().previewed.first().toPlainText();
        // 90.95 is the saved Visa amount, while 206.95 = 100 + 69.55 + 37.4 is the Total as shown
        // and 9.05 its OverShort, so the report mixes the saved record with the current boxes.
        for (const QString &shown : {u"Harbour Street Cycles"_s, u"239.95"_s, u"57.6125"_s, u"120.38"_s,
                                     u"20.38"_s, u"90.95"_s, u"206.95"_s, u"9.05"_s})
            QVERIFY2(text.contains(shown), qPrintable(shown + u"\n"_s + text));
        screen.trigger(u"btnCustHist"_s);
        QCOMPARE(till->env().printing().printed.size(), 1);
    }

    void noPrinterNoReport()
    {
        countTheTill({});
        till->env().printing().printer.clear();
        EndOfDayScreen screen;
        screen.trigger(u"btnPrint"_s);
        QVERIFY(till->env().dialogs().lastText().startsWith(u"You do not have a default printer defined."_s));
        QVERIFY(till->env().printing().previewed.isEmpty());
    }
};

QTEST_MAIN(TestFrmEndOfDay)
#include "tst_fendofday.moc"
