#pragma once

#include <QString>
#include <QStringList>

class TConfig;

// The French language file the build puts beside the program, as the
// screens' tests check their texts against it.

// Chooses French for the screens made from now on, read from the shipped file.
void chooseShippedFrench(TConfig &config);
// The French text of a path.
QString shippedFrenchText(const QString &path);
// The paths that have no French text in the shipped file.
QStringList pathsWithoutShippedFrench(const QStringList &paths);
