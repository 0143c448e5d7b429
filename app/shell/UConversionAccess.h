#pragma once

#include <QString>

class QWidget;

// Opening a file of the earlier Access-based program: the user is asked, then the file is
// converted in place (the Access file kept as FILE.bak.N) under the "Convertir" window.
// True when `chemin` is not an Access file or was converted; false when the user declined or
// cancelled (the file is then as it was) or the conversion failed (after a message).
bool ProposerConversionAccess(const QString& chemin, QWidget* parent = nullptr);
