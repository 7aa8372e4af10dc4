/*
 * Builds a benchmark store database once and opens the program's database module on it. The
 * BenchStore constructor picks a folder from the fixture format, product count and sale count,
 * builds the database there only when none exists, then starts the module and deletes the sales
 * earlier runs added. build fills products, customers, sales with items and refunds, and stock in
 * one transaction from a generator seeded by the format, so equal sizes give equal rows.
 * EmptyDiskCache and Describe prepare and name cold-cache measurements of that file.
 */
#include "BenchStore.h"

#include "StoreFile.h"

#include "config/Config.h"
#include "store/DataFiles.h"
#include "store/fDM.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Bumped whenever the rows a store is built with change.
constexpr int FixtureFormat = 1;

QString benchFolder()
{
    const QString configured = qEnvironmentVariable("KVTL_BENCH_DIR");
    return (configured.isEmpty() ? u"/tmp/kvtl-bench"_s : configured) + u'/';
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.prepare(statement))
        qFatal("cannot prepare %s", qPrintable(statement));
    return query;
}

// Binds by position, so the list must follow the order of the statement's placeholders; any
// failure ends the process.
void execOrDie(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        qFatal("statement failed: %s", qPrintable(query.lastError().text()));
}

void runOrDie(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        qFatal("statement failed: %s", qPrintable(query.lastError().text()));
}

// Products are numbered 0 to products - 1, the numbers productID and barCode turn into keys.
// Example: n = 12345 gives P0012345, PLU 2372 (12345 % 9973), Group 25 and SUP4.
void fillCatalogue(const QSqlDatabase &db, int products)
{
    QSqlQuery insert = prepared(db, u"INSERT INTO Products (ProductID, Description, UPCCode, PLU, \"Group\", "
                                    "SellingPrice, PurchasePrice, SupplierID, Active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"_s);
    for (int n = 0; n < products; ++n)
        execOrDie(insert, {productID(n), u"Product number %1"_s.arg(n), barCode(n), QString::number(n % 9973),
                           u"Group %1"_s.arg(n % 40), 1.0 + n % 500, 0.5 + n % 300, u"SUP%1"_s.arg(n % 7)});
}

// IDs run from 1 to customers, the range fillSales draws from, so 0 stays free for a sale without
// a customer.
void fillCustomers(const QSqlDatabase &db, int customers)
{
    QSqlQuery insert = prepared(db, u"INSERT INTO Customers (CustID, FirstName, LastName, HomePhone, Gender) "
                                    "VALUES (?, ?, ?, ?, 0)"_s);
    for (int n = 1; n <= customers; ++n)
        execOrDie(insert, {n, u"First%1"_s.arg(n), u"Last%1"_s.arg(n % 5000), u"555-%1"_s.arg(n, 7, 10, QLatin1Char('0'))});
}

