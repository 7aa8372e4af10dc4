/*
 * Tests the helpers that turn what a clerk typed into a sale: completing a grid line from a
 * product code or bar code, telling which texts are bar codes, folding lines into one row per
 * product, reading a whole sale's texts into numbers, and loading the discount and coupon list
 * files. ListCatalogue stands in for the product lookup with one product and one bar code, so
 * completion runs without a database. Conversion errors are checked for their exact wording and
 * for when they are raised, whether as the sale is read or only when a value is used.
 */
#include "selling/LineCompletion.h"
#include "selling/SaleCompletion.h"
#include "selling/SaleError.h"
#include "selling/SaleLists.h"
#include "selling/SaleRecord.h"
#include "store/Lookups.h"

#include "ConversionError.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
class ListCatalogue final : public ProductLookup
{
public:
    QHash<QString, QString> idByUPC{{u"070123456789"_s, u"P100"_s}};
    QHash<QString, ProductDetails> products{{u"P100"_s, {u"P100"_s, u"Kettle"_s, u"24.50"_s}}};

    QString productIDByUPC(const QString &upc) override { return idByUPC.value(upc); }
    ProductDetails product(const QString &productID) override
    {
        // The ID is upper-cased before the lookup, which is why "p100" completes. An unknown ID
        // gives empty details with price 0.00 rather than an error.
        return products.value(productID.toUpper(), ProductDetails{QString(), QString(), u"0.00"_s});
    }
};

SaleLine line(const QString &item, const QString &quantity)
{
    // The description is empty and the price fixed at 1.00, since these tests only look at item
    // and quantity.
    return {item, QString(), quantity, u"1.00"_s};
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}

