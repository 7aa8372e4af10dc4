/*
 * Builds the store file with the schema code in the data folder of its own TestEnvironment and
 * closes it, then creates the configuration and the database module, which opens the file again.
 * Every helper runs its statements through the module's connection, so they see what the code
 * under test wrote.
 */
#include "StoreFixture.h"

#include "config/Config.h"
#include "platform/Dialogs.h"
#include "store/DataFiles.h"
#include "store/Sql.h"
#include "store/fDM.h"

#include <QFile>

using namespace Qt::StringLiterals;

void ShowInDialogs(const QString &text)
{
    Dialogs::instance().message(text);
}

namespace {
void writeText(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write a list file");
    file.write(content);
}
}

StoreFixture::StoreFixture()
{
    {
        // Built by the schema code and closed again; the module opens it as the program does.
        const StoreFile built(DatabaseFileName(m_env.dataFolder()));
    }
    m_config = std::make_unique<TConfig>();
    m_config->StoreID = u"S1"_s;
    m_config->TaxRate = 0.07;
    // Messages from the module reach the FakeDialogs that TestEnvironment installed, through
    // ShowInDialogs; the other callback always returns false.
    m_dm = std::make_unique<TDM>(*m_config, [](QString &) { return false; }, &ShowInDialogs);
}

// Members are destroyed in reverse order, so the module goes before the configuration, and the
// environment's folder goes last.
StoreFixture::~StoreFixture() = default;

void StoreFixture::exec(const QString &statement, const QVariantList &values)
{
    Sql::run(m_dm->DB(), statement, values);
}

QVariant StoreFixture::scalar(const QString &statement)
{
    return Sql::scalar(m_dm->DB(), statement);
}

int StoreFixture::count(const QString &table)
{
    // The table name is quoted into the text, since a name cannot be bound as a ? value.
    return scalar(u"SELECT count(*) FROM "_s + Sql::quoted(table)).toInt();
}

void StoreFixture::addProduct(const QString &id, const QString &description, const QString &upc, double price)
{
    exec(u"INSERT INTO Products (ProductID, Description, UPCCode, SellingPrice) VALUES (?, ?, ?, ?)"_s,
         {id, description, upc, price});
}

void StoreFixture::addPaymentTypes(const QStringList &names)
{
    exec(u"DELETE FROM PaymentTypes"_s);
    // IDs run from 1 in list order: {"Cash", "Card"} stores 1 Cash and 2 Card, after the delete
    // has removed every earlier row.
    for (int id = 0; id < names.size(); ++id)
        exec(u"INSERT INTO PaymentTypes (ID, PaymentType) VALUES (?, ?)"_s, {id + 1, names.at(id)});
}

void StoreFixture::addBatch(const QString &store, const QString &product, const QDate &date, int quantity,
                           const QString &supplier, int type)
{
    // The date is stored as ISO text such as 2024-03-15, so ordering by PurchaseDate is
    // chronological.
    exec(u"INSERT INTO InventoryAmounts (StoreID, SupplierID, ProductID, PurchaseDate, InventoryType, Quantity) "
         "VALUES (?, ?, ?, ?, ?, ?)"_s,
         {store, supplier, product, date.toString(Qt::ISODate), type, quantity});
}

QList<int> StoreFixture::batchQuantities(const QString &store, const QString &product)
{
    QList<int> quantities;
    // Only type 0 batches are returned, oldest purchase first, with ties ordered by supplier.
    QSqlQuery query = Sql::run(m_dm->DB(),
                               u"SELECT Quantity FROM InventoryAmounts WHERE StoreID = ? AND ProductID = ? "
                               "AND InventoryType = 0 ORDER BY PurchaseDate, SupplierID"_s,
                               {store, product});
    while (query.next())
        quantities.append(query.value(0).toInt());
    return quantities;
}

void StoreFixture::writeListFiles()
{
    writeText(m_env.dataFolder() + u"discounts.txt"_s, "0%\n10%\n12.5%\n");
    writeText(m_env.dataFolder() + u"discountTypes.txt"_s, "Senior\nStaff\n");
    writeText(m_env.dataFolder() + u"coupons.txt"_s, "0\n1\n5\n");
}

QStringList StoreFixture::errorLog() const
{
    QFile file(m_env.root() + u"Errors.log"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Lines are split on CRLF; the empty strings that a trailing CRLF leaves are then dropped.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u"\r\n"_s);
    lines.removeAll(QString());
    return lines;
}
