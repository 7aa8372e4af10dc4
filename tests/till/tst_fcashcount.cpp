/*
 * Drives the cash count screen through its line edits and tool bar, and checks what it shows,
 * refuses and stores. Each test gets a new StoreFixture in init. CashCountScreen opens and
 * activates the form so that typing reaches the focused box, and count() types a value and presses
 * Tab so that the box's line is worked out on leaving it. Counts become line values and a total,
 * and Save writes one CashCount row per date. Preview, print and help go to the environment's
 * fakes, which the tests inspect afterwards.
 */
#include "till/CashCount.h"
#include "till/fCashCount.h"

#include "ConversionError.h"
#include "LocaleScope.h"
#include "ScreenDriver.h"
#include "StoreFixture.h"
#include "TillFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Count boxes for loose bills and coins, then for rolls; valueBoxes holds the matching line values
// in the same order.
const QStringList countBoxes{u"x100"_s, u"x50"_s, u"x20"_s, u"x10"_s, u"x5"_s, u"x2"_s, u"x1"_s, u"x25c"_s,
                             u"x10c"_s, u"x5c"_s, u"x1c"_s, u"r2"_s, u"r1"_s, u"r25c"_s, u"r10c"_s,
                             u"r5c"_s, u"r1c"_s};
const QStringList valueBoxes{u"t100"_s, u"t50"_s, u"t20"_s, u"t10"_s, u"t5"_s, u"t2"_s, u"t1"_s,
                             u"t25c"_s, u"t10c"_s, u"t5c"_s, u"t1c"_s, u"rt2"_s, u"rt1"_s, u"rt25c"_s,
                             u"rt10c"_s, u"rt5c"_s, u"rt1c"_s};

// The cash count as the control panel shows it, with the window active so
// that typing and leaving a box go through the keyboard focus.
class CashCountScreen : public ScreenDriver
{
public:
    CashCountScreen()
        : ScreenDriver(screen)
    {
        screen.show();
        screen.activateWindow();
        // Without an active window the key events sent by count() would reach no box, so the tests
        // cannot go on and this aborts.
        if (!QTest::qWaitForWindowActive(&screen))
            qFatal("the cash count did not become active");
    }

    // Types a count into its box and leaves it with Tab, as a cashier does.
    void count(const QString &box, const QString &typed) const
    {
        // Clearing first makes the typed text replace the current count instead of being added to
        // it.
        child<QLineEdit>(box)->clear();
        typeInto(box, typed);
        pressKey(Qt::Key_Tab);
    }

    TfrmCashCount screen;
};

// Reads one column of the CashCount row for a date, with the date written as ISO text in the WHERE
// clause.
QString storedText(StoreFixture &store, const QString &field, const QDate &day)
{
    return store.scalar(u"SELECT "_s + field + u" FROM CashCount WHERE CountDate = '"_s + day.toString(Qt::ISODate)
                        + u"'"_s)
        .toString();
}
}

class TestFrmCashCount : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;

