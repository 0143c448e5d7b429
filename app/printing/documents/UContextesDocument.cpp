#include "UContextesDocument.h"

#include "UCVDialogs.h"

#include "UEtat.h"
#include "ULancerEtat.h"
#include "UPagesEtat.h"

TContexteFenetre::TContexteFenetre(const TListeDenrees& liste, QWidget* parent,
                                   FabriqueProgression progression)
    : m_liste(liste), m_parent(parent), m_progression(std::move(progression)) {}

bool TContexteFenetre::Montrer(TEtat& etat) {
    etat.metadonnees.Completer(metadonnees);
    LancerEtat(etat, m_parent);
    return true;
}

void TContexteFenetre::CalculsNonEnregistres(const QString& francais, const QString&) {
    AfficherErreur(francais);
}

bool TContexteFenetre::CalculsRefuses(const QString& refus, bool dejaEnregistres) {
    // Printing a closed month is what it is for: only a change the file cannot take is told.
    if (!dejaEnregistres) {
        AfficherErreur(refus);
    }
    return true;
}

void TContexteFenetre::EcritureImpossible(const QString& francais, const QString&) {
    AfficherErreur(francais);
}

std::unique_ptr<IProgressionDocument> TContexteFenetre::Progression() {
    // An empty std::function tests false here; calling it would throw std::bad_function_call.
    if (m_progression) {
        return m_progression();
    }
    return std::make_unique<TProgressionMuette>();
}

TContexteFichier::TContexteFichier(const TListeDenrees& liste, QString pdf, QString sortie)
    : m_liste(liste), m_pdf(std::move(pdf)), m_sortie(std::move(sortie)) {}

bool TContexteFichier::Montrer(TEtat& etat) {
    m_pages = 0;
    m_erreur.clear();
    if (m_pdf.isEmpty()) {
        m_erreur = QStringLiteral("no PDF file was given for this document");
        return false;
    }
    etat.metadonnees.Completer(metadonnees);
    // Not previewed: drawn straight into the file, no page kept. A report has a page at
    // least: a failure is the file's.
    TPagesEtat pages;
    QString francais;
    if (!etat.PreparerPdf(pages, m_pdf, &francais, &m_erreur, m_avantPublication)) {
        m_ecritureEchouee = true;
        return false;
    }
    m_pages = etat.PagesDessinees();
    return true;
}

void TContexteFichier::CalculsNonEnregistres(const QString&, const QString& anglais) {
    m_erreurEnregistrement = anglais;
}

bool TContexteFichier::CalculsRefuses(const QString& refus, bool) {
    // Asked for explicitly: a refusal, and no document that would look like success.
    m_refus = refus;
    return false;
}

void TContexteFichier::EcritureImpossible(const QString&, const QString& anglais) {
    m_erreur = anglais;
    m_ecritureEchouee = true;
}

std::unique_ptr<IProgressionDocument> TContexteFichier::Progression() {
    return std::make_unique<TProgressionMuette>();
}
