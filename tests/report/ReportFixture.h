#pragma once

#include "StoreFile.h"

#include "report/RowSource.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// A store database in memory, built by the schema code, with the rows the
// report tests read. Each fixture has its own connection, removed when it goes.
class ReportFixture
{
public:
    ReportFixture();

    QSqlDatabase database() const;
    // Runs statements in order; fails the test on the first error.
    void run(const QStringList &statements) const;
    // Two invoices of a shop (one sale, one work order), products, payment
    // types, a customer, stock, a refund, a cash count and an end-of-day row,
    // all on 2024-03-15.
    void fillShop() const;
    // The rows of a statement of the program's dialect, restricted by a
    // record filter with its values bound ("Invoice=?"), as a report's
    // dataset reads them.
    std::shared_ptr<const RowSource> rows(const QString &sql, const QString &filter = {},
                                          const QVariantList &values = {}) const;

private:
    StoreFile m_store;
};

// Writes text to a file (the test's own templates).
void writeFile(const QString &path, const QString &text);
