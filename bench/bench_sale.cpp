// The till's paths on a store of 1,000 to 1,000,000 rows, each against a
// bare baseline measured in the same run: statements prepared once (and
// reset once read), the same rows and random products, the two taking
// turns, several passes with the median and the spread printed. The first
// use after a start is measured on its own, the small and the large store
// taking turns, with a warm and with a cold disk cache.
//
// Not run by CI: build, then run bin/bench_sale by hand (--small for the
// small stores only, --first-use for the first use only, --passes N). The
// stores are built once under /tmp/kvtl-bench (KVTL_BENCH_DIR) and reused.

#include "BenchStore.h"
#include "Timing.h"

#include "selling/LineCompletion.h"
#include "selling/SaleStore.h"
#include "store/CompletionModel.h"
#include "store/Dialect.h"
#include "store/Lookups.h"
#include "store/Query.h"
#include "store/Stock.h"
#include "store/Transaction.h"
#include "store/fDM.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

int Passes = 7;

QSqlQuery prepared(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        qFatal("cannot prepare %s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    return query;
}

void execOrDie(QSqlQuery &query, const QVariantList &values = {})
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        qFatal("statement failed: %s", qPrintable(query.lastError().text()));
}

// The first value of the first row. The statement is reset once read, as
// the program's are: a statement left open would keep the file's read lock
// and hold up another till's commit.
QVariant firstValue(QSqlQuery &query, const QVariantList &values = {})
{
    execOrDie(query, values);
    const QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
    return value;
}

// The memory the process has taken from the heap and not given back.
double heapMegabytes()
{
    const struct mallinfo2 heap = ::mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const QByteArray &name)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(name + ':')))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// What a piece of work costs in memory: the heap it keeps taken when it is
// done, and how far the resident size rose while it ran (its peak).
struct MemoryGrowth {
    double kept = 0;
    double peak = 0;
};

MemoryGrowth memoryGrowthOf(const std::function<void()> &work)
{
    QFile clearPeak(u"/proc/self/clear_refs"_s);
    if (clearPeak.open(QIODevice::WriteOnly))
        clearPeak.write("5");
    clearPeak.close();
    const double heapBefore = heapMegabytes();
    const double residentBefore = statusMegabytes("VmRSS");
    work();
    return {heapMegabytes() - heapBefore, statusMegabytes("VmHWM") - residentBefore};
}

double microsecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1000.0;
}

// Random picks made before a measurement, so both sides get the same ones.
QList<int> picks(int count, const std::function<int()> &pick)
{
    QList<int> picked;
    for (int n = 0; n < count; ++n)
        picked.append(pick());
    return picked;
}

// ---------------------------------------------------------------- line completion

// Completing a line by code (or by bar code), against the prepared indexed
// selects that find the same product.
Compared lineCompletion(BenchStore &store, bool byBarCode)
{
    const int count = 2000;
    const QList<int> products = picks(Passes * count + 200, [&store] { return store.randomProduct(); });
    StoreCatalogue catalogue(store.dm());
    QSqlQuery product = prepared(store.dm().DB(), u"SELECT Description, SellingPrice FROM Products WHERE ProductID = ?"_s);
    QSqlQuery upc = prepared(store.dm().DB(), u"SELECT ProductID FROM Products WHERE UPCCode = ?"_s);
    const auto ours = [&](int n) {
        CompleteLine(byBarCode ? barCode(products[n]) : productID(products[n]), catalogue);
    };
    const auto bare = [&](int n) {
        const QString code = byBarCode ? firstValue(upc, {barCode(products[n])}).toString() : productID(products[n]);
        execOrDie(product, {code});
        product.next();
        product.value(0);
        product.value(1);
        product.finish();
    };
    for (int n = Passes * count; n < products.size(); ++n) {
        ours(n);
        bare(n);
    }
    return Interleaved(Passes, count, ours, bare);
}

// ---------------------------------------------------------------- invoice number

