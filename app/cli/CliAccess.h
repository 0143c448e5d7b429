#pragma once

#include "CliCommand.h"

// Exit code of `check` on an Access file of the earlier program that can be converted.
inline constexpr int kAccessAConvertir = cli::AccessFile;

bool EstFichierAccess(const QString& chemin);
int CheckAccess(const QString& chemin, bool json, cli::Io& io);
int ConvertAccess(const QString& chemin, cli::Io& io);
