#pragma once

#include "UBandeEtat.h"
#include "UControlesEtat.h"
#include "UMasque.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class TDataSet;
class TField;
class TEtat;
class TQuery;

// Shared pieces of the supplier documents: the display masks, reading the print query's values
// without failing, the page header and small layout helpers.

namespace fournisseurs {

// Amounts grouped by thousands, amounts as plain digits, and the stock-by-article lines.
inline const QString kMasqueGroupe = QStringLiteral("### ### ### ##0.00");
inline const QString kMasqueSimple = QStringLiteral("###########0.00");
inline const QString kMasqueLignes = QStringLiteral("###  ### ### ##0.00");

// A value of the current row that cannot be read (missing column, null, not convertible) is
// left empty: the empty text, an invalid number or day.
QString Texte(const TDataSet& ds, const QString& champ);
QVariant Nombre(const TDataSet& ds, const QString& champ);
QDate Jour(const TDataSet& ds, const QString& champ);
// The same from a field already looked up (none: missing).
QString Texte(const TField* f);
QVariant Nombre(const TField* f);
QDate Jour(const TField* f);

// The bank account text: the four bank columns joined by "-"; an unreadable one is left out
// and its place stays empty.
QString TexteCompte(const TDataSet& ds);

// Runs `sql` with its bound values on the shared print query and keeps it open; false when
// the statement is refused, with the engine's text in `erreur`. The query is closed again when
// the guard goes.
class TRequeteImpression {
public:
    TRequeteImpression();
    ~TRequeteImpression();
    TRequeteImpression(const TRequeteImpression&) = delete;
    TRequeteImpression& operator=(const TRequeteImpression&) = delete;

    bool Ouvrir(const QString& sql, const QVariantList& params, QString* erreur = nullptr);
    TQuery& Requete() const { return m_requete; }

private:
    TQuery& m_requete;
};

// A text control placed in millimetres.
TLibelle& Libelle(TBande& b, QRectF cadre, const QString& texte,
                  TAlignement a = TAlignement::Gauche, int bordures = BordAucun);
// The same in bold at `points`.
TLibelle& Gras(TBande& b, QRectF cadre, const QString& texte, double points,
               TAlignement a = TAlignement::Gauche, int bordures = BordAucun);
// A frame drawn alone, for a figure placed inside it off the border (Interieur).
void Cadre(TBande& b, QRectF cadre);
inline QRectF Interieur(QRectF cadre) {
    return cadre.adjusted(1.2, 0, -1.2, 0);
}

// A field of the rows in a framed cell: numbers through the mask, days as dd/mm/yyyy. A long
// text goes on to further lines, and every cell of the line grows with it, frames included.
class TCellule final : public TMemo {
public:
    TCellule(QRectF cadreMm, QString nomChamp, QString masqueAffichage)
        : TMemo(cadreMm), champ(std::move(nomChamp)), masque(std::move(masqueAffichage)) {
        etirer = true;
        bordures = BordTous;
    }
    QString champ;
    QString masque;

    double HauteurNecessaire(const TContexteImpression& ctx, const QFont& f) override;
    void Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f, double hautBandeMm,
                  double hauteurBandeMm) override;
    bool DessinDifferable() const override { return true; }

protected:
    QString TexteBrut(const TContexteImpression& ctx) override;

private:
    // The text keeps off the frame by this much on each side.
    static constexpr double kMargeMm = 1.0;
    TFormatsMasque m_formats;
};

TCellule& Cellule(TBande& b, QRectF cadre, const QString& champ, const QString& masque = {},
                  TAlignement a = TAlignement::Gauche);

// The page header of the period documents: the organisation lines at the top left, the town
// and the day ("Oran, Le 05/01/2009") at the right, the title and the period line centred, the
// page number. Returns the band; its height is `hauteur`.
TBande& EnTeteListe(TEtat& etat, double largeur, const QString& titre, const QString& periode,
                    const QDate& faitLe, double hauteur = 40);

// "Période du 01/01/2009 au 31/01/2009".
QString TextePeriode(const QDate& du, const QDate& au);

// The report's font and the paper; every supplier document starts from this.
void PreparerEtat(TEtat& etat, const QString& titre, bool paysage = false);

// The place and day a list is made: "BLIDA, Le 30/06/2009", or "Le 30/06/2009" without a place.
QString LieuEtDate(const QString& lieu, const QDate& jour);

} // namespace fournisseurs
