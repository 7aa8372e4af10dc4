#pragma once

#include "platform/ProgramWide.h"

// A platform seam: an interface over the operating system or the desktop,
// reached as Interface::instance(). The program installs the real
// implementation in main(); tests install a double and put the previous one
// back when they end.
template <typename Interface>
class Seam : public ProgramWide<Interface>
{
public:
    virtual ~Seam() = default;
};
