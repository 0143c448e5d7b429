/*
 * Reads and writes the month's row of etat_mensuel and turns its figures into the text of the
 * budget block and of the persons table. Reads share the one query fdb->QPrint, so each must be
 * finished and closed before the next opens: LigneEtatMensuel reads the whole row first, then asks
 * for the store's value. Writes go straight to the database inside a savepoint. The text functions
 * work only from the values passed to them and need no open file.
 */
#include "UEtatMensuelDonnees.h"

#include "EDatabaseError.h"
#include "UCVFormatMontant.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UCVTexte.h"
#include "UChamps.h"
#include "UDB.h"

namespace {

// Runs the shared print query on `sql`; false when it cannot be opened.
bool OuvrirQPrint(const QString& sql, const QVariantList& params) {
    // Closing first drops the result of the previous use, so no caller may still be reading one.
    // `fdb` is not tested here; callers do it before.
    TQuery& q = fdb->QPrint;
    try {
        q.Close();
        q.SetSQL(sql);
        q.SetParams(params);
        q.Open();
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

// Also called after a failed open. An error on closing is ignored, as the values have already been
// copied out.
void FermerQPrint() {
    try {
        fdb->QPrint.Close();
    } catch (const EDatabaseError&) {
    }
}

// The store's value at the start of the year: the articles' opening stock at its price.
double Valeur31Decembre() {
    // Stays 0 when the query cannot be opened or returns no row.
    double v31dec = 0;
    if (OuvrirQPrint(QStringLiteral(" select sum(qt31dec*pu31dec) as v31dec from articles"), {})) {
        if (!fdb->QPrint.IsEmpty()) {
            LireReel(fdb->QPrint, QStringLiteral("v31dec"), v31dec);
        }
    }
    FermerQPrint();
    return v31dec;
}

} // namespace

TLigneEtatMensuel LigneEtatMensuel(int mois, double depense, int personnes) {
    TLigneEtatMensuel l = LireEtatMensuel(mois);
    if (!fdb || !fdb->Connecte()) {
        return l;
    }
    l.dep_mois = MontantImprime(depense);
    l.nbr_mois = personnes;
    l.valeur_31dec = MontantImprime(Valeur31Decembre());
    return l;
}

bool StockerMois(int mois, const TLigneEtatMensuel& ligne, EDatabaseError* erreur) {
    // With no file open there is nothing to write, which counts as success, so the caller reports
    // no failure.
    if (!fdb || !fdb->Connecte()) {
        return true;
    }
    try {
        // Valider comes only after both statements; an exception from either one leaves the block
        // before reaching it.
        TSavepoint ecriture(fdb->Database1);
        // Adds a zeroed row only when the month has none, which is why `mois` is bound twice. The
        // update that follows touches just the three computed columns, so budget figures already
        // entered survive.
        fdb->Database1.ExecSQL(
            QStringLiteral("insert into etat_mensuel (mois,dep_mois,nbr_mois,credit_aut_mois,"
                           "nbr_aut_mois,valeur_31dec,depense_enreg,creance,total_depense)"
                           " select ?,0,0,0,0,0,0,0,0 where not exists"
                           " (select 1 from etat_mensuel where mois=?)"),
            {mois, mois});
        fdb->Database1.ExecSQL(QStringLiteral("update etat_mensuel set dep_mois=?,nbr_mois=?,"
                                              "valeur_31dec=? where mois=?"),
                               {ligne.dep_mois, ligne.nbr_mois, ligne.valeur_31dec, mois});
        ecriture.Valider();
    } catch (const EDatabaseError& e) {
        if (erreur) {
            *erreur = e;
        }
        return false;
    }
    return true;
}

TLigneEtatMensuel LireEtatMensuel(int mois) {
    TLigneEtatMensuel l;
    if (!fdb || !fdb->Connecte()) {
        return l;
    }
    // The emptiness test relies on the short circuit: it is made only on a query that did open.
    if (OuvrirQPrint(QStringLiteral("select * from etat_mensuel where mois=?"), {mois}) &&
        !fdb->QPrint.IsEmpty()) {
        TQuery& q = fdb->QPrint;
        q.First();
        LireReel(q, QStringLiteral("dep_mois"), l.dep_mois);
        LireEntier(q, QStringLiteral("nbr_mois"), l.nbr_mois);
        LireReel(q, QStringLiteral("credit_aut_mois"), l.credit_aut_mois);
        LireEntier(q, QStringLiteral("nbr_aut_mois"), l.nbr_aut_mois);
        LireReel(q, QStringLiteral("valeur_31dec"), l.valeur_31dec);
        LireReel(q, QStringLiteral("depense_enreg"), l.depense_enreg);
        LireReel(q, QStringLiteral("creance"), l.creance);
        LireReel(q, QStringLiteral("total_depense"), l.total_depense);
    }
    FermerQPrint();
    return l;
}

namespace {

TTotalImprime TotalVerification(const TLigneEtatMensuel& l) {
    TTotalImprime total;
    // Leaves the stock out, since the statement prints this total on its own line before the
    // deduction.
    for (double montant : {l.valeur_31dec, l.depense_enreg, l.creance}) {
        total.Ajouter(montant);
    }
    return total;
}

} // namespace

double TotalDepenseCalcule(const TLigneEtatMensuel& l) {
    TTotalImprime total = TotalVerification(l);
    // The stock is rounded before it is subtracted, so the result matches the printed lines:
    // 1000.00 + 5000.00 + 200.00 - 1500.00 = 4700.00.
    total.Ajouter(-MontantImprime(l.inventaire));
    return total.Valeur();
}

QStringList LignesBudget(const TLigneEtatMensuel& l) {
    const TTotalImprime total = TotalVerification(l);
    // A month with nobody fed gives a cost of 0 instead of a division by zero. Otherwise 12000
    // spent for 400 persons gives 30.
    const double prix = l.nbr_mois == 0 ? 0 : l.dep_mois / l.nbr_mois;
    const double credit = l.credit_aut_mois * l.nbr_aut_mois;
    // PersonnesEtBudget reads these by index, so their order is fixed. In the last one a stored
    // total of 0 counts as none and is replaced by the computed one.
    return {FormatMontant(l.dep_mois) + QStringLiteral("  /  ") + QString::number(l.nbr_mois) +
                QStringLiteral("  =  ") + FormatMontant(prix),
            FormatMontant(l.credit_aut_mois) + QStringLiteral("  x  ") +
                QString::number(l.nbr_aut_mois) + QStringLiteral("  =  ") + FormatMontant(credit),
            FormatMontant(l.valeur_31dec),
            FormatMontant(l.depense_enreg),
            FormatMontant(l.creance),
            FormatMontant(total.Valeur()),
            FormatMontant(l.inventaire),
            FormatMontant(l.total_depense != 0 ? l.total_depense : TotalDepenseCalcule(l))};
}

TTableauPersonnes TableauPersonnesNourries(const std::vector<std::pair<QString, int>>& categories,
                                           bool droitsConstates) {
    TTableauPersonnes t;
    // Adds to both columns at once, with an empty text where one has nothing to show, so that they
    // keep the same number of lines.
    const auto ajouter = [&t](const QString& nom, const QString& effectif) {
        t.noms << nom;
        t.effectifs << effectif;
    };
    // Dotted to 35 characters, or to the longest name and one dot: "Personnel hospitalisé (table
    // commune)" is 37 and was cut.
    qsizetype largeur = 35;
    for (const auto& c : categories) {
        largeur = std::max(largeur, c.first.size() + 1);
    }
    int total = 0;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const auto& [nom, effectif] = categories[i];
        total += effectif;
        const QString n = QString::number(effectif);
        // The bracket is drawn with characters and needs a fixed font. Names are dotted to 21, and
        // each box part is 12 wide: the dashes, "! Droits   !" and "! constatés!". In the closing
        // line, 9 spaces and the 12 characters of "(1 pour 2)  " also make 21, so all four lines
        // end at 33.
        if (droitsConstates && i == 0) {
            ajouter(Espaces(21) + Repeter(QStringLiteral("-"), 12), {});
            ajouter(CadrerGauche(nom, 21, QStringLiteral(".")) + QStringLiteral("! Droits   !"), n);
        } else if (droitsConstates && i == 1) {
            ajouter(CadrerGauche(nom, 21, QStringLiteral(".")) + QStringLiteral("! constatés!"), n);
            ajouter(Espaces(9) + QStringLiteral("(1 pour 2)  ") + Repeter(QStringLiteral("-"), 12),
                    {});
        } else {
            ajouter(CadrerGauche(nom, static_cast<int>(largeur), QStringLiteral(".")), n);
        }
    }
    ajouter({}, Repeter(QStringLiteral("-"), 6));
    // 13 spaces and a title dotted to 22 make 35, the usual width of the name lines.
    ajouter(Espaces(13) + CadrerGauche(QStringLiteral("TOTAUX"), 22, QStringLiteral(".")),
            QString::number(total));
    return t;
}