Compared nextInvoiceNumber(BenchStore &store)
{
    QSqlQuery last = prepared(store.dm().DB(), u"SELECT max(Invoice) FROM Sales"_s);
    const auto ours = [&](int) { NextInvoiceNumber(store.dm()); };
    const auto bare = [&](int) { firstValue(last); };
    MicrosecondsPerCall(200, ours);
    MicrosecondsPerCall(200, bare);
    return Interleaved(Passes, 2000, ours, bare);
}

// ---------------------------------------------------------------- sale completion

SaleOnScreen threeLineSale(const QString &invoice, const QList<int> &products)
{
    SaleOnScreen sale;
    sale.invoice = invoice;
    sale.lines = {{productID(products[0]), {}, u"2"_s, u"3.10"_s},
                  {productID(products[1]), {}, u"1"_s, u"4.99"_s},
                  {productID(products[2]), {}, u"1"_s, u"1.00"_s}};
    sale.subTotal = u"12.19"_s;
    sale.tax = u"0.71"_s;
    sale.discount = u"10%"_s;
    sale.coupon = u"1"_s;
    sale.paymentTypeName = u"Cash"_s;
    sale.storeID = u"S1"_s;
    return sale;
}

// A sale stored as the sale screen stores it, without its receipt.
// The steps of StoredDocument::store without its printout: laying out a
// page needs fonts, which this program without a GUI has none of.
void storeWithoutReceipt(TDM &dm, const SaleRecord &sale)
{
    for (TTable *table : SaleTables(dm, sale))
        dm.OpenTable(*table);
    dm.withTransaction([&] { WriteSale(dm, sale); });
}

QList<int> threeProducts(BenchStore &store)
{
    QList<int> products;
    while (products.size() < 3) {
        const int picked = store.randomProduct();
        if (!products.contains(picked))
            products.append(picked);
    }
    return products;
}

void setSynchronous(BenchStore &store, const QString &mode)
{
    QSqlQuery pragma(store.dm().DB());
    pragma.exec(u"PRAGMA synchronous = "_s + mode);
}

// The picks beyond the measured passes warm both sides up; then the two
// take turns, and the store's flushes are put back.
template <typename Ours, typename Bare>
Compared warmedUpAndInterleaved(BenchStore &store, int count, int picks, const Ours &ours, const Bare &bare)
{
    for (int n = Passes * count; n < picks; ++n) {
        ours(n);
        bare(n);
    }
    const Compared compared = Interleaved(Passes, count, ours, bare);
    setSynchronous(store, u"FULL"_s);
    return compared;
}

// Storing a three-line sale without its receipt, against a bare
// transaction writing the same rows with statements prepared once, on the
// same connection (so with the same journal and the same flushes).
Compared saleCompletion(BenchStore &store, bool flushed, int &invoices)
{
    const int count = flushed ? 20 : 200;
    QList<QList<int>> products;
    for (int n = 0; n < Passes * count + 10; ++n)
        products.append(threeProducts(store));
    setSynchronous(store, flushed ? u"FULL"_s : u"OFF"_s);
    const QSqlDatabase db = store.dm().DB();
    QSqlQuery begin = prepared(db, u"BEGIN IMMEDIATE"_s);
    QSqlQuery commit = prepared(db, u"COMMIT"_s);
    QSqlQuery item = prepared(db, u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, StoreID) VALUES (?, ?, ?, ?)"_s);
    QSqlQuery row = prepared(db, u"INSERT INTO Sales (Invoice, CustID, DateTime, Coupon, Discount, DiscountType, Tax, "
                                 "NetSale, PaymentType, WorkInProgress, Printed, Modified, StoreID) "
                                 "VALUES (?, 0, ?, 1, 0.1, '', 0.71, 12.19, 1, 0, 1, 1, ?)"_s);
    const int first = invoices;
    invoices += int(products.size());
    const auto ours = [&](int n) {
        const QString invoice = u"2405%1"_s.arg(first + n, 6, 10, QLatin1Char('0'));
        storeWithoutReceipt(store.dm(), ReadSale(threeLineSale(invoice, products[n])));
    };
    const auto bare = [&](int n) {
        const QString invoice = u"2406%1"_s.arg(first + n, 6, 10, QLatin1Char('0'));
        execOrDie(begin);
        const QList<int> quantities{2, 1, 1};
        for (int line = 0; line < 3; ++line)
            execOrDie(item, {invoice, productID(products[n][line]), quantities[line], u"S1"_s});
        execOrDie(row, {invoice, u"2024-03-15 10:30:00"_s, u"S1"_s});
        execOrDie(commit);
    };
    return warmedUpAndInterleaved(store, count, int(products.size()), ours, bare);
}

