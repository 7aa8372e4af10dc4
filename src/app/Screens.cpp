/*
 * Fills the program's ScreenTable with one factory per command, and each factory creates a fresh
 * screen for the given parent. Quick sale and Pick up share the sale screen and differ only in its
 * QuickSale flag. Login and Data manager also receive the program-wide TDM.
 */
#include "app/ScreenTable.h"

#include "app/fAbout.h"
#include "app/fLogin.h"
#include "config/fOptions.h"
#include "datamanager/fTables.h"
#include "selling/fRefunds.h"
#include "selling/fSale.h"
#include "selling/fWorkOrderEntry.h"
#include "store/fDM.h"
#include "till/fCashCount.h"
#include "till/fEndOfDay.h"
#include "till/fEndOfWeek.h"
#include "till/fHoursWorked.h"
#include "till/fInventory.h"
#include "till/fReports.h"

namespace {
// A quick sale and a work order's pick-up are the two modes of the sale screen.
std::unique_ptr<QDialog> saleScreen(QWidget *parent, bool quickSale)
{
    auto screen = std::make_unique<TfrmSale>(parent);
    // The mode is set before the screen is returned, so it is fixed before ScreenTable::open shows
    // it.
    screen->QuickSale = quickSale;
    return screen;
}
}

// One entry per command whose screen exists; a command missing here is
// disabled on the control panel.
ScreenTable ProgramScreens()
{
    // Every Command value gets an entry here, so has() is true for each. A new command needs its
    // own line, or the control panel keeps it disabled.
    ScreenTable screens;
    screens.add(Command::QuickSale, [](QWidget *parent) { return saleScreen(parent, true); });
    screens.add(Command::WorkOrder, [](QWidget *parent) { return std::make_unique<TfrmWorkOrder>(parent); });
    screens.add(Command::PickUp, [](QWidget *parent) { return saleScreen(parent, false); });
    screens.add(Command::CashCount, [](QWidget *parent) { return std::make_unique<TfrmCashCount>(parent); });
    screens.add(Command::EndOfDay, [](QWidget *parent) { return std::make_unique<TfrmEndOfDay>(parent); });
    screens.add(Command::EndOfWeek, [](QWidget *parent) { return std::make_unique<TfrmEndOfWeek>(parent); });
    screens.add(Command::HoursWorked, [](QWidget *parent) { return std::make_unique<TfrmHoursWorked>(parent); });
    screens.add(Command::Configuration, [](QWidget *parent) { return std::make_unique<TfrmOptions>(parent); });
    // TDM::instance() is read each time a login screen is made, not when the table is built.
    screens.add(Command::Login, [](QWidget *parent) { return std::make_unique<TfrmLogin>(TDM::instance(), parent); });
    screens.add(Command::Refund, [](QWidget *parent) { return std::make_unique<TfrmRefunds>(parent); });
    screens.add(Command::DataManager,
                [](QWidget *parent) { return std::make_unique<TfrmTables>(TDM::instance(), parent); });
    screens.add(Command::Inventory, [](QWidget *parent) { return std::make_unique<TfrmInventory>(parent); });
    screens.add(Command::Reports, [](QWidget *parent) { return std::make_unique<TfrmReports>(parent); });
    screens.add(Command::About, [](QWidget *parent) { return std::make_unique<TAboutBox>(parent); });
    return screens;
}
