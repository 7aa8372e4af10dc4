/*
 * Fills and saves the configuration from two INI files, driven by the Settings() table. Each row
 * names its file, section, key, default, rule and the TConfig member it fills, and a visitor picks
 * the reader or writer from the member's type. The constructor settles ProgramPath and the user
 * folder first, reads the user file, and then reads the store file inside DataPath, so DataPath
 * must be filled before LoadStoreOptions runs. The object is published as the program-wide
 * instance only after both reads.
 */
#include "config/Config.h"

#include "config/IniFile.h"
#include "config/Settings.h"
#include "config/SystemHelpers.h"
#include "platform/System.h"

#include <QDir>

#include <variant>

namespace {

const QString iniFileName = QStringLiteral("KVTL.ini");

// A missing folder that cannot be made is passed over: the first write into it reports the failure.
void makeFolder(const QString &folder)
{
    QDir().mkpath(folder);
}

// Used when the system names no application-data folder. It ends in a
// separator even while it does not exist yet, as file names are added to it.
QString fallbackFolder()
{
    return NormalizeFolder(WindowsFolder());
}

// Where the program's own folders go: the application-data folder, or the
// fallback folder when the system names none.
QString settingsBase()
{
    const QString applicationData = SpecialFolder(FolderKind::ApplicationData);
    return applicationData.isEmpty() ? fallbackFolder() : applicationData;
}

QString defaultDataPath()
{
    // The base is joined without a separator, so it has to end in one, as the fallback folder
    // does.
    return settingsBase() + QStringLiteral("Kestrelvane/KVTL/");
}

// A Data folder beside the program wins over the INI value and is not created. Otherwise the INI
// value, or the default when the key is missing, is normalised and then created.
QString readDataPath(const IniFile &ini, const Setting &setting, const QString &programPath)
{
    const QString besideProgram = programPath + QStringLiteral("Data/");
    if (QDir(besideProgram).exists())
        return besideProgram;
    const QString folder = NormalizeFolder(ini.readString(setting.section, setting.key, defaultDataPath()));
    makeFolder(folder);
    return folder;
}

// With rule EmptyIsDefault, a key that is present but empty falls back to the default; otherwise
// an empty text is kept. The table's default must hold a QString, or std::get throws
// std::bad_variant_access.
QString readText(const IniFile &ini, const Setting &setting, const QString &programPath)
{
    if (setting.rule == SettingRule::DataFolder)
        return readDataPath(ini, setting, programPath);
    const QString defaultText = std::get<QString>(setting.defaultValue);
    const QString text = ini.readString(setting.section, setting.key, defaultText);
    return text.isEmpty() && setting.rule == SettingRule::EmptyIsDefault ? defaultText : text;
}

void readSetting(TConfig &config, const IniFile &ini, const Setting &setting)
{
    const QString &section = setting.section;
    const QString &key = setting.key;
    // The type of the member pointer picks the reader. A table default held as a different type
    // from the member makes std::get throw.
    std::visit(Overloaded{
                   [&](QString TConfig::*field) { config.*field = readText(ini, setting, config.ProgramPath); },
                   [&](bool TConfig::*field) {
                       config.*field = ini.readBool(section, key, std::get<bool>(setting.defaultValue));
                   },
                   [&](quint16 TConfig::*field) {
                       // The cast keeps only the low 16 bits, so 70000 reads as 4464 and -1 as
                       // 65535.
                       config.*field = static_cast<quint16>(
                           ini.readInteger(section, key, std::get<int>(setting.defaultValue)));
                   },
                   [&](double TConfig::*field) {
                       config.*field = ini.readFloat(section, key, std::get<double>(setting.defaultValue));
                   },
               },
               setting.field);
}

// Writes through writtenField() rather than field; each type's writer mirrors its reader, and
// bools are written as 1 or 0.
void writeSetting(const TConfig &config, IniFile &ini, const Setting &setting)
{
    const QString &section = setting.section;
    const QString &key = setting.key;
    std::visit(Overloaded{
                   [&](QString TConfig::*field) { ini.writeString(section, key, config.*field); },
                   [&](bool TConfig::*field) { ini.writeBool(section, key, config.*field); },
                   [&](quint16 TConfig::*field) { ini.writeInteger(section, key, config.*field); },
                   [&](double TConfig::*field) { ini.writeFloat(section, key, config.*field); },
               },
               setting.writtenField());
}

} // namespace

// Only the rows for the given file are read. A missing file finds no keys, so every member gets
// its default.
void TConfig::loadSettings(SettingsFile file, const QString &fileName)
{
    const IniFile ini(fileName);
    for (const Setting &setting : Settings()) {
        if (setting.file == file)
            readSetting(*this, ini, setting);
    }
}

// Each row rewrites only its own line, so other keys and lines in the file survive. save() raises
// AppError when the file cannot be written.
void TConfig::saveSettings(SettingsFile file, const QString &fileName) const
{
    IniFile ini(fileName);
    for (const Setting &setting : Settings()) {
        if (setting.file == file)
            writeSetting(*this, ini, setting);
    }
    ini.save();
}

// ProgramPath must be set before the reads, as readDataPath looks for a Data folder beside it. The
// user folder is created before its file is read. If a load throws, the object is never published.
TConfig::TConfig()
{
    ProgramPath = NormalizeFolder(System::instance().programFolder());
    UserPath = GetUserPath();
    makeFolder(UserPath);
    UserIniFile = UserPath + iniFileName;
    LoadUserSettings();
    LoadStoreOptions();
    m_published.emplace(*this);
}

TConfig::~TConfig() = default;

// With no application-data folder, the fallback folder is returned as it is, without being
// created.
QString TConfig::GetUserPath() const
{
    const QString applicationData = SpecialFolder(FolderKind::ApplicationData);
    if (applicationData.isEmpty())
        return fallbackFolder();
    const QString folder = applicationData + QStringLiteral("Kestrelvane/");
    makeFolder(folder);
    return folder;
}

void TConfig::LoadUserSettings()
{
    loadSettings(SettingsFile::User, UserIniFile);
}

void TConfig::SaveUserSettings()
{
    saveSettings(SettingsFile::User, UserIniFile);
}

QSize TConfig::saleScreenSize() const
{
    const QSize size(SaleScreenWidth, SaleScreenHeight);
    // A size with either side 0 counts as never saved: 800 by 0 gives an invalid QSize.
    return size.isEmpty() ? QSize() : size;
}

void TConfig::setSaleScreenSize(QSize size)
{
    // Each side is clamped into the quint16 range: -5 stores 0 and 70000 stores 65535.
    SaleScreenWidth = static_cast<quint16>(qBound(0, size.width(), 0xFFFF));
    SaleScreenHeight = static_cast<quint16>(qBound(0, size.height(), 0xFFFF));
}

void TConfig::LoadStoreOptions()
{
    loadSettings(SettingsFile::Store, DataPath + iniFileName);
}

void TConfig::SaveStoreOptions()
{
    saveSettings(SettingsFile::Store, DataPath + iniFileName);
}

// If the store file cannot be written, the exception stops the user settings from being written as
// well.
void TConfig::Save()
{
    SaveStoreOptions();
    SaveUserSettings();
}
