/*
 * Runs a writer thread, started by the constructor, that inserts rows through its own connection.
 * The test thread meanwhile reads the atomic counter and the failure flag; stop sets the flag that
 * the loop checks, then joins.
 */
#include "OtherTill.h"

#include "StoreFile.h"

#include "store/EngineError.h"
#include "store/Sql.h"

#include <QTest>

using namespace Qt::StringLiterals;

// m_thread is the last member declared, so the atomics it uses are initialised before the thread
// starts.
OtherTill::OtherTill(const QString &file, int busyTimeoutMs)
    : m_thread([this, file, busyTimeoutMs] { storeRows(file, busyTimeoutMs); })
{
}

OtherTill::~OtherTill()
{
    stop();
}

void OtherTill::storeRows(const QString &file, int busyTimeoutMs)
{
    const StoreFile till(file, StoreFile::Build::Nothing, busyTimeoutMs);
    try {
        while (!m_stopping) {
            Sql::run(till.db(), u"INSERT INTO Stores (StoreID, Name) VALUES (?, 'Other till')"_s,
                     {QVariant(u"T"_s + QString::number(m_stored + 1))});
            ++m_stored;
            QTest::qSleep(2);
        }
    } catch (const EDBEngineError &error) {
        // The message is written before the flag is set, so a reader that sees m_failed also sees
        // m_failure.
        m_failure = error.message();
        m_failed = true;
    }
}

void OtherTill::waitForRows(int count) const
{
    while (m_stored < count && !m_failed)
        std::this_thread::yield();
}

int OtherTill::stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_stored;
}

QString OtherTill::failure() const
{
    return m_failed ? m_failure : QString();
}
