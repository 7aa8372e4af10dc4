/*
 * Checks the refund rules at two levels: the functions that price a return and read a typed count,
 * and the store-level refund that writes a Refunds row, updates the sale's lines and stock and
 * prepares a slip. RefundStoreFixture first sells, which sets each line's Quantity and lowers
 * stock, and then refunds against that invoice. The tests read back line(), which pairs Quantity
 * with Refunded, and stock(). A refusal is a RefundError, and the tests check that nothing is
 * written when one is raised. The last test replays seeded random sequences to check that the
 * bookkeeping holds across accepted and refused refunds.
 */
#include "RefundFixture.h"

#include "config/Config.h"
#include "config/TextHelpers.h"
#include "platform/Printing.h"
#include "selling/Refund.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Rounding to whole cents makes double results compare exactly: 5.58 becomes 558, and so does a
// value such as 5.5799999.
double inCents(double amount)
{
    return std::round(amount * 100);
}
}

class TestRefund : public QObject
{
    Q_OBJECT

private slots:
    void theAmountIsThePaidPricesAndTheTaxOnThem_data()
    {
        QTest::addColumn<QList<double>>("sellingPrices");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QList<int>>("pieces");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::newRow("nothing") << QList<double>{} << 0.0 << QList<int>{} << 0.0 << 0.0;
        QTest::newRow("no discount") << QList<double>{3.10} << 0.0 << QList<int>{1} << 3.10 << 0.22;
        // 3.10 less 10% is 2.79 a piece, and two pieces give 5.58. 7% of that is 0.3906, so the
        // tax is 0.39.
        QTest::newRow("ten percent off") << QList<double>{3.10} << 0.1 << QList<int>{2} << 5.58 << 0.39;
        // 4.99 less 12.5% is 4.36625 a piece, and three pieces give 13.09875. The expected 13.10
        // means the total is rounded once, since rounding each piece to 4.37 first would give
        // 13.11. The tax, 0.917, rounds to 0.92.
        QTest::newRow("rounded to cents") << QList<double>{4.99} << 0.125 << QList<int>{3} << 13.10 << 0.92;
        // At 10% off the lines are 2.79, 2 x 4.491 and 12.033, which sum to 23.805 and round to
        // 23.81. The tax on that, 1.6667, gives 1.67.
        QTest::newRow("several lines") << QList<double>{3.10, 4.99, 13.37} << 0.1 << QList<int>{1, 2, 1} << 23.81
                                       << 1.67;
    }

    void theAmountIsThePaidPricesAndTheTaxOnThem()
    {
        QFETCH(QList<double>, sellingPrices);
        QFETCH(double, discount);
        QFETCH(QList<int>, pieces);
        QFETCH(double, amount);
        QFETCH(double, tax);
        QList<PricedReturn> returns;
        for (qsizetype at = 0; at < pieces.size(); ++at)
            returns.append({PaidPrice(sellingPrices.at(at), discount), pieces.at(at)});
        // The 0.07 rate is passed here directly, so these expectations do not depend on any
        // configured rate.
        const RefundAmounts amounts = ComputeRefundAmounts(returns, 0.07);
        QCOMPARE(inCents(amounts.amount), inCents(amount));
        QCOMPARE(inCents(amounts.tax), inCents(tax));
    }

    void theReturnedCountIsTheWholeNumberPart_data()
    {
        QTest::addColumn<QString>("returned");
        QTest::addColumn<int>("pieces");
        QTest::newRow("whole") << u"2"_s << 2;
        QTest::newRow("fraction") << u"2.7"_s << 2;
        QTest::newRow("below one") << u"0.5"_s << 0;
        QTest::newRow("no digits") << u"two"_s << 0;
        // Only the whole-number part is taken, with no sign check, so refusing zero, negatives and
        // text falls to the refund itself.
        QTest::newRow("negative") << u"-1"_s << -1;
    }

    void theReturnedCountIsTheWholeNumberPart()
    {
        QFETCH(QString, returned);
        QTEST(ReturnedPieces(returned), "pieces");
    }

