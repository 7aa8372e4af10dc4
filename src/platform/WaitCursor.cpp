#include "platform/WaitCursor.h"

WaitCursor::WaitCursor()
    : m_shown(BusyCursor::installed())
{
    if (m_shown)
        BusyCursor::instance().show();
}

WaitCursor::~WaitCursor()
{
    if (m_shown && BusyCursor::installed())
        BusyCursor::instance().restore();
}
