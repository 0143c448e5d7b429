/*
 * Shared building blocks of the monthly documents: fonts, labels and framed cells put into a band,
 * month titles, and the figures of the statements. ResumeDuMois builds the month's summary under a
 * progress window, and TotauxImprimes then turns such a summary into total lines that agree with
 * the printed day lines. Both LigneCloture and ResumeDuMois depend on the shared connection fdb
 * being open.
 */
#include "UMensuelsCommun.h"

#include "UBandeEtat.h"
#include "UCVFormatMontant.h"
#include "UCVLocale.h"
#include "UDB.h"
#include "UDocument.h"
#include "UEtat.h"
#include "UPoliceArabe.h"
#include "URegistre.h"

#include <algorithm>

namespace mensuels {

void LigneCloture(TEtat& etat, TBande& bande, double y, const QDate& journee) {
    QString texte;
    if (fdb && fdb->Connecte() && journee.isValid()) {
        texte = Registre::Mention(fdb->Database1, journee.year(), journee.month());
    }
    const double largeur =
        etat.TaillePapierMm().width() - etat.margesMm.left() - etat.margesMm.right();
    // The label ends at y + 5 (0.5 + 4.5), so the band grows to that if shorter and is never
    // shrunk. The label is added even when its text is empty.
    bande.hauteur = std::max(bande.hauteur, y + 5);
    Libelle(bande, {0, y + 0.5, largeur, 4.5}, texte, TAlignement::Gauche).police = Police(8, true);
}

QFont Police(double points, bool gras) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(gras);
    return f;
}

QFont PoliceFixe(double points) {
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(points);
    return f;
}

QFont PoliceArabe(double points, bool gras) {
    QFont f(FamilleArabeEtat());
    f.setPointSizeF(points);
    f.setBold(gras);
    return f;
}

TLibelle& Libelle(TBande& bande, const QRectF& cadre, const QString& texte, TAlignement alignement,
                  int bordures) {
    auto& l = bande.Ajouter<TLibelle>(cadre, texte);
    l.alignement = alignement;
    l.bordures = bordures;
    return l;
}

TLibelle& LibelleAR(TBande& bande, const QRectF& cadre, const QString& texte,
                    TAlignement alignement, int bordures) {
    auto& l = Libelle(bande, cadre, texte, alignement, bordures);
    l.droiteAGauche = true;
    return l;
}

void Cellule(TBande& bande, TControle& controle) {
    constexpr double kMarge = 1;
    auto& cadre = bande.Ajouter<TForme>(controle.cadre, TForme::Rectangle);
    cadre.epaisseurMm = controle.epaisseurBordureMm;
    // The rectangle already took the full frame, so the control drops its own borders before its
    // frame is narrowed: a 30 mm cell leaves 28 mm for text.
    controle.bordures = BordAucun;
    controle.cadre.adjust(kMarge, 0, -kMarge, 0);
}

QString MoisMajuscules(const QDate& jour) {
    return NomMoisLong(jour.month()).toUpper();
}

QString MoisDe(const QDate& jour) {
    return QStringLiteral("Mois de ") + MoisMajuscules(jour) + QStringLiteral(" - ") +
           QString::number(jour.year());
}

std::optional<TDepense_Mensuelle> ResumeDuMois(const QDate& journee, TContexteDocument& ctx,
                                               const QString& texte) {
    if (!journee.isValid() || !fdb || !fdb->Connecte()) {
        return std::nullopt;
    }
    // Closed before the document is shown.
    const auto progression = ctx.Progression();
    if (progression) {
        progression->Init(1, texte);
    }
    std::optional<TDepense_Mensuelle> mois(std::in_place, journee);
    if (progression) {
        progression->Avancer(1);
        // The summary is built in one go, so a cancellation is noticed only afterwards and the
        // finished result is dropped.
        if (progression->Annule()) {
            return std::nullopt;
        }
    }
    return mois;
}

namespace {

TDepenseJour AvecValeur(TDepenseJour j, double valeur) {
    j.valeurTotale = valeur;
    // A zero head count or meal count gives a zero cost instead of a division by zero.
    j.coutParPersonne = j.personnesNourries != 0 ? valeur / j.personnesNourries : 0.0;
    j.coutParRepas = j.dejeunerDiner != 0 ? valeur / j.dejeunerDiner : 0.0;
    return j;
}

} // namespace

TDepenseJour LigneImprimee(const TDepenseJour& j) {
    return AvecValeur(j, MontantImprime(j.valeurTotale));
}

TTotauxMois TotauxImprimes(const TDepense_Mensuelle& m) {
    // Adding the days as printed keeps the column consistent: two days of 10.004 print as 10.00
    // each and total 20.00, where the raw sum would print 20.01.
    TTotalImprime mois;
    for (int n = 1; n <= m.NombreJours(); ++n) {
        mois.Ajouter(m.Jour(n)->valeurTotale);
    }
    TTotalImprime anterieurs;
    anterieurs.Ajouter(m.MoisAnterieurs().valeurTotale);
    // Works on a copy, since the month's own total is still needed for its line below.
    TTotalImprime cumul = mois;
    cumul.Ajouter(anterieurs);
    return {AvecValeur(m.MoisEnCours(), mois.Valeur()),
            AvecValeur(m.MoisAnterieurs(), anterieurs.Valeur()),
            AvecValeur(m.CumulAnnuel(), cumul.Valeur())};
}

} // namespace mensuels
