#pragma once

#include <QString>

// Folders and file copies of the program.

// The folder of the program file, without final separator: where the installation data
// (templates, models, help) is read from. Recorded once at start (DefinirDossierProgramme);
// until then the running executable's folder.
QString DossierProgramme();
void DefinirDossierProgramme(const QString& dossier);

// The folder the program writes to (databases, Profile.txt), without final separator and
// created when missing: $QORDA_HOME when set, else the program folder when it is writable
// (a portable install), else ~/.local/share/Qorda.
QString DossierDonnees();

// The user's configuration folder of the maker (settings file, second copy of shared data),
// without final separator and created when missing: $QORDA_HOME/config when QORDA_HOME is set,
// else ~/.config/Corvanta.
QString DossierWindows();

// When the file exists and is read-only for its owner, makes it writable again.
void OterAttributs(const QString& fichier);

// Copies `source` over `cible`. The copy is written beside `cible` and renamed over it only when
// complete, so a failed copy (missing source, full disk) leaves `cible` as it was. Returns
// whether the copy was made; callers may ignore it.
bool CopierFichier(const QString& source, const QString& cible);
