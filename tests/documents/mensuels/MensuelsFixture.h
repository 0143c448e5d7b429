#pragma once

#include "FichierGestion.h"
#include "QtPrinters.h"
#include "Saisie.h"
#include "TestDirs.h"
#include "UContextesDocument.h"
#include "UListeDenrees.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace qtest {

// A document run for a test: its pages go to a PDF file; forms may be allowed (they then run
// through the scripted dialogs) and the progress may report a cancel.
class ContexteTest final : public TContexteDocument {
public:
    ContexteTest(const TListeDenrees& liste, QString pdf, bool interactif, bool annuler = false)
        : m_fichier(liste, std::move(pdf)), m_interactif(interactif), m_annuler(annuler) {}
    const TListeDenrees& Liste() const override { return m_fichier.Liste(); }
    bool Montrer(TEtat& etat) override { return m_fichier.Montrer(etat); }
    bool Interactif() const override { return m_interactif; }
    QWidget* Parent() const override { return nullptr; }
    std::unique_ptr<IProgressionDocument> Progression() override;
    QString FichierSortie() const override { return {}; }
    const TContexteFichier& Fichier() const { return m_fichier; }

private:
    TContexteFichier m_fichier;
    bool m_interactif;
    bool m_annuler;
};

using DocumentMensuel = std::function<bool(const QDate&, TContexteDocument&)>;

// A private settings folder holding the organisation identity the monthly documents print; set
// up before the file is opened.
class IdentiteMensuelle {
protected:
    explicit IdentiteMensuelle(const QString& categorie);

private:
    ScopedHome m_home;
};

// A management file of year `gestion` made from the template with the seven categories, for
// the monthly documents, with a private settings folder holding an organisation identity.
class FichierMensuel : private IdentiteMensuelle, public FichierGestion {
public:
    explicit FichierMensuel(int gestion = 2024, int organisme = 2, const QString& categorie = "3");
    // A file made by the demo generator instead (organisation 2).
    static std::unique_ptr<FichierMensuel> Demo(int annee);

    // Runs `document` for `jour` into a PDF; the PDF's path, empty when it produced nothing.
    QString imprimer(const DocumentMensuel& document, const QDate& jour, bool interactif = false,
                     bool annuler = false);

private:
    FichierMensuel(const Createur& creer, int gestion);

    int m_pdf = 0;
};

// The page text laid out as on the page (pdftotext -layout), blanks runs shown as one blank.
QString TexteEnLignes(const QString& pdf, int page = 0);
// The cells of each line of page `page` (0: every page) as laid out: runs of two blanks or
// more part the cells, a single blank (a thousands' separator) stays inside one. Lines without
// any text are left out.
QList<QStringList> CellulesDesLignes(const QString& pdf, int page = 0);
// The line of `texte` matching `motif` whose first capture is `jour`; empty when none.
QString LigneDuJour(const QString& texte, const QString& motif, int jour);
// The first captures of the lines matching `motif`, as numbers, in order.
QList<int> Jours(const QString& texte, const QString& motif);

} // namespace qtest
