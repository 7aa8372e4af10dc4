/*
 * Stores a work order, lays out its printout, and supplies the texts and weekday helpers of the
 * work-order screen. StoreWorkOrder checks the lines, picks the tables and hands writeWorkOrder
 * and PrepareWorkOrderPrintout to StoredDocument::store, so both run in one transaction.
 * writeWorkOrder takes the invoice number, the catalogued lines, the stock and the SaleItems rows
 * from the sale pieces of SaleStore, then adds the customer and the Sales row itself. The printout
 * is read back through InvoiceQuery from the rows just written, under the invoice number actually
 * used.
 */
#include "selling/WorkOrderStore.h"

#include "config/Config.h"
#include "config/TextHelpers.h"
#include "platform/Clock.h"
#include "report/ReportRunning.h"
#include "selling/SaleCompletion.h"
#include "selling/SaleError.h"
#include "selling/SaleRecord.h"
#include "selling/SaleStore.h"
#include "store/Lookups.h"
#include "store/Query.h"
#include "store/ReportRows.h"
#include "store/fDM.h"

using namespace Qt::StringLiterals;

namespace {
// The customer the order is for: the one chosen among those with the
// phone, the first of them when none was chosen, or a new one.
int customerOf(TDM &dm, const WorkOrderOnScreen &order)
{
    // A chosenCustID that is empty or not a whole number leaves chosen false, and the customer is
    // looked up by the phone instead.
    if (IsKnownPhone(dm, order.phone)) {
        bool chosen = false;
        const int custID = order.chosenCustID.toInt(&chosen);
        return chosen ? custID : CustomerIDByPhone(dm, order.phone);
    }
    // A blank phone is never known, so every order without one gets a new customer; the CustID is
    // read from the record only after it is posted.
    TRecord customer = dm.tblCustomers.newRecord();
    customer.setValue(u"HomePhone"_s, order.phone);
    customer.setValue(u"FirstName"_s, order.firstName);
    customer.setValue(u"LastName"_s, order.lastName);
    customer.setValue(u"Gender"_s, order.gender);
    dm.tblCustomers.post(customer);
    return customer.asInteger(u"CustID"_s);
}

void storeWorkOrderRow(TDM &dm, const StoredWorkOrder &stored, const WorkOrderOnScreen &order)
{
    TRecord row = dm.tblSales.newRecord();
    row.setValue(u"Invoice"_s, stored.invoice);
    row.setValue(u"CustID"_s, stored.custID);
    row.setValue(u"DateTime"_s, Clock::instance().now());
    // Tax and NetSale are read from the screen's texts; a text that is no number raises here, and
    // the whole transaction is rolled back.
    row.setValue(u"Tax"_s, StrToFloat(order.tax));
    row.setValue(u"NetSale"_s, StrToFloat(order.subTotal));
    row.setValue(u"WorkInProgress"_s, true);
    row.setValue(u"Printed"_s, false);
    row.setValue(u"DayOfWeek"_s, order.dayOfWeek);
    row.setValue(u"Time"_s, order.requiredTime);
    row.setValue(u"Notes"_s, order.comments);
    row.setValue(u"EmployeeID"_s, order.employeeID);
    row.setValue(u"Modified"_s, true);
    row.setValue(u"StoreID"_s, order.storeID);
    dm.tblSales.post(row);
}

StoredWorkOrder writeWorkOrder(TDM &dm, const WorkOrderOnScreen &order)
{
    StoredWorkOrder stored;
    // The invoice is fixed first so that every row below is written under it, and the customer
    // exists before the Sales row refers to it.
    stored.invoice = FreeInvoiceNumber(dm, order.invoice);
    stored.custID = customerOf(dm, order);
    // Catalogued before any stock change, so a code that no product has raises SaleError before
    // stock or item rows are written.
    const QList<SoldLine> lines = CatalogueLines(dm, ReadSaleLines(order.lines));
    if (order.depleteStock)
        stored.stockProblems = DepleteStockOfLines(dm, order.storeID, lines);
    StoreSaleItems(dm, stored.invoice, order.storeID, lines);
    storeWorkOrderRow(dm, stored, order);
    return stored;
}
}

bool IsKnownPhone(TDM &dm, const QString &phone)
{
    return !phone.trimmed().isEmpty() && CustomerExistsByPhone(dm, phone);
}

