/*
 * Builds the statement for the purchases of one invoice and opens it on a query given by the
 * caller. The invoice is tied to its purchases by supplier and period, not by a key in the stock
 * rows. On success the query stays open for the caller to read and close.
 */
#include "USelectionFacture.h"

#include "EDatabaseError.h"
#include "TQuery.h"

TSelectionFacture SelectionFactureAchat(int codeFour, int numFacture) {
    // The supplier and invoice columns repeat on every row. The values follow the order of the
    // marks: supplier code, then invoice number.
    return {
        QStringLiteral(" select f.*, fc.num_facture, fc.date_facture, fc.periode_du, fc.periode_au,"
                       " s.num_mvt, s.code_art, s.date_op, s.quantite, s.pu, s.num_bc, s.date_bc,"
                       " s.num_bl, s.date_bl, a.designation, s.quantite*s.pu as montant"
                       " from fournisseur f,factures fc,stock s,articles a"
                       " where f.code_four=fc.code_four   and f.code_four=s.code_four"
                       "   and s.code_art=a.code_art   and f.code_four=?   and fc.num_facture=?"
                       "   and s.date_op>=fc.periode_du   and s.date_op<=fc.periode_au"
                       "   and s.nat_op=10 order by s.date_op, s.num_mvt"),
        {codeFour, numFacture}};
}

bool OuvrirFactureAchat(TQuery& requete, int codeFour, int numFacture) {
    // Closing comes first, so that rows of an earlier invoice cannot be read after a false return.
    requete.Close();
    if (codeFour == 0 || numFacture == 0) {
        return false;
    }
    const TSelectionFacture s = SelectionFactureAchat(codeFour, numFacture);
    requete.SetSQL(s.sql);
    requete.SetParams(s.params);
    try {
        requete.Open();
    } catch (const EDatabaseError&) {
        return false;
    }
    if (requete.IsEmpty()) {
        requete.Close();
        return false;
    }
    return true;
}
