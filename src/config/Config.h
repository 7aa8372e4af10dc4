#pragma once

#include "platform/ProgramWide.h"

#include <QChar>
#include <QSize>
#include <QString>

#include <optional>

enum class SettingsFile;

// The program's one configuration object: its three folders, the store's
// options (data-folder KVTL.ini), the per-user settings (per-user KVTL.ini)
// and who is logged in. Fields carry their INI key names; the keys, their
// files and defaults are the table in config/Settings.h.
//
// The program-wide instance, TConfig::instance(), is the newest one alive: a
// test makes its own on its temporary folders.
class TConfig : public ProgramWide<TConfig>
{
public:
    // Settles the folders and reads both INI files; becomes the program-wide instance.
    TConfig();
    // Writes nothing: the owner calls Save() first, so that a write error can be shown.
    ~TConfig();
    TConfig(const TConfig &) = delete;
    TConfig &operator=(const TConfig &) = delete;

    QString GetUserPath() const;
    void LoadUserSettings();
    // Raise AppError("Unable to write to <file>") when the file cannot be written.
    void SaveUserSettings();
    void LoadStoreOptions();
    void SaveStoreOptions();
    // What shutdown writes: SaveStoreOptions, then SaveUserSettings.
    void Save();

    QString IPAddr;
    QString ProgramPath;
    QString DataPath;
    QString Language;
    QString UserPath;
    QString UserIniFile;
    QString CurrentLoginID;
    QString LastLoginID;
    QString StoreID;
    QString StoreName;
    QString StoreLocation;
    QChar SecurityLevel = QChar(0);
    quint16 StartingTip = 1;
    double TaxRate = 0;
    double Float = 0;
    bool ShowTips = true;
    bool PrintPreview = true;
    bool PromptEmployeeOnNewWO = false;
    bool UseInventoryTracking = false;
    // The days a backup made at the first start of a day is kept; 0 for no such backups.
    quint16 BackupDays = 14;
    // Per user: the sale screen's size when it was last closed; 0 until then.
    quint16 SaleScreenWidth = 0;
    quint16 SaleScreenHeight = 0;
    QSize saleScreenSize() const;
    void setSaleScreenSize(QSize size);

private:
    void loadSettings(SettingsFile file, const QString &fileName);
    void saveSettings(SettingsFile file, const QString &fileName) const;

    std::optional<Scope> m_published;
};
