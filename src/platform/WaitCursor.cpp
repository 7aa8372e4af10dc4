/*
 * Raises the busy cursor while alive and restores it only if raised.
 */
#include "platform/WaitCursor.h"

WaitCursor::WaitCursor()
    : m_shown(BusyCursor::exists())
{
    if (m_shown)
        BusyCursor::instance().show();
}

WaitCursor::~WaitCursor()
{
    if (m_shown && BusyCursor::exists())
        BusyCursor::instance().restore();
}