private slots:
    void init() { store = std::make_unique<StoreFixture>(); }
    void cleanup() { store.reset(); }

    void opensWithEveryBoxAtZero()
    {
        CashCountScreen screen;
        QCOMPARE(screen.screen.windowTitle(), u"Cash Count"_s);
        const QStringList captions = VisibleLabels(screen.screen);
        for (const QString &caption : {u"X $100"_s, u"X $50"_s, u"X $20"_s, u"X $10"_s, u"X $5"_s, u"X $2"_s,
                                       u"X $1"_s, u"X 25 cents"_s, u"X 10 cents"_s, u"X 5 cents"_s, u"X 1 cent"_s,
                                       u"Rolled Currency"_s, u"Total:"_s})
            QVERIFY2(captions.contains(caption), qPrintable(caption));
        // The one-cent caption shows twice: once for loose cents and once under the rolled
        // currency.
        QCOMPARE(captions.count(u"X 1 cent"_s), 2);
        for (const QString &box : countBoxes) {
            QCOMPARE(screen.text(box), u"0"_s);
            QVERIFY(screen.child(box)->isEnabled());
        }
        // Line values and the total are worked out by the screen, so their boxes are disabled and
        // only the count boxes take input.
        for (const QString &box : valueBoxes + QStringList{u"Total"_s}) {
            QCOMPARE(screen.text(box), u"0"_s);
            QVERIFY(!screen.child(box)->isEnabled());
        }
        const QList<QPair<QString, QString>> hints{{u"ToolButton1"_s, u"Clear fields"_s},
                                                   {u"btnCancel"_s, u"Save  cash count (Ctrl+S)"_s},
                                                   {u"btnPrint"_s, u"Print preview  cash count"_s},
                                                   {u"btnCustHist"_s, u"Print cash count (Ctrl+P)"_s},
                                                   {u"btnHome"_s, u"Return to control panel (Alt+H)"_s},
                                                   {u"ToolButton2"_s, u"Help (F1)"_s}};
        const QList<QAction *> actions = screen.child<QToolBar>(u"ToolBar1"_s)->actions();
        QStringList order;
        for (QAction *action : actions)
            order.append(action->isSeparator() ? u"|"_s : action->objectName());
        QCOMPARE(order, (QStringList{u"ToolButton1"_s, u"btnCancel"_s, u"btnPrint"_s, u"btnCustHist"_s, u"|"_s,
                                     u"btnHome"_s, u"|"_s, u"ToolButton2"_s}));
        for (const auto &[name, hint] : hints)
            QCOMPARE(screen.child<QAction>(name)->toolTip(), hint);
        // Home closes the dialog with Accepted rather than Rejected.
        screen.trigger(u"btnHome"_s);
        QVERIFY(!screen.screen.isVisible());
        QCOMPARE(screen.screen.result(), int(QDialog::Accepted));
    }

    void leavingABoxShowsItsLine_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("valueBox");
        QTest::addColumn<QString>("value");
        QTest::newRow("3 quarters") << u"x25c"_s << u"3"_s << u"3"_s << u"t25c"_s << u"0.75"_s;
        QTest::newRow("2 hundreds") << u"x100"_s << u"2"_s << u"2"_s << u"t100"_s << u"200"_s;
        QTest::newRow("7 dimes") << u"x10c"_s << u"7"_s << u"7"_s << u"t10c"_s << u"0.7"_s;
        QTest::newRow("3 dimes") << u"x10c"_s << u"3"_s << u"3"_s << u"t10c"_s << u"0.3"_s;
        // A roll's line is the value of whole rolls: one roll of cents is 0.5 and one roll of
        // toonies is 50.
        QTest::newRow("a roll of cents") << u"r1c"_s << u"1"_s << u"1"_s << u"rt1c"_s << u"0.5"_s;
        QTest::newRow("a roll of toonies") << u"r2"_s << u"1"_s << u"1"_s << u"rt2"_s << u"50"_s;
        // Loose dollar bills take a fractional count; the same 2.5 in the fives or quarters box is
        // refused further down.
        QTest::newRow("2.5 dollar bills") << u"x1"_s << u"2.5"_s << u"2.5"_s << u"t1"_s << u"2.5"_s;
        QTest::newRow("minus 3 tens") << u"x10"_s << u"-3"_s << u"-3"_s << u"t10"_s << u"-30"_s;
        // Text after the leading number is dropped from the box, and text with no number at all
        // reads as 0.
        QTest::newRow("text after the count") << u"x20"_s << u"12abc"_s << u"12"_s << u"t20"_s << u"240"_s;
        QTest::newRow("2.50 dollar bills") << u"x1"_s << u"2.50"_s << u"2.5"_s << u"t1"_s << u"2.5"_s;
        QTest::newRow("no number") << u"x5c"_s << u"abc"_s << u"0"_s << u"t5c"_s << u"0"_s;
        QTest::newRow("emptied") << u"x50"_s << u""_s << u"0"_s << u"t50"_s << u"0"_s;
    }

    void leavingABoxShowsItsLine()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, count);
        QFETCH(QString, valueBox);
        QFETCH(QString, value);
        CashCountScreen screen;
        screen.count(box, typed);
        QCOMPARE(screen.text(box), count);
        QCOMPARE(screen.text(valueBox), value);
        // With only one line filled, the total equals that line's value.
        QCOMPARE(screen.text(u"Total"_s), value);
    }

    void theTotalAddsEveryLine()
    {
        CashCountScreen screen;
        screen.count(u"x25c"_s, u"3"_s);
        screen.count(u"x100"_s, u"2"_s);
        // Worked: 3 x 0.25 + 2 x 100 = 200.75. Adding 2.5 dollar bills and two rolls of dimes at 5
        // each gives 200.75 + 2.5 + 10 = 213.25.
        QCOMPARE(screen.text(u"Total"_s), u"200.75"_s);
        screen.count(u"x1"_s, u"2.5"_s);
        screen.count(u"r10c"_s, u"2"_s);
        QCOMPARE(screen.text(u"Total"_s), u"213.25"_s);
    }

    // A count that is no whole number, or whose value leaves the range of
    // the arithmetic, is refused; the line and the total keep what they showed.
    void aCountThatDoesNotConvertIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("valueBox");
        QTest::newRow("2.5 fives") << u"x5"_s << u"2.5"_s << u"t5"_s;
        QTest::newRow("2.5 quarters") << u"x25c"_s << u"2.5"_s << u"t25c"_s;
        // 3000000000 is above the largest 32-bit int, 2147483647, as a count. 30000000 hundreds is
        // 3000000000 as a value, and -50000000 rolls of toonies at 50 each is -2500000000, below
        // the smallest.
        QTest::newRow("too many to count") << u"x20"_s << u"3000000000"_s << u"t20"_s;
        QTest::newRow("hundreds beyond the range") << u"x100"_s << u"30000000"_s << u"t100"_s;
        QTest::newRow("rolls beyond the range") << u"r2"_s << u"-50000000"_s << u"rt2"_s;
    }

    void aCountThatDoesNotConvertIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, valueBox);
        CashCountScreen screen;
        // Filling the ten and the tested box first leaves nonzero values, so an unchanged line and
        // total after the refusal is a real check and not a zero that stayed zero.
        screen.count(u"x10"_s, u"1"_s);
        screen.count(box, u"1"_s);
        const QString valueBefore = screen.text(valueBox);
        const QString totalBefore = screen.text(u"Total"_s);
        screen.count(box, typed);
        QCOMPARE(store->env().dialogs().lastText(), u"'"_s + typed + u"' is not a valid integer value"_s);
        // The refused text stays in the box while its line keeps the earlier value.
        QCOMPARE(screen.text(box), typed);
        QCOMPARE(screen.text(valueBox), valueBefore);
        QCOMPARE(screen.text(u"Total"_s), totalBefore);
    }

    void theLargestCountsStillConvert()
    {
        const CashCountLine &hundreds = CashCountLines().first();
        // 21474836 x 100 = 2147483600 still fits a 32-bit int; 21474837 x 100 = 2147483700 does
        // not, so it raises the conversion error.
        QCOMPARE(CountValue(hundreds, u"21474836"_s), u"2147483600"_s);
        QCOMPARE(CountValue(hundreds, u"-21474836"_s), u"-2147483600"_s);
        QCOMPARE(conversionErrorOf([&] { CountValue(hundreds, u"21474837"_s); }),
                 u"'21474837' is not a valid integer value"_s);
    }

    void aCommaLocaleShowsCommas()
    {
        LocaleScope locale(u"de_DE"_s);
        CashCountScreen screen;
        screen.count(u"x25c"_s, u"3"_s);
        screen.count(u"x1"_s, u"2,5"_s);
        QCOMPARE(screen.text(u"t25c"_s), u"0,75"_s);
        QCOMPARE(screen.text(u"t1"_s), u"2,5"_s);
        QCOMPARE(screen.text(u"Total"_s), u"3,25"_s);
        screen.click(u"btnCancel"_s);
        // The shown text uses the locale's comma, but the stored column holds a number, which
        // reads back as 3.25.
        QCOMPARE(store->scalar(u"SELECT CashCount FROM CashCount"_s).toDouble(), 3.25);
    }

    void clearFieldsSetsEveryBoxToZero()
    {
        CashCountScreen screen;
        screen.count(u"x100"_s, u"2"_s);
        screen.count(u"r1"_s, u"1"_s);
        screen.trigger(u"ToolButton1"_s);
        for (const QString &box : countBoxes + valueBoxes + QStringList{u"Total"_s})
            QCOMPARE(screen.text(box), u"0"_s);
        // Clearing resets only the screen; with nothing saved yet, no CashCount row exists.
        QCOMPARE(store->count(u"CashCount"_s), 0);
    }

    // The day has one record, changed in place; the next day has its own.
    void savingTwiceADayKeepsOneRecord()
    {
        const QDate friday(2024, 3, 15);
        {
            CashCountScreen screen;
            screen.count(u"x100"_s, u"2"_s);
            screen.trigger(u"btnCancel"_s);
            screen.count(u"x100"_s, u"3"_s);
            screen.count(u"x1c"_s, u"7"_s);
            screen.trigger(u"btnCancel"_s);
        }
        QCOMPARE(store->count(u"CashCount"_s), 1);
        // The second save replaced the first. Its 3 hundreds and 7 cents, 300 + 0.07 = 300.07, are
        // in the single row for the fixture's date, 2024-03-15.
        QCOMPARE(storedText(*store, u"X100"_s, friday), u"3"_s);
        QCOMPARE(storedText(*store, u"X1c"_s, friday), u"7"_s);
        QCOMPARE(storedText(*store, u"CashCount"_s, friday), u"300.07"_s);
        // With the clock moved on a day, the screen opens empty and its save adds a second row,
        // leaving Friday's as it was.
        store->env().clock().current = store->env().clock().current.addDays(1);
        {
            CashCountScreen screen;
            QCOMPARE(screen.text(u"x100"_s), u"0"_s);
            screen.count(u"x50"_s, u"1"_s);
            screen.trigger(u"btnCancel"_s);
        }
        QCOMPARE(store->count(u"CashCount"_s), 2);
        QCOMPARE(storedText(*store, u"X100"_s, friday), u"3"_s);
    }

    // A count typed and saved without leaving its box (the tool bar takes
    // no focus) is entered before it is stored.
    void saveEntersTheBoxBeingTypedInto()
    {
        CashCountScreen screen;
        // typeInto without Tab leaves the focus in x20, and triggering the action does not take
        // it, so Save itself must enter the box: 4 x 20 = 80.
        screen.typeInto(u"x20"_s, u"4"_s);
        screen.trigger(u"btnCancel"_s);
        QCOMPARE(screen.text(u"t20"_s), u"80"_s);
        QCOMPARE(storedText(*store, u"CashCount"_s, QDate(2024, 3, 15)), u"80"_s);
    }

    void aCountThatDoesNotConvertIsNotSaved()
    {
        CashCountScreen screen;
        screen.count(u"x5"_s, u"2.5"_s);
        // Clearing the dialog log shows that the message comes from Save and not from leaving the
        // box.
        store->env().dialogs().clear();
        screen.trigger(u"btnCancel"_s);
        QCOMPARE(store->env().dialogs().lastText(), u"'2.5' is not a valid integer value"_s);
        QCOMPARE(store->count(u"CashCount"_s), 0);
    }

    void reopeningShowsTheDaysCount()
    {
        {
            CashCountScreen screen;
            screen.count(u"x1"_s, u"2.5"_s);
            screen.count(u"r25c"_s, u"2"_s);
            screen.trigger(u"btnCancel"_s);
        }
        CashCountScreen screen;
        QCOMPARE(screen.text(u"x1"_s), u"2.5"_s);
        QCOMPARE(screen.text(u"r25c"_s), u"2"_s);
        // Two rolls of quarters at 10 each give 20, and the total 2.5 + 20 = 22.5 is worked out
        // again from the stored counts on opening.
        QCOMPARE(screen.text(u"rt25c"_s), u"20"_s);
        QCOMPARE(screen.text(u"x100"_s), u"0"_s);
        QCOMPARE(screen.text(u"Total"_s), u"22.5"_s);
    }

    // A count changed in the data manager to one that does not convert
    // still opens; Save names it and stores nothing.
    void aStoredCountThatDoesNotConvertOpens()
    {
        store->exec(u"INSERT INTO CashCount (CountDate, X5, X20, CashCount) VALUES ('2024-03-15', 2.5, 1, 32.5)"_s);
        CashCountScreen screen;
        QCOMPARE(screen.text(u"x5"_s), u"2.5"_s);
        // The stored 2.5 fives show as typed but are valued at 0, so the total holds only the
        // twenty. The stored CashCount of 32.5 stays untouched because Save refuses.
        QCOMPARE(screen.text(u"t5"_s), u"0"_s);
        QCOMPARE(screen.text(u"Total"_s), u"20"_s);
        screen.trigger(u"btnCancel"_s);
        QCOMPARE(store->env().dialogs().lastText(), u"'2.5' is not a valid integer value"_s);
        QCOMPARE(storedText(*store, u"CashCount"_s, QDate(2024, 3, 15)), u"32.5"_s);
    }

    void previewAndPrintShowTheStoredCount_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("printed");
        QTest::newRow("preview") << u"btnPrint"_s << false;
        QTest::newRow("print") << u"btnCustHist"_s << true;
    }

    void previewAndPrintShowTheStoredCount()
    {
        QFETCH(QString, button);
        QFETCH(bool, printed);
        CashCountScreen screen;
        screen.count(u"x20"_s, u"5"_s);
        screen.trigger(u"btnCancel"_s);
        // The count is changed to 6 twenties (120) without saving, so a report showing 100.00 and
        // not 120.00 proves that it reads the saved row.
        screen.count(u"x20"_s, u"6"_s);
        screen.trigger(button);
        FakePrinting &printing = store->env().printing();
        // Preview and print go to separate lists, and the other list must stay empty.
        const QList<PreparedReport> &shown = printed ? printing.printed : printing.previewed;
        QCOMPARE(shown.size(), 1);
        QCOMPARE((printed ? printing.previewed : printing.printed).size(), 0);
        const QString text = shown.first().toPlainText();
        QVERIFY2(text.contains(u"Count of 2024-03-15"_s), qPrintable(text));
        QVERIFY2(text.contains(u"100.00"_s), qPrintable(text));
        QVERIFY2(!text.contains(u"120.00"_s), qPrintable(text));
    }

    void previewOnADayWithoutACount()
    {
        CashCountScreen screen;
        screen.trigger(u"btnPrint"_s);
        QCOMPARE(store->env().printing().previewed.size(), 1);
        QVERIFY(store->env().printing().previewed.first().toPlainText().contains(
            u"No cash count has been saved for today."_s));
    }

    void noPrinterNoReport()
    {
        // With no default printer, each button shows its own message, hence two dialogs and no
        // report in either list.
        store->env().printing().printer.clear();
        CashCountScreen screen;
        screen.trigger(u"btnPrint"_s);
        screen.trigger(u"btnCustHist"_s);
        QCOMPARE(store->env().dialogs().shownTexts().size(), 2);
        QVERIFY(store->env().dialogs().lastText().startsWith(u"You do not have a default printer defined."_s));
        QVERIFY(store->env().printing().previewed.isEmpty());
        QVERIFY(store->env().printing().printed.isEmpty());
    }

    void helpOpensTopic180()
    {
        CashCountScreen screen;
        screen.trigger(u"ToolButton2"_s);
        QCOMPARE(store->env().shell().help.size(), 1);
        QCOMPARE(store->env().shell().help.first().topic, 180);
    }
};

QTEST_MAIN(TestFrmCashCount)
#include "tst_fcashcount.moc"
