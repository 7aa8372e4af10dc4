#pragma once

#include "platform/WaitCursor.h"

// The application's override cursor. Only the user-interface thread sets
// it; work on another thread leaves the cursor alone.
class QtBusyCursor final : public BusyCursor
{
public:
    void show() override;
    void restore() override;
};
