// The purchase invoice in the spreadsheet model: the supplier's purchases within the invoice's
// period, 24 lines a page with the running total carried at the foot of one page and the head of
// the next, then the totals and the amount with tax in words.

#include "UBureautiqueCommun.h"
#include "UCVLocale.h"
#include "UDocumentsBureautique.h"

#include "TField.h"
#include "TQuery.h"
#include "UBankRef.h"
#include "UCVDialogs.h"
#include "UCVMontant.h"
#include "UDB.h"
#include "UDocument.h"
#include "UIdentiteOrganisme.h"
#include "UMSExcel.h"
#include "fournisseurs/USelectionFacture.h"

#include <QFileInfo>

namespace {

constexpr int kLignesParPage = 24;
constexpr int kColonneMontant = 24;

// A field of the current row, trimmed; empty when the column is missing or unreadable.
QString Champ(const TQuery& q, const char* nom) {
    const TField* f = q.FindField(QString::fromLatin1(nom));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

double Nombre(const TQuery& q, const char* nom) {
    const TField* f = q.FindField(QString::fromLatin1(nom));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

QDate Jour(const TQuery& q, const char* nom) {
    const TField* f = q.FindField(QString::fromLatin1(nom));
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

// "N°" + number + " DU " + day; empty when there is neither number nor day (reads "N°0").
QString Reference(const TQuery& q, const char* numero, const char* jour) {
    const TField* n = q.FindField(QString::fromLatin1(numero));
    const QString num = n && !n->IsNull() ? QString::number(n->AsLargeInt()) : QStringLiteral("0");
    const QDate d = Jour(q, jour);
    const QString texte = QStringLiteral("N°") + num +
                          (d.isValid() ? QStringLiteral(" DU ") + DateCourte(d) : QString());
    return texte == QStringLiteral("N°0") ? QString() : texte;
}

QString NomBanque(const QString& code) {
    const TKESO_bankinf* banque = TBankRef::Instance().BanqueParCode(code);
    return banque ? banque->nom.trimmed() : QString();
}

} // namespace

bool FactureExcel(const TParametresEdition& p, TContexteDocument& ctx) {
    if (p.code_four == 0 || p.num_facture == 0) {
        return false;
    }
    // The printed invoice's selection; the tax rate is read apart, from the invoice's row.
    auto q = std::make_unique<TQuery>();
    q->SetDatabase(&fdb->Database1);
    if (!OuvrirFactureAchat(*q, p.code_four, p.num_facture)) {
        return false;
    }
    std::unique_ptr<TQuery> facture =
        fdb->Requete(QStringLiteral("select * from factures where code_four=? and num_facture=?"),
                     {p.code_four, p.num_facture});
    TMSExcel xl;
    const QString modele = CheminModele(QStringLiteral("\\modeles\\facture.xlt"));
    if (!xl.OuvrirModele(modele) || !xl.ChoisirFeuille(QStringLiteral("FACTURE"))) {
        // The reason follows when the file exists but cannot be used.
        QString texte =
            QStringLiteral("Erreur durant l'ouverture du fichier ") + modele + QStringLiteral(" !");
        if (QFileInfo(modele).isFile()) {
            texte += QLatin1Char('\n') + xl.Erreur();
        }
        AfficherErreur(texte);
        return false;
    }
    if (!VerifierAncres(xl, {{"A16", "Doit :"}, {"A20", "A REPORTER"}, {"A21", "REPORT"}})) {
        return false;
    }
    q->First();
    const double taux = facture && !facture->IsEmpty() ? Nombre(*facture, "tva") : 0.0;
    QDate dateFacture = Jour(*q, "date_facture");
    if (!dateFacture.isValid()) {
        dateFacture = p.fait_le;
    }
    const TIdentiteOrganisme id = IdentiteOrganisme();
    xl.TitreFenetre(QStringLiteral("Facture"));
    xl.DefinirJournee(dateFacture);
    xl.EcrireCellule(QStringLiteral("V8"), QStringLiteral("N°") + QString::number(p.num_facture) +
                                               QLatin1Char('/') +
                                               QString::number(dateFacture.year()));
    xl.EcrireCellule(QStringLiteral("W12"), id.wilaya[kEditionFR].trimmed().toUpper());
    xl.EcrireCellule(QStringLiteral("W13"),
                     QStringLiteral("LE ") +
                         DateCourte(p.fait_le.isValid() ? p.fait_le : QDate::currentDate()));
    // The rate sits in the foot block, which is copied below the lines.
    xl.Cellule(25, 22, taux / 100);

    xl.Cellule(6, 8, Champ(*q, "nom_prenom"));
    xl.Cellule(7, 8, Champ(*q, "rsociale"));
    xl.Cellule(8, 8, Champ(*q, "n_regc"));
    xl.Cellule(9, 8, Champ(*q, "codefisc"));
    xl.Cellule(10, 8, Champ(*q, "art_impot"));
    xl.Cellule(11, 8, Champ(*q, "nis"));
    const QString banque = Champ(*q, "code_banque");
    xl.Cellule(12, 8,
               banque + QLatin1Char('.') + Champ(*q, "code_agence") + QLatin1Char('.') +
                   Champ(*q, "num_compte") + QLatin1Char('.') + Champ(*q, "cle_controle") +
                   QStringLiteral("  -  ") + NomBanque(banque));
    xl.Cellule(13, 8, Champ(*q, "adresse"));
    const QString tel =
        QStringLiteral("Tél : ") + Champ(*q, "tel") + QStringLiteral("  Fax : ") + Champ(*q, "fax");
    xl.Cellule(14, 8, tel == QStringLiteral("Tél :   Fax : ") ? QString() : tel);
    xl.Cellule(18, 5, LigneEtablissement(id, kEditionFR));

    auto progression = ctx.Progression();
    progression->Init(q->RecordCount(), QStringLiteral("Préparation DE LA Facture"));
    TTotalImprime total;
    int ligne = 34;
    int nombre = 0;
    for (; !q->Eof(); q->Next()) {
        if (progression->Annule()) {
            return false;
        }
        const double quantite = Nombre(*q, "quantite");
        const double pu = Nombre(*q, "pu");
        xl.CopierLignes(QStringLiteral("23:23"), ligne);
        xl.Cellule(ligne, 1, Reference(*q, "num_bc", "date_bc"));
        xl.Cellule(ligne, 4, Reference(*q, "num_bl", "date_bl"));
        xl.Cellule(ligne, 7, Champ(*q, "designation"));
        xl.Cellule(ligne, 17, quantite);
        xl.Cellule(ligne, 20, pu);
        // The cell holds the amount as shown, so that the sheet's own sums add up too.
        xl.Cellule(ligne, kColonneMontant, total.Ajouter(quantite * pu));
        ++ligne;
        if (++nombre % kLignesParPage == 0) {
            // Carried total at the foot of this page and at the head of the next.
            xl.CopierLignes(QStringLiteral("20:20"), ligne);
            xl.Cellule(ligne, kColonneMontant, total.Valeur());
            ++ligne;
            xl.SelectionnerCellule(ligne, 1);
            xl.SautDePage();
            xl.CopierLignes(QStringLiteral("21:21"), ligne);
            xl.Cellule(ligne, kColonneMontant, total.Valeur());
            ++ligne;
        }
        progression->Avancer(1);
    }
    const int pied = ligne;
    xl.CopierLignes(QStringLiteral("24:33"), pied);
    // The tax and the amount with tax are written as the figures shown, not left to the
    // template's formulas: the words then say what the cells above them add up to.
    TTotalImprime ttc = total;
    const double tva = ttc.Ajouter(total.Valeur() * taux / 100);
    xl.Cellule(pied, kColonneMontant, total.Valeur());
    xl.Cellule(pied + 1, kColonneMontant, tva);
    xl.Cellule(pied + 2, kColonneMontant, ttc.Valeur());
    xl.Cellule(pied + 4, 2, MontantEnLettres(QStringLiteral("FR"), ttc.Valeur()));
    xl.SupprimerLignes(QStringLiteral("23:33"));
    xl.SupprimerLignes(QStringLiteral("20:21"));
    xl.ZoneImpression(QStringLiteral("$A$1:$AB$") + QString::number(pied - 8));
    return TerminerClasseur(xl, ctx);
}
