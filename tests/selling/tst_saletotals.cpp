/*
 * Tests the sale arithmetic and completion checks on their own, with no store file.
 * ComputeSaleTotals and ComputeWorkOrderTotals turn the lines, discount, coupon and tax rate into
 * subtotal, tax and grand total strings. ChangeText works out the change due, CashBoxesEnabled
 * depends only on the payment index, and CompletionRefusal returns the message that stops a sale,
 * or an empty string when nothing does. Each data slot feeds its rows to the matching test through
 * QFETCH and QTEST, and the totals rows also choose the locale used to read and write numbers.
 */
#include "config/TextHelpers.h"
#include "ConversionError.h"
#include "selling/SaleCompletion.h"
#include "selling/SaleTotals.h"

#include "LocaleScope.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
SaleLine priced(const QString &quantity, const QString &price)
{
    // Code and name are fixed, and quantity and price are screen strings read by the code under
    // test.
    return {u"P"_s, u"Thing"_s, quantity, price};
}

// A sale of one line, paid by card: only what a test changes can refuse it.
SaleCompletionState stateWithALine()
{
    SaleCompletionState state;
    state.lines = {{u"P1"_s, u"Tape"_s, u"1"_s, u"3.10"_s}};
    // Index 2 is a card, so the tendered cash is not checked. 3.10 plus 7% tax of 0.217, rounded
    // to 0.22, gives 3.32.
    state.paymentIndex = 2;
    state.grandTotal = u"3.32"_s;
    state.subTotal = u"3.10"_s;
    return state;
}
}