// Sales spread over the 24 months before the benchmark's today, three
// random products each; one in five for a customer, one in a hundred
// refunded, the last hundred still waiting for the server.
void fillSales(const QSqlDatabase &db, const StoreSize &size, std::mt19937 &random)
{
    QSqlQuery sale = prepared(db, u"INSERT INTO Sales (Invoice, CustID, DateTime, Coupon, Discount, DiscountType, Tax, "
                                  "NetSale, PaymentType, WorkInProgress, Printed, Modified, StoreID) "
                                  "VALUES (?, ?, ?, 0, 0, '', ?, ?, ?, 0, 1, ?, 'S1')"_s);
    QSqlQuery item = prepared(db, u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded, StoreID) "
                                  "VALUES (?, ?, ?, 0, 'S1')"_s);
    QSqlQuery refund = prepared(db, u"INSERT INTO Refunds (RefundID, Invoice, DateTime, Amount, Tax, Reason, "
                                    "EmployeeID, StoreID) VALUES (?, ?, ?, 5, 0.35, 'Returned', 'E1', 'S1')"_s);
    std::uniform_int_distribution<int> product(0, size.products - 1);
    std::uniform_int_distribution<int> customer(1, size.customers);
    const int months = 24;
    // Rounded up so 24 months hold every sale: with 10,000 sales perMonth is 417, and sale 1000
    // lands in month 2 (March 2022) at position 166, 166/417 of the way through its 31 days, with
    // invoice 2203000167.
    const int perMonth = (size.sales + months - 1) / months;
    const QDateTime first(QDate(2022, 1, 1), QTime(8, 0));
    int refunds = 0;
    for (int n = 0; n < size.sales; ++n) {
        // month never exceeds 23 because perMonth * 24 is at least the sale count, so no built
        // invoice starts above 2312; removeStoredSales relies on that.
        const int month = n / perMonth;
        const QDate monthStart = first.date().addMonths(month);
        const qint64 secondsInMonth = qint64(monthStart.daysInMonth()) * 86400;
        const QDateTime when =
            QDateTime(monthStart, QTime(0, 0)).addSecs(secondsInMonth * (n % perMonth) / perMonth);
        const QString invoice = monthStart.toString(u"yyMM"_s) + u"%1"_s.arg(n % perMonth + 1, 6, 10, QLatin1Char('0'));
        const QString stamp = when.toString(u"yyyy-MM-dd hh:mm:ss"_s);
        execOrDie(sale, {invoice, n % 5 == 0 ? customer(random) : 0, stamp, 0.7, 10.0 + n % 90, 1 + n % 5,
                         n >= size.sales - 100 ? 1 : 0});
        QList<int> items;
        // Draws until three distinct products are picked, so the catalogue needs at least three
        // products for this loop to end.
        while (items.size() < 3) {
            const int picked = product(random);
            if (!items.contains(picked))
                items.append(picked);
        }
        for (int picked : items)
            execOrDie(item, {invoice, productID(picked), 1 + picked % 3});
        // Sales whose n ends in 50, one in a hundred, get a refund two days later; refund IDs
        // count up from 1.
        if (n % 100 == 50)
            execOrDie(refund, {++refunds, invoice, when.addDays(2).toString(u"yyyy-MM-dd hh:mm:ss"_s)});
    }
}

// Four purchases of each stocked product, each with far more pieces than a
// benchmark run sells.
void fillStock(const QSqlDatabase &db, int stockedProducts)
{
    QSqlQuery insert = prepared(db, u"INSERT INTO InventoryAmounts (StoreID, SupplierID, ProductID, PurchaseDate, "
                                    "InventoryType, Quantity) VALUES ('S1', ?, ?, ?, 0, 1000000)"_s);
    // Batches are dated January, April, July and October 2023; the day 1 + n % 28 exists in every
    // month.
    for (int n = 0; n < stockedProducts; ++n) {
        for (int batch = 0; batch < 4; ++batch)
            execOrDie(insert, {u"SUP%1"_s.arg(n % 7), productID(n), QDate(2023, 1 + 3 * batch, 1 + n % 28)});
    }
}

void build(const QString &file, const StoreSize &size)
{
    QElapsedTimer timer;
    timer.start();
    std::fprintf(stderr, "building the %s store once into %s ...\n", qPrintable(size.name()), qPrintable(file));
    // Filling a temporary name and renaming at the end means a build cut short never leaves a file
    // the constructor's existence check would accept; leftovers of an earlier attempt are removed
    // first.
    const QString building = file + u".building"_s;
    QFile::remove(building);
    {
        const StoreFile store(building);
        const QSqlDatabase &db = store.db();
        // A negative cache_size is in kibibytes, about a gigabyte here; with synchronous off, this
        // speeds the bulk load of a fixture that is rebuilt anyway.
        runOrDie(db, u"PRAGMA synchronous = OFF"_s);
        runOrDie(db, u"PRAGMA cache_size = -1000000"_s);
        // Seeded by the format, so the same sizes always give the same random picks.
        std::mt19937 random(FixtureFormat);
        runOrDie(db, u"BEGIN"_s);
        runOrDie(db, u"DELETE FROM PaymentTypes"_s);
        runOrDie(db, u"INSERT INTO PaymentTypes (ID, PaymentType) VALUES (1, 'Cash'), (2, 'Debit'), (3, 'Visa'), "
                  "(4, 'Amex'), (5, 'MC')"_s);
        fillCatalogue(db, size.products);
        fillCustomers(db, size.customers);
        fillSales(db, size, random);
        fillStock(db, size.stockedProducts);
        runOrDie(db, u"COMMIT"_s);
    }
    if (!QFile::rename(building, file))
        qFatal("cannot put the built store in place");
    std::fprintf(stderr, "built in %.0f s\n", timer.elapsed() / 1000.0);
}

} // namespace

