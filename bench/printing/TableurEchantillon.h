#pragma once

#include <QString>

// The sample report's rows as a CSV file, as a spreadsheet user would hold them: what
// LibreOffice converts beside our PDF. False when the file cannot be written.
bool EcrireTableurEchantillon(const QString& chemin, int lignes);