class TestSaleTotals : public QObject
{
    Q_OBJECT

private slots:
    void totals_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<SaleLine>>("lines");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<double>("taxRate");
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("grandTotal");
        const QList<SaleLine> example{priced(u"2"_s, u"3.10"_s), priced(u"1"_s, u"4.99"_s)};
        // 2 x 3.10 + 4.99 = 11.19. Less 10% (1.12) and the coupon of 1, that leaves 9.07. 7% of
        // 9.07 is 0.63, and 9.07 + 0.63 = 9.70.
        QTest::newRow("worked example") << u"C"_s << example << u"10%"_s << u"1"_s << 0.07
                                        << u"11.19"_s << u"0.63"_s << u"9.70"_s;
        // The same sale with comma decimals is read and written in the German format.
        QTest::newRow("comma locale") << u"de_DE"_s
                                      << QList<SaleLine>{priced(u"2"_s, u"3,10"_s), priced(u"1"_s, u"4,99"_s)}
                                      << u"10%"_s << u"1"_s << 0.07 << u"11,19"_s << u"0,63"_s << u"9,70"_s;
        // The line with a blank price is skipped even though its quantity "x" is no number,
        // leaving 3 x 2.00 = 6.00.
        QTest::newRow("blank price skipped")
            << u"C"_s << QList<SaleLine>{priced(u"x"_s, u"  "_s), priced(u"3"_s, u"2.00"_s)}
            << u"0%"_s << u"0"_s << 0.0 << u"6.00"_s << u"0.00"_s << u"6.00"_s;
        // The discount "staff" has no digits and takes nothing off, while the coupon "5 off"
        // counts as 5: 100.00 - 5 = 95.00.
        QTest::newRow("discount without digits, half percent")
            << u"C"_s << QList<SaleLine>{priced(u"1"_s, u"100.00"_s)} << u"staff"_s << u"5 off"_s << 0.0
            << u"100.00"_s << u"0.00"_s << u"95.00"_s;
        // 12.5% of 100.00 is 12.50, leaving 87.50.
        QTest::newRow("decimal discount") << u"C"_s << QList<SaleLine>{priced(u"1"_s, u"100.00"_s)}
                                          << u"12.5%"_s << u"0"_s << 0.0 << u"100.00"_s << u"0.00"_s
                                          << u"87.50"_s;
        // The totals do not clamp: 4.00 - 10 = -6.00, and 10% tax on that is -0.60. The refusal
        // checks below catch such a coupon.
        QTest::newRow("coupon beyond the sale")
            << u"C"_s << QList<SaleLine>{priced(u"1"_s, u"4.00"_s)} << u"0%"_s << u"10"_s << 0.1
            << u"4.00"_s << u"-0.60"_s << u"-6.60"_s;
        QTest::newRow("no lines") << u"C"_s << QList<SaleLine>{} << u"0%"_s << u"0"_s << 0.07 << u"0.00"_s
                                  << u"0.00"_s << u"0.00"_s;
    }

    void totals()
    {
        QFETCH(QString, locale);
        QFETCH(QList<SaleLine>, lines);
        QFETCH(QString, discount);
        QFETCH(QString, coupon);
        QFETCH(double, taxRate);
        // The locale holds only for this row's computation.
        const LocaleScope localeScope(locale);
        const SaleTotals totals = ComputeSaleTotals(lines, discount, coupon, taxRate);
        QTEST(totals.subTotal, "subTotal");
        QTEST(totals.tax, "tax");
        QTEST(totals.grandTotal, "grandTotal");
    }

    void aPricedLineThatIsNoNumberStopsTheTotals_data()
    {
        QTest::addColumn<SaleLine>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity") << priced(u"two"_s, u"1.00"_s) << u"'two' is not a valid floating point value"_s;
        // In the C locale a comma decimal is no number.
        QTest::newRow("price") << priced(u"1"_s, u"1,00"_s) << u"'1,00' is not a valid floating point value"_s;
    }

    void aPricedLineThatIsNoNumberStopsTheTotals()
    {
        QFETCH(SaleLine, line);
        QFETCH(QString, message);
        // conversionErrorOf runs the call and returns the message of the conversion error it
        // raised.
        QCOMPARE(conversionErrorOf([&] { ComputeSaleTotals({line}, u"0%"_s, u"0"_s, 0.07); }), message);
    }

    void changeInGeneralNotation_data()
    {
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("grandTotal");
        QTest::addColumn<QString>("change");
        // 20 - 13.37 = 6.63.
        QTest::newRow("cents") << u"20"_s << u"13.37"_s << u"6.63"_s;
        // General notation drops trailing zeros, so no change shows as "0" and a half as "0.5".
        QTest::newRow("exact") << u"10"_s << u"10.00"_s << u"0"_s;
        QTest::newRow("half") << u"5.5"_s << u"5.00"_s << u"0.5"_s;
        // Text that is no number counts as nothing tendered, so the change is minus the total.
        QTest::newRow("no number tendered") << u"abc"_s << u"2.00"_s << u"-2"_s;
        // In binary 20 - 19.19 comes out just under 0.81, and rounding to cents restores 0.81.
        QTest::newRow("binary noise rounded to cents") << u"20"_s << u"19.19"_s << u"0.81"_s;
        // 10.3 - 10 leaves binary noise far below the cents, which the rounding also removes.
        QTest::newRow("noise above the cents") << u"10.3"_s << u"10.00"_s << u"0.3"_s;
    }

    void changeInGeneralNotation()
    {
        QFETCH(QString, tendered);
        QFETCH(QString, grandTotal);
        QTEST(ChangeText(tendered, grandTotal), "change");
    }

    void cashBoxesOnlyForCash()
    {
        // Only index 0 enables the cash boxes; -1 means no payment was chosen.
        QVERIFY(CashBoxesEnabled(0));
        QVERIFY(!CashBoxesEnabled(1));
        QVERIFY(!CashBoxesEnabled(-1));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("payment");
        QTest::addColumn<QString>("grandTotal");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("message");
        // Both this row and "short cash" also have printed set, yet report their own message, so
        // the payment and cash checks come before the printed check.
        QTest::newRow("no payment") << -1 << u"5.00"_s << u"0"_s << true << u"You must choose a payment type."_s;
        QTest::newRow("short cash") << 0 << u"5.00"_s << u"4.99"_s << true
                                    << u"You must enter the amount of cash tendered."_s;
        // Tendered equal to the total is enough.
        QTest::newRow("exact cash") << 0 << u"5.00"_s << u"5"_s << false << QString();
        QTest::newRow("card ignores cash") << 2 << u"5.00"_s << u"0"_s << false << QString();
        QTest::newRow("printed") << 2 << u"5.00"_s << u"0"_s << true << u"This receipt has already been printed."_s;
    }

    void refusals()
    {
        QFETCH(int, payment);
        QFETCH(QString, grandTotal);
        QFETCH(QString, tendered);
        QFETCH(bool, printed);
        SaleCompletionState state = stateWithALine();
        state.paymentIndex = payment;
        state.grandTotal = grandTotal;
        state.cashTendered = tendered;
        state.receiptPrinted = printed;
        QTEST(CompletionRefusal(state), "message");
    }

    // Nothing is stored for a sale without items, nor for a quantity that no
    // sale has: none, negative (a refund past the refund screen), absurd.
    void linesASaleCannotHave_data()
    {
        QTest::addColumn<QList<SaleLine>>("lines");
        QTest::addColumn<QString>("message");
        const auto tape = [](const QString &quantity) { return SaleLine{u"P1"_s, u"Tape"_s, quantity, u"3.10"_s}; };
        // Zero, negative and empty quantities all give this same message.
        const QString noQuantity = u"Enter a quantity greater than 0 for item P1."_s;
        QTest::newRow("no lines") << QList<SaleLine>{} << u"You must enter at least one item."_s;
        // Lines with nothing in them do not count as items.
        QTest::newRow("only empty lines") << QList<SaleLine>{{}, {}} << u"You must enter at least one item."_s;
        QTest::newRow("zero") << QList<SaleLine>{tape(u"0"_s)} << noQuantity;
        QTest::newRow("negative") << QList<SaleLine>{tape(u"-2"_s)} << noQuantity;
        QTest::newRow("empty") << QList<SaleLine>{tape(QString())} << noQuantity;
        QTest::newRow("absurd") << QList<SaleLine>{tape(u"99999999"_s)}
                                << u"The quantity 99999999 of item P1 is too large (at most 9999)."_s;
        // Any line over 9999 is refused even when an earlier line is fine.
        QTest::newRow("bar code in the quantity")
            << QList<SaleLine>{tape(u"1"_s), tape(u"4006381333931"_s)}
            << u"The quantity 4006381333931 of item P1 is too large (at most 9999)."_s;
        // 9999 is the largest quantity allowed.
        QTest::newRow("the most") << QList<SaleLine>{tape(u"9999"_s)} << QString();
        // Refused when stored, as no whole number.
        QTest::newRow("part of a piece") << QList<SaleLine>{tape(u"2.9"_s)} << QString();
        // An empty line between items is passed over.
        QTest::newRow("empty line between") << QList<SaleLine>{tape(u"1"_s), {}, tape(u"2"_s)} << QString();
    }

    void linesASaleCannotHave()
    {
        QFETCH(QList<SaleLine>, lines);
        SaleCompletionState state = stateWithALine();
        state.lines = lines;
        QTEST(CompletionRefusal(state), "message");
    }

    void discountAndCouponWithinTheSale_data()
    {
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<QString>("message");
        const QString discountMessage = u"The discount must be between 0% and 100%."_s;
        const QString couponMessage = u"The coupon must be between 0 and the amount of the sale."_s;
        // 712.5% and -5% are outside 0% to 100%, while 100% is allowed.
        QTest::newRow("discount above 100") << u"10.00"_s << u"712.5%"_s << u"0"_s << discountMessage;
        QTest::newRow("negative discount") << u"10.00"_s << u"-5%"_s << u"0"_s << discountMessage;
        QTest::newRow("whole discount") << u"10.00"_s << u"100%"_s << u"0"_s << QString();
        QTest::newRow("coupon above the sale") << u"4.00"_s << u"0%"_s << u"10"_s << couponMessage;
        // 10% off 10.00 leaves 9.00, which a coupon of 10 exceeds.
        QTest::newRow("coupon above the discounted sale") << u"10.00"_s << u"10%"_s << u"10"_s << couponMessage;
        QTest::newRow("coupon of the whole sale") << u"10.00"_s << u"0%"_s << u"10"_s << QString();
        // 10% of 11.11 is 1.111, leaving 9.999. At the cent that is 10.00, so a coupon of 10 fits.
        QTest::newRow("coupon of the discounted sale to the cent") << u"11.11"_s << u"10%"_s << u"10"_s << QString();
        QTest::newRow("negative coupon") << u"10.00"_s << u"0%"_s << u"-1"_s << couponMessage;
    }

    void discountAndCouponWithinTheSale()
    {
        QFETCH(QString, subTotal);
        QFETCH(QString, discount);
        QFETCH(QString, coupon);
        SaleCompletionState state = stateWithALine();
        // Card payment keeps the cash check out of these rows.
        state.paymentIndex = 2;
        state.subTotal = subTotal;
        state.discount = discount;
        state.coupon = coupon;
        QTEST(CompletionRefusal(state), "message");
    }

    // Whole pieces only, and the running subtotal rounded to cents after
    // every line: 3 x 0.335 and 3 x 0.335 make 1.01 + 1.01, not 2.01.
    void workOrderTotals_data()
    {
        QTest::addColumn<QList<SaleLine>>("lines");
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("grandTotal");
        // 3 x 0.335 rounds to 1.01 after each line, giving 2.02. 7% of 2.02 is 0.1414, which
        // rounds to 0.14, and 2.02 + 0.14 = 2.16.
        QTest::newRow("rounded after every line")
            << QList<SaleLine>{priced(u"3"_s, u"0.335"_s), priced(u"3"_s, u"0.335"_s)} << u"2.02"_s << u"0.14"_s
            << u"2.16"_s;
        // The 1.5 line has no price and is skipped before its quantity is read. 2 x 24.99 = 49.98,
        // 7% of that is 3.4986, rounded to 3.50, giving 53.48.
        QTest::newRow("blank price skipped")
            << QList<SaleLine>{priced(u"1.5"_s, u""_s), priced(u"2"_s, u"24.99"_s)} << u"49.98"_s << u"3.50"_s
            << u"53.48"_s;
        QTest::newRow("no lines") << QList<SaleLine>{} << u"0.00"_s << u"0.00"_s << u"0.00"_s;
    }

    void workOrderTotals()
    {
        QFETCH(QList<SaleLine>, lines);
        const SaleTotals totals = ComputeWorkOrderTotals(lines, 0.07);
        QTEST(totals.subTotal, "subTotal");
        QTEST(totals.tax, "tax");
        QTEST(totals.grandTotal, "grandTotal");
    }

    // 1.5 pieces are refused by the work order's totals and counted by the sale's.
    void aWorkOrderTakesWholePiecesOnly_data()
    {
        QTest::addColumn<SaleLine>("line");
        QTest::addColumn<QString>("error");
        // The work order reads quantity as a whole number, so 1.5 fails as an integer.
        QTest::newRow("half a piece") << priced(u"1.5"_s, u"2.00"_s) << u"'1.5' is not a valid integer value"_s;
        QTest::newRow("a price that is no number")
            << priced(u"2"_s, u"abc"_s) << u"'abc' is not a valid floating point value"_s;
    }

    void aWorkOrderTakesWholePiecesOnly()
    {
        QFETCH(SaleLine, line);
        QTEST(conversionErrorOf([&] { ComputeWorkOrderTotals({line}, 0.07); }), "error");
        if (line.quantity == u"1.5"_s)
            QCOMPARE(ComputeSaleTotals({line}, u"0%"_s, u"0"_s, 0.0).subTotal, u"3.00"_s);
    }
};

// Runs without widgets, so only a core application is created.
QTEST_GUILESS_MAIN(TestSaleTotals)
#include "tst_saletotals.moc"
