#include "platform/AppError.h"
#include "platform/OffThread.h"

#include <QTest>
#include <QThread>
#include <QTimer>

// Slow work on a thread of its own, waited for with the event loop running.
class TestOffThread : public QObject
{
    Q_OBJECT

private slots:
    void theWorkRunsElsewhereWhileTimersFire()
    {
        bool timerFired = false;
        QTimer::singleShot(0, [&] { timerFired = true; });
        const QThread *worker = resultOffThread([] {
            QThread::msleep(50);
            return QThread::currentThread();
        });
        QVERIFY(worker != QThread::currentThread());
        QVERIFY(timerFired);
    }

    void anErrorOfTheWorkReachesTheCaller()
    {
        QVERIFY_THROWS_EXCEPTION(AppError, runOffThread([] { throw AppError(QStringLiteral("out of memory")); }));
    }
};

QTEST_GUILESS_MAIN(TestOffThread)
#include "tst_offthread.moc"
