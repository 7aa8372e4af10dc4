/*
 * Checks how work orders are stored and picked up, using a small shop built by the fixture. Each
 * test builds its own WorkOrderStoreFixture and fills a work order or sale screen through the
 * order and pickUp helpers. It passes that screen to StoreWorkOrder, LoadWorkOrder or
 * CompletePickUp, then reads the tables back with SQL. A stored work order is a Sales row with
 * WorkInProgress 1 and no payment type, and its pick-up turns that same row into a completed sale.
 * Further tests cover failures that must leave nothing behind, the printout's weekday, weekday
 * parsing and the customer history query.
 */
#include "StoreFixture.h"
#include "TestEnvironment.h"

#include "config/Config.h"
#include "selling/CustomerHistory.h"
#include "selling/PickUp.h"
#include "selling/SaleError.h"
#include "selling/SaleRecord.h"
#include "selling/SaleStore.h"
#include "selling/WorkOrderStore.h"
#include "store/Query.h"
#include "store/fDM.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A shop with two products, three payment types and two customers who
// share a telephone number.
class WorkOrderStoreFixture : public StoreFixture
{
public:
    WorkOrderStoreFixture()
    {
        addProduct(u"P1"_s, u"Tape"_s, u"070123456789"_s, 3.10);
        addProduct(u"P2"_s, u"Glue"_s, u"4006381333931"_s, 4.99);
        // Gives each product a PLU of 'T' followed by its ID, so P1 becomes TP1; the history rows
        // expect exactly that text.
        exec(u"UPDATE Products SET PLU = 'T' || ProductID"_s);
        addPaymentTypes({u"Cash"_s, u"Visa"_s, u"Debit"_s});
        // Customers 1 and 2 share 555-0101, so tests on that number must pick one of two. Customer
        // 3 alone has 555-0199, and the next new customer gets ID 4.
        exec(u"INSERT INTO Customers (CustID, FirstName, LastName, HomePhone, Gender) VALUES "
             "(1, 'Ada', 'Brook', '555-0101', 0), (2, 'Ben', 'Brook', '555-0101', 1), "
             "(3, 'Cleo', 'Stone', '555-0199', 0)"_s);
    }

    // Returns the first row's values, or an empty list when the query finds nothing, so a
    // comparison against an expected list fails plainly instead of indexing an empty result.
    QVariantList row(const QString &statement)
    {
        TQuery query(dm().DB(), statement);
        query.open();
        return query.isEmpty() ? QVariantList() : query.rows().first().values();
    }
};

// The default line is two Tape at 3.10, which matches the 6.20 subtotal. The subtotal is set here
// whatever lines are passed, so tests with other lines still store 6.20.
WorkOrderOnScreen order(const QString &phone, const QList<SaleLine> &lines = {{u"P1"_s, u"Tape"_s, u"2"_s, u"3.10"_s}})
{
    WorkOrderOnScreen order;
    order.phone = phone;
    order.invoice = u"2403000001"_s;
    order.lines = lines;
    order.subTotal = u"6.20"_s;
    order.tax = u"0.43"_s;
    // Day 5 is Friday by WeekdayIndex, which maps Sunday to 0.
    order.dayOfWeek = 5;
    order.requiredTime = QTime(16, 30);
    order.comments = u"Wrap it"_s;
    order.employeeID = u"E7"_s;
    order.storeID = u"S1"_s;
    return order;
}

// The sale screen's values for the pick-up of a work order.
SaleRecord pickUp(const QString &invoice, const QString &payment)
{
    SaleOnScreen screen;
    screen.invoice = invoice;
    screen.lines = {{u"P1"_s, u"Tape"_s, u"2"_s, u"3.10"_s}};
    screen.subTotal = u"6.20"_s;
    screen.tax = u"0.39"_s;
    // A discount of 10 is stored as 0.1 once picked up, and the tax 0.39 replaces the order's
    // 0.43.
    screen.discount = u"10"_s;
    screen.discountType = u"Staff"_s;
    screen.coupon = u"0"_s;
    screen.paymentTypeName = payment;
    screen.storeID = u"S1"_s;
    return ReadSale(screen);
}
}

