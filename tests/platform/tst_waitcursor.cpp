/*
 * Checks WaitCursor, a guard that shows the environment's busy cursor while it lives, nests, and
 * restores the cursor when an exception unwinds it; with no busy cursor registered it does
 * nothing. Also checks that QtBusyCursor sets the application's override cursor to the wait cursor
 * and clears it again.
 */
#include "platform/QtBusyCursor.h"
#include "platform/WaitCursor.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QTest>

#include <stdexcept>

class TestWaitCursor : public QObject
{
    Q_OBJECT

private slots:
    void itShowsWhileItLivesAlsoWhenAnErrorPasses()
    {
        TestEnvironment env;
        {
            const WaitCursor outer;
            const WaitCursor inner;
            QCOMPARE(env.busyCursor().depth.load(), 2);
        }
        try {
            const WaitCursor failing;
            throw std::runtime_error("upgrade failed");
        } catch (const std::runtime_error &) {
        }
        // Three guards were made in all: two nested, and one unwound by the throw. A depth back at
        // zero shows that each of them restored the cursor.
        QCOMPARE(env.busyCursor().shown.load(), 3);
        QCOMPARE(env.busyCursor().depth.load(), 0);
    }

    void withoutABusyCursorItDoesNothing()
    {
        QVERIFY(!BusyCursor::exists());
        // Creating and destroying a guard with no busy cursor registered must not throw.
        const WaitCursor quiet;
    }

    void theDesktopCursorIsTheWaitCursorWhileShown()
    {
        QtBusyCursor cursor;
        QVERIFY(!QApplication::overrideCursor());
        cursor.show();
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        cursor.restore();
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestWaitCursor)
#include "tst_waitcursor.moc"
