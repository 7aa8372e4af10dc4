#pragma once

#include "platform/Seam.h"

// How the desktop shows that the program is busy: the wait cursor. Work
// that may take long (an upgrade, a repair, waiting for another till's
// lock) raises it through WaitCursor; the core library shows nothing itself.
class BusyCursor : public Seam<BusyCursor>
{
public:
    virtual void show() = 0;
    // Undoes one show(); shows nest.
    virtual void restore() = 0;
};

// Shows the wait cursor for as long as it lives, also when an error passes;
// does nothing where the program installed none (a command-line tool).
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_shown;
};
