/*
 * Tests the store's lookup functions, each test on a fresh StoreFixture. A test fills only the
 * tables it needs through the fixture's exec and add helpers, calls the lookups through store.dm()
 * and compares the results. The tests cover invoice numbering, customers, products, payment types,
 * employees, stores and suppliers, the list fillers, prefix completion and the reuse of prepared
 * statements. Two checks also read the engine's query plan to show that the last invoice is found
 * through an index without sorting. Data-driven tests pair a _data function that declares columns
 * and rows with a function that fetches them by name.
 */
#include "config/TextHelpers.h"
#include "ConversionError.h"
#include "store/Lookups.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include "LocaleScope.h"
#include "StoreFixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

class TestLookups : public QObject
{
    Q_OBJECT

    static void addSale(StoreFixture &store, const QString &invoice)
    {
        store.exec(u"INSERT INTO Sales (Invoice, CustID) VALUES (?, 0)"_s, {invoice});
    }

    static void addCustomer(StoreFixture &store, int id, const QString &last, const QString &first,
                            const QString &phone, int gender)
    {
        // Values are bound in column order. Later tests use a gender of -1 and a phone of only
        // blanks to show what the phone lookups leave out.
        store.exec(u"INSERT INTO Customers (CustID, LastName, FirstName, HomePhone, Gender) VALUES (?, ?, ?, ?, ?)"_s,
                   {id, last, first, phone, gender});
    }

private slots:
    void nextInvoiceNumber_data()
    {
        QTest::addColumn<QString>("lastInvoice");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("next");
        // An invoice is the two-digit year and month of today's date, then a six-digit counter. 15
        // March 2024 gives the prefix 2403, and with no earlier sale the counter starts at 000001.
        QTest::newRow("empty table") << QString() << QDate(2024, 3, 15) << u"2403000001"_s;
        // A last invoice from an earlier month restarts the counter at 1. One from the same month
        // adds one, so 17 becomes 18.
        QTest::newRow("earlier month") << u"2402000123"_s << QDate(2024, 3, 15) << u"2403000001"_s;
        QTest::newRow("same month") << u"2403000017"_s << QDate(2024, 3, 15) << u"2403000018"_s;
        // When the last invoice is dated after today, its counter 9 still goes on to 10 under
        // today's prefix. The new number therefore sorts below the stored one.
        QTest::newRow("clock set back") << u"2405000009"_s << QDate(2024, 3, 15) << u"2403000010"_s;
        QTest::newRow("new year") << u"2312000044"_s << QDate(2024, 1, 2) << u"2401000001"_s;
    }

    void nextInvoiceNumber()
    {
        QFETCH(QString, lastInvoice);
        QFETCH(QDate, today);
        StoreFixture store;
        // NextInvoiceNumber takes today's date from the fixture's clock, so each row sets the day
        // it needs.
        store.env().clock().current = QDateTime(today, QTime(9, 0));
        if (!lastInvoice.isEmpty()) {
            // An older sale with a larger counter, 999, is stored first. The result must follow
            // the highest whole invoice, not the insertion order or the largest counter.
            addSale(store, u"2301000999"_s);
            addSale(store, lastInvoice);
        }
        QTEST(NextInvoiceNumber(store.dm()), "next");
    }

    void anInvoiceWithoutSixDigitsIsAConversionError()
    {
        StoreFixture store;
        addSale(store, u"2403ABCDEF"_s);
        // NextInvoiceCounter reads the six characters after the prefix as an integer. Letters make
        // it throw a conversion error whose message names that text.
        QCOMPARE(conversionErrorOf([&store] { NextInvoiceCounter(store.dm()); }),
                 u"'ABCDEF' is not a valid integer value"_s);
    }

