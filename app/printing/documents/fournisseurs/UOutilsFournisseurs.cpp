/*
 * Groups what the supplier documents share: field readers that turn a failed read into an empty
 * value, a guard around the shared print query, and helpers that place controls on a band. The
 * readers by column name look the field up and pass it to the reader by field, so a missing column
 * takes the same path as a null pointer. TCellule is the one control with its own behaviour:
 * TexteBrut turns the row's value into text, HauteurNecessaire says how tall that text makes the
 * cell, and Dessiner draws it with the height the band finally took.
 */
#include "UOutilsFournisseurs.h"

#include "EDatabaseError.h"
#include "UCVLocale.h"
#include "UDB.h"
#include "UEtat.h"
#include "UIdentiteOrganisme.h"
#include "UMasque.h"
#include "UMesuresTexte.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace fournisseurs {

QString Texte(const TField* f) {
    if (!f) {
        return {};
    }
    try {
        return f->AsString();
    } catch (const EDatabaseError&) {
        return {};
    }
}

// A null column is answered before AsFloat is asked, so the caller gets an invalid QVariant and
// can tell "no figure" from a real 0.
QVariant Nombre(const TField* f) {
    if (!f || f->IsNull()) {
        return {};
    }
    try {
        return f->AsFloat();
    } catch (const EDatabaseError&) {
        return {};
    }
}

QDate Jour(const TField* f) {
    if (!f || f->IsNull()) {
        return {};
    }
    try {
        return f->AsDate();
    } catch (const EDatabaseError&) {
        return {};
    }
}

QString Texte(const TDataSet& ds, const QString& champ) {
    return Texte(ds.FindField(champ));
}

QVariant Nombre(const TDataSet& ds, const QString& champ) {
    return Nombre(ds.FindField(champ));
}

QDate Jour(const TDataSet& ds, const QString& champ) {
    return Jour(ds.FindField(champ));
}

// The three separators are written whatever the columns hold: 001, 002, 345 and an unreadable
// cle_controle give "001-002-345-".
QString TexteCompte(const TDataSet& ds) {
    return Texte(ds, QStringLiteral("code_banque")) + u'-' +
           Texte(ds, QStringLiteral("code_agence")) + u'-' +
           Texte(ds, QStringLiteral("num_compte")) + u'-' +
           Texte(ds, QStringLiteral("cle_controle"));
}

// Binds to the one query of the database module, so fdb must be set before a guard is built. Two
// guards alive together would work on the same query, and opening the second would close the rows
// of the first.
TRequeteImpression::TRequeteImpression() : m_requete(fdb->QPrint) {
    m_requete.Close();
}

TRequeteImpression::~TRequeteImpression() {
    // A destructor is noexcept by default: an exception leaving it would end the program, so a
    // failed close is dropped here.
    try {
        m_requete.Close();
    } catch (const EDatabaseError&) {
    }
}

// The old result is closed before the statement changes, and the values are set once the new text
// is in place. True means the statement ran, not that it found rows; the caller tests IsEmpty for
// that.
bool TRequeteImpression::Ouvrir(const QString& sql, const QVariantList& params, QString* erreur) {
    m_requete.Close();
    m_requete.SetSQL(sql);
    m_requete.SetParams(params);
    try {
        m_requete.Open();
    } catch (const EDatabaseError& e) {
        if (erreur) {
            *erreur = e.Message();
        }
        return false;
    }
    return true;
}

TLibelle& Libelle(TBande& b, QRectF cadre, const QString& texte, TAlignement a, int bordures) {
    auto& l = b.Ajouter<TLibelle>(cadre, texte);
    l.alignement = a;
    l.bordures = bordures;
    return l;
}

TLibelle& Gras(TBande& b, QRectF cadre, const QString& texte, double points, TAlignement a,
               int bordures) {
    TLibelle& l = Libelle(b, cadre, texte, a, bordures);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(true);
    l.police = f;
    return l;
}

void Cadre(TBande& b, QRectF cadre) {
    Libelle(b, cadre, {}, TAlignement::Gauche, BordTous);
}

QString TCellule::TexteBrut(const TContexteImpression& ctx) {
    const QVariant v = ctx.lire ? ctx.lire(champ) : QVariant();
    if (!v.isValid() || v.isNull()) {
        return {};
    }
    // The mask applies to numeric values alone. A day takes the short date form, and a text is
    // shown as it stands even when the cell has a mask.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return masque.isEmpty() ? v.toString() : m_formats.Formater(v.toDouble(), masque);
    case QMetaType::QDate:
        return DateCourte(v.toDate());
    default:
        return v.toString();
    }
}

