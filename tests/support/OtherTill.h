#pragma once

#include <QString>

#include <atomic>
#include <thread>

// Another till on the same store file, in a thread of its own: it stores a
// row in Stores every few milliseconds until it is stopped, row n with the
// StoreID "T<n>" and the name "Other till". An engine error ends it and is
// kept in failure. Stopped and joined on destruction, so a failing check
// never leaves the thread running.
class OtherTill
{
public:
    explicit OtherTill(const QString &file, int busyTimeoutMs = 10000);
    ~OtherTill();
    OtherTill(const OtherTill &) = delete;
    OtherTill &operator=(const OtherTill &) = delete;

    // Waits until count rows are stored, or the till has failed.
    void waitForRows(int count) const;
    // Stops the till; the number of rows it stored.
    int stop();

    int stored() const { return m_stored; }
    // The engine error that ended the till, empty when there was none.
    QString failure() const;

private:
    void storeRows(const QString &file, int busyTimeoutMs);

    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_failed = false;
    std::atomic<int> m_stored = 0;
    QString m_failure;
    std::thread m_thread;
};
