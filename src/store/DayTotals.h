#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The completed sales of each day and payment type, added up in the store
// file beside the sales: the till's closing figures read a day as a few
// rows instead of every sale and its lines. The engine's own triggers on
// Sales and SaleItems keep the rows, so every writer (a till, the data
// manager, a CSV import, a till of an earlier version sharing the file)
// keeps them right.
//
// A row (WholeDay 0) adds up the sales with WorkInProgress false made on
// Day with that PaymentType (null included); a row with WholeDay 1 and no
// payment type adds up those of the whole day, so that a week is read as
// seven rows. Each holds SaleCount sales, Customers of them with an
// invoice number, their NetSale in Sales, what the customers paid in Paid
// (the subtotal less the discount and the coupon, plus the tax), and the
// Quantity of their lines in Items. SalesCounted and ItemsCounted count the
// values that were there to add, so that a sum over none reads as none, as
// a sum over no rows does. Money sums are kept to nine decimals, so that
// adding and taking off leaves no binary dust.
namespace DayTotals {

inline const QString TableName = QStringLiteral("DayTotals");

// What a customer paid for the sale in the named row: NetSale is the
// subtotal before the discount (a fraction) and the coupon (an amount);
// the tax comes on top.
QString paidFor(const QString &row);

struct Object {
    QString name;
    QString sql;
};

// The table, its index and its triggers, in the order they are created.
QList<Object> objects();
// Creates the table, its index and its triggers, and adds up what is stored.
void create(const QSqlDatabase &db);
// Whether the file holds exactly these objects.
bool isCurrent(const QSqlDatabase &db);
// Drops the table and its triggers as the file holds them.
void drop(const QSqlDatabase &db);

} // namespace DayTotals