StoredWorkOrder StoreWorkOrder(TDM &dm, const WorkOrderOnScreen &order, StoredDocument &printout)
{
    // Refused lines throw before any table is opened or any transaction begins.
    if (const QString refusal = LinesRefusal(order.lines); !refusal.isEmpty())
        throw SaleError(refusal);
    // tblInventoryAmounts is opened only when writeWorkOrder will change stock.
    QList<TTable *> tables{&dm.tblSales, &dm.tblSalesItems, &dm.tblCustomers, &dm.tblProducts};
    if (order.depleteStock)
        tables.append(&dm.tblInventoryAmounts);
    // Filled inside the write callback; prepare then reads stored.invoice, which differs from
    // order.invoice when another till took the shown number.
    StoredWorkOrder stored;
    printout.store(
        dm, tables, [&] { stored = writeWorkOrder(dm, order); },
        [&] { return PrepareWorkOrderPrintout(dm, stored.invoice); });
    return stored;
}

QString WorkOrderInvoiceStatement()
{
    // No invoice is chosen here; InvoiceQuery narrows the rows to one. The INNER JOIN leaves out a
    // sale whose CustID has no Customers row.
    return u"SELECT s.Invoice, s.Discount, s.Coupon, s.Tax, s.NetSale, s.Notes, s.Time, s.DayOfWeek, "
           "c.FirstName, c.LastName, c.HomePhone, "
           "IF (s.DayOfWeek = 0 THEN 'Sunday' ELSE IF (s.DayOfWeek = 1 THEN 'Monday' ELSE "
           "IF (s.DayOfWeek = 2 THEN 'Tuesday' ELSE IF (s.DayOfWeek = 3 THEN 'Wednesday' ELSE "
           "IF (s.DayOfWeek = 4 THEN 'Thursday' ELSE IF (s.DayOfWeek = 5 THEN 'Friday' ELSE "
           "IF (s.DayOfWeek = 6 THEN 'Saturday' ELSE ''))))))) AS Day "
           "FROM Customers c INNER JOIN Sales s ON (c.CustID = s.CustID)"_s;
}

PreparedReport PrepareWorkOrderPrintout(TDM &dm, const QString &invoice)
{
    const TQuery qryInvoice = InvoiceQuery(dm, WorkOrderInvoiceStatement(), invoice);
    const TQuery qryInvoiceItems = InvoiceQuery(dm, InvoiceItemsStatement(), invoice);
    Report report;
    ReportRun run;
    run.report = &report;
    run.templatePath = ReportTemplatePath(u"rWorkOrder.frf"_s);
    run.documentName = u"Work order "_s + invoice;
    // The first dataset holds the order with its customer, the second its items.
    run.datasets = {{u"frDBDataSet1"_s, ReportRows(qryInvoice)}, {u"frDBDataSet2"_s, ReportRows(qryInvoiceItems)}};
    const TConfig &config = TConfig::instance();
    run.variables = {{u"StoreName"_s, config.StoreName}, {u"StoreLocation"_s, config.StoreLocation}};
    return PrepareReport(run);
}

QStringList WeekdayNames()
{
    return {u"Sunday"_s, u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s, u"Saturday"_s};
}

int WeekdayIndex(const QString &text, const QStringList &names)
{
    // Example: "monday" matches names[1] and gives 1; with translated names the number still
    // follows the list's order.
    for (int day = 0; day < names.size(); ++day) {
        if (names[day].compare(text, Qt::CaseInsensitive) == 0)
            return day;
    }
    return -1;
}

QString WorkOrderNotStoredMessage(const QString &reason)
{
    return u"The work order was not stored. "_s + reason;
}

QString AlreadyPrintedMessage()
{
    return u"This work order has already been printed."_s;
}

QString WorkOrderStoredStatus(const StoredWorkOrder &stored)
{
    // Example: invoice 2612000004 with one stock problem gives "Work order 2612000004 stored." and
    // that problem after it, separated by a space.
    return (QStringList{u"Work order "_s + stored.invoice + u" stored."_s} + stored.stockProblems).join(u' ');
}

QString WorkOrderNotPrintedMessage(const QString &invoice, const PrintResult &result)
{
    return NotPrintedMessage(u"Work order "_s + invoice, result, u"It is stored; Reprint (Ctrl+R) prints it."_s);
}

QString WorkOrderNotPrintedStatus()
{
    return NotPrintedStatus(u"work order"_s);
}

QString NoWorkOrderToReprintMessage()
{
    return u"No work order has been stored on this screen yet, so there is nothing to print again."_s;
}
