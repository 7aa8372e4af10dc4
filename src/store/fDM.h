#pragma once

#include "platform/ProgramWide.h"
#include "store/DataFiles.h"
#include "store/EngineError.h"
#include "store/Table.h"
#include "store/Transaction.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

class TConfig;

// The program's database module: the connection to the store database
// "kvtl" in the data folder and one table object per table. Queries
// (TQuery, Query.h) are made per use on DB(). One program-wide instance
// lives from start-up to shutdown (TDM::instance()); tests make their own
// on a temporary data folder.
class TDM : public ProgramWide<TDM>
{
public:
    static constexpr int DefaultBusyTimeoutMs = ::DefaultBusyTimeoutMs;

    // Creation: the data-files loop (askDataFolder shows the data-missing
    // dialog), the engine's temporary folder, the upgrade, connecting,
    // recording the user's start and registering the Security password.
    // Each problem met on the way goes to tellUser, and creation goes on.
    TDM(TConfig &config, AskDataFolderFn askDataFolder, TellUserFn tellUser,
        int busyTimeoutMs = DefaultBusyTimeoutMs);
    // Records the user's leaving time while still connected; an error there goes to tellUser.
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    QSqlDatabase DB() const;
    // For table objects and queries of tables the module has no component for (PaidOuts).
    const QString &connectionName() const { return m_connectionName; }
    bool connected() const { return m_connected; }
    QString databaseFile() const { return m_file; }

    // Opens a table object; a damaged table is repaired once and opened
    // again, and an error of that second open travels on. Inside a
    // transaction no repair can run: the damage error travels on at once.
    void OpenTable(TTable &table);
    // Brings Customers, Refunds, Sales and SaleItems from 1.0 to 1.1, then
    // adds the indexes that a file from an earlier version lacks.
    void UpgradeDatabase();

    // The table object of a table name (letter case ignored), nullptr for none.
    TTable *table(const QString &name);
    QList<TTable *> tables();

    // Runs work in one transaction of DB (see Transaction.h). Work that met
    // damage in the file runs once more after the repair, so it must do
    // nothing outside the database that cannot be done twice.
    template <typename Work>
    decltype(auto) withTransaction(Work &&work)
    {
        try {
            return ::withTransaction(DB(), work);
        } catch (const EDBEngineError &error) {
            if (!runsAgainAfter(error))
                throw;
        }
        return ::withTransaction(DB(), std::forward<Work>(work));
    }

    // Passwords registered with the connection for encrypted tables.
    void AddPassword(const QString &password) { m_passwords.insert(password); }
    void RemoveAllPasswords() { m_passwords.clear(); }
    bool passwordRegistered(const QString &password) const { return m_passwords.contains(password); }

private:
    void connectDatabase(const QString &dataPath, int busyTimeoutMs, bool journalWasThere);
    // The one repair of damage met by opening a table or by a statement.
    void repairDamage(const QString &table);
    // A till that died mid-write leaves a journal that the first read rolls
    // back; the whole file is checked then, and repaired when it is damaged.
    void checkFileAfterInterruptedWrite(bool journalWasThere);
    bool runsAgainAfter(const EDBEngineError &error) const;
    void tellUser(const QString &text) const;
    // Runs a step of start-up or shutdown; its error goes to the user. False when it failed.
    bool tellingErrors(const std::function<void()> &step) const;

    TConfig &m_config;
    TellUserFn m_tellUser;
    QString m_connectionName;
    QString m_file;
    // The connection, kept rather than looked up by name at every statement.
    QSqlDatabase m_db;
    bool m_connected = false;
    QSet<QString> m_passwords;
    std::optional<Scope> m_published;

public:
    TTable tblCustomers;
    TTable tblSales;
    TTable tblProducts;
    TTable tblSalesItems;
    TTable tblRefunds;
    TTable tblPaymentTypes;
    TTable tblCashCount;
    TTable tblEndOfDay;
    TTable tblEmployees;
    TTable tblEmployeeHours;
    TTable tblStores;
    TTable tblInventory;
    TTable tblSuppliers;
    TTable tblInventoryAmounts;
    TTable tblInventoryTypes;
    TTable tblSecurity;
    TTable tblUsers;
};