// ---------------------------------------------------------------- stock walk

// Taking one piece of a product off its oldest batch, against a prepared
// select of the product's batches and an update of the first.
Compared stockWalk(BenchStore &store)
{
    const int count = 200;
    const QList<int> products = picks(Passes * count + 20, [&store] { return store.randomStockedProduct(); });
    setSynchronous(store, u"OFF"_s);
    const QSqlDatabase db = store.dm().DB();
    QSqlQuery begin = prepared(db, u"BEGIN IMMEDIATE"_s);
    QSqlQuery commit = prepared(db, u"COMMIT"_s);
    QSqlQuery batches = prepared(db, u"SELECT rowid, Quantity FROM InventoryAmounts WHERE StoreID = ? AND ProductID = ? "
                                     "AND InventoryType = 0 AND Quantity >= 0 ORDER BY PurchaseDate"_s);
    QSqlQuery take = prepared(db, u"UPDATE InventoryAmounts SET Quantity = ? WHERE rowid = ?"_s);
    const auto ours = [&](int n) {
        Transaction transaction(db);
        DepleteStock(store.dm(), u"S1"_s, productID(products[n]), 1);
        transaction.commit();
    };
    const auto bare = [&](int n) {
        execOrDie(begin);
        execOrDie(batches, {u"S1"_s, productID(products[n])});
        batches.next();
        const QVariant rowId = batches.value(0);
        const int quantity = batches.value(1).toInt();
        while (batches.next()) {
        }
        batches.finish();
        execOrDie(take, {quantity - 1, rowId});
        execOrDie(commit);
    };
    return warmedUpAndInterleaved(store, count, int(products.size()), ours, bare);
}

// ---------------------------------------------------------------- lists

struct ListOpening {
    Samples time;
    MemoryGrowth memory;

    QString text() const
    {
        return time.text() + u", "_s + QString::number(memory.kept, 'f', 2) + u" MB kept, peak +"_s
               + QString::number(memory.peak, 'f', 2) + u" MB"_s;
    }
};

void addOpening(ListOpening &opening, const std::function<void()> &open)
{
    double microseconds = 0;
    const MemoryGrowth growth = memoryGrowthOf([&] { microseconds = microsecondsOf(open); });
    opening.time.add(microseconds);
    opening.memory.kept = std::max(opening.memory.kept, growth.kept);
    opening.memory.peak = std::max(opening.memory.peak, growth.peak);
}

// The product list for completion: the model over the index, opened (its
// first values read) and then following what is typed.
ListOpening openCompletionList(BenchStore &store, Samples &typing)
{
    ListOpening opening;
    for (int pass = 0; pass < Passes; ++pass) {
        std::unique_ptr<TCompletionModel> model;
        addOpening(opening, [&] {
            model = std::make_unique<TCompletionModel>(
                [&store](const QString &text, int limit) { return ProductIDsStartingWith(store.dm(), text, limit); });
            model->setText(QString());
        });
        const QString code = productID(store.randomProduct());
        typing.add(microsecondsOf([&] {
            for (int length = 1; length <= code.size(); ++length)
                model->setText(code.left(length));
        }) / code.size());
    }
    return opening;
}

// The list filler, which loads every ProductID.
ListOpening fillProductList(BenchStore &store)
{
    ListOpening opening;
    const int passes = store.size().products > 100000 ? 1 : Passes;
    for (int pass = 0; pass < passes; ++pass) {
        QStringList list;
        addOpening(opening, [&] { FillProductList(store.dm(), list); });
    }
    return opening;
}

