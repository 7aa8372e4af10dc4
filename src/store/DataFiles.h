#pragma once

#include "store/TellUser.h"

#include <QString>
#include <QStringList>

#include <functional>

class TConfig;

// The data folder holds the store database file with every required table.
// The other tables (InventoryAmounts, InventoryTypes, Security, Users,
// PaidOuts) are not looked for.

// How long a till waits for another that holds the store database.
inline constexpr int DefaultBusyTimeoutMs = 15000;

// The store database file of a data folder.
QString DatabaseFileName(const QString &dataPath);
// True when the file exists and holds each required table, checked in order.
// The check waits for a till that holds the file and rolls back what a till
// that died mid-transaction left; a file that is there but cannot be read
// (damaged, or held beyond the wait) raises its engine error, named after
// the file, rather than reading as missing.
bool DataFilesPresent(const QString &dataPath, int busyTimeoutMs = DefaultBusyTimeoutMs);
bool DataFilesPresent();

// Shows the data-missing dialog on the folder; true when closed with OK (the
// folder then holds the normalised answer).
using AskDataFolderFn = std::function<bool(QString &folder)>;

// While the previous answer was OK and files are missing: ask for the
// folder and save the per-user settings. Cancel ends the loop, and so does
// a file that is there but cannot be read, after its error is shown.
void CheckDataFiles(TConfig &config, const AskDataFolderFn &askDataFolder, const TellUserFn &tellUser,
                    int busyTimeoutMs = DefaultBusyTimeoutMs);
