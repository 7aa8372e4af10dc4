#pragma once

#include "StoreFixture.h"

#include "selling/Refund.h"

#include <QList>
#include <QPair>
#include <QString>

// The invoice the fixture's sales are stored under unless told otherwise.
inline const QString FirstInvoice = QStringLiteral("2403000001");

class TDM;

// Stores a sale as the sale screen stores it, stock taken off at S1.
void SellAsTheSaleScreenDoes(TDM &dm, const QString &invoice, const QList<QPair<QString, int>> &lines,
                             const QString &discount = QStringLiteral("0%"));

// A store to take refunds in: P1 3.10, P2 4.99 and P3 13.37, a stock of 20
// of each at store S1, two employees, and sales stored as the sale screen
// stores them, stock taken off.
class RefundStoreFixture : public StoreFixture
{
public:
    RefundStoreFixture();

    void sell(const QList<QPair<QString, int>> &lines, const QString &discount = QStringLiteral("0%"),
              const QString &invoice = FirstInvoice);

    // A refund of the first invoice by Dana Whitfield, stock put back.
    RefundRequest request(const QList<ReturnedLine> &lines) const;
    StoredRefund refund(const QList<ReturnedLine> &lines);

    // Quantity and Refunded of an invoice's line.
    QPair<int, int> line(const QString &product, const QString &invoice = FirstInvoice);
    // The pieces on hand at S1.
    int stock(const QString &product);

    StoredDocument slip;
};
