/*
 * Checks the sale screen before a sale is stored, and turns its quantity and coupon texts into the
 * numbers SaleItems and Sales keep. CompletionRefusal runs its checks in a fixed order and returns
 * only the first message, so the cashier is told one thing at a time. The storing helpers read
 * strictly with StrToInt and raise SaleError. PiecesOfLine reads leniently for the stock count.
 */
#include "selling/SaleCompletion.h"

#include "config/TextHelpers.h"
#include "selling/SaleError.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole cents keep the coupon comparison free of float noise: a 9.00 coupon on 10.00 less 10%
// compares 900 with 900 and passes.
double inCents(double amount)
{
    return std::round(amount * 100);
}

// A discount beyond 100 % or a coupon beyond the discounted subtotal would
// store a sale of a negative amount.
QString amountRefusal(const SaleCompletionState &state)
{
    const double discount = LenientNumber(state.discount);
    if (discount < 0 || discount > 100)
        return QStringLiteral("The discount must be between 0% and 100%.");
    const double subTotal = LenientNumber(state.subTotal);
    const double coupon = LenientNumber(state.coupon);
    if (coupon < 0 || inCents(coupon) > inCents(subTotal - subTotal * discount / 100))
        return QStringLiteral("The coupon must be between 0 and the amount of the sale.");
    return QString();
}

// A quantity text that is no number at all is refused when the line is
// stored, with the reason that it is no whole number.
QString quantityRefusal(const SaleLine &line)
{
    // A cell holding only spaces is refused just like an empty one.
    if (line.quantity.trimmed().isEmpty())
        return QStringLiteral("Enter a quantity greater than 0 for item %1.").arg(line.item);
    double quantity = 0;
    try {
        quantity = StrToFloat(line.quantity);
    } catch (const EConvertError &) {
        return QString();
    }
    if (quantity <= 0)
        return QStringLiteral("Enter a quantity greater than 0 for item %1.").arg(line.item);
    // 10000 is refused; 9999 passes.
    if (quantity > MaxLineQuantity)
        return QStringLiteral("The quantity %1 of item %2 is too large (at most %3).")
            .arg(line.quantity, line.item)
            .arg(MaxLineQuantity);
    return QString();
}

} // namespace

QString LinesRefusal(const QList<SaleLine> &lines)
{
    bool anyItem = false;
    for (const SaleLine &line : lines) {
        // Lines without an item are ignored entirely, whatever their quantity cell holds.
        if (line.item.isEmpty())
            continue;
        anyItem = true;
        if (const QString refusal = quantityRefusal(line); !refusal.isEmpty())
            return refusal;
    }
    return anyItem ? QString() : QStringLiteral("You must enter at least one item.");
}

QString CompletionRefusal(const SaleCompletionState &state)
{
    if (const QString refusal = LinesRefusal(state.lines); !refusal.isEmpty())
        return refusal;
    // Checked after the lines, so a sale with no item reports the missing item first.
    if (state.paymentIndex < 0)
        return QStringLiteral("You must choose a payment type.");
    if (const QString refusal = amountRefusal(state); !refusal.isEmpty())
        return refusal;
    // Only for cash (index 0): a grand total of 12.50 with 10 tendered is refused.
    if (state.paymentIndex == 0 && LenientNumber(state.grandTotal) > LenientNumber(state.cashTendered))
        return QStringLiteral("You must enter the amount of cash tendered.");
    // Last, so every other problem is still reported on a receipt that was already printed.
    if (state.receiptPrinted)
        return QStringLiteral("This receipt has already been printed.");
    return QString();
}

std::optional<int> SaleItemQuantity(const SaleLine &line)
{
    // Only a truly empty text gives no quantity; a cell of spaces goes on to StrToInt.
    if (line.quantity.isEmpty())
        return std::nullopt;
    try {
        return StrToInt(line.quantity);
    } catch (const EConvertError &) {
        throw SaleError(QStringLiteral("The quantity '%1' of item %2 is not a whole number.")
                            .arg(line.quantity, line.item));
    }
}

QList<SaleItemRow> SaleItemRows(const QList<SoldLine> &lines)
{
    QList<SaleItemRow> rows;
    for (const SoldLine &line : lines) {
        // Raises the line's kept reading error before any row is looked up or changed.
        const std::optional<int> quantity = line.quantity.value();
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&line](const SaleItemRow &r) { return r.productID == line.productID; });
        // Lines A 2, B 1, A 3 give rows A 5 and B 1, in first-seen order.
        if (row == rows.end()) {
            rows.append({line.productID, quantity});
        } else if (quantity) {
            row->quantity = row->quantity.value_or(0) + *quantity;
        }
    }
    return rows;
}

int PiecesOfLine(const SaleLine &line)
{
    // Lenient and truncated: "2.7" takes 2 pieces out of stock.
    return int(std::trunc(LenientNumber(line.quantity)));
}

int CouponAmount(const QString &couponText)
{
    try {
        return StrToInt(couponText);
    } catch (const EConvertError &) {
        throw SaleError(QStringLiteral("The coupon '%1' is not a whole amount.").arg(couponText));
    }
}
