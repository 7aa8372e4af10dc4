/*
 * Checks that each StatementValue form turns a QVariant into the same SQL literal text under a
 * point locale and two comma locales, and that currency keeps four decimals. The forms are passed
 * as plain function pointers in a data column, so one data table and one test body cover every
 * form. Each row pairs a form, an input value and the exact text expected in a statement.
 */
#include "sync/StatementValues.h"

#include "LocaleScope.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;
namespace As = StatementValue;

using FormFn = QString (*)(const QVariant &);
// Registering the function-pointer type lets QTest store it in a data column; addColumn<FormFn>
// and QFETCH need it.
Q_DECLARE_METATYPE(FormFn)

class TestStatementValues : public QObject
{
    Q_OBJECT

private slots:
    // Each form under a point and a comma locale: what the server reads must
    // not depend on where the till stands.
    void forms_data()
    {
        QTest::addColumn<FormFn>("form");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("written");
        // Puts one data row in column order (form, value, expected text), so each case below fits
        // on one line.
        const auto row = [](const char *name, FormFn form, const QVariant &value, const QString &written) {
            QTest::newRow(name) << form << value << written;
        };
        row("text", As::text, u"plain"_s, u"'plain'"_s);
        // Each apostrophe inside the text is doubled, so "it's" becomes 'it''s' inside the quotes.
        row("text with an apostrophe", As::text, u"it's Bob's"_s, u"'it''s Bob''s'"_s);
        row("empty text", As::text, QVariant(), u"''"_s);
        row("date from ISO text", As::date, u"2024-03-15"_s, u"'2024-03-15'"_s);
        row("date from a date", As::date, QDate(2024, 3, 5), u"'2024-03-05'"_s);
        row("date-time", As::dateTime, u"2024-03-15 14:05:09"_s, u"'2024-03-15 14:05:09'"_s);
        // The T separator becomes a space and the milliseconds are dropped: 09:05:09.123 is
        // written as 09:05:09.
        row("date-time with T", As::dateTime, u"2024-03-15T09:05:09.123"_s, u"'2024-03-15 09:05:09'"_s);
        // Only hours and minutes are kept; the seconds of 14:05:09 are dropped.
        row("time", As::time, u"14:05:09"_s, u"'14:05'"_s);
        row("bare fraction", As::bare, 12.5, u"12.5"_s);
        row("bare whole in a float", As::bare, 3.0, u"3"_s);
        // One third is cut to fifteen significant digits, with no locale grouping or comma.
        row("bare long fraction", As::bare, 1.0 / 3.0, u"0.333333333333333"_s);
        row("bare integer", As::bare, qlonglong(42), u"42"_s);
        row("bare negative", As::bare, -0.25, u"-0.25"_s);
        // An empty bare value gives an empty string, while an empty whole value gives 0 and empty
        // truth gives False.
        row("bare empty", As::bare, QVariant(), QString());
        row("whole", As::whole, qlonglong(3), u"3"_s);
        row("whole empty", As::whole, QVariant(), u"0"_s);
        row("number in text", As::numberInText, u"day 2"_s, u"2"_s);
        // Text with no digit at all is written as 0, not left empty.
        row("number in text without digits", As::numberInText, u"Fri"_s, u"0"_s);
        row("number in an integer", As::numberInText, qlonglong(5), u"5"_s);
        row("truth true", As::truth, qlonglong(1), u"True"_s);
        row("truth false", As::truth, qlonglong(0), u"False"_s);
        row("truth empty", As::truth, QVariant(), u"False"_s);
    }

    void forms()
    {
        QFETCH(FormFn, form);
        QFETCH(QVariant, value);
        QFETCH(QString, written);
        // Every row is checked once per locale; de_DE and fr_FR use a comma as the decimal mark,
        // so a form that followed the locale would write 12,5 there.
        for (const char *locale : {"en_US", "de_DE", "fr_FR"}) {
            // A new scope is built on each pass, so each comparison runs under just one of the
            // three locales.
            LocaleScope scope(QString::fromLatin1(locale));
            QCOMPARE(form(value), written);
        }
    }

    void currencyKeepsFourDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("kept");
        // The fifth decimal 6 carries the fourth up: 1.23456 becomes 1.2346.
        QTest::newRow("rounded up") << 1.23456 << 1.2346;
        QTest::newRow("rounded down") << 1.23454 << 1.2345;
        QTest::newRow("already short") << 5.5 << 5.5;
        // The magnitude rounds up just as for positive values: -2.00006 becomes -2.0001.
        QTest::newRow("negative") << -2.00006 << -2.0001;
    }

    void currencyKeepsFourDecimals()
    {
        QFETCH(double, value);
        // QTEST fetches the kept column and compares it with the result; QCOMPARE on doubles uses
        // a fuzzy compare, not exact bit equality.
        QTEST(As::currency(value), "kept");
    }
};

// Runs under a core application with no widgets.
QTEST_GUILESS_MAIN(TestStatementValues)
#include "tst_statementvalues.moc"
