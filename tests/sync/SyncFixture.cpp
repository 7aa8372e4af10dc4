/*
 * Registers the store with the server, then gives its StoreFixture that StoreID and the loopback
 * address. link makes the link lazily and waits for it; newLink makes one at once. Texts the link
 * tells go to m_told, and synchronize runs Synchronize on the module and the link. The add helpers
 * write local rows with Modified=1, which marked counts.
 */
#include "SyncFixture.h"

#include "config/Config.h"
#include "sync/Synchronize.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

SyncFixture::SyncFixture(CentralServer &server, const QString &storeID)
    : m_server(server)
{
    m_server.useStore(storeID);
    m_store.config().StoreID = storeID;
    m_store.config().IPAddr = u"127.0.0.1"_s;
}

SyncFixture::~SyncFixture() = default;

TAstaDM &SyncFixture::newLink(int port, int answerTimeoutMs)
{
    // The old link is destroyed before the new one is made, so two links never exist at once.
    m_link.reset();
    m_link = std::make_unique<TAstaDM>(m_store.config(), m_questions,
                                       [this](const QString &text) { m_told.append(text); },
                                       LinkSettings{.port = port, .connectTimeoutMs = 5000, .answerTimeoutMs = answerTimeoutMs});
    return *m_link;
}

TAstaDM &SyncFixture::link()
{
    if (!m_link) {
        TAstaDM &made = newLink(m_server.port());
        QSignalSpy up(&made, &TAstaDM::connected);
        // Gives up after 20 seconds and ends the run.
        if (!up.wait(20000))
            qFatal("the link to the test's server did not come up");
    }
    return *m_link;
}

void SyncFixture::synchronize()
{
    Synchronize(dm(), link(), [this](const QString &text) { m_status.append(text); });
}

void SyncFixture::addSale(const QString &invoice, const QStringList &products, const QString &notes)
{
    m_store.exec(u"INSERT INTO Sales (Invoice, CustID, DateTime, Coupon, Discount, DiscountType, Tax, NetSale,"
                 " PaymentType, WorkInProgress, PrePaid, Printed, AddTo, WorkType, WorkDesc, DayOfWeek, Time,"
                 " Notes, EmployeeID, Premium, EnvHandling, StoreID, Modified, Deleted)"
                 " VALUES (?, 0, '2024-03-15 14:05:09', 0, 10, '%', 0.7, 9.95, 1, 0, 0, 1, 0, '', '', 5,"
                 " '14:05:09', ?, 'EMP1', 0, 0, ?, 1, 0)"_s,
                 {invoice, notes, m_store.config().StoreID});
    // Each product gets the next quantity: {P1, P2} stores P1 with 1 and P2 with 2.
    int quantity = 1;
    for (const QString &product : products) {
        m_store.exec(u"INSERT INTO SaleItems (Invoice, ProductID, Quantity, Refunded, StoreID) VALUES (?, ?, ?, 0, ?)"_s,
                     {invoice, product, quantity++, m_store.config().StoreID});
    }
}

void SyncFixture::addRefund(int refundID, const QString &invoice, double amount)
{
    m_store.exec(u"INSERT INTO Refunds (RefundID, Invoice, DateTime, Amount, Tax, Reason, EmployeeID, StoreID,"
                 " Modified, Deleted) VALUES (?, ?, '2024-03-16 09:00:00', ?, 0.07, 'broken', 'EMP1', ?, 1, 0)"_s,
                 {refundID, invoice, amount, m_store.config().StoreID});
    // Every item of the invoice is then refunded in full.
    m_store.exec(u"UPDATE SaleItems SET Refunded=Quantity WHERE Invoice=?"_s, {invoice});
}

void SyncFixture::addPurchase(const QString &product, const QDate &date, const QList<int> &amounts)
{
    const QString store = m_store.config().StoreID;
    m_store.exec(u"INSERT INTO Inventory (StoreID, SupplierID, ProductID, PurchaseDate, PurchasePrice, SellingPrice,"
                 " Deleted, Modified) VALUES (?, 'SUP', ?, ?, 2.5, 4.99, 0, 1)"_s,
                 {store, product, date.toString(Qt::ISODate)});
    // The list index is the inventory type: {5, 2} stores a type 0 batch of 5 and a type 1 batch
    // of 2, both from SUP on that date.
    for (int type = 0; type < amounts.size(); ++type)
        m_store.addBatch(store, product, date, amounts.at(type), u"SUP"_s, type);
}

int SyncFixture::marked(const QString &table)
{
    // The name goes into the text unquoted.
    return m_store.scalar(u"SELECT count(*) FROM %1 WHERE Modified=1"_s.arg(table)).toInt();
}

bool attemptFails(TAstaDM &link)
{
    QTest::qWait(50);
    // After the 50 ms pause, this polls for up to ten seconds and returns false if the link is
    // still active.
    return QTest::qWaitFor([&] { return !link.active(); }, 10000);
}