class TestWorkOrderStore : public QObject
{
    Q_OBJECT

private slots:
    void aNewCustomerIsStoredWithTheOrder()
    {
        WorkOrderStoreFixture store;
        // 555-0300 belongs to no customer, so a new one is added with the next ID, 4.
        WorkOrderOnScreen workOrder = order(u"555-0300"_s);
        workOrder.lastName = u"Quill"_s;
        workOrder.firstName = u"Dora"_s;
        StoredDocument printout;
        const StoredWorkOrder stored = StoreWorkOrder(store.dm(), workOrder, printout);
        QCOMPARE(stored.invoice, u"2403000001"_s);
        QCOMPARE(stored.custID, 4);
        QCOMPARE(store.row(u"SELECT FirstName, LastName, HomePhone, Gender FROM Customers WHERE CustID = 4"_s),
                 (QVariantList{u"Dora"_s, u"Quill"_s, u"555-0300"_s, -1}));
        // The order is stored as in progress (WorkInProgress 1), unprinted and modified, with no
        // payment type. The DateTime is the environment clock's starting time, and NetSale is the
        // screen's subtotal read as a number.
        QCOMPARE(store.row(u"SELECT Invoice, CustID, DateTime, Tax, NetSale, WorkInProgress, Printed, DayOfWeek, "
                           "Time, Notes, EmployeeID, Modified, StoreID, PaymentType IS NULL FROM Sales"_s),
                 (QVariantList{u"2403000001"_s, 4, u"2024-03-15 10:30:00"_s, 0.43, 6.2, 1, 0, 5, u"16:30:00"_s,
                               u"Wrap it"_s, u"E7"_s, 1, u"S1"_s, 1}));
        QCOMPARE(store.row(u"SELECT Invoice, ProductID, Quantity, StoreID FROM SaleItems"_s),
                 (QVariantList{u"2403000001"_s, u"P1"_s, 2, u"S1"_s}));
        // Storing a work order also produces its printout.
        QVERIFY(printout.hasPrintout());
    }