    // The next number comes from the invoice index, so a large table costs
    // no more than a small one.
    void theNextNumberComesFromTheIndex()
    {
        StoreFixture store;
        QSqlDatabase db = store.dm().DB();
        // One transaction around the 30000 inserts means they are written in a single commit.
        store.exec(u"BEGIN"_s);
        QSqlQuery insert(db);
        insert.prepare(u"INSERT INTO Sales (Invoice, CustID) VALUES (?, 0)"_s);
        for (int n = 1; n <= 30000; ++n) {
            // Stored out of order, so that only the key order finds the last one.
            insert.addBindValue(u"2403%1"_s.arg((n * 7919) % 30000 + 1, 6, 10, QLatin1Char('0')));
            QVERIFY(insert.exec());
        }
        store.exec(u"COMMIT"_s);
        QCOMPARE(NextInvoiceNumber(store.dm()), u"2403030001"_s);
        QSqlQuery plan = Sql::run(db, u"EXPLAIN QUERY PLAN SELECT * FROM \"Sales\" ORDER BY \"Invoice\" DESC LIMIT 1"_s);
        QString steps;
        while (plan.next())
            steps += plan.value(3).toString() + u'\n';
        // A TEMP B-TREE step would mean the engine sorts every row to find the last one. The plan
        // must instead walk an index.
        QVERIFY2(!steps.contains(u"TEMP B-TREE"_s), qPrintable(steps));
        QVERIFY2(steps.contains(u"INDEX"_s), qPrintable(steps));
    }

    void customers()
    {
        StoreFixture store;
        addCustomer(store, 7, u"Ashdown"_s, u"Mira"_s, u"555-0101"_s, 0);
        addCustomer(store, 9, u"Brill"_s, u"Olek"_s, u"555-0101"_s, 1);
        addCustomer(store, 11, u"Corve"_s, u"Ida"_s, u"  "_s, -1);
        // Phone matches are exact: a prefix of a stored phone is not found.
        QVERIFY(CustomerExistsByPhone(store.dm(), u"555-0101"_s));
        QVERIFY(!CustomerExistsByPhone(store.dm(), u"555-01"_s));
        // Two customers share this phone and the lookup gives 7. An unknown phone gives 0 rather
        // than an error.
        QCOMPARE(CustomerIDByPhone(store.dm(), u"555-0101"_s), 7);
        QCOMPARE(CustomerIDByPhone(store.dm(), u"555-9999"_s), 0);
        // Each matching customer becomes a row of the ID as text, the last name, an empty third
        // field and the first name, here 7 then 9.
        QCOMPARE(CustomerComboRows(store.dm(), u"555-0101"_s),
                 (QList<QStringList>{{u"7"_s, u"Ashdown"_s, QString(), u"Mira"_s},
                                     {u"9"_s, u"Brill"_s, QString(), u"Olek"_s}}));
        const CustomerDetails brill = GetCustomer(store.dm(), u"9"_s);
        QCOMPARE(brill.lastName, u"Brill"_s);
        QCOMPARE(brill.firstName, u"Olek"_s);
        QCOMPARE(brill.gender, 1);
        // An ID that is not stored, text that would match every row if pasted into a statement,
        // and empty text all give blank names and gender 0.
        for (const QString &text : {u"12"_s, u"7 OR 1=1"_s, QString()}) {
            const CustomerDetails none = GetCustomer(store.dm(), text);
            QVERIFY(none.lastName.isEmpty() && none.firstName.isEmpty() && none.gender == 0);
        }
        // The list starts with an entry to show that the filler replaces the content rather than
        // appending to it.
        QStringList phones{u"old"_s};
        FillPhoneList(store.dm(), phones);
        // The blank phone is left out, while the shared phone appears once per customer.
        QCOMPARE(phones, (QStringList{u"555-0101"_s, u"555-0101"_s}));
    }

