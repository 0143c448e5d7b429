/*
 * Ties the shared services to the lifetime of a TCVLib object. Both constructors go through
 * Demarrer, which makes the object the current instance, sets the conventions, then opens the
 * profile needed to build the printer list. Profile() and ListeImprimantes() hand out the current
 * instance's objects, or a static fallback when there is none.
 */
#include "UCVLib.h"

#include "UCVFichiers.h"
#include "UCVLocale.h"
#include "UCVReglages.h"

#include <QCoreApplication>

namespace {

TCVLib* instance = nullptr;

} // namespace

TCVLib::TCVLib() {
    Demarrer(std::nullopt);
}

TCVLib::TCVLib(const TImprimantesSysteme& systeme) {
    Demarrer(systeme);
}

void TCVLib::Demarrer(const std::optional<TImprimantesSysteme>& systeme) {
    m_precedente = instance;
    instance = this;
    if (QCoreApplication::instance() != nullptr) {
        DefinirDossierProgramme(DossierInstallation(QCoreApplication::applicationDirPath()));
    }
    InitialiserLocale();
    m_profil = std::make_unique<TCVProfile>(DossierDonnees() + QLatin1Char('/') +
                                            TCVProfile::NomFichier());
    m_imprimantes.Construire(systeme ? *systeme : ImprimantesSysteme(), LirePositionImprimante(),
                             m_profil.get());
}

TCVLib::~TCVLib() {
    // Must come before Vider, which brings the position back to 0.
    EcrirePositionImprimante(m_imprimantes.Position());
    m_imprimantes.Vider();
    m_profil.reset(); // saves the profile
    // Putting the previous instance back lets objects nest, provided they are destroyed in reverse
    // order of creation.
    instance = m_precedente;
}

void TCVLib::Enregistrer() {
    EcrirePositionImprimante(m_imprimantes.Position());
    m_profil->Enregistrer();
}

TCVLib* TCVLib::Instance() {
    return instance;
}

TCVProfile& Profile() {
    if (instance != nullptr) {
        return instance->Profil();
    }
    static TCVProfile sansFichier{QString()};
    return sansFichier;
}

TListeImprimantes& ListeImprimantes() {
    if (instance != nullptr) {
        return instance->Imprimantes();
    }
    static TListeImprimantes vide;
    return vide;
}
