#pragma once

#include "PackageFormat.h"

#include <QString>
#include <QStringList>

// The player's arguments: the list file, then the switches in their fixed order. The package path
// is its own argument (-n), so paths with blanks reach the player whole.
QStringList PlayerArguments(const QString& listPath, const PackageSettings& settings,
                            const QString& packagePath);

// TMPDIR when set, else /tmp; taken as it is, so that a TMPDIR that does not exist makes the
// folder creation fail instead of falling back to the working folder.
QString SystemTempPath();

// A fresh folder "_Temp" + random characters under `base`, made the way mkdtemp does (a name no
// one can have taken first, mode 0700). Empty after ten failed attempts. No trailing "/".
QString CreateTempFolder(const QString& base);

// "clip.bmp" -> "clip.avi" and back: the name with its extension replaced.
std::string ReplaceExtension(const std::string& name, const std::string& extension);

// Lowers the calling thread's priority by `steps` nice levels (up to the lowest), leaving the
// other threads of the process, and the processes it starts, as they are.
void LowerThisThreadsPriority(int steps);