class TestSaleLines : public QObject
{
    Q_OBJECT

private slots:
    void completion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("line");
        // A completed line gets quantity 1 and takes its description and price from the catalogue.
        QTest::newRow("product code") << u"P100"_s << QStringList{u"P100"_s, u"Kettle"_s, u"1"_s, u"24.50"_s};
        QTest::newRow("bar code") << u"070123456789"_s << QStringList{u"P100"_s, u"Kettle"_s, u"1"_s, u"24.50"_s};
        QTest::newRow("code in another letter case")
            << u"p100"_s << QStringList{u"P100"_s, u"Kettle"_s, u"1"_s, u"24.50"_s};
    }

    void completion()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, line);
        ListCatalogue catalogue;
        const std::optional<CompletedLine> done = CompleteLine(typed, catalogue);
        QVERIFY(done);
        QCOMPARE((QStringList{done->item, done->description, done->quantity, done->price}), line);
    }

    // An empty item is left alone; a code no product has completes nothing.
    void noLineWithoutAProduct_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown code") << u"XYZ123"_s;
        // This 13-digit code has the form of a bar code but matches no product in the catalogue.
        QTest::newRow("unknown bar code") << u"0701234567890"_s;
    }

    void noLineWithoutAProduct()
    {
        QFETCH(QString, typed);
        ListCatalogue catalogue;
        QVERIFY(!CompleteLine(typed, catalogue));
        QCOMPARE(ItemNotFoundMessage(u"XYZ123"_s), u"Item XYZ123 not found."_s);
    }

    void upcTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("upc");
        QTest::newRow("12 digits") << u"070123456789"_s << true;
        QTest::newRow("13 digits") << u"4006381333931"_s << true;
        QTest::newRow("11 digits") << u"07012345678"_s << false;
        QTest::newRow("letter at the end") << u"07012345678A"_s << false;
        // A code passes only if it has 12 or 13 characters and all of them are digits; a trailing
        // blank or letter fails even at the right length.
        QTest::newRow("blank at the end") << u"07012345678 "_s << false;
        QTest::newRow("product code") << u"P100"_s << false;
    }

    void upcTest()
    {
        QFETCH(QString, text);
        QTEST(IsUPCCode(text), "upc");
    }

    void oneRowPerProductWithItsQuantitiesAdded()
    {
        const QList<SaleItemRow> rows = SaleItemRows(ReadSaleLines(
            {line(u"P1"_s, u"2"_s), line(QString(), u"9"_s), line(u"P2"_s, QString()), line(u"P1"_s, u"3"_s)}));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].productID, u"P1"_s);
        QCOMPARE(rows[0].quantity, std::optional<int>(5));
        QCOMPARE(rows[1].productID, u"P2"_s);
        QVERIFY(!rows[1].quantity);
    }

    void wholeNumbersOnly_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity") << u"2.9"_s << u"1"_s
                                  << u"The quantity '2.9' of item P1 is not a whole number."_s;
        QTest::newRow("coupon") << u"2"_s << u"5 off"_s << u"The coupon '5 off' is not a whole amount."_s;
    }

    void wholeNumbersOnly()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, coupon);
        QFETCH(QString, message);
        try {
            // In the quantity row SaleItemRows throws before the coupon is read. In the coupon row
            // the quantity 2 passes and CouponAmount throws.
            SaleItemRows(ReadSaleLines({line(u"P1"_s, quantity)}));
            CouponAmount(coupon);
            QFAIL("a broken amount was accepted");
        } catch (const SaleError &error) {
            QCOMPARE(error.message(), message);
        }
    }

    // The texts are read once; a text that is no number refuses the sale
    // only where its number is used.
    void aSaleIsReadOnceIntoNumbers()
    {
        SaleOnScreen screen;
        screen.lines = {line(u"P1"_s, u"2.9"_s), line(QString(), u"x"_s), line(u"P2"_s, u"3"_s)};
        screen.subTotal = u"12.50"_s;
        screen.tax = u"abc"_s;
        screen.discount = u"12.5% off"_s;
        screen.coupon = u"5"_s;
        // The blank-item line is left out, and the other fields are read here, but a bad quantity
        // or tax is reported only when its value is asked for.
        const SaleRecord sale = ReadSale(screen);
        QCOMPARE(sale.lines.size(), 2);
        QCOMPARE(sale.lines[0].productID, u"P1"_s);
        // Pieces take the whole part of 2.9, while the same line's quantity throws as not a whole
        // number.
        QCOMPARE(sale.lines[0].pieces, 2);
        QCOMPARE(sale.lines[1].quantity.value(), std::optional<int>(3));
        QCOMPARE(sale.netSale.value(), 12.5);
        // "12.5% off" is stored as the fraction 0.125.
        QCOMPARE(sale.discount, 0.125);
        QCOMPARE(sale.coupon.value(), 5);
        QCOMPARE(conversionErrorOf([&sale] { sale.tax.value(); }), u"'abc' is not a valid floating point value"_s);
        try {
            sale.lines[0].quantity.value();
            QFAIL("a broken quantity was accepted");
        } catch (const SaleError &error) {
            QCOMPARE(error.message(), u"The quantity '2.9' of item P1 is not a whole number."_s);
        }
    }

    void piecesAreTheWholePartOfTheQuantity()
    {
        QCOMPARE(PiecesOfLine(line(u"P1"_s, u"2.9"_s)), 2);
        // The whole part is cut toward zero, so -1.5 gives -1, not -2, and a blank quantity gives
        // 0.
        QCOMPARE(PiecesOfLine(line(u"P1"_s, u"-1.5"_s)), -1);
        QCOMPARE(PiecesOfLine(line(u"P1"_s, QString())), 0);
    }

    void listFilesLoadInFileOrder()
    {
        TestEnvironment env;
        // The discounts file uses CRLF endings and the types file has no final line end, yet both
        // load whole entries. The empty middle line of the coupons file is kept as an empty entry.
        writeFile(env.dataFolder() + u"discounts.txt"_s, "0%\r\n10%\r\n");
        writeFile(env.dataFolder() + u"discountTypes.txt"_s, "Senior\nStaff");
        writeFile(env.dataFolder() + u"coupons.txt"_s, "0\n\n5\n");
        const SaleListEntries lists = LoadSaleLists(env.dataFolder());
        QCOMPARE(lists.discounts, (QStringList{u"0%"_s, u"10%"_s}));
        QCOMPARE(lists.discountTypes, (QStringList{u"Senior"_s, u"Staff"_s}));
        QCOMPARE(lists.coupons, (QStringList{u"0"_s, QString(), u"5"_s}));
    }

    void listFilesReadEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
        QTest::newRow("CR LF") << QByteArray("\r\n");
    }

    void listFilesReadEveryLineEnd()
    {
        QFETCH(QByteArray, lineEnd);
        TestEnvironment env;
        const auto lines = [&lineEnd](const QList<QByteArray> &entries) -> QByteArray {
            // Every entry, the last included, is followed by the line end, so a trailing end must
            // not add an empty entry.
            return entries.join(lineEnd) + lineEnd;
        };
        writeFile(env.dataFolder() + u"discounts.txt"_s, lines({"5", "10", "20"}));
        writeFile(env.dataFolder() + u"discountTypes.txt"_s, lines({"7", "12.5%"}));
        writeFile(env.dataFolder() + u"coupons.txt"_s, lines({"0", "", "5"}));
        const SaleListEntries lists = LoadSaleLists(env.dataFolder());
        QCOMPARE(lists.discounts, (QStringList{u"5"_s, u"10"_s, u"20"_s}));
        QCOMPARE(lists.discountTypes, (QStringList{u"7"_s, u"12.5%"_s}));
        QCOMPARE(lists.coupons, (QStringList{u"0"_s, QString(), u"5"_s}));
    }

    void aMissingListFileNamesItsPath()
    {
        TestEnvironment env;
        // Both other files are missing, and the error names discountTypes.txt, so that file is
        // opened before coupons.txt. The message carries the full path.
        writeFile(env.dataFolder() + u"discounts.txt"_s, "0%\n");
        try {
            LoadSaleLists(env.dataFolder());
            QFAIL("a missing list file was not reported");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), u"Cannot open file "_s + env.dataFolder() + u"discountTypes.txt"_s);
        }
    }

    void dateMacroInAnyCase()
    {
        TestEnvironment env;
        // Both spellings expand to the test clock's day in year-month-day form.
        env.clock().current = QDateTime(QDate(2024, 3, 15), QTime(9, 0));
        QCOMPARE(ExpandDateMacro(u"WHERE D='%date%' OR E='%DATE%'"_s), u"WHERE D='2024-03-15' OR E='2024-03-15'"_s);
    }
};

QTEST_GUILESS_MAIN(TestSaleLines)
#include "tst_salelines.moc"
