#pragma once

#include "selling/SaleTotals.h"
#include "selling/StoredDocument.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class TDM;

// What the work-order screen shows when Print is pressed, every box a text.
struct WorkOrderOnScreen {
    QString phone;
    // The CustID of the customer chosen among those with the phone; empty
    // when none was chosen.
    QString chosenCustID;
    // A new customer's names and gender (-1 none, 0 Female, 1 Male).
    QString lastName;
    QString firstName;
    int gender = -1;
    QString invoice;
    QList<SaleLine> lines;
    QString subTotal;
    QString tax;
    // 0 Sunday to 6 Saturday, -1 when no weekday is chosen.
    int dayOfWeek = -1;
    QTime requiredTime;
    QString comments;
    QString employeeID;
    QString storeID;
    // Takes the ordered pieces out of the store's stock, line by line.
    bool depleteStock = false;
};

// How a stored work order went.
struct StoredWorkOrder {
    // The number it was stored under: the one shown, unless another till
    // stored a sale under it meanwhile.
    QString invoice;
    int custID = 0;
    QStringList stockProblems;
};

// True when a customer has this telephone number. A blank number is no
// customer's: customers stored without one are not all the same person.
bool IsKnownPhone(TDM &dm, const QString &phone);

// Stores the work order the way every document is stored (StoredDocument):
// in one transaction the customer (a new one when no customer has the
// phone), one SaleItems row per product with the quantities of its lines
// added, the Sales row marked as work in progress, every row of the
// configured store, and the printout laid out from those rows; then the
// commit. A work order without an item, with a quantity that is empty, not
// above 0, too large or not a whole number, or with a code that no product
// has, raises SaleError and stores nothing; so does any database error.
StoredWorkOrder StoreWorkOrder(TDM &dm, const WorkOrderOnScreen &order, StoredDocument &printout);

// The printout of a stored work order, titled "Work order <invoice>".
PreparedReport PrepareWorkOrderPrintout(TDM &dm, const QString &invoice);
// The printout's query of the order and its customer; its Day column spells
// out DayOfWeek 0 to 6 as Sunday to Saturday, anything else as empty text.
QString WorkOrderInvoiceStatement();

// The weekdays of the required-by box, in week order from Sunday.
QStringList WeekdayNames();
// The weekday's number, 0 Sunday to 6 Saturday, letter case ignored; -1 for
// a text that is no weekday. The names are those the box shows, in week
// order from Sunday (translated ones on a translated screen).
int WeekdayIndex(const QString &text, const QStringList &names = WeekdayNames());

QString WorkOrderNotStoredMessage(const QString &reason);
QString AlreadyPrintedMessage();
// The status line once a work order is stored, with the stock problems it met.
QString WorkOrderStoredStatus(const StoredWorkOrder &stored);
QString WorkOrderNotPrintedMessage(const QString &invoice, const PrintResult &result);
QString WorkOrderNotPrintedStatus();
QString NoWorkOrderToReprintMessage();