    // Two of three P1 back from a sale at 10% off: 2 x 2.79.
    void aRefundIsStoredWithItsMoneyAndItsSlip()
    {
        RefundStoreFixture store;
        store.config().StoreName = u"Corner Coffee"_s;
        store.sell({{u"P1"_s, 3}, {u"P2"_s, 2}}, u"10%"_s);
        // A blank count on the P2 line means no P2 comes back, so only the two P1 pieces are
        // priced: 2 x 2.79 = 5.58, with 0.39 tax.
        const StoredRefund stored = store.refund({{u"P1"_s, u"2"_s}, {u"P2"_s, QString()}});
        QCOMPARE(stored.refundID, 1);
        QCOMPARE(stored.pieces, 2);
        QCOMPARE(inCents(stored.amounts.amount), 558.0);
        QCOMPARE(inCents(stored.amounts.tax), 39.0);
        QCOMPARE(store.count(u"Refunds"_s), 1);
        const Sql::Rows rows = Sql::select(store.dm().DB(),
                                           u"SELECT RefundID, Invoice, DateTime, Amount, Tax, Reason, EmployeeID, "
                                           "StoreID, Modified, Deleted FROM Refunds"_s);
        QCOMPARE(rows.row(0), (QVariantList{1, FirstInvoice, u"2024-03-15"_s, 5.58, 0.39, u"Damaged box"_s, u"E1"_s,
                                            u"S1"_s, 1, 0}));
        // P1 goes from 3 sold to 1 kept and 2 refunded, while P2 is untouched.
        QCOMPARE(store.line(u"P1"_s), (QPair<int, int>(1, 2)));
        QCOMPARE(store.line(u"P2"_s), (QPair<int, int>(2, 0)));
        // Stock starts at 20 for each product, so P1 is 20 - 3 + 2 = 19 and P2 is 20 - 2 = 18.
        QCOMPARE(store.stock(u"P1"_s), 19);
        QCOMPARE(store.stock(u"P2"_s), 18);
        // The refund only prepares the slip; printing it here is what puts it in the printer's
        // list.
        QVERIFY(store.slip.hasPrintout());
        store.slip.print(ReportOutput::Print);
        const PreparedReport &slip = store.env().printing().printed.first();
        QCOMPARE(slip.title(), u"Refund 1"_s);
        const QString text = slip.toPlainText();
        for (const QString &expected : {u"Corner Coffee"_s, u"REFUND"_s, FirstInvoice, u"Damaged box"_s, u"5.58"_s,
                                        u"0.39"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected));
    }

    // Each refusal comes before anything is written, whatever the lines before it.
    void aRefusedRefundWritesNothing_data()
    {
        QTest::addColumn<QStringList>("returned");
        QTest::addColumn<QString>("message");
        // Each row gives the returned counts for P1, P2 and P3 in that order. P3 was never sold on
        // this invoice.
        QTest::newRow("one more than sold") << QStringList{u"4"_s, QString(), QString()}
                                           << u"You are trying to refund 4 of P1 when only 3 were purchased"_s;
        // The first line alone would be accepted, so this row shows that the later line's refusal
        // still leaves the P1 line unwritten.
        QTest::newRow("too many after a good line") << QStringList{u"1"_s, u"3"_s, QString()}
                                                    << u"You are trying to refund 3 of P2 when only 2 were purchased"_s;
        QTest::newRow("not on the invoice") << QStringList{u"1"_s, QString(), u"1"_s}
                                           << u"P3 not found for invoice: 2403000001"_s;
        // All-blank counts refuse the whole refund, while "0", "abc" and "0.5" each read as zero
        // pieces and are refused by product.
        QTest::newRow("nothing to refund") << QStringList{QString(), QString(), QString()}
                                          << u"Enter the number of pieces returned on at least one line."_s;
        QTest::newRow("negative") << QStringList{u"1"_s, u"-1"_s, QString()}
                                 << u"The number of pieces returned of P2 must be greater than 0."_s;
        QTest::newRow("zero") << QStringList{u"0"_s, QString(), QString()}
                             << u"The number of pieces returned of P1 must be greater than 0."_s;
        QTest::newRow("no digits") << QStringList{u"abc"_s, QString(), QString()}
                                  << u"The number of pieces returned of P1 must be greater than 0."_s;
        QTest::newRow("below one piece") << QStringList{u"0.5"_s, QString(), QString()}
                                        << u"The number of pieces returned of P1 must be greater than 0."_s;
    }

