#include "app/ScreenTable.h"

#include "app/fAbout.h"
#include "selling/fSale.h"
#include "till/fCashCount.h"
#include "till/fEndOfDay.h"
#include "till/fEndOfWeek.h"
#include "till/fHoursWorked.h"

namespace {
// Pick up will open the same screen with QuickSale false.
std::unique_ptr<QDialog> quickSaleScreen(QWidget *parent)
{
    auto screen = std::make_unique<TfrmSale>(parent);
    screen->QuickSale = true;
    return screen;
}
}

// One entry per command whose screen exists; a command missing here is
// disabled on the control panel.
ScreenTable ProgramScreens()
{
    ScreenTable screens;
    screens.add(Command::QuickSale, quickSaleScreen);
    screens.add(Command::CashCount, [](QWidget *parent) { return std::make_unique<TfrmCashCount>(parent); });
    screens.add(Command::EndOfDay, [](QWidget *parent) { return std::make_unique<TfrmEndOfDay>(parent); });
    screens.add(Command::EndOfWeek, [](QWidget *parent) { return std::make_unique<TfrmEndOfWeek>(parent); });
    screens.add(Command::HoursWorked, [](QWidget *parent) { return std::make_unique<TfrmHoursWorked>(parent); });
    screens.add(Command::About, [](QWidget *parent) { return std::make_unique<TAboutBox>(parent); });
    return screens;
}
