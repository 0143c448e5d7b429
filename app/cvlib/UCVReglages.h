#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

// The maker's settings of the current user: "Corvanta.ini" in DossierWindows(), so that a test
// that sets QORDA_HOME never touches the real user's settings.
std::unique_ptr<QSettings> ReglagesCorvanta();

// Writes "base_dir" = `dossier` in the group of program `nom`; true when written.
bool EcrireDossierBase(const QString& nom, const QString& dossier);
// "base_dir" of program `nom`; empty when missing.
QString LireDossierBase(const QString& nom);

// "cuprinter": the 1-based position of the current printer, 0 when none; nothing when the
// value is missing or not a number.
std::optional<int> LirePositionImprimante();
bool EcrirePositionImprimante(int position);

// The secret of this user's installation that signs the files of prepared pages, so that only
// pages written here are ever drawn again. Made on first use and kept in the settings (copying
// "Corvanta.ini" to another computer lets that one open the same files). When the settings
// cannot be written, a secret for this run only.
QByteArray ClePagesPreparees();
