#include "platform/OffThread.h"

#include "platform/WaitCursor.h"

#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

void runOffThread(const std::function<void()> &work)
{
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    const WaitCursor busy;
    QEventLoop waiting;
    // Queued to this thread: a thread that ends before the loop starts still ends it.
    QObject::connect(thread.get(), &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}
