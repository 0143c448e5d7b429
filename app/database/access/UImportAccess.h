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
    QString raison;                        // in French, when refused
    CauseEchec cause = CauseEchec::Aucune; // when the target could not be written
    QString format;                        // of the Access file
    QString version;                       // its layout version
    QVector<TBilanTable> tables;           // one per table of the Access file
};

// What `check` says of an Access file.
struct TDescriptionAccess {
    bool lisible = false;
    QString raison;
    QString format;
    QString version; // empty when the file has no version row
    QString gestion; // the management year, empty when unknown
    bool versionConnue = false;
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

TDescriptionAccess DecrireAccess(const QString& fichier);

// The message for a source that is not an Access file, or empty when it is one.
QString RaisonPasAccess(const QString& chemin);
