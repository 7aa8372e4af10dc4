/*
 * Sets up the refund tests' shop and the helpers they call. Sales are stored through ReadSale and
 * StoreSale, the same path the sale screen uses, with stock taken off at store S1. Refunds are
 * stored through StoreRefund from a fixed request. The constructor seeds three products with one
 * batch each at S1 and two employees. line and stock then read back what a sale or a refund
 * changed.
 */
#include "RefundFixture.h"

#include "selling/SaleRecord.h"
#include "selling/SaleStore.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <numeric>

using namespace Qt::StringLiterals;

void SellAsTheSaleScreenDoes(TDM &dm, const QString &invoice, const QList<QPair<QString, int>> &lines,
                             const QString &discount)
{
    // The line fields and totals are filled in as text, and ReadSale converts them before
    // StoreSale writes the sale. The receipt document it fills is discarded.
    SaleOnScreen screen;
    screen.invoice = invoice;
    for (const auto &[product, pieces] : lines)
        screen.lines.append({product, QString(), QString::number(pieces), u"1.00"_s});
    screen.subTotal = u"0"_s;
    screen.tax = u"0"_s;
    screen.discount = discount;
    screen.coupon = u"0"_s;
    screen.storeID = u"S1"_s;
    screen.depleteStock = true;
    StoredDocument receipt;
    StoreSale(dm, ReadSale(screen), receipt);
}

RefundStoreFixture::RefundStoreFixture()
{
    addProduct(u"P1"_s, u"Tape"_s, u"070123456789"_s, 3.10);
    addProduct(u"P2"_s, u"Glue"_s, u"4006381333931"_s, 4.99);
    addProduct(u"P3"_s, u"Twine"_s, u"070123456796"_s, 13.37);
    // Each product starts with one batch of 20 at S1. Selling 3 and putting 2 back leaves 20 - 3 +
    // 2 = 19.
    for (const QString &product : {u"P1"_s, u"P2"_s, u"P3"_s})
        addBatch(u"S1"_s, product, QDate(2024, 1, 8), 20);
    exec(u"INSERT INTO Employees (EmployeeID, Name) VALUES ('E1', 'Dana Whitfield'), ('E2', 'Luis Ortega')"_s);
}

void RefundStoreFixture::sell(const QList<QPair<QString, int>> &lines, const QString &discount,
                              const QString &invoice)
{
    SellAsTheSaleScreenDoes(dm(), invoice, lines, discount);
}

RefundRequest RefundStoreFixture::request(const QList<ReturnedLine> &lines) const
{
    RefundRequest refund;
    refund.invoice = FirstInvoice;
    refund.employeeName = u"Dana Whitfield"_s;
    refund.reason = u"Damaged box"_s;
    refund.lines = lines;
    refund.storeID = u"S1"_s;
    refund.taxRate = 0.07;
    refund.restoreStock = true;
    return refund;
}

StoredRefund RefundStoreFixture::refund(const QList<ReturnedLine> &lines)
{
    // slip is overwritten by each call, so it holds the document of the last refund stored here.
    return StoreRefund(dm(), request(lines), slip);
}

QPair<int, int> RefundStoreFixture::line(const QString &product, const QString &invoice)
{
    const Sql::Rows rows = Sql::select(
        dm().DB(), u"SELECT Quantity, Refunded FROM SaleItems WHERE Invoice = ? AND ProductID = ?"_s,
        {invoice, product});
    // {-1, -1} marks an invoice or product with no line and can't be mistaken for a stored count.
    if (rows.isEmpty())
        return {-1, -1};
    return {rows.value(0, 0).toInt(), rows.value(0, 1).toInt()};
}

int RefundStoreFixture::stock(const QString &product)
{
    const QList<int> batches = batchQuantities(u"S1"_s, product);
    return std::accumulate(batches.begin(), batches.end(), 0);
}
