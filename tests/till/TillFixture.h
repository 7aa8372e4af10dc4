#pragma once

#include "TestEnvironment.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QWidget;
class TConfig;
class TDM;

// The texts of the labels a shown screen shows, in no particular order.
QStringList VisibleLabels(const QWidget &screen);

// The demo store (its catalogue, the payment types Cash, Visa, MC, Amex and
// Debit as 1 ... 5, two employees) opened as the program opens it, and the
// rows a day of trade leaves, written directly.
class TillFixture
{
public:
    TillFixture();
    ~TillFixture();

    TestEnvironment &env() { return m_env; }
    TConfig &config() { return *m_config; }
    TDM &dm() { return *m_dm; }

    // The clock stands at 10:30 on the day.
    void setToday(const QDate &day);

    struct Sale {
        QString invoice;
        QDateTime when;
        int paymentType = 1;
        double netSale = 0;
        double discount = 0;
        int coupon = 0;
        double tax = 0;
        bool workInProgress = false;
        // Product and quantity kept (a refund has already lowered it), and pieces refunded.
        QList<QPair<QString, QPair<int, int>>> items;
    };
    void addSale(const Sale &sale);
    void addRefund(const QString &invoice, const QDateTime &when, double amount, double tax);
    void addPaidOut(const QDateTime &when, double amount);
    void addEmployee(const QString &id, const QString &name);
    void addHours(const QString &employeeID, const QDate &day, double hours);

    void exec(const QString &statement, const QVariantList &values = {});
    QVariant scalar(const QString &statement, const QVariantList &values = {});

private:
    TestEnvironment m_env;
    std::unique_ptr<TConfig> m_config;
    std::unique_ptr<TDM> m_dm;
};
