/*
 * Sets up a fresh store data folder, a configuration and a data manager for till tests, and writes
 * trade rows straight into the database with SQL rather than through the selling screens. The
 * constructor must run before any helper, since each helper goes through the data manager's
 * database. Every sale, sale item and refund is written for store S1, and each sale for customer
 * 1.
 */
#include "TillFixture.h"

#include "StoreFixture.h"

#include "InitDb.h"
#include "config/Config.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QLabel>

using namespace Qt::StringLiterals;

// Only labels whose window has been shown count as visible, so call this after show().
QStringList VisibleLabels(const QWidget &screen)
{
    QStringList texts;
    const QList<QLabel *> labels = screen.findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->isVisible())
            texts.append(label->text());
    }
    return texts;
}

TillFixture::TillFixture()
{
    // The folder is created before the configuration and data manager are built over it; m_dm is
    // declared after m_config, so it is destroyed before the configuration it is given.
    CreateDataFolder(m_env.dataFolder(), true);
    m_config = std::make_unique<TConfig>();
    m_dm = std::make_unique<TDM>(*m_config, nullptr, &ShowInDialogs);
}

TillFixture::~TillFixture() = default;

void TillFixture::setToday(const QDate &day)
{
    m_env.clock().current = QDateTime(day, QTime(10, 30));
}

void TillFixture::addSale(const Sale &sale)
{
    exec(u"INSERT INTO Sales (Invoice, CustID, DateTime, PaymentType, NetSale, Discount, Coupon, Tax, "
         "WorkInProgress, StoreID) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, 'S1')"_s,
         {sale.invoice, sale.when, sale.paymentType, sale.netSale, sale.discount, sale.coupon, sale.tax,
          sale.workInProgress});
    // Each item writes its kept quantity as Quantity and its refunded pieces as Refunded, so
    // {LUBE, {0, 1}} is a line wholly refunded.
    for (const auto &[product, pieces] : sale.items)
        exec(u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded, StoreID) VALUES (?, ?, ?, ?, 'S1')"_s,
             {sale.invoice, product, pieces.first, pieces.second});
}

void TillFixture::addRefund(const QString &invoice, const QDateTime &when, double amount, double tax)
{
    exec(u"INSERT INTO Refunds (StoreID, Invoice, DateTime, Amount, Tax) VALUES ('S1', ?, ?, ?, ?)"_s,
         {invoice, when, amount, tax});
}

void TillFixture::addPaidOut(const QDateTime &when, double amount)
{
    exec(u"INSERT INTO PaidOuts (DateTime, Amount) VALUES (?, ?)"_s, {when, amount});
}

void TillFixture::addEmployee(const QString &id, const QString &name)
{
    exec(u"INSERT INTO Employees (EmployeeID, Name) VALUES (?, ?)"_s, {id, name});
}

void TillFixture::addHours(const QString &employeeID, const QDate &day, double hours)
{
    exec(u"INSERT INTO EmployeeHours (EmployeeID, WorkDate, Hours) VALUES (?, ?, ?)"_s, {employeeID, day, hours});
}

void TillFixture::exec(const QString &statement, const QVariantList &values)
{
    Sql::run(m_dm->DB(), statement, values);
}

QVariant TillFixture::scalar(const QString &statement, const QVariantList &values)
{
    return Sql::scalar(m_dm->DB(), statement, values);
}
