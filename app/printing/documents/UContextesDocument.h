#pragma once

#include "UDocument.h"

#include <QString>

#include <functional>
#include <memory>

// The program's context: reports in the preview window, forms and messages allowed.
class TContexteFenetre final : public TContexteDocument {
public:
    using FabriqueProgression = std::function<std::unique_ptr<IProgressionDocument>()>;

    TContexteFenetre(const TListeDenrees& liste, QWidget* parent,
                     FabriqueProgression progression = {});

    const TListeDenrees& Liste() const override { return m_liste; }
    bool Montrer(TEtat& etat) override;
    bool Interactif() const override { return true; }
    QWidget* Parent() const override { return m_parent; }
    std::unique_ptr<IProgressionDocument> Progression() override;
    QString FichierSortie() const override { return {}; }
    void CalculsNonEnregistres(const QString& francais, const QString& anglais) override;
    bool CalculsRefuses(const QString& refus, bool dejaEnregistres) override;
    void EcritureImpossible(const QString& francais, const QString& anglais) override;

private:
    const TListeDenrees& m_liste;
    QWidget* m_parent;
    FabriqueProgression m_progression;
};

// Files without a window (qorda-cli): a report's pages go to the PDF file `pdf`, an office
// document to `sortie`.
class TContexteFichier final : public TContexteDocument {
public:
    TContexteFichier(const TListeDenrees& liste, QString pdf, QString sortie = {});

    const TListeDenrees& Liste() const override { return m_liste; }
    bool Montrer(TEtat& etat) override;
    bool Interactif() const override { return false; }
    QWidget* Parent() const override { return nullptr; }
    std::unique_ptr<IProgressionDocument> Progression() override;
    QString FichierSortie() const override { return m_sortie; }
    bool EnregistrerCalculs() const override { return m_enregistrer; }
    void DefinirEnregistrerCalculs(bool oui) { m_enregistrer = oui; }
    // Asked once a report's pages are drawn, before its file takes the PDF's name: false
    // leaves no file (the caller tells why).
    void DefinirAvantPublication(std::function<bool()> avant) {
        m_avantPublication = std::move(avant);
    }
    void CalculsNonEnregistres(const QString& francais, const QString& anglais) override;
    bool CalculsRefuses(const QString& refus, bool dejaEnregistres) override;
    void EcritureImpossible(const QString& francais, const QString& anglais) override;
    // The closed month's refusal (in French, as the windows say it); empty when none.
    const QString& Refus() const { return m_refus; }
    // Why the computed figures were not kept; empty when they were (or were not asked for).
    const QString& ErreurEnregistrement() const { return m_erreurEnregistrement; }
    // True when the document was made but its file could not be written whole.
    bool EcritureEchouee() const { return m_ecritureEchouee; }

    // After Montrer: the pages written, and why nothing was when it failed.
    int NombrePages() const { return m_pages; }
    const QString& Erreur() const { return m_erreur; }

private:
    const TListeDenrees& m_liste;
    QString m_pdf;
    QString m_sortie;
    int m_pages = 0;
    QString m_erreur;
    QString m_erreurEnregistrement;
    QString m_refus;
    bool m_enregistrer = false;
    bool m_ecritureEchouee = false;
    std::function<bool()> m_avantPublication;
};