    void products_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("productID");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("price");
        // The price comes back as text with two decimals and the current locale's separator: 24.5
        // gives 24.50 under C and 24,50 under de_DE.
        QTest::newRow("known") << u"C"_s << u"P100"_s << u"P100"_s << u"Kettle"_s << u"24.50"_s;
        QTest::newRow("comma locale") << u"de_DE"_s << u"P100"_s << u"P100"_s << u"Kettle"_s << u"24,50"_s;
        // An unknown code gives an empty ID and description and a zero price, not an error.
        QTest::newRow("unknown") << u"C"_s << u"Q9"_s << QString() << QString() << u"0.00"_s;
        QTest::newRow("quote in code") << u"C"_s << u"O'Neil"_s << u"O'Neil"_s << u"Tea"_s << u"3.00"_s;
        // With no exact match, a code in another letter case finds P100 and returns the stored
        // spelling.
        QTest::newRow("other letter case") << u"C"_s << u"p100"_s << u"P100"_s << u"Kettle"_s << u"24.50"_s;
        // When both p200 and P200 exist, the exact spelling wins.
        QTest::newRow("exact case first") << u"C"_s << u"p200"_s << u"p200"_s << u"Small pot"_s << u"7.00"_s;
    }

    void products()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        StoreFixture store;
        // The locale stays set until the scope ends, so GetProduct formats the price under it.
        const LocaleScope localeScope(locale);
        store.addProduct(u"P100"_s, u"Kettle"_s, u"070123456789"_s, 24.5);
        store.addProduct(u"O'Neil"_s, u"Tea"_s, u"070123456790"_s, 3);
        store.addProduct(u"P200"_s, u"Pot"_s, u"070123456791"_s, 9);
        store.addProduct(u"p200"_s, u"Small pot"_s, u"070123456792"_s, 7);
        const ProductDetails product = GetProduct(store.dm(), code);
        QTEST(product.productID, "productID");
        QTEST(product.description, "description");
        QTEST(product.price, "price");
    }

    void productsByBarCodeAndTheProductList()
    {
        StoreFixture store;
        store.addProduct(u"P200"_s, u"Pot"_s, u"4006381333931"_s, 9);
        store.addProduct(u"P100"_s, u"Kettle"_s, u"070123456789"_s, 24.5);
        QCOMPARE(ProductIDByUPC(store.dm(), u"4006381333931"_s), u"P200"_s);
        QCOMPARE(ProductIDByUPC(store.dm(), u"4006381333932"_s), QString());
        QStringList list;
        FillProductList(store.dm(), list);
        // The list is sorted by ID, P100 before P200, though P200 was added first.
        QCOMPARE(list, (QStringList{u"P100"_s, u"P200"_s}));
    }

    void paymentTypesEmployeesStoresSuppliers()
    {
        StoreFixture store;
        store.addPaymentTypes({u"Cash"_s, u"Visa"_s, u"Debit"_s});
        store.exec(u"INSERT INTO Employees (EmployeeID, Name) VALUES ('E2', 'Tam Orr'), ('E1', 'Lu Veer')"_s);
        store.exec(u"INSERT INTO Stores (StoreID, Name) VALUES ('S2', 'North'), ('S1', 'Main')"_s);
        store.exec(u"INSERT INTO Suppliers (SupplierID, Name) VALUES ('B', 'Bolt'), ('A', 'Anvil')"_s);
        // Payment types get IDs 1, 2 and 3 in the order given to addPaymentTypes, so Visa is 2 and
        // Debit is 3.
        QCOMPARE(PaymentTypeName(store.dm(), 2), u"Visa"_s);
        // An unknown ID gives an empty name, and an unknown name gives -1.
        QCOMPARE(PaymentTypeName(store.dm(), 9), QString());
        QCOMPARE(PaymentTypeID(store.dm(), u"Debit"_s), 3);
        QCOMPARE(PaymentTypeID(store.dm(), u"Amex"_s), -1);
        QCOMPARE(EmployeeIDByName(store.dm(), u"Tam Orr"_s), u"E2"_s);
        QCOMPARE(EmployeeIDByName(store.dm(), u"Nobody"_s), QString());
        QStringList list;
        // Payment types keep ID order (Cash, Visa, Debit), not alphabetical order.
        FillPaymentTypeList(store.dm(), list);
        QCOMPARE(list, (QStringList{u"Cash"_s, u"Visa"_s, u"Debit"_s}));
        // The same list is refilled with no payment types left over. Stores come in ID order
        // although S2 was inserted first, and so do suppliers below.
        FillStoreList(store.dm(), list);
        QCOMPARE(list, (QStringList{u"S1"_s, u"S2"_s}));
        FillSupplierList(store.dm(), list);
        QCOMPARE(list, (QStringList{u"A"_s, u"B"_s}));
    }

    // Completion over a large table reads a few values at the typed text
    // from the index: as typed, in capitals and in small letters.
    void valuesStartingWithTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QStringList>("phones");
        // With nothing typed, the first limit values are returned in binary order. Capitals sort
        // before small letters, so CHAIN10 and CHAIN11 precede Cable. Phones skip the blank one
        // and give the shared 555-0101 once.
        QTest::newRow("nothing typed") << QString() << 3 << QStringList{u"CHAIN10"_s, u"CHAIN11"_s, u"Cable"_s}
                                       << QStringList{u"555-0101"_s, u"555-0202"_s, u"666"_s};
        // ch finds chainring as typed and CHAIN10 and CHAIN11 in capitals. Cable starts with Ca
        // and is not matched.
        QTest::newRow("small letters") << u"ch"_s << 10 << QStringList{u"CHAIN10"_s, u"CHAIN11"_s, u"chainring"_s}
                                       << QStringList{};
        // The limit keeps only the first match in order.
        QTest::newRow("limited") << u"CHAIN"_s << 1 << QStringList{u"CHAIN10"_s} << QStringList{};
        QTest::newRow("quote") << u"O'N"_s << 10 << QStringList{u"O'Neil"_s} << QStringList{};
        // Only phones begin with 555, and the duplicate 555-0101 collapses to one entry.
        QTest::newRow("phone prefix") << u"555"_s << 10 << QStringList{} << QStringList{u"555-0101"_s, u"555-0202"_s};
        QTest::newRow("none") << u"X"_s << 10 << QStringList{} << QStringList{};
    }

    void valuesStartingWithTheTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(int, limit);
        StoreFixture store;
        for (const QString &code : {u"LUBE"_s, u"CHAIN11"_s, u"chainring"_s, u"Cable"_s, u"CHAIN10"_s, u"O'Neil"_s})
            store.addProduct(code, code, QString(), 1);
        addCustomer(store, 1, u"A"_s, u"A"_s, u"555-0202"_s, 0);
        addCustomer(store, 2, u"B"_s, u"B"_s, u"555-0101"_s, 0);
        addCustomer(store, 3, u"C"_s, u"C"_s, u"555-0101"_s, 0);
        addCustomer(store, 4, u"D"_s, u"D"_s, u"  "_s, 0);
        addCustomer(store, 5, u"E"_s, u"E"_s, u"666"_s, 0);
        QTEST(ProductIDsStartingWith(store.dm(), typed, limit), "products");
        QTEST(PhonesStartingWith(store.dm(), typed, limit), "phones");
    }

    // Each lookup's statement is prepared once and kept for the next call,
    // whatever values are bound to it.
    void lookupsKeepTheirStatements()
    {
        StoreFixture store;
        store.addProduct(u"P100"_s, u"Kettle"_s, u"070123456789"_s, 24.5);
        const QSqlDatabase db = store.dm().DB();
        GetProduct(store.dm(), u"P100"_s);
        NextInvoiceNumber(store.dm());
        // The count is taken after one call of each lookup, so both statements are already kept.
        const int kept = Sql::keptStatements(db);
        for (int n = 0; n < 5; ++n) {
            // P0 to P4 match no product: each call binds a new value and gets a zero price.
            QCOMPARE(GetProduct(store.dm(), u"P%1"_s.arg(n)).price, FixedTwoDecimals(0));
            NextInvoiceNumber(store.dm());
        }
        // A higher count would mean a statement was prepared again for new values.
        QCOMPARE(Sql::keptStatements(db), kept);
    }

    // A list filler empties the list first, so that entries of an earlier
    // fill are never offered as if they came from a table that failed to open.
    void aFailingFillerLeavesTheListEmpty()
    {
        StoreFixture store;
        // With the table dropped, the filler's query fails and throws.
        store.exec(u"DROP TABLE Suppliers"_s);
        QStringList list{u"old"_s};
        QVERIFY_THROWS_EXCEPTION(std::exception, FillSupplierList(store.dm(), list));
        // The stale entry was removed before the failure.
        QVERIFY(list.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
