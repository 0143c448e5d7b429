#pragma once

#include "UCVCauses.h"

#include "ULectureIsolee.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class IProgression;

// Management files from files of the earlier Access-based program: the Access file is read
// into a plain SQLite copy (in a child process), then goes through the same conversion as the
// SQLite files of the same layout version. Tables the layout does not know are carried as they
// are. Nothing is written beside the target but one temporary folder, removed at the end.

// Results of the import and of the in-place conversion.
enum ResultatImport {
    impOk = 0,        // every row written
    impIncomplet = 1, // the target was written, but some rows of the source are not in it
    impRefuse = 2     // nothing written: bad source, existing target, cancelled, ...
};

struct TImportAccess {
    int code = impRefuse;
    QString raison;                           // in French, when refused
    EchecLecture echec = EchecLecture::Aucun; // when the reading of the Access file failed
    CauseEchec cause = CauseEchec::Aucune;    // when the target could not be written
    QString format;                           // of the Access file
    QString version;                          // its layout version
    QVector<TBilanTable> tables;              // one per table of the Access file
};

// What a file is to the conversion, found before anything is asked or written: the one
// classification of the window, of `check` and of `import`/`convert`.
enum class NatureAccess {
    Convertible,      // the earlier program's tables, of a layout version the conversion knows
    VersionInconnue,  // the earlier program's tables, without a version the conversion knows
    AutreApplication, // a sound Access file of another application (no STOCK, no ARTICLES)
    FormatRecent,     // a sound Access file newer than the earlier program's (ACE, 2007 on)
    Endommage,        // an Access file that cannot be read: damaged, truncated or encrypted
    Illisible,        // an Access file this machine cannot read now (no working copy, ...)
    PasAccess         // not an Access file at all: see RaisonPasAccess
};

// What `check` says of an Access file.
struct TDescriptionAccess {
    NatureAccess nature = NatureAccess::PasAccess;
    bool lisible = false;
    QString raison; // in French, when not Convertible
    QString format;
    QString version; // empty when the file has no version row
    QString gestion; // the management year, empty when unknown
    bool versionConnue = false;
    QStringList journal; // libmdb's own warnings, kept off the terminal
};

struct TOptionsImport {
    // The template of the current layout; "fc.new" of the program folder when empty.
    QString modele;
    TAvanceLecture avance;
    // The "Convertir" window of the conversion that follows the reading.
    std::function<std::unique_ptr<IProgression>(const QString&)> fenetre;
};

// Writes `cible` (which must not exist) from the Access file `source` (never written).
TImportAccess ImporterAccess(const QString& source, const QString& cible,
                             const TOptionsImport& options = {});

// Replaces the Access file `fichier` by the converted management file; its exact bytes are
// kept as `fichier`.bak.N. `sauvegarde` receives that name.
TImportAccess ConvertirAccess(const QString& fichier, const TOptionsImport& options = {},
                              QString* sauvegarde = nullptr);

// What the file is, from its catalogue and its version and options tables only. A file whose
// reading does not end within a minute (a damaged file can send the reader round in circles) is
// told as damaged. `avance` is called while it reads (a window keeps itself drawn).
TDescriptionAccess DecrireAccess(const QString& fichier, const TAvanceLecture& avance = {});

// The message for a source that is not an Access file, or empty when it is one.
QString RaisonPasAccess(const QString& chemin);
