/*
 * Maps commands to screen factories. open builds a screen and publishes it as ShownScreen while
 * its modal exec runs. The unique_ptr and scope object then destroy it and end its publication,
 * also when exec throws.
 */
#include "app/ScreenTable.h"

#include <stdexcept>

ScreenTable &ScreenTable::add(Command command, ScreenFactory factory)
{
    m_factories[command] = std::move(factory);
    return *this;
}

bool ScreenTable::has(Command command) const
{
    return m_factories.contains(command);
}

int ScreenTable::open(Command command, QWidget *parent) const
{
    const auto factory = m_factories.find(command);
    // Callers check has() first, so an unregistered command here is a programming error.
    if (factory == m_factories.end())
        throw std::logic_error("a command without a screen was started");
    const std::unique_ptr<QDialog> screen = factory->second(parent);
    const ShownScreen::Scope shown(*screen);
    return screen->exec();
}

QDialog *ScreenTable::shownScreen()
{
    return ShownScreen::current();
}
