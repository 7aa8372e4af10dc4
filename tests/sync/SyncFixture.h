#pragma once

#include "CentralServer.h"
#include "StoreFixture.h"

#include "sync/LinkQuestions.h"
#include "sync/fAstaDM.h"

#include <QString>
#include <QStringList>

#include <memory>

// A store of the test's own (its data folder, configuration and database
// module) with its server link on a throw-away central server.
class SyncFixture
{
public:
    // The store's StoreID, the role it logs in with on the server.
    SyncFixture(CentralServer &server, const QString &storeID = QStringLiteral("S1"));
    ~SyncFixture();

    StoreFixture &store() { return m_store; }
    TDM &dm() { return m_store.dm(); }
    FakeDialogs &dialogs() { return m_store.env().dialogs(); }
    // The link, made on first use; waits until it is up.
    TAstaDM &link();
    // A link made now, that does not wait for its first attempt.
    TAstaDM &newLink(int port, int answerTimeoutMs = 20000);
    // The texts that errors of a synchronisation run by the link went to.
    const QStringList &told() const { return m_told; }

    // Runs a synchronisation and keeps its status texts; its errors travel on.
    void synchronize();
    const QStringList &statusTexts() const { return m_status; }

    // Local rows, marked as the selling and stock screens mark them.
    void addSale(const QString &invoice, const QStringList &products, const QString &notes = QStringLiteral("note"));
    void addRefund(int refundID, const QString &invoice, double amount);
    void addPurchase(const QString &product, const QDate &date, const QList<int> &amounts);
    int marked(const QString &table);

private:
    CentralServer &m_server;
    StoreFixture m_store;
    DialogsLinkQuestions m_questions;
    std::unique_ptr<TAstaDM> m_link;
    QStringList m_told;
    QStringList m_status;
};

// Waits until the link's connection attempt has failed.
bool attemptFails(TAstaDM &link);
