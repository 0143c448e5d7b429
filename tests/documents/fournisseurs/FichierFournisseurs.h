#pragma once

#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "TestDirs.h"
#include "UDB.h"
#include "UDocument.h"
#include "UListeDenrees.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace qtest {

// A management file of 2009 made from the template (or a demo year), with an organisation
// identity set, for the supplier documents: rows are added with bound values, documents are
// written to a PDF and read back as text.
class FichierFournisseurs {
public:
    // `demo`: a demo year of that many movements instead of an empty file.
    explicit FichierFournisseurs(int demo = 0);
    ~FichierFournisseurs();

    Tfdb& module() { return *m_module; }
    ScriptedDialogs& dialogues() { return m_dialogues; }
    const TListeDenrees& liste() const { return *m_liste; }

    void sql(const QString& statement, const QVariantList& params = {});
    // The first column of the first row (invalid when none).
    QVariant valeur(const QString& sql, const QVariantList& params = {});

    void fournisseur(int code, const QString& nom, const QString& adresse,
                     const QVariant& banque = QStringLiteral("001"),
                     const QVariant& agence = QStringLiteral("00123"),
                     const QVariant& compte = QStringLiteral("0123456789"),
                     const QVariant& cle = QStringLiteral("45"));
    void facture(int codeFour, int numero, const QDate& le, const QDate& du, const QDate& au);
    void article(int code, const QString& designation);
    // A movement; nature 10 is a purchase from `codeFour`.
    void mouvement(int num, int codeArt, int nat, const QDate& jour, double quantite, double pu,
                   int codeFour = 1);

    // Runs `document` into a PDF: true when it produced one; the text is then in texte().
    bool produire(const TFonctionDocument& document, const TParametresEdition& p);
    const QString& pdf() const { return m_pdf; }
    int pages() const { return m_pages; }
    // The text of one page (0: every page).
    QString texte(int page = 0) const;
    // The printed lines of every page as laid out (pdftotext -layout), blanks squeezed to one.
    QStringList lignes() const;
    // Keeps a copy of the last PDF as `nom`.pdf in the folder named by QORDA_APERCU_FOURNISSEURS,
    // when it is set, for looking at the pages.
    void garder(const QString& nom) const;
    // The lines holding `mot`.
    QStringList lignesAvec(const QString& mot) const;

private:
    ScopedHome m_home;
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogues;
    std::unique_ptr<Tfdb> m_module;
    std::unique_ptr<TListeDenrees> m_liste;
    QString m_pdf;
    int m_pages = 0;
};

// A day of 2009.
inline QDate Le(int jour, int mois) {
    return QDate(2009, mois, jour);
}

// The organisation's town and establishment as the fixture sets them.
inline const QString kVille = QStringLiteral("Médéa");
inline const QString kLigneEtablissement = QStringLiteral("Lycée El Feth W. Médéa");

} // namespace qtest
