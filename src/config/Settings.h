#pragma once

#include <QString>

#include <optional>
#include <span>
#include <variant>

class TConfig;

// The two settings files named KVTL.ini: the per-user one and the data folder's.
enum class SettingsFile { User, Store };

// The configuration field a setting is read into or written from.
using SettingField = std::variant<QString TConfig::*, bool TConfig::*, quint16 TConfig::*, double TConfig::*>;
// A default, of the field's kind (an integer for a quint16 field).
using SettingValue = std::variant<QString, bool, int, double>;

// Visits a setting's field with one handler per kind of field.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

// Where a setting departs from a plain read and write.
enum class SettingRule {
    Plain,
    // An empty value reads as the default, not as the empty text.
    EmptyIsDefault,
    // The data folder: its default is made at run time under the
    // application-data folder, the value read is trimmed and ends in a
    // separator, the folder is made, and a "Data" folder beside the program
    // wins without the key being read.
    DataFolder,
};

// One setting of a KVTL.ini file.
struct Setting {
    SettingsFile file;
    QString section;
    QString key;
    SettingField field;
    SettingValue defaultValue;
    SettingRule rule = SettingRule::Plain;
    // The field written when it is not the one read (the login of this run
    // is what the next run offers first).
    std::optional<SettingField> savedFrom = std::nullopt;
    // The control that edits it in the Configuration dialog; empty when the
    // dialog does not show it.
    QString control = {};

    SettingField writtenField() const { return savedFrom.value_or(field); }
};

// Every setting of both files, in the order each file is read and written.
// Loading, saving and the Configuration dialog all walk this one table.
std::span<const Setting> Settings();