    // The chosen customer of those sharing the phone, or the first of them.
    void aKnownCustomerIsTheOneChosen_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("custID");
        // With customer 2 chosen, Ben is used. With none chosen, the first customer with the
        // phone, Ada, is used.
        QTest::newRow("second chosen") << u"2"_s << 2;
        QTest::newRow("none chosen") << QString() << 1;
    }

    void aKnownCustomerIsTheOneChosen()
    {
        QFETCH(QString, chosen);
        WorkOrderStoreFixture store;
        WorkOrderOnScreen workOrder = order(u"555-0101"_s);
        workOrder.chosenCustID = chosen;
        // A typed name does not replace the known customer's record.
        workOrder.lastName = u"Typed over"_s;
        StoredDocument printout;
        QTEST(StoreWorkOrder(store.dm(), workOrder, printout).custID, "custID");
        // Still three customers: a phone match adds no new customer.
        QCOMPARE(store.count(u"Customers"_s), 3);
        QTEST(store.scalar(u"SELECT CustID FROM Sales"_s).toInt(), "custID");
    }

    // Customers stored without a telephone number are not the one a work
    // order without a number is for.
    void aBlankTelephoneIsANewCustomer()
    {
        WorkOrderStoreFixture store;
        // A customer whose HomePhone is empty must not be matched by an order with an empty phone.
        store.exec(u"INSERT INTO Customers (CustID, LastName, HomePhone) VALUES (9, 'Nobody', '')"_s);
        WorkOrderOnScreen workOrder = order(u""_s);
        workOrder.lastName = u"Walk-in"_s;
        StoredDocument printout;
        const int custID = StoreWorkOrder(store.dm(), workOrder, printout).custID;
        QCOMPARE(store.scalar(u"SELECT LastName FROM Customers WHERE CustID = "_s + QString::number(custID)).toString(),
                 u"Walk-in"_s);
        // A phone of only spaces counts as unknown, while a stored number is known.
        QVERIFY(!IsKnownPhone(store.dm(), u"  "_s));
        QVERIFY(IsKnownPhone(store.dm(), u"555-0101"_s));
    }

    // Scanned twice, a product is one SaleItems row with both quantities.
    void theSameProductTwiceIsOneRow()
    {
        WorkOrderStoreFixture store;
        StoredDocument printout;
        // The third line repeats P1 in lower case. It merges into the P1 row, giving 2 + 3 = 5.
        StoreWorkOrder(store.dm(),
                       order(u"555-0199"_s, {{u"P1"_s, u"Tape"_s, u"2"_s, u"3.10"_s},
                                             {u"P2"_s, u"Glue"_s, u"1"_s, u"4.99"_s},
                                             {u"p1"_s, u"Tape"_s, u"3"_s, u"3.10"_s}}),
                       printout);
        QCOMPARE(store.scalar(u"SELECT group_concat(ProductID || ':' || Quantity, ' ') FROM SaleItems"_s).toString(),
                 u"P1:5 P2:1"_s);
    }

    // Nothing is stored, not even the new customer, and no stock is taken.
    void anOrderThatCannotBeStoredLeavesNothing_data()
    {
        QTest::addColumn<QList<SaleLine>>("lines");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("reason");
        // A single blank line counts as no items at all.
        QTest::newRow("no items") << QList<SaleLine>{{}} << QString() << u"You must enter at least one item."_s;
        QTest::newRow("half a piece") << QList<SaleLine>{{u"P1"_s, u"Tape"_s, u"1.5"_s, u"3.10"_s}} << QString()
                                      << u"The quantity '1.5' of item P1 is not a whole number."_s;
        QTest::newRow("empty quantity") << QList<SaleLine>{{u"P1"_s, u"Tape"_s, u""_s, u"3.10"_s}} << QString()
                                        << u"Enter a quantity greater than 0 for item P1."_s;
        QTest::newRow("no pieces") << QList<SaleLine>{{u"P1"_s, u"Tape"_s, u"0"_s, u"3.10"_s}} << QString()
                                   << u"Enter a quantity greater than 0 for item P1."_s;
        QTest::newRow("unknown code") << QList<SaleLine>{{u"XYZ"_s, u""_s, u"1"_s, u""_s}} << QString()
                                      << u"Item XYZ not found."_s;
        // The trigger makes inserting the Sales row fail after the customer may already have been
        // added. The failure must not be a SaleError, so no reason is expected.
        QTest::newRow("database error")
            << QList<SaleLine>{{u"P1"_s, u"Tape"_s, u"1"_s, u"3.10"_s}}
            << u"CREATE TRIGGER NoSales BEFORE INSERT ON Sales BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s
            << QString();
    }

    void anOrderThatCannotBeStoredLeavesNothing()
    {
        QFETCH(QList<SaleLine>, lines);
        QFETCH(QString, trigger);
        WorkOrderStoreFixture store;
        // Stock tracking and depletion are switched on, so any stock taken before the failure
        // would show in the batch.
        store.config().UseInventoryTracking = true;
        store.addBatch(u"S1"_s, u"P1"_s, QDate(2024, 1, 10), 5);
        if (!trigger.isEmpty())
            store.exec(trigger);
        WorkOrderOnScreen workOrder = order(u"555-0300"_s, lines);
        workOrder.depleteStock = true;
        StoredDocument printout;
        QString reason;
        try {
            StoreWorkOrder(store.dm(), workOrder, printout);
            QFAIL("the work order was stored");
        } catch (const SaleError &error) {
            reason = error.message();
        } catch (const AppError &) {
        }
        QTEST(reason, "reason");
        // Three customers means the new customer for 555-0300 was rolled back with the sale.
        QCOMPARE(store.count(u"Customers"_s), 3);
        QCOMPARE(store.count(u"Sales"_s), 0);
        QCOMPARE(store.count(u"SaleItems"_s), 0);
        QCOMPARE(store.batchQuantities(u"S1"_s, u"P1"_s), QList<int>{5});
        QVERIFY(!printout.hasPrintout());
    }

    void stockIsTakenWhenTheOrderIsTaken()
    {
        WorkOrderStoreFixture store;
        store.addBatch(u"S1"_s, u"P1"_s, QDate(2024, 1, 10), 5);
        WorkOrderOnScreen workOrder = order(u"555-0199"_s);
        workOrder.depleteStock = true;
        StoredDocument printout;
        StoreWorkOrder(store.dm(), workOrder, printout);
        // Taking the order removes 2 of the 5 pieces, leaving 3. The pick-up after it must not
        // take them again.
        QCOMPARE(store.batchQuantities(u"S1"_s, u"P1"_s), QList<int>{3});
        CompletePickUp(store.dm(), pickUp(u"2403000001"_s, u"Cash"_s), printout);
        QCOMPARE(store.batchQuantities(u"S1"_s, u"P1"_s), QList<int>{3});
    }

    // Another till stored a sale under the number shown meanwhile.
    void aNumberTakenMeanwhileGivesWayToTheNext()
    {
        WorkOrderStoreFixture store;
        // The order's invoice 2403000001 is already used, so it is stored as 2403000002, and its
        // items follow that number.
        store.exec(u"INSERT INTO Sales (Invoice, CustID) VALUES ('2403000001', 0)"_s);
        StoredDocument printout;
        QCOMPARE(StoreWorkOrder(store.dm(), order(u"555-0199"_s), printout).invoice, u"2403000002"_s);
        QCOMPARE(store.scalar(u"SELECT Invoice FROM SaleItems"_s).toString(), u"2403000002"_s);
    }

    // The printout's query spells the weekday out through the dialect's IF.
    void thePrintoutSpellsOutTheDay_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        const QStringList names = WeekdayNames();
        // One row per weekday index from 0 to 6, plus -1 for an order with no day.
        for (int day = 0; day < 7; ++day)
            QTest::newRow(qPrintable(names[day])) << day << names[day];
        QTest::newRow("none") << -1 << QString();
    }

    void thePrintoutSpellsOutTheDay()
    {
        QFETCH(int, day);
        QFETCH(QString, name);
        WorkOrderStoreFixture store;
        WorkOrderOnScreen workOrder = order(u"555-0199"_s);
        workOrder.dayOfWeek = day;
        StoredDocument printout;
        StoreWorkOrder(store.dm(), workOrder, printout);
        // The printout's invoice query returns the spelled-out day and the customer found by phone
        // 555-0199 (Stone).
        const TQuery qryInvoice = InvoiceQuery(store.dm(), WorkOrderInvoiceStatement(), u"2403000001"_s);
        QCOMPARE(qryInvoice.text(u"Day"_s), name);
        QCOMPARE(qryInvoice.text(u"LastName"_s), u"Stone"_s);
        const PreparedReport report = PrepareWorkOrderPrintout(store.dm(), u"2403000001"_s);
        QCOMPARE(report.title(), u"Work order 2403000001"_s);
        const QString text = report.toPlainText();
        // With no day, the printout shows a dash before the time instead of a name.
        QVERIFY2(text.contains(u"Required by"_s) && text.contains(name.isEmpty() ? u"- 16:30"_s : name + u" 16:30"_s),
                 qPrintable(text));
        QVERIFY2(text.contains(u"Cleo Stone"_s) && text.contains(u"Tape"_s), qPrintable(text));
    }

    void weekdaysAreReadInAnyLetterCase()
    {
        // Only full names are accepted, in any letter case. Abbreviations and an empty string give
        // -1.
        QCOMPARE(WeekdayIndex(u"friday"_s), 5);
        QCOMPARE(WeekdayIndex(u"Sunday"_s), 0);
        QCOMPARE(WeekdayIndex(u"Fri"_s), -1);
        QCOMPARE(WeekdayIndex(QString()), -1);
    }

    // What the sale screen shows of a work order for its pick-up.
    void aWorkOrderIsLoadedForItsPickUp()
    {
        WorkOrderStoreFixture store;
        StoredDocument printout;
        StoreWorkOrder(store.dm(),
                       order(u"555-0199"_s, {{u"P2"_s, u"Glue"_s, u"1"_s, u"4.99"_s},
                                             {u"P1"_s, u"Tape"_s, u"2"_s, u"3.10"_s}}),
                       printout);
        // The price changes after the order is stored. The loaded line shows the product's current
        // price of 3.20, not the 3.10 it was taken at.
        store.exec(u"UPDATE Products SET SellingPrice = 3.20 WHERE ProductID = 'P1'"_s);
        const WorkOrderForPickUp loaded = LoadWorkOrder(store.dm(), u"2403000001"_s);
        QCOMPARE(loaded.found, WorkOrderForPickUp::Found::Open);
        QCOMPARE(loaded.tax, u"0.43"_s);
        // The subtotal is the stored NetSale read back as text, so 6.20 comes back as 6.2.
        QCOMPARE(loaded.subTotal, u"6.2"_s);
        QCOMPARE(loaded.discount, u"0"_s);
        QCOMPARE(loaded.coupon, u"0"_s);
        QCOMPARE(loaded.paymentTypeName, QString());
        QCOMPARE(loaded.lines.size(), 2);
        // The lines come back as P1 then P2, although they were stored P2 first.
        QCOMPARE(loaded.lines[0].item, u"P1"_s);
        QCOMPARE(loaded.lines[0].description, u"Tape"_s);
        QCOMPARE(loaded.lines[0].quantity, u"2"_s);
        QCOMPARE(loaded.lines[0].price, u"3.20"_s);
        QCOMPARE(loaded.lines[1].item, u"P2"_s);
    }

    void onlyAnOpenWorkOrderIsLoaded_data()
    {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such invoice") << u"2403000099"_s << u"That work order does not exist."_s;
        QTest::newRow("empty") << QString() << u"That work order does not exist."_s;
        // A sale that is not in progress is taken to be already picked up. An unknown or empty
        // invoice is reported as not existing.
        QTest::newRow("a quick sale") << u"2403000002"_s << u"This work order has already been picked up."_s;
    }

    void onlyAnOpenWorkOrderIsLoaded()
    {
        QFETCH(QString, invoice);
        WorkOrderStoreFixture store;
        store.exec(u"INSERT INTO Sales (Invoice, CustID, WorkInProgress) VALUES ('2403000002', 0, 0)"_s);
        QTEST(PickUpRefusalMessage(LoadWorkOrder(store.dm(), invoice).found), "message");
    }

    // The order's row becomes the sale, keeps who and what it was for, and
    // its items stay as they were stored.
    void aPickUpCompletesTheOrdersOwnRow()
    {
        WorkOrderStoreFixture store;
        StoredDocument printout;
        StoreWorkOrder(store.dm(), order(u"555-0199"_s), printout);
        // The clock moves to Monday 18 March, so the pick-up's DateTime differs from the order's.
        store.env().clock().current = QDateTime(QDate(2024, 3, 18), QTime(9, 15));
        StoredDocument receipt;
        const StoredSale stored = CompletePickUp(store.dm(), pickUp(u"2403000001"_s, u"Visa"_s), receipt);
        QCOMPARE(stored.invoice, u"2403000001"_s);
        QCOMPARE(store.count(u"Sales"_s), 1);
        // The same row now carries the pick-up's time, tax, discount (10 becomes 0.1) and payment
        // type Visa (2, after Cash as 1). It is no longer in progress and is marked printed.
        // CustID, DayOfWeek, Time, Notes, employee and store stay as the order stored them.
        QCOMPARE(store.row(u"SELECT CustID, DateTime, Tax, NetSale, Discount, DiscountType, Coupon, PaymentType, "
                           "WorkInProgress, Printed, Modified, DayOfWeek, Time, Notes, EmployeeID, StoreID FROM Sales"_s),
                 (QVariantList{3, u"2024-03-18 09:15:00"_s, 0.39, 6.2, 0.1, u"Staff"_s, 0, 2, 0, 1, 1, 5,
                               u"16:30:00"_s, u"Wrap it"_s, u"E7"_s, u"S1"_s}));
        QCOMPARE(store.row(u"SELECT Invoice, ProductID, Quantity, StoreID FROM SaleItems"_s),
                 (QVariantList{u"2403000001"_s, u"P1"_s, 2, u"S1"_s}));
        QVERIFY(receipt.hasPrintout());
        QCOMPARE(PickUpRefusalMessage(LoadWorkOrder(store.dm(), u"2403000001"_s).found),
                 u"This work order has already been picked up."_s);
    }

    // Two tills loaded the same order; the second to complete it loses.
    void aWorkOrderIsPickedUpOnce()
    {
        WorkOrderStoreFixture store;
        StoredDocument printout;
        StoreWorkOrder(store.dm(), order(u"555-0199"_s), printout);
        StoredDocument first;
        CompletePickUp(store.dm(), pickUp(u"2403000001"_s, u"Visa"_s), first);
        StoredDocument second;
        try {
            CompletePickUp(store.dm(), pickUp(u"2403000001"_s, u"Cash"_s), second);
            QFAIL("picked up twice");
        } catch (const SaleError &error) {
            QCOMPARE(error.message(), u"This work order has already been picked up."_s);
        }
        // Payment type 2 is Visa from the first pick-up. The second pick-up's Cash did not
        // overwrite it, and it produced no receipt.
        QCOMPARE(store.scalar(u"SELECT PaymentType FROM Sales"_s).toInt(), 2);
        QVERIFY(!second.hasPrintout());
    }

    // The day's figures count sales no longer in progress by their date and
    // add their items joined by invoice: a picked-up order counts once, on
    // the day it was paid, and not on the day it was taken.
    void aPickedUpOrderCountsOnceOnTheDayItWasPaid()
    {
        WorkOrderStoreFixture store;
        StoredDocument printout;
        StoreWorkOrder(store.dm(), order(u"555-0199"_s), printout);
        store.env().clock().current = QDateTime(QDate(2024, 3, 18), QTime(9, 15));
        CompletePickUp(store.dm(), pickUp(u"2403000001"_s, u"Cash"_s), printout);
        // Counts completed sales and sums their quantities for one calendar day, as the day's
        // figures do.
        const auto dayFigures = [&](const QString &day) {
            return store
                .row(u"SELECT count(DISTINCT s.Invoice), coalesce(sum(si.Quantity), 0) FROM Sales s "
                     "LEFT JOIN SaleItems si ON (si.Invoice = s.Invoice) WHERE s.WorkInProgress = 0 "
                     "AND CAST(s.DateTime AS DATE) = '"_s
                     + day + u"'"_s);
        };
        // Nothing on the 15th, when the order was taken. One sale of two pieces on the 18th, when
        // it was paid.
        QCOMPARE(dayFigures(u"2024-03-15"_s), (QVariantList{0, 0}));
        QCOMPARE(dayFigures(u"2024-03-18"_s), (QVariantList{1, 2}));
    }

    // Whose purchases each condition lists, newest first; a quick sale
    // belongs to no customer.
    void historyByEachCondition_data()
    {
        QTest::addColumn<int>("by");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("rows");
        // Each row reads DateTime, Description, PLU and SellingPrice joined by spaces. The price
        // 3.10 prints as 3.1.
        const QString ben = u"2024-03-16 11:00:00 Glue TP2 4.99"_s;
        const QString ada = u"2024-03-15 10:30:00 Tape TP1 3.1"_s;
        QTest::newRow("customer number") << int(HistoryCondition::By::CustID) << QVariant(1) << QStringList{ada};
        QTest::newRow("last name shared") << int(HistoryCondition::By::LastName) << QVariant(u"Brook"_s)
                                          << QStringList{ben, ada};
        QTest::newRow("telephone shared") << int(HistoryCondition::By::Phone) << QVariant(u"555-0101"_s)
                                          << QStringList{ben, ada};
        // A quote in the value must not break the query. It simply matches nobody.
        QTest::newRow("a name with a quote") << int(HistoryCondition::By::LastName) << QVariant(u"O'Neil"_s)
                                             << QStringList{};
        // Sale D has CustID 0, yet asking for customer 0 lists nothing.
        QTest::newRow("quick sales are no one's") << int(HistoryCondition::By::CustID) << QVariant(0)
                                                  << QStringList{};
    }

    void historyByEachCondition()
    {
        QFETCH(int, by);
        QFETCH(QVariant, value);
        WorkOrderStoreFixture store;
        // Sales A and B belong to Ada and Ben, who share a last name and phone. C is Cleo's, and D
        // is a quick sale with CustID 0.
        store.exec(u"INSERT INTO Sales (Invoice, CustID, DateTime) VALUES ('A', 1, '2024-03-15 10:30:00'), "
                   "('B', 2, '2024-03-16 11:00:00'), ('C', 3, '2024-03-17 12:00:00'), ('D', 0, '2024-03-18 09:00:00')"_s);
        store.exec(u"INSERT INTO SaleItems (Invoice, ProductID, Quantity) VALUES ('A', 'P1', 2), ('B', 'P2', 1), "
                   "('C', 'P1', 1), ('D', 'P2', 1)"_s);
        const TQuery qry1 = CustomerHistory(store.dm(), {HistoryCondition::By(by), value});
        QCOMPARE(qry1.fieldNames(), (QStringList{u"DateTime"_s, u"Description"_s, u"PLU"_s, u"SellingPrice"_s}));
        QStringList rows;
        for (const TRecord &row : qry1.rows()) {
            QStringList values;
            for (const QVariant &value : row.values())
                values.append(value.toString());
            rows.append(values.join(u' '));
        }
        QTEST(rows, "rows");
    }
};

QTEST_MAIN(TestWorkOrderStore)
#include "tst_workorderstore.moc"
