/*
 * Holds the steps the office documents have in common: open a template, check its headings,
 * enlarge its table, then save or show the result. A document fills the workbook between the
 * opening and TerminerClasseur, which ends the work on it. The workbook functions that fail after
 * an opening release it themselves, so the caller only has to return.
 */
#include "UBureautiqueCommun.h"

#include "UCVCauses.h"

#include "EDatabaseError.h"
#include "TQuery.h"
#include "UCVDialogs.h"
#include "UDB.h"
#include "UDocument.h"
#include "UMSExcel.h"
#include "UMSWinWord.h"
#include "UModeles.h"

#include <algorithm>

namespace {

TModele Resoudre(const QString& nomModele) {
    const TModele m = TrouverModele(nomModele);
    if (!m.message.isEmpty()) {
        AfficherMessage(m.message);
    }
    return m;
}

} // namespace

QString CheminModele(const QString& nomModele) {
    return Resoudre(nomModele).fichier;
}

bool OuvrirModeleClasseur(TMSExcel& xl, const QString& nomModele, const QString& feuille) {
    // The sheet is chosen only once the template is open, and the error is read before Liberer
    // lets the workbook go.
    if (!xl.OuvrirModele(CheminModele(nomModele)) || !xl.ChoisirFeuille(feuille)) {
        AfficherErreur(xl.Erreur());
        xl.Liberer();
        return false;
    }
    return true;
}

namespace {

// A document file that could not be written is told with its cause.
void SignalerEcritureBureautique(TContexteDocument& ctx, const QString& sortie, int errnoEcriture) {
    const CauseEchec cause = CauseDeErrno(errnoEcriture);
    ctx.EcritureImpossible(
        QStringLiteral("Le fichier %1 ne peut pas être écrit : %2.")
            .arg(sortie, CauseFrancaise(cause, sortie)),
        QStringLiteral("cannot write %1: %2").arg(sortie, CauseAnglaise(cause, sortie)));
}

} // namespace

bool TerminerClasseur(TMSExcel& xl, TContexteDocument& ctx) {
    xl.SelectionnerCellule(1, 1);
    const QString sortie = ctx.FichierSortie();
    // Without an output path the document is shown, and an empty result from Afficher means
    // failure; that case gives no message here.
    const bool ok = sortie.isEmpty() ? !xl.Afficher().isEmpty() : xl.Enregistrer(sortie);
    if (!ok && !sortie.isEmpty()) {
        // The write error is taken from `xl`, so this comes before its release.
        SignalerEcritureBureautique(ctx, sortie, xl.ErrnoEcriture());
    }
    xl.Liberer();
    return ok;
}

bool VerifierAncres(TMSExcel& xl, std::initializer_list<TAncre> ancres) {
    for (const TAncre& a : ancres) {
        const QString attendu = QString::fromUtf8(a.texte);
        const QString lu = xl.LireCellule(QString::fromLatin1(a.cellule)).simplified();
        // Runs of spaces and letter case do not matter: " a  reporter " matches "A REPORTER". The
        // first heading that differs ends the check.
        if (lu.compare(attendu, Qt::CaseInsensitive) == 0) {
            continue;
        }
        AfficherErreur(MessageModeleInutilisable(
            xl.Modele(),
            QStringLiteral("la cellule %1 doit contenir « %2 »%3 ; une ligne ou une colonne "
                           "a sans doute été insérée au-dessus du tableau, là où le programme "
                           "écrit")
                .arg(QString::fromLatin1(a.cellule), attendu,
                     lu.isEmpty() ? QStringLiteral(" et elle est vide")
                                  : QStringLiteral(" et non « %1 »").arg(lu))));
        xl.Liberer();
        return false;
    }
    return true;
}

// Unlike TerminerClasseur, this does not release the document object, which stays with the caller.
bool TerminerDocumentWord(TMSWinWord& word, TContexteDocument& ctx) {
    const QString sortie = ctx.FichierSortie();
    const bool ok = sortie.isEmpty() ? !word.Afficher().isEmpty() : word.Enregistrer(sortie);
    if (!ok && !sortie.isEmpty()) {
        SignalerEcritureBureautique(ctx, sortie, word.ErrnoEcriture());
    }
    return ok;
}

int AgrandirTableau(TMSExcel& xl, int premiere, int derniere, int /*finBloc*/, int lignes) {
    // Rows 10 to 14 hold 5 lines: 8 lines need 3 more rows, while 4 lines give a negative
    // difference, brought back to 0, and the spare rows stay.
    const int decalage = std::max(0, lignes - (derniere - premiere + 1));
    if (decalage == 0) {
        return 0;
    }
    // Rows inserted above the table's last one: whatever lies below (the block, the user's own
    // rows) moves down with its formulas, and a formula over the table's rows takes them in.
    xl.InsererLignes(derniere, decalage);
    // The insertion pushed the table's last row down, and it serves as the model: with last row 14
    // and 3 rows added, it is now row 17 and is copied onto rows 14, 15 and 16.
    const QString modele = QString::number(derniere + decalage);
    for (int l = derniere; l < derniere + decalage; ++l) {
        xl.CopierLignes(modele, l);
    }
    return decalage;
}