// ---------------------------------------------------------------- first use

struct FirstUse {
    Samples start;
    Samples firstScan;
    Samples firstSale;
    ColdCache cold = ColdCache::Impossible;
};

// One start of the database module, cold or warm, timed.
double timedStart(BenchStore &store, bool cold, FirstUse &result)
{
    store.close();
    if (cold)
        result.cold = EmptyDiskCache(store.file());
    return microsecondsOf([&store] { store.start(); });
}

// The first scanned item after a start, and, after another start, the first
// quick sale: the screen's invoice number and payment types, three lines
// completed, the sale stored.
void firstUsePass(BenchStore &store, bool cold, FirstUse &result)
{
    result.start.add(timedStart(store, cold, result));
    const QString code = barCode(store.randomProduct());
    result.firstScan.add(microsecondsOf([&] {
        StoreCatalogue catalogue(store.dm());
        CompleteLine(code, catalogue);
    }));
    timedStart(store, cold, result);
    const QList<int> products = threeProducts(store);
    result.firstSale.add(microsecondsOf([&] {
        TDM &dm = store.dm();
        const QString invoice = NextInvoiceNumber(dm);
        QStringList paymentTypes;
        FillPaymentTypeList(dm, paymentTypes);
        StoreCatalogue catalogue(dm);
        for (int picked : products)
            CompleteLine(productID(picked), catalogue);
        storeWithoutReceipt(dm, ReadSale(threeLineSale(invoice, products)));
    }));
}

// The first use on the small and on the large store, the two taking turns.
void firstUseInTurns(BenchStore &small, FirstUse &onSmall, BenchStore &large, FirstUse &onLarge, bool cold)
{
    if (!cold) {
        // Once untimed, so that the pages a start reads are in the disk cache.
        FirstUse warmingUp;
        firstUsePass(small, false, warmingUp);
        firstUsePass(large, false, warmingUp);
    }
    const int passes = cold ? std::min(Passes, 5) : Passes;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass % 2 == 0) {
            firstUsePass(small, cold, onSmall);
            firstUsePass(large, cold, onLarge);
        } else {
            firstUsePass(large, cold, onLarge);
            firstUsePass(small, cold, onSmall);
        }
    }
}

// ---------------------------------------------------------------- till statements

// The statements of the end of day for one day of the store, and the rows
// waiting for the server; their times alone, for the record.
Samples endOfDay(BenchStore &store)
{
    const QStringList statements{
        u"SELECT Count(Sales.[Invoice]) AS CustCount, Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE "
        "((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)=?)"_s,
        u"SELECT Sum([SaleItems].Quantity) AS Items FROM Sales INNER JOIN [SaleItems] ON Sales.[Invoice] = "
        "[SaleItems].[Invoice] WHERE (((Sales.WorkInProgress)=False) AND (CAST([DateTime] AS DATE)=?))"_s,
        u"SELECT Sum(Refunds.Amount) AS Refunds FROM Refunds WHERE (CAST([DateTime] AS DATE)=?)"_s,
        u"SELECT Sales.[PaymentType], Sum(Sales.[NetSale]) AS Sales FROM Sales WHERE (CAST([DateTime] AS DATE)=?) "
        "GROUP BY Sales.[PaymentType]"_s,
        u"SELECT Sum(PaidOuts.Amount) AS PaidOuts FROM PaidOuts WHERE (CAST([DateTime] AS DATE)=?)"_s};
    Samples samples;
    for (int pass = 0; pass < Passes; ++pass) {
        const QDate day = QDate(2023, 6, 1).addDays(pass);
        samples.add(microsecondsOf([&] {
            for (const QString &statement : statements) {
                TQuery query(store.dm().DB(), statement, {day.toString(Qt::ISODate)});
                query.open();
            }
        }));
    }
    return samples;
}

