/*
 * Reads an open work order and its items for the pick-up screen, then stores the pick-up.
 * LoadWorkOrder fills WorkOrderForPickUp from the Sales row. CompletePickUp hands the sale tables,
 * the row update and the receipt preparation to StoredDocument::store. The update turns the row
 * into a sale only while it is still a work order, and otherwise throws a SaleError built from
 * PickUpRefusalMessage.
 */
#include "selling/PickUp.h"

#include "config/TextHelpers.h"
#include "platform/Clock.h"
#include "selling/SaleError.h"
#include "store/Lookups.h"
#include "store/Query.h"
#include "store/Sql.h"
#include "store/fDM.h"

using namespace Qt::StringLiterals;

namespace {
QList<SaleLine> itemsOf(TDM &dm, const QString &invoice)
{
    dm.OpenTable(dm.tblSalesItems);
    QList<SaleLine> lines;
    const QList<TRecord> items = dm.tblSalesItems.rows({u"Invoice=?"_s, {invoice}, u"Invoice"_s});
    for (const TRecord &item : items) {
        const QString productID = item.asString(u"ProductID"_s);
        // Description and price come from the product as it is now, and only the quantity from the
        // stored item row.
        const ProductDetails product = GetProduct(dm, productID);
        lines.append({productID, product.description, item.asString(u"Quantity"_s), product.price});
    }
    return lines;
}

// The row is changed only while it is still a work order: a till that
// picked it up meanwhile has made it a sale.
void completeWorkOrderRow(TDM &dm, const SaleRecord &sale)
{
    static const QString statement =
        u"UPDATE Sales SET Printed = ?, Modified = ?, PaymentType = ?, Tax = ?, NetSale = ?, Discount = ?, "
        "DiscountType = ?, Coupon = ?, DateTime = ?, WorkInProgress = ? WHERE Invoice = ? AND WorkInProgress = ?"_s;
    // The values bind to the ? marks in order: Printed and Modified set true and WorkInProgress
    // false, and the last two fill the WHERE clause with the invoice and true.
    const QVariantList values{true,
                              true,
                              PaymentTypeID(dm, sale.paymentTypeName),
                              sale.tax.value(),
                              sale.netSale.value(),
                              sale.discount,
                              sale.discountType,
                              sale.coupon.value(),
                              Clock::instance().now(),
                              false,
                              sale.invoice,
                              true};
    // No row changed means the order was either taken by another till or removed; looking the key
    // up again tells the two apart for the message.
    if (Sql::write(dm.DB(), statement, values, dm.tblSales.name()).rowsAffected == 0) {
        const WorkOrderForPickUp::Found found = dm.tblSales.findKey({sale.invoice})
                                                    ? WorkOrderForPickUp::Found::PickedUp
                                                    : WorkOrderForPickUp::Found::Missing;
        throw SaleError(PickUpRefusalMessage(found));
    }
}
}

WorkOrderForPickUp LoadWorkOrder(TDM &dm, const QString &invoice)
{
    dm.OpenTable(dm.tblSales);
    WorkOrderForPickUp order;
    const std::optional<TRecord> row = dm.tblSales.findKey({invoice});
    // No row leaves found at its default value, with every other field empty.
    if (!row)
        return order;
    if (!row->asBoolean(u"WorkInProgress"_s)) {
        order.found = WorkOrderForPickUp::Found::PickedUp;
        return order;
    }
    order.found = WorkOrderForPickUp::Found::Open;
    order.tax = GeneralNumberText(row->asFloat(u"Tax"_s));
    order.subTotal = GeneralNumberText(row->asFloat(u"NetSale"_s));
    // Discount is stored as a fraction, so a stored 0.15 is handed to the screen as 15.
    order.discount = GeneralNumberText(row->asFloat(u"Discount"_s) * 100);
    order.discountType = row->asString(u"DiscountType"_s);
    order.coupon = QString::number(row->asInteger(u"Coupon"_s));
    order.paymentTypeName = PaymentTypeName(dm, row->asInteger(u"PaymentType"_s));
    order.lines = itemsOf(dm, invoice);
    return order;
}

QString PickUpRefusalMessage(WorkOrderForPickUp::Found found)
{
    switch (found) {
    case WorkOrderForPickUp::Found::Missing:
        return u"That work order does not exist."_s;
    case WorkOrderForPickUp::Found::PickedUp:
        return u"This work order has already been picked up."_s;
    // Open and any other value give no message.
    default:
        return QString();
    }
}

StoredSale CompletePickUp(TDM &dm, const SaleRecord &sale, StoredDocument &receipt)
{
    StoredSale stored;
    stored.invoice = sale.invoice;
    // stored is captured by reference, so the receipt step reads the invoice set above.
    receipt.store(
        dm, SaleTables(dm, sale), [&] { completeWorkOrderRow(dm, sale); },
        [&] { return PrepareSaleReceipt(dm, stored.invoice, sale); });
    return stored;
}

QString PickUpStoredStatus(const StoredSale &stored, const QString &change)
{
    QString status = u"Work order "_s + stored.invoice + u" picked up."_s;
    // The change is appended only when given: invoice 12 with change 3.50 reads "Work order 12
    // picked up. Change 3.50."
    if (!change.isEmpty())
        status += u" Change "_s + change + u'.';
    return status;
}
