/*
 * Fills a table of callbacks that the file-opening operations call for login, rights, folder
 * preparation, progress, the default place and conversion.
 */
#include "UServicesOuverture.h"

#include "UConversionAccess.h"
#include "UFConvertir.h"
#include "UFPrepareDos.h"
#include "UFProgression.h"
#include "UIdentiteOrganisme.h"
#include "UUsers.h"

#include <QPointer>
#include <QWidget>

TServicesOuverture ServicesOuverture(QWidget* parent) {
    TServicesOuverture s;
    s.IdentifierUtilisateur = [](Tfdb& base) { return IdentifierUtilisateur(base); };
    s.OublierUtilisateur = [] { OublierUtilisateur(); };
    s.AccesAutorise = [](const QString& lettres, bool avertir) {
        return AccesAutorise(lettres, avertir);
    };
    // Guarded pointer: the lambda below can run after the parent window is gone, and then it
    // passes null instead of a dangling address.
    QPointer<QWidget> p(parent);
    s.PreparerDossier = [p](const QString& dossier) { return PreparerDossier(dossier, p); };
    // Each call builds the value when it is asked for, not when the table is filled.
    s.OuvrirProgression = [] { return ProgressionFenetre(); };
    // A new file's place name is the organisation's town.
    s.LieuOrganisme = [] { return IdentiteOrganisme().ville; };
    s.FenetreConversion = [](const QString& ancien) { return FenetreConversion(ancien); };
    s.ConvertirAccess = [parent](const QString& chemin) {
        return ProposerConversionAccess(chemin, parent);
    };
    return s;
}
