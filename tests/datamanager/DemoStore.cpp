/*
 * Builds a new data folder holding the demo shop, then a configuration and a database module on
 * it, and gives tests short ways to run SQL against that module's database. exec, scalar and count
 * all go through the module's own connection. addSales writes matching Sales and SaleItems rows in
 * one transaction.
 */
#include "DemoStore.h"

#include "InitDb.h"
#include "StoreFixture.h"
#include "config/Config.h"
#include "store/Sql.h"
#include "store/fDM.h"

using namespace Qt::StringLiterals;

DemoStore::DemoStore()
{
    CreateDataFolder(m_env.dataFolder(), true);
    m_config = std::make_unique<TConfig>();
    // The folder is created before the module is built, so the module opens an existing store. The
    // lambda ignores its argument and always returns false.
    m_dm = std::make_unique<TDM>(*m_config, [](QString &) { return false; }, &ShowInDialogs);
}

DemoStore::~DemoStore() = default;

void DemoStore::exec(const QString &statement, const QVariantList &values)
{
    Sql::run(m_dm->DB(), statement, values);
}

QVariant DemoStore::scalar(const QString &statement, const QVariantList &values)
{
    return Sql::scalar(m_dm->DB(), statement, values);
}

int DemoStore::count(const QString &table)
{
    // A table name cannot be bound like a value, so it is quoted and spliced into the statement.
    return scalar(u"SELECT count(*) FROM "_s + Sql::quoted(table)).toInt();
}

void DemoStore::addSales(int first, int count, bool modified)
{
    m_dm->withTransaction([&] {
        for (int number = first; number < first + count; ++number) {
            // The number is zero-padded to six digits after "2403", so first = 7 gives invoice
            // "2403000007".
            const QString invoice = u"2403%1"_s.arg(number, 6, 10, QChar(u'0'));
            exec(u"INSERT INTO Sales (Invoice, CustID, NetSale, StoreID, Modified) VALUES (?, 1, 10, 'S1', ?)"_s,
                 {invoice, modified ? 1 : 0});
            exec(u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded, StoreID) VALUES (?, 'LUBE', 1, 0, 'S1')"_s,
                 {invoice});
        }
    });
}
