/*
 * Qt Test cases for TAmountEdit. They check that setAmount shows a value with exactly two decimals
 * in the current locale while amount() reads back the value rounded to cents. They check that
 * applyAmountMask filters typed keys and right-aligns the text. They also check that focusing a
 * box that already holds text makes typing replace it, unless the focus came from a mouse click.
 */
#include "widgets/AmountEdit.h"

#include "LocaleScope.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestAmountEdit : public QObject
{
    Q_OBJECT

private slots:
    void showsFixedTwoDecimalsInFull_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // 9.701 shows as 9.70, and amount() matches round(970.1) / 100 = 9.70.
        QTest::newRow("plain") << u"C"_s << 9.701 << u"9.70"_s;
        QTest::newRow("negative") << u"C"_s << -1.5 << u"-1.50"_s;
        // Seven integer digits are shown in full, with no group separators and no exponent.
        QTest::newRow("seven digits") << u"C"_s << 1234567.891 << u"1234567.89"_s;
        QTest::newRow("comma locale") << u"de_DE"_s << 11.19 << u"11,19"_s;
    }

    void showsFixedTwoDecimalsInFull()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, shown);
        const LocaleScope localeScope(locale);
        TAmountEdit box;
        box.setAmount(value);
        QCOMPARE(box.text(), shown);
        QCOMPARE(box.amount(), std::round(value * 100) / 100);
    }

    void maskTakesOnlyAnAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("amount") << u"12.50"_s << u"12.50"_s;
        QTest::newRow("letters dropped") << u"1a2"_s << u"12"_s;
        // Typing stops after two decimals.
        QTest::newRow("third decimal dropped") << u"1.234"_s << u"1.23"_s;
        QTest::newRow("minus") << u"-3"_s << u"-3"_s;
    }

    void maskTakesOnlyAnAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TAmountEdit box;
        box.applyAmountMask();
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), kept);
        QCOMPARE(box.alignment() & Qt::AlignRight, Qt::AlignRight);
    }

    // Typing into a box that holds an amount replaces it, however the box got
    // the focus, except by a click, which places the cursor.
    void typingReplacesTheAmount_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<QString>("kept");
        QTest::newRow("window opened") << Qt::ActiveWindowFocusReason << u"46.25"_s;
        QTest::newRow("set by the screen") << Qt::OtherFocusReason << u"46.25"_s;
        QTest::newRow("tab") << Qt::TabFocusReason << u"46.25"_s;
        // With a click the existing 0 stays and the typed text follows it.
        QTest::newRow("click") << Qt::MouseFocusReason << u"046.25"_s;
    }

    void typingReplacesTheAmount()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(QString, kept);
        TAmountEdit box;
        // The box starts holding 0, which the other focus reasons must let typing replace.
        box.setText(u"0"_s);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // Clearing focus first makes setFocus a real focus change that carries the row's reason.
        box.clearFocus();
        box.setFocus(reason);
        QTest::keyClicks(&box, u"46.25"_s);
        QCOMPARE(box.text(), kept);
    }
};

QTEST_MAIN(TestAmountEdit)
#include "tst_amountedit.moc"
