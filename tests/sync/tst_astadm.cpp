#include "SyncFixture.h"

#include "config/Config.h"
#include "config/IniFile.h"
#include "sync/RemoteError.h"
#include "sync/Synchronize.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString connectErrorText(const QString &address, int port)
{
    return u"Design time socket Error 10061\nUnable to Connect to %1 Port %2\nIs the POS Server running?"_s.arg(address)
        .arg(port);
}

const QString OtherAddress = u"Would you like to try a different IP Address?"_s;

} // namespace

class TestAstaDM : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<CentralServer>(QStringList{u"S1"_s});
        QVERIFY2(m_server->isUp(), qPrintable(m_server->error()));
    }

    void cleanupTestCase() { m_server.reset(); }

    // Without a server the program starts and runs on without a word.
    void aMissingServerAtStartIsSilent()
    {
        SyncFixture sync(*m_server);
        TAstaDM &link = sync.newLink(FreeLoopbackPort());
        QTest::qWait(300);
        QVERIFY(!link.active());
        QVERIFY(!link.SyncPending);
        QCOMPARE(sync.dialogs().shownTexts(), QStringList());
        QVERIFY(sync.told().isEmpty());
    }

    // The three coded messages follow every connection, the silent one too.
    void everyConnectionSendsTheCodedMessages()
    {
        SyncFixture sync(*m_server);
        m_server->takeBoundValues();
        sync.link();
        // They are through when the connected handler returns.
        QCOMPARE(m_server->takeBoundValues(), (QStringList{u"$1 = '1800:'"_s, u"$1 = '1700:'"_s, u"$1 = '1750:'"_s}));
    }

    // While a synchronisation waits the user is asked; Yes, Yes and a
    // cancelled input box try the unchanged address again and save it.
    void aWaitingSynchronisationAsksForAnotherAddress_data()
    {
        QTest::addColumn<QList<Dialogs::Button>>("answers");
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("address");
        const int port = FreeLoopbackPort();
        m_deadPort = port;
        const QString error = connectErrorText(u"127.0.0.1"_s, port);
        const QString input = u"Enter the IP address for the server"_s;
        QTest::newRow("no retry") << QList{Dialogs::No} << std::optional<QString>() << QStringList{error}
                                  << u"127.0.0.1"_s;
        QTest::newRow("no other address") << QList{Dialogs::Yes, Dialogs::No} << std::optional<QString>()
                                          << QStringList{error, OtherAddress} << u"127.0.0.1"_s;
        QTest::newRow("cancelled input") << QList{Dialogs::Yes, Dialogs::Yes, Dialogs::No} << std::optional<QString>()
                                         << QStringList{error, OtherAddress, input, error} << u"127.0.0.1"_s;
        QTest::newRow("new address") << QList{Dialogs::Yes, Dialogs::Yes, Dialogs::No}
                                     << std::optional<QString>(u"127.0.0.2"_s)
                                     << QStringList{error, OtherAddress, input, connectErrorText(u"127.0.0.2"_s, port)}
                                     << u"127.0.0.2"_s;
    }

    void aWaitingSynchronisationAsksForAnotherAddress()
    {
        QFETCH(QList<Dialogs::Button>, answers);
        QFETCH(std::optional<QString>, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, address);
        SyncFixture sync(*m_server);
        for (Dialogs::Button answer : answers)
            sync.dialogs().answers.enqueue(answer);
        sync.dialogs().texts.enqueue(typed);
        TAstaDM &link = sync.newLink(m_deadPort);
        QVERIFY(attemptFails(link));
        QVERIFY(sync.dialogs().shown.isEmpty());

        QStringList status;
        Synchronize(sync.dm(), link, [&](const QString &text) { status.append(text); });

        QTRY_COMPARE(sync.dialogs().shownTexts(), shown);
        QTest::qWait(100);
        QCOMPARE(sync.dialogs().shownTexts(), shown);
        QVERIFY(status.isEmpty());
        QVERIFY(link.SyncPending);
        QCOMPARE(link.address(), address);
        // Saved for the next start only when the input box was shown.
        const QString saved = IniFile(sync.store().config().UserIniFile).readString(u"Options"_s, u"IPAddr"_s, {});
        QCOMPARE(saved, shown.contains(u"Enter the IP address for the server"_s) ? address : QString());
    }

    // A connection closed on this side is never shown, even with a synchronisation waiting.
    void aConnectionClosedHereIsNeverShown()
    {
        SyncFixture sync(*m_server);
        TAstaDM &link = sync.link();
        link.SyncPending = true;
        int code = TAstaDM::ConnectionClosedHere;
        link.AstaClientSocket1Error(code);
        QCOMPARE(code, 0);
        QVERIFY(sync.dialogs().shown.isEmpty());
    }

    // A statement without an answer in time raises an error in its caller;
    // the link is closed on this side without a word, and tried again.
    void aStatementWithoutAnAnswerInTimeFails()
    {
        SyncFixture sync(*m_server);
        TAstaDM &link = sync.newLink(m_server->port(), 300);
        QSignalSpy up(&link, &TAstaDM::connected);
        QVERIFY(up.wait(20000));
        link.SyncPending = true;
        QVERIFY_THROWS_EXCEPTION(ERemoteError, link.run(QStringList{u"SELECT pg_sleep(5)"_s}));
        QVERIFY(!link.active());
        QVERIFY(up.wait(10000));
        QVERIFY(sync.dialogs().shown.isEmpty());
        QCOMPARE(link.run(QStringList{u"SELECT 1 AS one"_s}).at(0).asInteger(0, u"ONE"_s), 1);
    }

    // The link comes back by itself two seconds after a drop, once.
    void aDroppedLinkIsTriedAgainOnceTwoSecondsLater()
    {
        SyncFixture sync(*m_server);
        TAstaDM &link = sync.link();
        QSignalSpy down(&link, &TAstaDM::disconnected);
        QSignalSpy up(&link, &TAstaDM::connected);
        QElapsedTimer dropped;
        m_server->admin(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'kvtl'"_s);
        QVERIFY(down.wait(10000));
        dropped.start();
        QVERIFY(up.wait(10000));
        QVERIFY(dropped.elapsed() >= TAstaDM::ReconnectDelayMs - 100);

        // A server that is back only after the one attempt stays unreached.
        m_server->stop();
        QVERIFY(down.wait(10000));
        QTest::qWait(TAstaDM::ReconnectDelayMs + 1500);
        m_server->start();
        QTest::qWait(TAstaDM::ReconnectDelayMs + 500);
        QVERIFY(!link.active());
        QVERIFY(sync.dialogs().shown.isEmpty());
    }

    // A synchronisation asked for while the link is down runs as it comes up.
    void aWaitingSynchronisationRunsWhenTheLinkComesUp()
    {
        SyncFixture sync(*m_server);
        sync.addSale(u"WAITING"_s, {u"P1"_s});
        m_server->stop();
        TAstaDM &link = sync.newLink(m_server->port());
        QVERIFY(attemptFails(link));
        sync.dialogs().answers.enqueue(Dialogs::No);
        QStringList status;
        Synchronize(sync.dm(), link, [&](const QString &text) { status.append(text); });
        QTRY_COMPARE(sync.dialogs().shown.size(), 1);
        QVERIFY(status.isEmpty());

        m_server->start();
        link.activate();
        QTRY_COMPARE_WITH_TIMEOUT(status.value(status.size() - 1), u"Synchronization complete."_s, 20000);
        QVERIFY(!link.SyncPending);
        QCOMPARE(sync.marked(u"Sales"_s), 0);
        QCOMPARE(m_server->admin(u"SELECT Invoice FROM Sales WHERE Invoice='WAITING'"_s), u"WAITING"_s);
    }

private:
    std::unique_ptr<CentralServer> m_server;
    int m_deadPort = 0;
};

QTEST_GUILESS_MAIN(TestAstaDM)
#include "tst_astadm.moc"
