/*
 * Holds the one table of settings for both KVTL.ini files and hands it out. Each entry ties a
 * file, section and key to a TConfig field, with a default of that field's kind, an optional
 * special rule, an optional other field to write from, and the Configuration dialog control that
 * edits it. Settings() returns a read-only view over the table, which is walked from start to end.
 */
#include "config/Settings.h"

#include "config/Config.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Shared by every entry of this section, so all of them use the same spelling.
const QString options = u"Options"_s;
const QString defaults = u"Defaults"_s;

using enum SettingsFile;

// User entries come first and Store entries after, so each file's keys keep their relative order
// here, and moving an entry changes the order its file is read and written. Each default must be
// of the field's kind: StartingTip, a quint16 field, takes the int 1. LastLoginID is read into its
// own field but written from CurrentLoginID.
const std::array settings{
    Setting{.file = User, .section = options, .key = u"DataPath"_s, .field = &TConfig::DataPath,
            .defaultValue = QString(), .rule = SettingRule::DataFolder},
    Setting{.file = User, .section = options, .key = u"IPAddr"_s, .field = &TConfig::IPAddr,
            .defaultValue = u"127.0.0.1"_s, .rule = SettingRule::EmptyIsDefault, .control = u"edtIPAddr"_s},
    // The language of the screens: a language file beside the program, or
    // "English" for the screens' own texts.
    Setting{.file = User, .section = options, .key = u"Language"_s, .field = &TConfig::Language,
            .defaultValue = QString()},
    Setting{.file = User, .section = defaults, .key = u"ShowTips"_s, .field = &TConfig::ShowTips,
            .defaultValue = true},
    // Only the low 16 bits of what is read are kept, as the field holds no more.
    Setting{.file = User, .section = defaults, .key = u"StartingTip"_s, .field = &TConfig::StartingTip,
            .defaultValue = 1},
    Setting{.file = User, .section = defaults, .key = u"LastLoginID"_s, .field = &TConfig::LastLoginID,
            .defaultValue = u"Administrator"_s, .savedFrom = &TConfig::CurrentLoginID},
    // The sale screen's size when it was last closed; 0 until then.
    Setting{.file = User, .section = u"SaleScreen"_s, .key = u"Width"_s, .field = &TConfig::SaleScreenWidth,
            .defaultValue = 0},
    Setting{.file = User, .section = u"SaleScreen"_s, .key = u"Height"_s, .field = &TConfig::SaleScreenHeight,
            .defaultValue = 0},
    Setting{.file = Store, .section = options, .key = u"TaxRate"_s, .field = &TConfig::TaxRate,
            .defaultValue = 0.0, .control = u"edtTax"_s},
    Setting{.file = Store, .section = options, .key = u"Float"_s, .field = &TConfig::Float,
            .defaultValue = 0.0, .control = u"edtFloat"_s},
    Setting{.file = Store, .section = options, .key = u"PrintPreview"_s, .field = &TConfig::PrintPreview,
            .defaultValue = true, .control = u"chkPrintPreview"_s},
    Setting{.file = Store, .section = options, .key = u"PromptEmployeeOnNewWO"_s,
            .field = &TConfig::PromptEmployeeOnNewWO, .defaultValue = false,
            .control = u"chkPromptEmployeeOnNewWO"_s},
    Setting{.file = Store, .section = options, .key = u"UseInventoryTracking"_s,
            .field = &TConfig::UseInventoryTracking, .defaultValue = false,
            .control = u"chkUseInventoryTracking"_s},
    Setting{.file = Store, .section = options, .key = u"StoreID"_s, .field = &TConfig::StoreID,
            .defaultValue = QString(), .control = u"edtStoreID"_s},
    Setting{.file = Store, .section = options, .key = u"StoreName"_s, .field = &TConfig::StoreName,
            .defaultValue = QString(), .control = u"edtStoreName"_s},
    Setting{.file = Store, .section = options, .key = u"StoreLocation"_s, .field = &TConfig::StoreLocation,
            .defaultValue = QString(), .control = u"edtStoreLocation"_s},
    // The days a backup the program makes by itself is kept; 0 makes none.
    Setting{.file = Store, .section = options, .key = u"BackupDays"_s, .field = &TConfig::BackupDays,
            .defaultValue = 14},
};

} // namespace

std::span<const Setting> Settings()
{
    // The table has static storage, so the returned span stays valid for the whole run.
    return settings;
}
