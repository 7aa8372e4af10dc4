#pragma once

#include "TestEnvironment.h"

#include <QString>

#include <memory>
#include <random>

class TConfig;
class TDM;

// The size of a benchmark store: its catalogue, its stored sales (three
// items each) and the products that have stock batches (four each).
struct StoreSize {
    int products = 0;
    int sales = 0;
    int customers = 0;
    int stockedProducts = 0;

    QString name() const;
};

QString productID(int n);
QString barCode(int n);

// A store database of a given size, built once into a folder under the
// benchmark folder (KVTL_BENCH_DIR, or /tmp/kvtl-bench) and reused by later
// runs; the rows a run adds are taken out when it opens the store again.
// The program's database module runs on it with the test doubles of the
// platform in place.
class BenchStore
{
public:
    explicit BenchStore(const StoreSize &size);
    ~BenchStore();

    const StoreSize &size() const { return m_size; }
    QString file() const;
    TDM &dm() { return *m_dm; }
    TestEnvironment &env() { return m_env; }

    // Takes out the sales that runs stored (this month's and later).
    void removeStoredSales();
    // Closes the database module, as the program does at shutdown.
    void close();
    // Starts the database module afresh, as the program does at start-up.
    void start();

    // A product picked at random, the same sequence on every run.
    int randomProduct() { return std::uniform_int_distribution<int>(0, m_size.products - 1)(m_random); }
    int randomStockedProduct()
    {
        return std::uniform_int_distribution<int>(0, m_size.stockedProducts - 1)(m_random);
    }

private:
    StoreSize m_size;
    TestEnvironment m_env;
    std::unique_ptr<TConfig> m_config;
    std::unique_ptr<TDM> m_dm;
    std::mt19937 m_random{20240315};
};

// How the operating system's cache of the file was emptied for a cold
// measurement: all of it (drop_caches), the file's pages (fadvise), or not.
enum class ColdCache { DropCaches, FadviseFile, Impossible };
// Empties the cache of the file's pages, the best way this machine allows.
ColdCache EmptyDiskCache(const QString &file);
QString Describe(ColdCache how);
