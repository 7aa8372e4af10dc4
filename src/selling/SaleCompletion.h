#pragma once

#include "selling/SaleRecord.h"
#include "selling/SaleTotals.h"

#include <QList>
#include <QString>

#include <optional>

// The most pieces one line of a sale may hold: a larger number is a slip
// of the hand or a bar code scanned into the quantity.
inline constexpr int MaxLineQuantity = 9999;

// What the sale screen shows when Print is pressed, the part the checks look at.
struct SaleCompletionState {
    QList<SaleLine> lines;
    // -1 when no payment method is chosen; 0 is cash.
    int paymentIndex = -1;
    QString grandTotal;
    QString cashTendered;
    bool receiptPrinted = false;
    QString subTotal;
    QString discount = QStringLiteral("0%");
    QString coupon = QStringLiteral("0");
};

// The message that refuses a completion, empty when the sale may be stored:
// a sale needs an item, and every line with an item a quantity above 0 (a
// refund has a screen of its own) and not above MaxLineQuantity.
QString CompletionRefusal(const SaleCompletionState &state);

// The lines' part of it: at least one item, and every quantity above 0
// and not above MaxLineQuantity.
QString LinesRefusal(const QList<SaleLine> &lines);

// One SaleItems row: a product and the pieces of all its lines. The quantity
// is empty when every line of the product left its Quantity cell empty.
struct SaleItemRow {
    QString productID;
    std::optional<int> quantity;
};

// The quantity a line stores, empty for an empty Quantity cell. Raises
// SaleError when it is not a whole number.
std::optional<int> SaleItemQuantity(const SaleLine &line);

// One row per product, in the order the products first appear, with the
// quantities of its lines added, so that a product scanned twice does not
// collide with itself on the SaleItems key. Raises SaleError when a
// quantity is not a whole number.
QList<SaleItemRow> SaleItemRows(const QList<SoldLine> &lines);

// The pieces taken out of stock for one line: the whole-number part of
// what the Quantity cell holds, read leniently.
int PiecesOfLine(const SaleLine &line);

// The coupon as stored with the sale: the whole text read as a whole amount.
// Raises SaleError when it is not one.
int CouponAmount(const QString &couponText);
