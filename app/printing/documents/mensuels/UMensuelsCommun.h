#pragma once

#include "UControlesEtat.h"
#include "UDepenseMensuelle.h"

#include <QDate>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class TBande;
class TEtat;
class TContexteDocument;

namespace mensuels {

// Fonts of the monthly documents.
QFont Police(double points, bool gras = false);
QFont PoliceFixe(double points);
QFont PoliceArabe(double points, bool gras = false);

// A label placed in a band.
TLibelle& Libelle(TBande& bande, const QRectF& cadre, const QString& texte,
                  TAlignement alignement = TAlignement::Gauche, int bordures = BordAucun);
// A right-to-left label (Arabic): aligned on the page's right unless told otherwise.
TLibelle& LibelleAR(TBande& bande, const QRectF& cadre, const QString& texte,
                    TAlignement alignement = TAlignement::Droite, int bordures = BordAucun);

// A framed cell of `bande`: the frame is drawn around the control's place and the text kept
// a little inside it.
void Cellule(TBande& bande, TControle& controle);

// The closing line of the month of `journee` ("Mois clôturé le … — empreinte …", "Mois non
// clôturé") put at `y` across the report's width, the band grown to hold it.
void LigneCloture(TEtat& etat, TBande& bande, double y, const QDate& journee);

// "FÉVRIER": the month's long name in upper case.
QString MoisMajuscules(const QDate& jour);
// "Mois de FÉVRIER - 2024".
QString MoisDe(const QDate& jour);

// A day or a total line as the statements print it: its expense to the cent, its costs per
// person worked out from that printed expense.
TDepenseJour LigneImprimee(const TDepenseJour& j);
// The total lines under a month's days: the month's expense is the sum of its days as printed,
// the earlier months' one figure to the cent, the year's the sum of those two lines.
struct TTotauxMois {
    TDepenseJour mois, anterieurs, cumul;
};
TTotauxMois TotauxImprimes(const TDepense_Mensuelle& m);

// The month summary of `journee`, built under the progress window; none without a day or an
// open file, or when the user stopped it.
std::optional<TDepense_Mensuelle> ResumeDuMois(const QDate& journee, TContexteDocument& ctx,
                                               const QString& texte);

} // namespace mensuels
