#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Folders and file copies of the program.

// The installation data folder (templates, models, help), without final separator: where it is
// read from. Recorded once at start (DefinirDossierProgramme); until then the one of the running
// executable (DossierInstallation).
QString DossierProgramme();
void DefinirDossierProgramme(const QString& dossier);

// The installation data folder of a program file in `dossierExecutable`: that folder when it holds
// the template "fc.new" (build tree, portable install), else the installed data folder beside it
// (<dossierExecutable>/../share/qorda).
QString DossierInstallation(const QString& dossierExecutable);

// The folder the program writes to (databases, Profile.txt), without final separator and
// created when missing: $QORDA_HOME when set, else the program folder when it is writable and
// not an installed data folder (a portable install), else ~/.local/share/Qorda.
QString DossierDonnees();

// The user's configuration folder of the maker (settings file, second copy of shared data),
// without final separator and created when missing: $QORDA_HOME/config when QORDA_HOME is set,
// else ~/.config/Corvanta.
QString DossierWindows();

// What `source` holds from its position, but never more than `maximum` + 1 bytes: a result
// longer than `maximum` says the source goes past the bound. Memory follows what is really read
// (a device without end, such as a pipe, included), never the bound.
QByteArray LireAuPlus(QIODevice& source, qint64 maximum);

// When the file exists and is read-only for its owner, makes it writable again.
void OterAttributs(const QString& fichier);

// Copies `source` over `cible`. The copy is written beside `cible` and renamed over it only when
// complete, so a failed copy (missing source, full disk) leaves `cible` as it was. Returns
// whether the copy was made; callers may ignore it.
bool CopierFichier(const QString& source, const QString& cible);
