#include "app/ScreenTable.h"

#include "app/fAbout.h"
#include "app/fLogin.h"
#include "config/fOptions.h"
#include "selling/fRefunds.h"
#include "selling/fSale.h"
#include "store/fDM.h"
#include "till/fCashCount.h"
#include "till/fEndOfDay.h"
#include "till/fEndOfWeek.h"
#include "till/fHoursWorked.h"
#include "till/fInventory.h"
#include "till/fReports.h"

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
    screens.add(Command::Configuration, [](QWidget *parent) { return std::make_unique<TfrmOptions>(parent); });
    screens.add(Command::Login, [](QWidget *parent) { return std::make_unique<TfrmLogin>(TDM::instance(), parent); });
    screens.add(Command::Refund, [](QWidget *parent) { return std::make_unique<TfrmRefunds>(parent); });
    screens.add(Command::Inventory, [](QWidget *parent) { return std::make_unique<TfrmInventory>(parent); });
    screens.add(Command::Reports, [](QWidget *parent) { return std::make_unique<TfrmReports>(parent); });
    screens.add(Command::About, [](QWidget *parent) { return std::make_unique<TAboutBox>(parent); });
    return screens;
}
