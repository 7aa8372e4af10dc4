/*
 * Sets and restores Qt's override cursor, and does nothing when there is no application object or
 * the caller is not on the thread that owns it.
 */
#include "platform/QtBusyCursor.h"

#include <QApplication>
#include <QThread>

namespace {
bool onUserInterfaceThread()
{
    // qApp is checked first because it is null before the application object exists.
    return qApp && QThread::currentThread() == qApp->thread();
}
}

void QtBusyCursor::show()
{
    if (onUserInterfaceThread())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtBusyCursor::restore()
{
    if (onUserInterfaceThread())
        QApplication::restoreOverrideCursor();
}
