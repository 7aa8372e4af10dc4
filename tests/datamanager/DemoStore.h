#pragma once

#include "TestEnvironment.h"

#include <QString>
#include <QVariantList>

#include <memory>

class TConfig;
class TDM;

// The demo shop of a new data folder (a catalogue, customers, employees,
// stock), with the configuration and the database module on it.
class DemoStore
{
public:
    DemoStore();
    ~DemoStore();

    TestEnvironment &env() { return m_env; }
    TDM &dm() { return *m_dm; }

    void exec(const QString &statement, const QVariantList &values = {});
    QVariant scalar(const QString &statement, const QVariantList &values = {});
    int count(const QString &table);
    // Sales (with Modified set as given) and one item each, numbered from first.
    void addSales(int first, int count, bool modified);

private:
    TestEnvironment m_env;
    std::unique_ptr<TConfig> m_config;
    std::unique_ptr<TDM> m_dm;
};
