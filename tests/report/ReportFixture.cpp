/*
 * Implements the report-test fixture: an in-memory store database filled by plain SQL statements
 * and read back as RowSource rows through a filtered TQuery. writeFile puts template text on disk
 * for tests that load a template from a file.
 */
#include "ReportFixture.h"

#include "platform/AppError.h"
#include "store/Query.h"
#include "store/ReportRows.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

ReportFixture::ReportFixture()
    : m_store(u":memory:"_s)
{
}

QSqlDatabase ReportFixture::database() const
{
    return m_store.db();
}

void ReportFixture::run(const QStringList &statements) const
{
    for (const QString &statement : statements) {
        try {
            Sql::run(database(), statement);
        } catch (const AppError &error) {
            // QFAIL returns from run only, so the remaining statements are skipped. The failure
            // message shows the statement followed by the error text.
            QFAIL(qPrintable(statement + u' ' + error.message()));
        }
    }
}

void ReportFixture::fillShop() const
{
    // The first invoice is a cash sale with no customer (CustID 0), a coupon and a staff discount.
    // The second is marked work in progress for customer 7, with payment type -1 and notes. P100
    // has two stock purchases (10 and 4), and P300 is the only stock row with InventoryType 1.
    run({
        u"INSERT INTO PaymentTypes (ID, PaymentType) VALUES (1, 'Cash'), (2, 'Visa')"_s,
        u"INSERT INTO Products (ProductID, Description, SellingPrice) VALUES ('P100', 'Espresso beans 1 kg', 18.5),"
        " ('P200', 'Milk frother', 24.99), ('P300', 'Paper filters (100)', 3.25)"_s,
        u"INSERT INTO Customers (CustID, FirstName, LastName, HomePhone) VALUES (7, 'Ada', 'Brook', '555-0101')"_s,
        u"INSERT INTO Sales (Invoice, CustID, DateTime, Coupon, Discount, DiscountType, Tax, NetSale, PaymentType,"
        " WorkInProgress, Notes, DayOfWeek, Time, EmployeeID) VALUES"
        " ('2403000001', 0, '2024-03-15 10:12:00', 2, 0.1, 'Staff', 4.63, 65.24, 1, 0, '', -1, '', ''),"
        " ('2403000002', 7, '2024-03-15 11:40:00', 0, 0, '', 3.25, 24.99, -1, 1,"
        " 'Descale and check the steam wand', 5, '16:30:00', 'E1')"_s,
        u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded) VALUES ('2403000001', 'P100', 2, 0),"
        " ('2403000001', 'P200', 1, 0), ('2403000001', 'P300', 1, 0), ('2403000002', 'P200', 1, 0)"_s,
        u"INSERT INTO InventoryAmounts (StoreID, SupplierID, ProductID, PurchaseDate, InventoryType, Quantity) VALUES"
        " ('S1', 'SUP1', 'P100', '2024-03-01', 0, 10), ('S1', 'SUP1', 'P100', '2024-03-08', 0, 4),"
        " ('S1', 'SUP2', 'P200', '2024-03-01', 0, 3), ('S1', 'SUP1', 'P300', '2024-03-01', 1, 50)"_s,
        u"INSERT INTO Refunds (RefundID, Invoice, DateTime, Amount, Tax, Reason, EmployeeID) VALUES"
        " (12, '2403000001', '2024-03-15', 0, 0, 'Damaged box', 'E1')"_s,
        u"INSERT INTO CashCount (CountDate, X100, X50, X20, X10, X5, X2, X1, X25c, X10c, X5c, X1c, Roll2, Roll1,"
        " Roll25c, Roll10c, Roll5c, Roll1c, CashCount) VALUES"
        " ('2024-03-15', 1, 2, 3, 4, 5, 0, 7, 12, 8, 6, 14, 1, 0, 2, 0, 1, 0, 408.24)"_s,
        u"INSERT INTO EndOfDay (Date, HostNet, Visa, MC, Amex, Debit, Disc, Diners, \"Check\") VALUES"
        " ('2024-03-15', 120.5, 80, 20.5, 0, 20, 0, 0, 0)"_s,
    });
}

std::shared_ptr<const RowSource> ReportFixture::rows(const QString &sql, const QString &filter,
                                                     const QVariantList &values) const
{
    // The ? placeholders in the filter are bound from values in order, and the query is opened
    // before it is handed to ReportRows.
    TQuery query(database(), sql);
    query.setFilter(filter, values);
    query.open();
    return ReportRows(query);
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    // Truncate replaces any existing content. If the file cannot be opened, QVERIFY2 returns
    // before anything is written and fails the test, naming the path.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text.toUtf8());
}
