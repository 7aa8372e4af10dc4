#pragma once

#include "selling/SaleTotals.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

// A number read once from a box's text. A text that does not read as one
// keeps its reading error, raised where the number is first used, so a sale
// stops at the same step (and after the same stock changes) as when each
// step read the text itself.
template <typename Number>
class BoxValue
{
public:
    BoxValue(Number value = {})
        : m_value(std::move(value))
    {
    }

    // Runs the reader now; an error it raises is kept for value().
    template <typename Reader>
    static BoxValue read(Reader &&reader)
    {
        try {
            return BoxValue(reader());
        } catch (...) {
            BoxValue failed;
            failed.m_failure = std::current_exception();
            return failed;
        }
    }

    // The number; raises the reading error when the text was not one.
    const Number &value() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
        return m_value;
    }

private:
    Number m_value;
    std::exception_ptr m_failure;
};

// What the sale screen shows when the sale is stored, every box a text.
struct SaleOnScreen {
    QString invoice;
    QList<SaleLine> lines;
    QString subTotal;
    QString tax;
    QString discount;
    QString discountType;
    QString coupon;
    QString paymentTypeName;
    // Cash hands over money: the receipt shows what was tendered and the change.
    bool paidInCash = false;
    QString cashTendered;
    QString grandTotal;
    QString storeID;
    // Takes the sold pieces out of the store's stock, line by line.
    bool depleteStock = false;
};

// A grid line with an item, as the sale stores it.
struct SoldLine {
    QString productID;
    // Taken out of stock: the whole-number part of the quantity read leniently.
    int pieces = 0;
    // Stored in SaleItems: the quantity as a whole number, empty for an empty cell.
    BoxValue<std::optional<int>> quantity;
};

// The sale to store, every amount a number.
struct SaleRecord {
    QString invoice;
    QList<SoldLine> lines;
    BoxValue<double> netSale; // the subtotal shown, before discount and coupon
    BoxValue<double> tax;     // the tax shown
    double discount = 0;      // a fraction: 10% is 0.1
    QString discountType;
    BoxValue<int> coupon;
    QString paymentTypeName;
    // For the receipt of a cash sale, with two decimals; empty otherwise.
    QString cashTendered;
    QString change;
    QString storeID;
    bool depleteStock = false;
};

// The one place where a sale's texts become numbers, each read once with the
// reader the stored field asks for.
SaleRecord ReadSale(const SaleOnScreen &screen);
// The lines with an item, in grid order.
QList<SoldLine> ReadSaleLines(const QList<SaleLine> &lines);