double TCellule::HauteurNecessaire(const TContexteImpression& ctx, const QFont& f) {
    // A figure is never broken at its thousands' blanks: it is drawn smaller instead.
    if (m_texte.isEmpty() || !masque.isEmpty()) {
        return cadre.height();
    }
    // The width left for the text excludes both side margins: a 20 mm cell wraps at 18 mm. The
    // result goes back to millimetres with the same margins added above and below, so a 9 mm text
    // asks for 11 mm, and a cell never asks for less than its own frame.
    const double largeur = etat::MmVersPoints(cadre.width() - 2 * kMargeMm, ctx.dpi);
    double hauteur = 0;
    if (ctx.mesures) {
        hauteur = ctx.mesures->HauteurLignes(f, &ctx.peripherique, largeur, m_texte);
    } else {
        const QFontMetricsF fm(f, &ctx.peripherique);
        hauteur =
            fm.boundingRect(QRectF(0, 0, largeur, 1e6), Qt::AlignLeft | Qt::TextWordWrap, m_texte)
                .height();
    }
    return std::max(cadre.height(), etat::PointsVersMm(hauteur, ctx.dpi) + 2 * kMargeMm);
}

void TCellule::Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f,
                        double hautBandeMm, double hauteurBandeMm) {
    QRectF r = cadre.translated(0, hautBandeMm);
    // Stretches the frame to the bottom of the band, which another cell may have made taller: a
    // 5.5 mm cell at the top of an 11 mm band is drawn 11 mm high, and its borders meet those of
    // its neighbours.
    r.setHeight(std::max(r.height(), hauteurBandeMm - cadre.y()));
    // One line in a line-high cell sits in the middle; further lines start at the top.
    const bool uneLigne = r.height() <= cadre.height() + 1e-6;
    QRectF texte =
        r.adjusted(kMargeMm, uneLigne ? 0 : kMargeMm, -kMargeMm, uneLigne ? 0 : -kMargeMm);
    // In a row made taller by another cell, a text that fits one line stays whole on it.
    // Measured at the layout's resolution, not the device's: a PDF page is drawn finer.
    const bool long_ = Avance(m_texte, f, ctx.mesures) > etat::MmVersPoints(texte.width(), ctx.dpi);
    // The wrap is decided for this drawing alone. The member is put back straight after
    // DessinerTexte, otherwise one long text would leave its setting to the rows drawn later by
    // the same cell.
    const bool ancien = retourLigne;
    // A single word (a date) cannot be broken either: it is drawn smaller.
    retourLigne = !uneLigne && long_ && masque.isEmpty() && m_texte.contains(QLatin1Char(' '));
    DessinerTexte(p, m_texte, texte, ctx.dpi, f, !uneLigne, ctx.mesures);
    retourLigne = ancien;
    DessinerBordures(p, r, ctx.dpi, ctx.mesures);
}

TCellule& Cellule(TBande& b, QRectF cadre, const QString& champ, const QString& masque,
                  TAlignement a) {
    auto& c = b.Ajouter<TCellule>(cadre, champ, masque);
    c.alignement = a;
    return c;
}

QString TextePeriode(const QDate& du, const QDate& au) {
    return QStringLiteral("Période du ") + DateCourte(du) + QStringLiteral(" au ") + DateCourte(au);
}

// "BLIDA, Le 30/06/2009"; without a place, "Le 30/06/2009".
QString LieuEtDate(const QString& lieu, const QDate& jour) {
    const QString date = QStringLiteral("Le ") + DateCourte(jour);
    return lieu.trimmed().isEmpty() ? date : lieu + QStringLiteral(", ") + date;
}

TBande& EnTeteListe(TEtat& etat, double largeur, const QString& titre, const QString& periode,
                    const QDate& faitLe, double hauteur) {
    TBande& b = etat.AjouterBande(TTypeBande::EnTetePage, hauteur);
    // The left block takes 62 % of the width and the right one the rest: 117.8 and 72.2 mm for a
    // width of 190.
    const double gauche = largeur * 0.62;
    TLibelle& l1 = Libelle(b, {0, 0, gauche, 5}, {});
    TLibelle& l2 = Libelle(b, {0, 5, gauche, 5}, {});
    TLibelle& l3 = Libelle(b, {0, 10, gauche, 5}, {});
    EnTeteOrganisme(&l1, &l2, &l3, QStringLiteral("FR"));
    Libelle(b, {gauche, 0, largeur - gauche, 5}, LieuEtDate(IdentiteOrganisme().ville, faitLe),
            TAlignement::Droite);
    b.Ajouter<TDonneeSysteme>(QRectF(gauche, 5, largeur - gauche, 5), TDonneeSysteme::NumeroPage,
                              QStringLiteral("Page : "))
        .alignement = TAlignement::Droite;
    Gras(b, {0, 18, largeur, 9}, titre, 14, TAlignement::Centre);
    // Without a period its line is left out, but the band keeps its height and the title does not
    // move.
    if (!periode.isEmpty()) {
        Gras(b, {0, 27, largeur, 6}, periode, 10, TAlignement::Centre);
    }
    return b;
}

void PreparerEtat(TEtat& etat, const QString& titre, bool paysage) {
    etat.titre = titre;
    etat.papier = TEtat::TPapier::A4;
    etat.orientation = paysage ? QPageLayout::Landscape : QPageLayout::Portrait;
    etat.police = QFont(QStringLiteral("DejaVu Sans"), 9);
}

} // namespace fournisseurs