Samples waitingRows(BenchStore &store)
{
    Samples samples;
    store.dm().OpenTable(store.dm().tblSales);
    for (int pass = 0; pass < Passes; ++pass)
        samples.add(microsecondsOf([&] { store.dm().tblSales.rows({u"Modified=True"_s, {}, {}}); }));
    return samples;
}

Samples endOfWeek(BenchStore &store)
{
    const QStringList statements{
        u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count(Sales.[Invoice]) AS CustCount, Sum(Sales.[NetSale]) "
        "AS Sales FROM Sales WHERE ((Sales.WorkInProgress)=False) GROUP BY Day"_s,
        u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Count([Invoice]) AS CustCount, Sum(Amount) AS Sales FROM "
        "Refunds GROUP BY Day"_s,
        u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Sum([SaleItems].Quantity) AS Items FROM Sales INNER JOIN "
        "[SaleItems] ON Sales.[Invoice] = [SaleItems].[Invoice] WHERE ((Sales.WorkInProgress)=False) GROUP BY Day"_s,
        u"SELECT EXTRACT( DAYOFWEEK FROM DateTime) AS Day, Sum([SaleItems].Quantity) AS Items FROM Refunds INNER JOIN "
        "[SaleItems] ON Refunds.[Invoice] = [SaleItems].[Invoice] GROUP BY Day"_s,
        u"SELECT Sum(Refunds.Amount) AS Refund FROM Refunds"_s};
    Samples samples;
    for (int pass = 0; pass < std::min(Passes, 3); ++pass) {
        samples.add(microsecondsOf([&] {
            for (const QString &statement : statements) {
                TQuery query(store.dm().DB(), statement);
                query.open();
            }
        }));
    }
    return samples;
}

// ---------------------------------------------------------------- the report

struct Measured {
    QString size;
    Compared byCode;
    Compared byBarCode;
    Compared invoice;
    Compared saleUnflushed;
    Compared saleFlushed;
    Compared stock;
    ListOpening completionList;
    Samples typing;
    ListOpening filledList;
    Samples endOfDay;
    Samples waiting;
    Samples endOfWeek;
};

Measured measure(const StoreSize &size)
{
    BenchStore store(size);
    Measured m;
    m.size = size.name();
    std::fprintf(stderr, "measuring on %s ...\n", qPrintable(m.size));
    // The statements over the stored sales first, before the run adds its own.
    m.endOfDay = endOfDay(store);
    m.waiting = waitingRows(store);
    m.endOfWeek = endOfWeek(store);
    int invoices = 0;
    m.byCode = lineCompletion(store, false);
    m.byBarCode = lineCompletion(store, true);
    m.invoice = nextInvoiceNumber(store);
    m.saleUnflushed = saleCompletion(store, false, invoices);
    m.saleFlushed = saleCompletion(store, true, invoices);
    m.stock = stockWalk(store);
    m.completionList = openCompletionList(store, m.typing);
    m.filledList = fillProductList(store);
    store.removeStoredSales();
    return m;
}

