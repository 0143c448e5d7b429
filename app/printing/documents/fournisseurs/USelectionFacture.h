#pragma once

#include <QString>
#include <QVariantList>

class TQuery;

// The rows of a purchase invoice, shared by the printed invoice and the spreadsheet one: every
// purchase (nature 10) of the supplier within the invoice's period, oldest first. Each row has
// the supplier's columns (fournisseur), the invoice's (num_facture, date_facture, periode_du,
// periode_au), the movement's (num_mvt, code_art, date_op, quantite, pu, num_bc, date_bc,
// num_bl, date_bl), the article's designation and montant = quantite × pu.
struct TSelectionFacture {
    QString sql;
    // The supplier code and the invoice number, bound to the statement's marks.
    QVariantList params;
};

TSelectionFacture SelectionFactureAchat(int codeFour, int numFacture);

// Runs the selection on `requete`: true when it returned rows. False, with the query closed,
// when the supplier code or the invoice number is 0, the selection is empty or refused.
bool OuvrirFactureAchat(TQuery& requete, int codeFour, int numFacture);