QString StoreSize::name() const
{
    return u"%1 products, %2 sales"_s.arg(products).arg(sales);
}

QString productID(int n)
{
    return u"P%1"_s.arg(n, 7, 10, QLatin1Char('0'));
}

QString barCode(int n)
{
    return u"7%1"_s.arg(n, 11, 10, QLatin1Char('0'));
}

BenchStore::BenchStore(const StoreSize &size)
    : m_size(size)
{
    // The name carries format, products and sales, for example v1-1000-10000/, so a store of
    // another size or format is not reused.
    const QString folder = benchFolder() + u"v%1-%2-%3/"_s.arg(FixtureFormat).arg(size.products).arg(size.sales);
    QDir().mkpath(folder);
    if (!QFile::exists(DatabaseFileName(folder)))
        build(DatabaseFileName(folder), size);
    m_config = std::make_unique<TConfig>();
    m_config->DataPath = folder;
    m_config->StoreID = u"S1"_s;
    // start must precede removeStoredSales, whose deletes go through the module's connection.
    start();
    removeStoredSales();
}

void BenchStore::removeStoredSales()
{
    // Invoices compare as text; built ones end at 2312xxxxxx, so anything at or above 2401 was
    // stored by a run. Items go before their sales.
    runOrDie(m_dm->DB(), u"DELETE FROM SaleItems WHERE Invoice >= '2401'"_s);
    runOrDie(m_dm->DB(), u"DELETE FROM Sales WHERE Invoice >= '2401'"_s);
}

BenchStore::~BenchStore() = default;

QString BenchStore::file() const
{
    return DatabaseFileName(m_config->DataPath);
}

void BenchStore::close()
{
    m_dm.reset();
}

void BenchStore::start()
{
    // The old module is destroyed before the new one is made, so the two are never open on the
    // file together.
    m_dm.reset();
    // The first callback answers false to whatever it is given; the second prints the module's
    // messages to stderr.
    m_dm = std::make_unique<TDM>(*m_config, [](QString &) { return false; },
                                 [](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
}

ColdCache EmptyDiskCache(const QString &file)
{
    ::sync();
    // Writing 3 to drop_caches frees the page cache, dentries and inodes and needs root; fclose is
    // checked too because the buffered write may fail only when flushed.
    if (FILE *drop = std::fopen("/proc/sys/vm/drop_caches", "w")) {
        const bool dropped = std::fputs("3\n", drop) >= 0;
        if (std::fclose(drop) == 0 && dropped)
            return ColdCache::DropCaches;
    }
    // The fallback drops just this file's pages; offset and length 0 cover the whole file.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0)
        return ColdCache::Impossible;
    const bool advised = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return advised ? ColdCache::FadviseFile : ColdCache::Impossible;
}

QString Describe(ColdCache how)
{
    switch (how) {
    case ColdCache::DropCaches:
        return u"the whole page cache dropped (echo 3 > /proc/sys/vm/drop_caches)"_s;
    case ColdCache::FadviseFile:
        return u"the file's pages dropped (posix_fadvise DONTNEED)"_s;
    case ColdCache::Impossible:
        return u"not emptied (neither drop_caches nor fadvise allowed)"_s;
    }
    return {};
}
