/*
 * Pins down the number and text helpers under chosen locales; LocaleScope switches the locale for
 * the length of a test, with point naming the C locale and comma naming de_DE. The lenient readers
 * pick the first number out of free text and raise a conversion error only on a malformed run,
 * while StrToFloat and StrToInt demand the whole text. GeneralNumberText, GeneralMoneyText and
 * FixedTwoDecimals write numbers out, and several tests tie writing to reading so that a value
 * shown reads back. The rest covers small string helpers, ISO date texts and day names.
 */
#include "config/TextHelpers.h"
#include "ConversionError.h"
#include "LocaleScope.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
const QString point = u"C"_s;
const QString comma = u"de_DE"_s;
}

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void lenientNumberReadsTheFirstNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // Reading starts at the first character that can begin a number, so "$12.50" gives 12.5,
        // and stops at the first that cannot continue it, so "10%" gives 10 and "1-2" gives 1;
        // text with no number gives 0.
        QTest::newRow("percent") << point << u"10%"_s << 10.0;
        QTest::newRow("leading blanks, unit") << point << u"   -3.5kg"_s << -3.5;
        QTest::newRow("no number") << point << u"abc"_s << 0.0;
        QTest::newRow("empty") << point << QString() << 0.0;
        QTest::newRow("minus inside") << point << u"1-2"_s << 1.0;
        QTest::newRow("currency") << point << u"$12.50"_s << 12.5;
        QTest::newRow("words after") << point << u"5 off"_s << 5.0;
        QTest::newRow("leading separator") << point << u".5"_s << 0.5;
        QTest::newRow("comma: currency") << comma << u"$12,50"_s << 12.5;
        // Under de_DE the point is no separator and ends the number, so "12.50" reads as 12.
        QTest::newRow("comma: point stops") << comma << u"12.50"_s << 12.0;
    }

    void lenientNumberReadsTheFirstNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, expected);
        LocaleScope localeScope(locale);
        QCOMPARE(LenientNumber(text), expected);
    }

    void lenientNumberRaisesOnAnInvalidNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The message quotes only the malformed run: "1,2,3 kg" quotes '1,2,3' without the unit,
        // and "x." quotes just '.'.
        QTest::newRow("two separators") << point << u"1.2.3"_s << u"'1.2.3' is not a valid floating point value"_s;
        QTest::newRow("lone minus") << point << u"-"_s << u"'-' is not a valid floating point value"_s;
        QTest::newRow("lone separator") << point << u"x."_s << u"'.' is not a valid floating point value"_s;
        QTest::newRow("comma: two separators") << comma << u"1,2,3 kg"_s << u"'1,2,3' is not a valid floating point value"_s;
    }

    void lenientNumberRaisesOnAnInvalidNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, message);
        LocaleScope localeScope(locale);
        // conversionErrorOf runs the lambda and returns the message of the conversion error it
        // raises, so rows compare messages rather than exception types.
        QCOMPARE(conversionErrorOf([&] { LenientNumber(text); }), message);
    }

    void lenientIntegerReadsTheFirstInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // A minus counts only right before the digits it signs: "12-3" gives 12 and "qty -42"
        // gives -42.
        QTest::newRow("minus inside") << u"12-3"_s << 12;
        QTest::newRow("minus, blank, digit") << u"- 5"_s << 5;
        QTest::newRow("minus, two blanks, digit") << u"-  5"_s << 0;
        QTest::newRow("letters around") << u"x7y"_s << 7;
        QTest::newRow("negative") << u"qty -42"_s << -42;
        QTest::newRow("no digits") << u"abc"_s << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("largest") << u"2147483647"_s << 2147483647;
    }

    void lenientIntegerReadsTheFirstInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(LenientInteger(text), expected);
    }

    void lenientIntegerRaisesOnAnInvalidInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("lone minus") << u"-"_s << u"'-' is not a valid integer value"_s;
        // One past the largest int raises, and the message quotes only the digits, not the leading
        // "n".
        QTest::newRow("too large") << u"n2147483648"_s << u"'2147483648' is not a valid integer value"_s;
    }

    void lenientIntegerRaisesOnAnInvalidInteger()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(conversionErrorOf([&] { LenientInteger(text); }), message);
    }

    void strToFloatUsesTheLocaleSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");
        QTest::newRow("point") << point << u"1.5"_s << true << 1.5;
        // Blanks around the number are allowed and an exponent is read: " -2.5E3 " gives -2500.
        QTest::newRow("point: exponent") << point << u" -2.5E3 "_s << true << -2500.0;
        // Only the locale's decimal separator is accepted; a thousands separator is refused, and a
        // value beyond double range raises rather than giving infinity.
        QTest::newRow("point: comma refused") << point << u"0,07"_s << false << 0.0;
        QTest::newRow("comma") << comma << u"0,07"_s << true << 0.07;
        QTest::newRow("comma: point refused") << comma << u"0.07"_s << false << 0.0;
        QTest::newRow("empty") << point << QString() << false << 0.0;
        QTest::newRow("thousands separator refused") << point << u"1,000.5"_s << false << 0.0;
        QTest::newRow("overflow") << point << u"1E999"_s << false << 0.0;
    }

    void strToFloatUsesTheLocaleSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        LocaleScope localeScope(locale);
        if (valid) {
            QCOMPARE(StrToFloat(text), expected);
        } else {
            QVERIFY_THROWS_EXCEPTION(EConvertError, StrToFloat(text));
        }
    }

    void strToIntReadsWholeNumbers()
    {
        QCOMPARE(StrToInt(u" -17 "_s), -17);
        // A fraction or an empty text raises EConvertError, while surrounding blanks are allowed.
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(u"1.5"_s));
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(QString()));
    }

    void isNumberTextFollowsTheNeutralRule_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // The rule ignores the locale: leading blanks pass, trailing ones fail, the point is the
        // separator even under de_DE, and an exponent needs digits.
        QTest::newRow("leading blanks") << point << u"  1.5"_s << true;
        QTest::newRow("trailing blank") << point << u"1.5 "_s << false;
        QTest::newRow("signed exponent") << point << u"-1e+5"_s << true;
        QTest::newRow("exponent without digits") << point << u"1e"_s << false;
        QTest::newRow("point only fraction") << point << u"+.5"_s << true;
        QTest::newRow("letters") << point << u"12a"_s << false;
        QTest::newRow("empty") << point << QString() << false;
        QTest::newRow("comma: point still") << comma << u"2.5"_s << true;
        QTest::newRow("comma: comma refused") << comma << u"2,5"_s << false;
    }

    void isNumberTextFollowsTheNeutralRule()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        LocaleScope localeScope(locale);
        QCOMPARE(IsNumberText(text), expected);
    }

    void generalNumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pointText");
        QTest::addColumn<QString>("commaText");
        // Texts keep 15 significant digits with the locale's separator: fixed form from 0.00001 up
        // to 999999999999999, exponent form with "E" outside that, so 0.000001 gives "1E-6" and
        // 1.5e20 gives "1.5E20".
        QTest::newRow("fraction") << 12.5 << u"12.5"_s << u"12,5"_s;
        QTest::newRow("rate") << 0.07 << u"0.07"_s << u"0,07"_s;
        QTest::newRow("whole") << 250.0 << u"250"_s << u"250"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s << u"0"_s;
        QTest::newRow("negative") << -1234567.25 << u"-1234567.25"_s << u"-1234567,25"_s;
        // 0.1 + 0.2 is just above 0.3 in binary, but its 15-digit text is "0.3".
        QTest::newRow("binary noise") << 0.1 + 0.2 << u"0.3"_s << u"0,3"_s;
        QTest::newRow("15 digits") << 1.23456789012345678 << u"1.23456789012346"_s << u"1,23456789012346"_s;
        QTest::newRow("smallest fixed") << 0.00001 << u"0.00001"_s << u"0,00001"_s;
        QTest::newRow("small") << 0.000001 << u"1E-6"_s << u"1E-6"_s;
        QTest::newRow("small with digits") << -0.00000015 << u"-1.5E-7"_s << u"-1,5E-7"_s;
        QTest::newRow("largest fixed") << 999999999999999.0 << u"999999999999999"_s << u"999999999999999"_s;
        // Rounded to 15 digits, 999999999999999.9 becomes 1000000000000000, which is past the
        // fixed range, so it is written "1E15".
        QTest::newRow("rounds up to 1E15") << 999999999999999.9 << u"1E15"_s << u"1E15"_s;
        QTest::newRow("10 to the 15th") << 1e15 << u"1E15"_s << u"1E15"_s;
        QTest::newRow("large") << 1.5e20 << u"1.5E20"_s << u"1,5E20"_s;
        QTest::newRow("very large") << 1e100 << u"1E100"_s << u"1E100"_s;
    }

    void generalNumberText()
    {
        QFETCH(double, value);
        QFETCH(QString, pointText);
        QFETCH(QString, commaText);
        LocaleScope localeScope(point);
        QCOMPARE(GeneralNumberText(value), pointText);
        localeScope.use(comma);
        QCOMPARE(GeneralNumberText(value), commaText);
    }

    // The general form is the 15-digit C form wherever that form is fixed:
    // sums of cents with their binary noise, thirds, and doubles of every
    // magnitude and length the fixed form covers.
    void generalNumberTextIsTheFifteenDigitForm()
    {
        LocaleScope localeScope(point);
        // The fixed seed makes every run check the same values.
        QRandomGenerator random(20261212);
        QList<double> values;
        double cents = 0;
        for (int n = 0; n < 2000; ++n) {
            // Steps of up to 999.99 build cent sums that carry binary noise, and their negative
            // thirds add long fractions.
            cents += random.bounded(100000) / 100.0;
            values << cents << -cents / 3;
            // bounded(-4, 15) picks exponents -4 to 14, and the two nextafter calls add the
            // doubles just below and just above each power of ten, where rounding changes the
            // number of digits.
            const double magnitude = std::pow(10.0, random.bounded(-4, 15));
            values << random.generateDouble() * magnitude << std::nextafter(magnitude, 0.0)
                   << std::nextafter(magnitude, 2 * magnitude);
        }
        for (const double value : values) {
            const QString fifteenDigits = QString::number(value, 'g', 15);
            // The 'g' text switches to exponent form outside its own fixed range; such values are
            // skipped because the general form writes exponents differently.
            if (!fifteenDigits.contains(u'e'))
                QCOMPARE(GeneralNumberText(value), fifteenDigits);
        }
    }

    void generalNumberTextReadsBack()
    {
        LocaleScope localeScope(comma);
        // Under de_DE the text is written with a comma and StrToFloat reads the same separator;
        // these values need at most 15 digits, so they come back exactly.
        for (const double value : {0.07, 1.5e20, -0.000001, 123456.789})
            QCOMPARE(StrToFloat(GeneralNumberText(value)), value);
        // Past the 15 digits the text keeps, the value read back is the text's.
        for (const double value : {0.1 + 0.2, 1.0 / 3, 2.675, 1e15 + 0.3, 4.5e-7 / 3})
            QCOMPARE(GeneralNumberForm(value).value, StrToFloat(GeneralNumberText(value)));
    }

    // Every finite double: its general form reads back to a double that
    // writes the same text, within the 15 digits the form keeps.
    void generalNumberTextOfEveryFiniteDoubleReadsBack_data()
    {
        QTest::addColumn<double>("value");
        using limits = std::numeric_limits<double>;
        // These rows sit at the edges: the largest and smallest normal doubles, denormals down to
        // the smallest, negative zero, an integer past 2^53, and the neighbours of the fixed-form
        // limits.
        QTest::newRow("largest") << limits::max();
        QTest::newRow("largest, negative") << -limits::max();
        QTest::newRow("one step below the largest") << std::nextafter(limits::max(), 0.0);
        // Rounding the largest double to 15 digits gives 1.79769313486232E308, which lies above it
        // and would overflow on reading; this row is the 15-digit text just below.
        QTest::newRow("last 15-digit text below the largest") << 1.79769313486231e308;
        QTest::newRow("smallest normal") << limits::min();
        QTest::newRow("smallest normal, negative") << -limits::min();
        QTest::newRow("largest denormal") << std::nextafter(limits::min(), 0.0);
        QTest::newRow("denormal") << 1e-320;
        QTest::newRow("smallest denormal") << limits::denorm_min();
        QTest::newRow("smallest denormal, negative") << -limits::denorm_min();
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("beyond the exact integers") << 9007199254740994.0;
        QTest::newRow("just below 1E15") << std::nextafter(1e15, 0.0);
        QTest::newRow("just below 0.00001") << std::nextafter(0.00001, 0.0);
        QTest::newRow("epsilon above one") << 1.0 + limits::epsilon();
    }

    void generalNumberTextOfEveryFiniteDoubleReadsBack()
    {
        QFETCH(double, value);
        for (const QString &locale : {point, comma}) {
            const LocaleScope localeScope(locale);
            const QString text = GeneralNumberText(value);
            double back = 0;
            // A refusal from StrToFloat, such as an overflow, fails the row with its message
            // instead of leaving the test through the exception.
            try {
                back = StrToFloat(text);
            } catch (const EConvertError &error) {
                QFAIL(qPrintable(error.message()));
            }
            // Writing the read-back value again must give the same text, and the form must carry
            // both that text and the read-back value.
            QCOMPARE(GeneralNumberText(back), text);
            QCOMPARE(GeneralNumberForm(value).text, text);
            QCOMPARE(GeneralNumberForm(value).value, back);
            // The tolerance is 1e-14 relative, which 15 kept digits allow, plus the smallest
            // denormal, so the zero and denormal rows can pass where a relative bound shrinks to
            // nothing.
            QVERIFY2(std::fabs(back - value) <= std::fabs(value) * 1e-14 + std::numeric_limits<double>::denorm_min(),
                     qPrintable(text));
        }
    }

    void generalMoneyTextRoundsToCents_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pointText");
        QTest::addColumn<QString>("commaText");
        // Money is rounded to cents, halves away from zero, and trailing zeros are dropped: 20 -
        // 19.19 carries binary noise yet gives "0.81", and 5 gives "5".
        QTest::newRow("binary noise") << 20 - 19.19 << u"0.81"_s << u"0,81"_s;
        QTest::newRow("whole") << 5.0 << u"5"_s << u"5"_s;
        QTest::newRow("half") << 0.5 << u"0.5"_s << u"0,5"_s;
        QTest::newRow("half cent away from zero") << 2.675 << u"2.68"_s << u"2,68"_s;
        QTest::newRow("negative") << -2.675 << u"-2.68"_s << u"-2,68"_s;
        // -0.004 rounds to zero and is written without a minus sign.
        QTest::newRow("below a cent") << -0.004 << u"0"_s << u"0"_s;
        QTest::newRow("large") << 1234567.891 << u"1234567.89"_s << u"1234567,89"_s;
    }

    void generalMoneyTextRoundsToCents()
    {
        QFETCH(double, value);
        QFETCH(QString, pointText);
        QFETCH(QString, commaText);
        {
            const LocaleScope localeScope(point);
            QCOMPARE(GeneralMoneyText(value), pointText);
        }
        const LocaleScope localeScope(comma);
        QCOMPARE(GeneralMoneyText(value), commaText);
    }

    void fixedTwoDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pointText");
        QTest::addColumn<QString>("commaText");
        QTest::newRow("one decimal") << 12.5 << u"12.50"_s << u"12,50"_s;
        QTest::newRow("zero") << 0.0 << u"0.00"_s << u"0,00"_s;
        // 2.675 and 1.005 are stored just below the half in binary, yet the expected texts round
        // them up, so the rounding works from the decimal value rather than the raw binary one.
        QTest::newRow("half just below in binary") << 2.675 << u"2.68"_s << u"2,68"_s;
        QTest::newRow("another such half") << 1.005 << u"1.01"_s << u"1,01"_s;
        QTest::newRow("negative half") << -2.675 << u"-2.68"_s << u"-2,68"_s;
        QTest::newRow("exact half") << 0.125 << u"0.13"_s << u"0,13"_s;
        QTest::newRow("smallest half") << 0.005 << u"0.01"_s << u"0,01"_s;
        QTest::newRow("below half") << 0.994999 << u"0.99"_s << u"0,99"_s;
        // Rounding may carry into a new digit, so 9.995 gives "10.00", and -0.001 gives "0.00"
        // without a minus.
        QTest::newRow("carry") << 9.995 << u"10.00"_s << u"10,00"_s;
        QTest::newRow("negative to zero") << -0.001 << u"0.00"_s << u"0,00"_s;
        QTest::newRow("no thousands separator") << 1234567.891 << u"1234567.89"_s << u"1234567,89"_s;
        QTest::newRow("tiny") << 1e-20 << u"0.00"_s << u"0,00"_s;
    }

    void fixedTwoDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, pointText);
        QFETCH(QString, commaText);
        LocaleScope localeScope(point);
        QCOMPARE(FixedTwoDecimals(value), pointText);
        localeScope.use(comma);
        QCOMPARE(FixedTwoDecimals(value), commaText);
    }

    void textOperations()
    {
        // An empty first part gives the second alone; otherwise the parts are joined with " AND ".
        QCOMPARE(AndJoin(QString(), u"A=1"_s), u"A=1"_s);
        QCOMPARE(AndJoin(u"A=1"_s, u"B=2"_s), u"A=1 AND B=2"_s);
        QCOMPARE(BoolText(true), u"True"_s);
        QCOMPARE(BoolText(false), u"False"_s);
        // Only CR LF pairs become blanks while a bare LF stays, so "\r\n\r\n" turns into two
        // blanks.
        QCOMPARE(LineBreaksToBlanks(u"a\r\nb\nc\r\n\r\nd"_s), u"a b\nc  d"_s);
        // Each single quote is doubled and the whole text is wrapped in single quotes.
        QCOMPARE(QuotedText(u"O'Brien's"_s), u"'O''Brien''s'"_s);
        QCOMPARE(LeftText(u"abc"_s, 2), u"ab"_s);
        QCOMPARE(LeftText(u"abc"_s, 5), u"abc"_s);
        QCOMPARE(RightText(u"abc"_s, 2), u"bc"_s);
        QCOMPARE(RightText(u"abc"_s, 5), u"abc"_s);
        // Counts past the length clamp to the whole text, and a negative count gives an empty
        // text.
        QCOMPARE(RightText(u"abc"_s, -1), QString());
    }

    void replaceFirstText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");
        // The search ignores case and start is 1-based: from 2 the "Blue" at 1 is skipped and the
        // "blue" at 6 is replaced; from 7 nothing is left to find, so the text stays unchanged.
        QTest::newRow("from the second character") << u"Blue blue"_s << u"BLUE"_s << 2 << u"Blue red"_s;
        QTest::newRow("from the start") << u"Blue blue"_s << u"BLUE"_s << 1 << u"red blue"_s;
        QTest::newRow("start 0 counts as 1") << u"Blue blue"_s << u"blue"_s << 0 << u"red blue"_s;
        QTest::newRow("not found") << u"Blue blue"_s << u"green"_s << 1 << u"Blue blue"_s;
        QTest::newRow("start beyond") << u"Blue blue"_s << u"blue"_s << 7 << u"Blue blue"_s;
    }

    void replaceFirstText()
    {
        QFETCH(QString, text);
        QFETCH(QString, oldText);
        QFETCH(int, start);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceFirstText(text, oldText, u"red"_s, start), expected);
    }

    void posFrom_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // Positions are 1-based and 0 means not found: in "abcb" the "b" is at 2, from 3 the next
        // "b" is at 4, and the search is case sensitive.
        QTest::newRow("first") << u"b"_s << 1 << 2;
        QTest::newRow("start 0 counts as 1") << u"b"_s << 0 << 2;
        QTest::newRow("later") << u"b"_s << 3 << 4;
        QTest::newRow("case matters") << u"B"_s << 1 << 0;
        QTest::newRow("beyond") << u"b"_s << 5 << 0;
    }

    void posFrom()
    {
        QFETCH(QString, part);
        QFETCH(int, start);
        QFETCH(int, expected);
        QCOMPARE(PosFrom(part, u"abcb"_s, start), expected);
    }

    void isoTextsIgnoreTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("point") << point;
        QTest::newRow("comma") << comma;
        // The row names a locale whose time separator is a point; the texts must still use dashes
        // and colons.
        QTest::newRow("time separator point") << u"fi_FI"_s;
    }

    void isoTextsIgnoreTheLocale()
    {
        QFETCH(QString, locale);
        LocaleScope localeScope(locale);
        // 14:05:09 falls in the afternoon, so the expected texts show a 24-hour clock with leading
        // zeros.
        const QDateTime afternoon(QDate(2024, 3, 15), QTime(14, 5, 9));
        QCOMPARE(IsoDateText(afternoon.date()), u"2024-03-15"_s);
        QCOMPARE(QuotedIsoDateText(afternoon.date()), u"'2024-03-15'"_s);
        QCOMPARE(IsoDateTimeText(afternoon), u"2024-03-15 14:05:09"_s);
        QCOMPARE(HourMinuteText(afternoon), u"14:05"_s);
        QCOMPARE(HourMinuteText(QDateTime(QDate(2024, 1, 2), QTime(9, 7))), u"09:07"_s);
    }

    void shortDayNames()
    {
        const QStringList names{u"Sun"_s, u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s};
        // Day 1 is Sunday and day 7 is Saturday.
        for (int day = 1; day <= 7; ++day)
            QCOMPARE(ShortDayName(day), names[day - 1]);
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
