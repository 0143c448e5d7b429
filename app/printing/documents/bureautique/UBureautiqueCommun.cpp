#include "UBureautiqueCommun.h"

#include "EDatabaseError.h"
#include "TQuery.h"
#include "UCVDialogs.h"
#include "UDB.h"
#include "UDocument.h"
#include "UMSExcel.h"
#include "UMSWinWord.h"
#include "UModeles.h"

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
    if (!xl.OuvrirModele(CheminModele(nomModele)) || !xl.ChoisirFeuille(feuille)) {
        AfficherErreur(xl.Erreur());
        xl.Liberer();
        return false;
    }
    return true;
}

bool TerminerClasseur(TMSExcel& xl, TContexteDocument& ctx) {
    xl.SelectionnerCellule(1, 1);
    const QString sortie = ctx.FichierSortie();
    const bool ok = sortie.isEmpty() ? !xl.Afficher().isEmpty() : xl.Enregistrer(sortie);
    xl.Liberer();
    return ok;
}

bool TerminerDocumentWord(TMSWinWord& word, TContexteDocument& ctx) {
    const QString sortie = ctx.FichierSortie();
    return sortie.isEmpty() ? !word.Afficher().isEmpty() : word.Enregistrer(sortie);
}