void printMeasured(const QList<Measured> &sizes)
{
    PrintHeading(u"Goals (ratio = ours / baseline, medians of the passes; [spread])"_s);
    for (const Measured &m : sizes)
        PrintRatio(u"line completion by code"_s, m.size, m.byCode.ours, u"prepared indexed select"_s,
                   m.byCode.baseline, 2.0);
    for (const Measured &m : sizes)
        PrintRatio(u"line completion by bar code"_s, m.size, m.byBarCode.ours, u"prepared indexed selects"_s,
                   m.byBarCode.baseline, 2.0);
    for (const Measured &m : sizes)
        PrintRatio(u"next invoice number"_s, m.size, m.invoice.ours, u"prepared max(Invoice)"_s, m.invoice.baseline,
                   2.0);
    for (const Measured &m : sizes)
        PrintRatio(u"sale completion, CPU (synchronous=OFF)"_s, m.size, m.saleUnflushed.ours, u"bare writes"_s,
                   m.saleUnflushed.baseline, 2.0);
    for (const Measured &m : sizes)
        PrintRatio(u"sale completion (synchronous=FULL)"_s, m.size, m.saleFlushed.ours, u"bare writes"_s,
                   m.saleFlushed.baseline, 1.2);
    for (const Measured &m : sizes) {
        const ListOpening &list = m.completionList;
        PrintFigure(u"product list for completion, opening"_s, m.size, list.text(), u"< 50 ms, < 20 MB"_s,
                    list.time.median() < 50000 && std::max(list.memory.kept, list.memory.peak) < 20);
    }
    PrintHeading(u"For the record (no goal)"_s);
    for (const Measured &m : sizes)
        PrintRatio(u"stock walk, one piece (synchronous=OFF)"_s, m.size, m.stock.ours, u"prepared select+update"_s,
                   m.stock.baseline, 0);
    for (const Measured &m : sizes)
        std::printf("  %-44s %-30s %s per letter typed\n", "product list for completion, typing", qPrintable(m.size),
                    qPrintable(m.typing.text()));
    for (const Measured &m : sizes)
        std::printf("  %-44s %-30s %s\n", "product list filled whole (FillProductList)", qPrintable(m.size),
                    qPrintable(m.filledList.text()));
    for (const Measured &m : sizes)
        std::printf("  %-44s %-30s %s\n", "end of day, five statements", qPrintable(m.size),
                    qPrintable(m.endOfDay.text()));
    for (const Measured &m : sizes)
        std::printf("  %-44s %-30s %s\n", "sales waiting for the server", qPrintable(m.size),
                    qPrintable(m.waiting.text()));
    for (const Measured &m : sizes)
        std::printf("  %-44s %-30s %s\n", "end of week, five statements (every row)", qPrintable(m.size),
                    qPrintable(m.endOfWeek.text()));
}

void printFirstUse(const QString &heat, const StoreSize &smallSize, const FirstUse &small, const StoreSize &largeSize,
                   const FirstUse &large, double goal)
{
    const QString sizes = largeSize.name() + u" vs "_s + smallSize.name();
    PrintRatio(u"first scan after a start, "_s + heat, sizes, large.firstScan, u"the same, small store"_s,
               small.firstScan, goal);
    PrintRatio(u"first quick sale after a start, "_s + heat, sizes, large.firstSale, u"the same, small store"_s,
               small.firstSale, goal);
    PrintRatio(u"start (module created), "_s + heat, sizes, large.start, u"the same, small store"_s, small.start, 0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool smallOnly = arguments.contains(u"--small"_s);
    if (const qsizetype at = arguments.indexOf(u"--passes"_s); at >= 0 && at + 1 < arguments.size())
        Passes = std::max(1, arguments.at(at + 1).toInt());

    const StoreSize small{1000, 10000, 1000, 500};
    const StoreSize reference{10000, 10000, 1000, 500};
    const StoreSize large{1000000, 1000000, 10000, 50000};
    const StoreSize &biggest = smallOnly ? reference : large;

    if (!arguments.contains(u"--first-use"_s)) {
        QList<Measured> measured{measure(small)};
        if (!smallOnly)
            measured.append(measure(large));
        printMeasured(measured);
    }

    std::fprintf(stderr, "measuring the first use after a start ...\n");
    FirstUse smallWarm;
    FirstUse smallCold;
    FirstUse largeWarm;
    FirstUse largeCold;
    {
        BenchStore smallStore(reference);
        BenchStore largeStore(biggest);
        firstUseInTurns(smallStore, smallWarm, largeStore, largeWarm, false);
        firstUseInTurns(smallStore, smallCold, largeStore, largeCold, true);
        smallStore.removeStoredSales();
        largeStore.removeStoredSales();
    }
    PrintHeading(u"First use after a start of the database module in this process (its own page cache empty)"_s);
    printFirstUse(u"warm disk cache"_s, reference, smallWarm, biggest, largeWarm, 3.0);
    printFirstUse(u"cold disk cache"_s, reference, smallCold, biggest, largeCold, 0);
    std::printf("  cold: %s\n", qPrintable(Describe(largeCold.cold)));
    return 0;
}
