#pragma once

#include "selling/SaleRecord.h"
#include "selling/SaleStore.h"
#include "selling/SaleTotals.h"

#include <QList>
#include <QString>

class TDM;

// A work order as the sale screen shows it for its pick-up: what was stored
// with it, its items with today's descriptions and prices from Products.
struct WorkOrderForPickUp {
    enum class Found { Open, Missing, PickedUp };
    Found found = Found::Missing;
    QString tax;          // general notation, as stored
    QString subTotal;     // general notation, as stored
    QString discount;     // the stored fraction in percent, general notation
    QString discountType;
    QString coupon;       // "0" when the order has none
    // The name of its payment type, empty when it has none or no payment
    // type has its number.
    QString paymentTypeName;
    QList<SaleLine> lines;
};

// Reads the work order stored under the invoice number; Missing when there
// is none, PickedUp when it is no work in progress (a quick sale included).
WorkOrderForPickUp LoadWorkOrder(TDM &dm, const QString &invoice);
// What the cashier is told when a work order cannot be picked up; empty for an open one.
QString PickUpRefusalMessage(WorkOrderForPickUp::Found found);

// Completes the pick-up the way every document is stored (StoredDocument):
// in one transaction the work order's Sales row becomes the sale (the
// screen's amounts, payment type, date and time, printed, no longer work in
// progress) and keeps its customer, employee, required-by day and time and
// comments; its SaleItems rows stay as stored and no stock is taken off
// again, it was when the order was taken. Then the receipt is laid out and
// the transaction committed. A work order picked up meanwhile at another
// till (or gone) raises SaleError and nothing is stored.
StoredSale CompletePickUp(TDM &dm, const SaleRecord &sale, StoredDocument &receipt);

// The status line once a pick-up is stored: "Work order 2403000001 picked
// up. Change 0.81." (the change only when given).
QString PickUpStoredStatus(const StoredSale &stored, const QString &change);