    void aRefusedRefundWritesNothing()
    {
        QFETCH(QStringList, returned);
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}, {u"P2"_s, 2}});
        const QStringList products{u"P1"_s, u"P2"_s, u"P3"_s};
        QList<ReturnedLine> lines;
        for (qsizetype at = 0; at < products.size(); ++at)
            lines.append({products.at(at), returned.at(at)});
        try {
            store.refund(lines);
            QFAIL("the refund was stored");
        } catch (const RefundError &error) {
            QTEST(error.message(), "message");
        }
        QCOMPARE(store.count(u"Refunds"_s), 0);
        // The lines and stock are as the sale left them: 3 and 2 kept, and P1 at 20 - 3 = 17.
        QCOMPARE(store.line(u"P1"_s), (QPair<int, int>(3, 0)));
        QCOMPARE(store.line(u"P2"_s), (QPair<int, int>(2, 0)));
        QCOMPARE(store.stock(u"P1"_s), 17);
        QVERIFY(!store.slip.hasPrintout());
    }

    void aSecondRefundIsMeasuredAgainstWhatIsLeft()
    {
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        store.refund({{u"P1"_s, u"2"_s}});
        // After two of three pieces are refunded only one is left, so a second request for two is
        // refused. The next accepted refund still gets ID 2, so the refusal used no ID.
        QVERIFY_THROWS_EXCEPTION(RefundError, store.refund({{u"P1"_s, u"2"_s}}));
        const StoredRefund last = store.refund({{u"P1"_s, u"1"_s}});
        QCOMPARE(last.refundID, 2);
        QCOMPARE(store.line(u"P1"_s), (QPair<int, int>(0, 3)));
        QCOMPARE(store.stock(u"P1"_s), 20);
    }

    void stockGoesBackOnlyWithTracking_data()
    {
        QTest::addColumn<bool>("tracking");
        QTest::addColumn<int>("stock");
        // With tracking on, the two returned pieces take stock from 17 to 19; with it off, stock
        // stays at the 17 the sale left.
        QTest::newRow("on") << true << 19;
        QTest::newRow("off") << false << 17;
    }

    void stockGoesBackOnlyWithTracking()
    {
        QFETCH(bool, tracking);
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        RefundRequest request = store.request({{u"P1"_s, u"2"_s}});
        request.restoreStock = tracking;
        StoreRefund(store.dm(), request, store.slip);
        QTEST(store.stock(u"P1"_s), "stock");
    }

    void anUnknownEmployeeStoresAnEmptyEmployeeID()
    {
        RefundStoreFixture store;
        store.sell({{u"P1"_s, 3}});
        RefundRequest request = store.request({{u"P1"_s, u"1"_s}});
        // A name that matches no employee is not refused; the refund is stored with an empty
        // EmployeeID.
        request.employeeName = u"Nobody"_s;
        StoreRefund(store.dm(), request, store.slip);
        QCOMPARE(store.scalar(u"SELECT EmployeeID FROM Refunds"_s).toString(), QString());
    }

    void theInvoiceIsListedWithWhatIsLeftAndThePricePaid()
    {
        RefundStoreFixture store;
        // P2 is sold before P1 yet P1 is listed first, so the listing does not follow the order
        // sold.
        store.sell({{u"P2"_s, 2}, {u"P1"_s, 3}}, u"10%"_s);
        store.refund({{u"P1"_s, u"1"_s}});
        const QList<InvoiceLine> lines = LoadInvoiceLines(store.dm(), FirstInvoice);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).productID, u"P1"_s);
        QCOMPARE(lines.at(0).description, u"Tape"_s);
        // The quantity is what remains after one piece is refunded, 3 - 1 = 2. The paid price 2.79
        // is the 3.10 selling price less 10%.
        QCOMPARE(lines.at(0).quantity, 2);
        QCOMPARE(inCents(lines.at(0).paidPrice), 279.0);
        QCOMPARE(lines.at(1).productID, u"P2"_s);
        QCOMPARE(lines.at(1).quantity, 2);
        // An invoice with no sale gives an empty list rather than an error.
        QVERIFY(LoadInvoiceLines(store.dm(), u"2403999999"_s).isEmpty());
    }

    // Random refunds on one sale, some of them refused. Whatever their order:
    // sold = Quantity + Refunded on every line, Refunded never beyond what
    // was sold, the stock is what it was less the pieces kept, and the
    // amounts add up to the returned pieces at their paid prices.
    void invariantsHoldOverAnySequence_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("discount");
        QTest::newRow("seed 1, no discount") << 1u << u"0%"_s;
        QTest::newRow("seed 2, 10% off") << 2u << u"10%"_s;
        QTest::newRow("seed 3, 12.5% off") << 3u << u"12.5%"_s;
        QTest::newRow("seed 4, 10% off") << 4u << u"10%"_s;
    }

    void invariantsHoldOverAnySequence()
    {
        QFETCH(quint32, seed);
        QFETCH(QString, discount);
        // A fixed seed makes each row's sequence repeatable, so a failing row can be rerun as it
        // was.
        QRandomGenerator random(seed);
        RefundStoreFixture store;
        const QStringList products{u"P1"_s, u"P2"_s, u"P3"_s};
        const QList<double> prices{3.10, 4.99, 13.37};
        QList<int> sold;
        QList<QPair<QString, int>> sale;
        for (const QString &product : products) {
            // Each product is sold 1 to 5 pieces, because bounded() excludes its upper bound.
            sold.append(random.bounded(1, 6));
            sale.append({product, sold.last()});
        }
        store.sell(sale, discount);
        // A discount text such as "12.5%" reads as 12.5 and becomes the fraction 0.125 that
        // PaidPrice takes.
        const double fraction = LenientNumber(discount) / 100;
        QList<int> refunded{0, 0, 0};
        double returnedValue = 0;
        double amounts = 0;
        int stored = 0;
        for (int attempt = 0; attempt < 8; ++attempt) {
            QList<ReturnedLine> lines;
            for (qsizetype at = 0; at < products.size(); ++at) {
                const int left = sold.at(at) - refunded.at(at);
                // Counts run from -1 to one more than what is left, so any attempt may hit a
                // negative, a zero, an accepted count or one too many. One line in three is left
                // blank.
                const int pieces = random.bounded(-1, left + 2);
                lines.append({products.at(at), random.bounded(3) == 0 ? QString() : QString::number(pieces)});
            }
            try {
                // The test's own tallies change only when a refund is stored. After a RefundError
                // they stay as they were, and the checks below must then find the lines unchanged.
                const StoredRefund refund = store.refund(lines);
                ++stored;
                amounts += refund.amounts.amount;
                for (qsizetype at = 0; at < lines.size(); ++at) {
                    const int pieces = ReturnedPieces(lines.at(at).returned);
                    refunded[at] += pieces;
                    returnedValue += pieces * PaidPrice(prices.at(at), fraction);
                }
            } catch (const RefundError &) {
            }
            for (qsizetype at = 0; at < products.size(); ++at) {
                const QPair<int, int> line = store.line(products.at(at));
                QCOMPARE(line.first + line.second, sold.at(at));
                QCOMPARE(line.second, refunded.at(at));
                QVERIFY(line.second <= sold.at(at));
                // The stock check assumes a start of 20, with each sold piece lowering it and each
                // refunded piece raising it back.
                QCOMPARE(store.stock(products.at(at)), 20 - (sold.at(at) - refunded.at(at)));
            }
        }
        // At least one of the eight attempts must be accepted, or the sums checked below would be
        // empty.
        QVERIFY(stored > 0);
        QCOMPARE(store.count(u"Refunds"_s), stored);
        // The stored amounts must add up to the tallied ones. The check after this bounds the
        // tally against the exact value of the returned pieces: half a cent per stored refund,
        // plus 1e-9 for floating error.
        QCOMPARE(inCents(store.scalar(u"SELECT coalesce(sum(Amount), 0) FROM Refunds"_s).toDouble()),
                 inCents(amounts));
        // Each refund is rounded to cents on its own.
        QVERIFY(std::abs(amounts - returnedValue) <= 0.005 * stored + 1e-9);
    }
};

QTEST_MAIN(TestRefund)
#include "tst_refund.moc"
