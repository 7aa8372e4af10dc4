/*
 * Turns the sale screen's texts into a SaleRecord in one pass. Strict readers go through BoxValue,
 * so their errors wait until the stored value is used. Discount, cash and stock pieces are read
 * leniently and never raise.
 */
#include "selling/SaleRecord.h"

#include "config/TextHelpers.h"
#include "selling/SaleCompletion.h"

SaleRecord ReadSale(const SaleOnScreen &screen)
{
    SaleRecord sale;
    sale.invoice = screen.invoice;
    sale.lines = ReadSaleLines(screen.lines);
    sale.netSale = BoxValue<double>::read([&screen] { return StrToFloat(screen.subTotal); });
    sale.tax = BoxValue<double>::read([&screen] { return StrToFloat(screen.tax); });
    // Stored as a fraction: 10 becomes 0.1.
    sale.discount = LenientNumber(screen.discount) / 100;
    sale.discountType = screen.discountType;
    sale.coupon = BoxValue<int>::read([&screen] { return CouponAmount(screen.coupon); });
    sale.paymentTypeName = screen.paymentTypeName;
    if (screen.paidInCash) {
        const double tendered = LenientNumber(screen.cashTendered);
        sale.cashTendered = FixedTwoDecimals(tendered);
        // Tendered 20 on a grand total of 19.19 gives "0.81"; both stay empty for any other
        // payment.
        sale.change = FixedTwoDecimals(tendered - LenientNumber(screen.grandTotal));
    }
    sale.storeID = screen.storeID;
    sale.depleteStock = screen.depleteStock;
    return sale;
}

QList<SoldLine> ReadSaleLines(const QList<SaleLine> &lines)
{
    QList<SoldLine> sold;
    for (const SaleLine &line : lines) {
        if (line.item.isEmpty())
            continue;
        sold.append({line.item, PiecesOfLine(line),
                     BoxValue<std::optional<int>>::read([&line] { return SaleItemQuantity(line); })});
    }
    return sold;
}
