/*
 * Checks that resultOffThread runs its work on another thread while the caller keeps handling
 * events under a busy cursor of depth one, and that runOffThread rethrows the work's AppError to
 * its caller.
 */
#include "platform/AppError.h"
#include "platform/OffThread.h"

#include "TestEnvironment.h"

#include <QTest>
#include <QThread>
#include <QTimer>

// Slow work on a thread of its own, waited for with the event loop running.
class TestOffThread : public QObject
{
    Q_OBJECT

private slots:
    void theWorkRunsElsewhereUnderTheWaitCursorWhileTimersFire()
    {
        TestEnvironment env;
        int depthMeanwhile = 0;
        // This zero-delay timer can only fire while the caller handles events during the 50 ms of
        // work.
        QTimer::singleShot(0, [&] { depthMeanwhile = env.busyCursor().depth.load(); });
        const QThread *worker = resultOffThread([] {
            QThread::msleep(50);
            return QThread::currentThread();
        });
        QVERIFY(worker != QThread::currentThread());
        QCOMPARE(depthMeanwhile, 1);
        QCOMPARE(env.busyCursor().depth.load(), 0);
    }

    void anErrorOfTheWorkReachesTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(AppError, runOffThread([] { throw AppError(QStringLiteral("out of memory")); }));
    }
};

QTEST_GUILESS_MAIN(TestOffThread)
#include "tst_offthread.moc"
