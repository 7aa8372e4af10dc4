/*
 * Checks guarded() and connectGuarded(), which run a body or a signal handler, catch whatever
 * escapes it and show it through the TestEnvironment's dialogs; guarded() returns whether the body
 * finished. Three kinds of thrown value map to their own message or to a fixed unknown-error text,
 * shown under the program's title. Notices posted with postNotice during the body are held until
 * the body ends, shown before any failure, and none are left to take afterwards. A handler
 * connected with connectGuarded is not called once its receiver's destructor is running.
 */
#include "platform/AppError.h"
#include "platform/Guarded.h"
#include "platform/Notices.h"

#include "TestEnvironment.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace {
// Sends what a test emits; its signals carry nothing, or a number.
class Sender : public QObject
{
    Q_OBJECT

signals:
    // One signal without arguments and one with an int, so connectGuarded is exercised both ways.
    void happened();
    void counted(int number);
};

// Handlers that fail or record what reached them.
class Receiver : public QObject
{
    Q_OBJECT

public:
    QList<int> received;
    // Throws the same message the first test's row expects, so the shown text can be matched.
    void fail() { throw AppError(QStringLiteral("Table 'Sales' does not exist")); }
    void receive(int number) { received.append(number); }
};

// Announces its end from its own destructor, as a window does when it hides
// while being destroyed; by then a class derived from it is gone.
class Announcing : public QObject
{
    Q_OBJECT

public:
    // The signal is emitted from the base destructor, after the Listening part is already
    // destroyed, so a call to hear() at that point would reach a destroyed object.
    ~Announcing() override { emit goingAway(); }

signals:
    void goingAway();
};

class Listening final : public Announcing
{
    Q_OBJECT

public:
    explicit Listening(int &heard)
        : m_heard(heard)
    {
    }
    void hear() { ++m_heard; }

private:
    // Refers to the test's own counter, so the count can still be read after the object is
    // deleted.
    int &m_heard;
};
}

class TestGuarded : public QObject
{
    Q_OBJECT

private slots:
    void showsTheTextOfAnEscapingError_data()
    {
        // kind picks what the body throws: 0 an AppError, 1 a std::runtime_error, 2 a plain int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("application error") << 0 << QStringLiteral("Table 'Sales' does not exist");
        QTest::newRow("standard error") << 1 << QStringLiteral("bad thing");
        QTest::newRow("anything else") << 2 << QStringLiteral("An unknown error occurred.");
    }

    void showsTheTextOfAnEscapingError()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        TestEnvironment env;
        const bool finished = guarded([kind] {
            if (kind == 0)
                throw AppError(QStringLiteral("Table 'Sales' does not exist"));
            if (kind == 1)
                throw std::runtime_error("bad thing");
            throw 42;
        });
        // A throwing body makes guarded() return false and show exactly one dialog with the
        // expected text.
        QVERIFY(!finished);
        QCOMPARE(env.dialogs().shownTexts(), QStringList{expected});
        QCOMPARE(env.dialogs().shown.first().title, QStringLiteral("Kestrelvane Point of Sale"));
    }

    void showsNothingWhenTheBodyFinishes()
    {
        TestEnvironment env;
        // A body that does not throw returns true and shows no dialog.
        QVERIFY(guarded([] {}));
        QVERIFY(env.dialogs().shown.isEmpty());
    }

    void aConnectedHandlerRunsGuarded()
    {
        TestEnvironment env;
        Sender sender;
        Receiver receiver;
        connectGuarded(&sender, &Sender::happened, &receiver, &Receiver::fail);
        connectGuarded(&sender, &Sender::counted, &receiver, &Receiver::receive);
        // The first handler's error is shown, and it does not stop the second connection: 7 still
        // reaches receive.
        emit sender.happened();
        emit sender.counted(7);
        QCOMPARE(env.dialogs().shownTexts(), QStringList{QStringLiteral("Table 'Sales' does not exist")});
        QCOMPARE(receiver.received, QList<int>{7});
    }

    void aConnectedHandlerIsNotCalledOnceItsReceiverIsBeingDestroyed()
    {
        TestEnvironment env;
        int heard = 0;
        auto *listening = new Listening(heard);
        // Sender and receiver are the same object. The first emit, while the object is alive, must
        // call hear exactly once.
        connectGuarded(listening, &Announcing::goingAway, listening, &Listening::hear);
        emit listening->goingAway();
        QCOMPARE(heard, 1);
        // The destructor emits goingAway again. heard staying at 1 shows the handler was skipped,
        // and the empty dialog list shows nothing failed instead.
        delete listening;
        QCOMPARE(heard, 1);
        QVERIFY(env.dialogs().shown.isEmpty());
    }

    // A notice is shown once the body is done, also when the body then
    // fails, before the failure it came before.
    void showsTheNoticesTheBodyPosted_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("titles");
        const QString app = QStringLiteral("Kestrelvane Point of Sale");
        QTest::newRow("body finishes") << false << QStringList{u"first"_s, u"second"_s}
                                       << QStringList{u"Access Error"_s, u"Other"_s};
        QTest::newRow("body fails") << true << QStringList{u"first"_s, u"second"_s, u"broken"_s}
                                    << QStringList{u"Access Error"_s, u"Other"_s, app};
    }

    void showsTheNoticesTheBodyPosted()
    {
        QFETCH(bool, fails);
        TestEnvironment env;
        QStringList shownDuringBody;
        const bool finished = guarded([&] {
            postNotice({u"Access Error"_s, u"first"_s});
            postNotice({u"Other"_s, u"second"_s});
            // Snapshot taken inside the body: no notice may have been shown yet.
            shownDuringBody = env.dialogs().shownTexts();
            if (fails)
                throw AppError(u"broken"_s);
        });
        QCOMPARE(finished, !fails);
        QVERIFY(shownDuringBody.isEmpty());
        // Texts appear in the order they were posted, with the failure last: "first", "second",
        // "broken".
        QTEST(env.dialogs().shownTexts(), "texts");
        QStringList titles;
        for (const FakeDialogs::Shown &shown : env.dialogs().shown)
            titles.append(shown.title);
        QTEST(titles, "titles");
        // Showing the notices consumes them, so nothing is left over for a later body.
        QVERIFY(takeNotices().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGuarded)
#include "tst_guarded.moc"
