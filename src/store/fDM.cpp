#include "store/fDM.h"

#include "config/Config.h"
#include "platform/ExceptionText.h"
#include "platform/System.h"
#include "store/EngineError.h"
#include "store/Maintenance.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "store/Upgrade.h"
#include "store/Users.h"

#include <QFileInfo>
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace {

bool hasJournal(const QString &dataPath)
{
    return QFileInfo::exists(DatabaseFileName(dataPath) + u"-journal"_s);
}

// The connection is named after the database; a second module alive at the
// same time (a second till in a test) gets a name of its own.
QString freeConnectionName()
{
    QString name = u"kvtl"_s;
    for (int n = 2; QSqlDatabase::contains(name); ++n)
        name = u"kvtl-"_s + QString::number(n);
    return name;
}

const QString SecurityPassword = u"plintok"_s;

} // namespace

TDM::TDM(TConfig &config, AskDataFolderFn askDataFolder, TellUserFn tellUser, int busyTimeoutMs)
    : m_config(config)
    , m_tellUser(std::move(tellUser))
    , m_connectionName(freeConnectionName())
    , tblCustomers(m_connectionName, u"Customers"_s)
    , tblSales(m_connectionName, u"Sales"_s)
    , tblProducts(m_connectionName, u"Products"_s)
    , tblSalesItems(m_connectionName, u"SaleItems"_s)
    , tblRefunds(m_connectionName, u"Refunds"_s)
    , tblPaymentTypes(m_connectionName, u"PaymentTypes"_s)
    , tblCashCount(m_connectionName, u"CashCount"_s)
    , tblEndOfDay(m_connectionName, u"EndOfDay"_s)
    , tblEmployees(m_connectionName, u"Employees"_s)
    , tblEmployeeHours(m_connectionName, u"EmployeeHours"_s)
    , tblStores(m_connectionName, u"Stores"_s)
    , tblInventory(m_connectionName, u"Inventory"_s)
    , tblSuppliers(m_connectionName, u"Suppliers"_s)
    , tblInventoryAmounts(m_connectionName, u"InventoryAmounts"_s)
    , tblInventoryTypes(m_connectionName, u"InventoryTypes"_s)
    , tblSecurity(m_connectionName, u"Security"_s)
    , tblUsers(m_connectionName, u"Users"_s)
{
    // The data-files check rolls back a dead till's journal, so whether one
    // was there is seen before it runs.
    const QString firstFolder = m_config.DataPath;
    const bool journalWasThere = hasJournal(firstFolder);
    CheckDataFiles(m_config, askDataFolder, m_tellUser, busyTimeoutMs);
    m_published.emplace(*this);
    Maintenance::setTemporaryFolder(System::instance().temporaryFolder());
    connectDatabase(m_config.DataPath, busyTimeoutMs,
                    m_config.DataPath == firstFolder ? journalWasThere : hasJournal(m_config.DataPath));
    if (m_connected) {
        tellingErrors([this] { UpgradeDatabase(); });
        tellingErrors([this] { RecordUserIn(*this); });
    }
    AddPassword(SecurityPassword);
}

TDM::~TDM()
{
    if (m_connected)
        tellingErrors([this] { RecordUserOut(*this); });
    m_published.reset();
    Sql::forgetStatements(m_connectionName);
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    // The temporary folder may go before the process does (a test's folder).
    Maintenance::setTemporaryFolder({});
}

void TDM::tellUser(const QString &text) const
{
    if (m_tellUser)
        m_tellUser(text);
}

bool TDM::tellingErrors(const std::function<void()> &step) const
{
    return ::tellingErrors(m_tellUser, step);
}

QSqlDatabase TDM::DB() const
{
    return m_db;
}

// The program never makes a database file: a folder without one (the user
// gave up on the data-missing dialog) leaves the module unconnected, and
// every table then reports that it does not exist.
void TDM::connectDatabase(const QString &dataPath, int busyTimeoutMs, bool journalWasThere)
{
    m_file = DatabaseFileName(dataPath);
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    m_db.setDatabaseName(m_file);
    m_db.setConnectOptions(Maintenance::connectOptions(busyTimeoutMs));
    if (!QFileInfo(m_file).isFile())
        return;
    m_connected = tellingErrors([this] {
        if (!m_db.open())
            throw engineErrorFrom(m_db.lastError(), m_file);
        Maintenance::configureConnection(m_db);
    });
    if (!m_connected)
        return;
    Maintenance::removeRepairLeftovers(m_db);
    Sql::setRepair(m_db, [this](const QString &table) { repairDamage(table); });
    tellingErrors([this, journalWasThere] { checkFileAfterInterruptedWrite(journalWasThere); });
}

void TDM::checkFileAfterInterruptedWrite(bool journalWasThere)
{
    if (!journalWasThere)
        return;
    // The first read rolls back what a dead till left half written; a
    // journal still there after it belongs to another till's write in progress.
    Sql::scalar(DB(), u"SELECT count(*) FROM sqlite_master"_s);
    if (QFileInfo::exists(m_file + u"-journal"_s))
        return;
    if (!Maintenance::fileIsSound(DB()))
        repairDamage({});
}

void TDM::repairDamage(const QString &table)
{
    Maintenance::repair(DB(), table);
}

bool TDM::runsAgainAfter(const EDBEngineError &error) const
{
    return error.isDamage() && !Maintenance::insideTransaction(DB());
}

void TDM::OpenTable(TTable &table)
{
    if (table.active())
        return;
    if (!m_connected)
        throw EDBEngineError(EngineCode::TableNotFound, {table.name()});
    try {
        table.open();
    } catch (const EDBEngineError &error) {
        // Inside a transaction the table's own damage is the answer; the
        // stores open their tables before they start one.
        if (!error.isDamage() || Maintenance::insideTransaction(DB()))
            throw;
        repairDamage(table.name());
        table.open();
    }
}

void TDM::UpgradeDatabase()
{
    bool accessDenied = false;
    const auto upgradeStep = [this, &accessDenied](const std::function<void()> &step) {
        try {
            step();
        } catch (const EDBEngineError &error) {
            if (error.code() == EngineCode::AccessDenied)
                accessDenied = true;
            else
                tellUser(error.message());
        } catch (const std::exception &error) {
            tellUser(QString::fromUtf8(error.what()));
        }
    };
    for (const QString &name : Schema::versionedTables())
        upgradeStep([this, &name] { Upgrade::upgradeTable(DB(), name); });
    upgradeStep([this] { Upgrade::addMissingIndexes(DB()); });
    upgradeStep([this] { Upgrade::addDayTotals(DB()); });
    if (accessDenied) {
        tellUser(u"Database Update Failed. This new version requires database updates. Make sure no one else is "
                 "using the software and restart."_s);
    }
}

TTable *TDM::table(const QString &name)
{
    for (TTable *candidate : tables()) {
        if (candidate->name().compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return nullptr;
}

QList<TTable *> TDM::tables()
{
    return {&tblCustomers, &tblSales, &tblProducts, &tblSalesItems, &tblRefunds, &tblPaymentTypes,
            &tblCashCount, &tblEndOfDay, &tblEmployees, &tblEmployeeHours, &tblStores, &tblInventory,
            &tblSuppliers, &tblInventoryAmounts, &tblInventoryTypes, &tblSecurity, &tblUsers};
}
