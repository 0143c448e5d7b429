#include "UControlesEtat.h"

#include "UEtat.h"
#include "UMasque.h"
#include "UMesuresTexte.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <cmath>

#include <algorithm>
#include <typeinfo>
#include <vector>

using etat::MmVersPoints;
using etat::PointsVersMm;

QRectF TControle::VersPoints(const QRectF& mm, double dpi) {
    return QRectF(MmVersPoints(mm.x(), dpi), MmVersPoints(mm.y(), dpi),
                  MmVersPoints(mm.width(), dpi), MmVersPoints(mm.height(), dpi));
}

// The event receives the text already formatted and changes it in place, so measuring and drawing
// both use its version. For an expression it changes what is printed but not Valeur(), which is
// set earlier, in TexteBrut.
void TControle::Preparer(const TContexteImpression& ctx) {
    m_texte = TexteBrut(ctx);
    if (SurImpression) {
        SurImpression(m_texte);
    }
}

double TControle::HauteurNecessaire(const TContexteImpression&, const QFont&) {
    return cadre.height();
}

namespace {

QTextOption Option(TAlignement a, bool rtl, bool retour, bool haut) {
    // AlignAbsolute pins left and right to the sides of the page; without it Qt swaps them when
    // the text direction is right to left.
    Qt::Alignment h = Qt::AlignLeft | Qt::AlignAbsolute;
    if (a == TAlignement::Centre) {
        h = Qt::AlignHCenter;
    } else if (a == TAlignement::Droite) {
        h = Qt::AlignRight | Qt::AlignAbsolute;
    }
    QTextOption o(h | (haut ? Qt::AlignTop : Qt::AlignVCenter));
    o.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    o.setWrapMode(retour ? QTextOption::WordWrap : QTextOption::NoWrap);
    return o;
}

// Pages are kept as pictures, which record right-to-left text as separate runs (one per font)
// and replay each run on its own, left to right: a blank at the edge of a right-to-left run then
// lands on the wrong side and the words beside digits or another font's character run together.
// A right-to-left mark on each side of such a blank keeps it inside the right-to-left order when
// its run is replayed. Only blanks that run right to left in the whole text are marked, so the
// text lays out as it would unmarked; blanks inside isolated or embedded runs (amounts kept left
// to right) are left as they are.
enum class Sens { Neutre, Gauche, Droite };

bool EstOuverture(char16_t u) {
    return u == 0x2066 || u == 0x2067 || u == 0x2068 || (u >= 0x202A && u <= 0x202E && u != 0x202C);
}

bool EstFermeture(char16_t u) {
    return u == 0x2069 || u == 0x202C;
}

// The direction each character takes for the blanks around it: letters their own, digits that of
// the letters before them (left to right at the start of a left-to-right text), the rest neutral.
std::vector<Sens> SensDesCaracteres(const QString& texte, bool rtl) {
    std::vector<Sens> sens(texte.size(), Sens::Neutre);
    // Starting from the paragraph's direction gives leading digits a side: in a right-to-left
    // text, "12" before any letter counts as Droite.
    Sens dernierFort = rtl ? Sens::Droite : Sens::Gauche;
    int profondeur = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (EstOuverture(c.unicode())) {
            ++profondeur;
            continue;
        }
        if (EstFermeture(c.unicode())) {
            // A stray closing character must not take the depth below 0, or the next opener would
            // only bring it back to 0 and its contents would be read as top-level text.
            profondeur = std::max(0, profondeur - 1);
            continue;
        }
        if (profondeur > 0) {
            continue;
        }
        switch (c.direction()) {
        case QChar::DirB:
            // each line of a memo is a paragraph of its own
            dernierFort = rtl ? Sens::Droite : Sens::Gauche;
            break;
        case QChar::DirL:
            sens[i] = dernierFort = Sens::Gauche;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            sens[i] = dernierFort = Sens::Droite;
            break;
        // Arabic-script digits count as Droite without touching dernierFort, so European digits
        // after them still follow the last letter.
        case QChar::DirAN:
            sens[i] = Sens::Droite;
            break;
        case QChar::DirEN:
            sens[i] = dernierFort;
            break;
        default:
            break;
        }
    }
    return sens;
}

bool ContientDroiteAGauche(const QString& texte) {
    for (QChar c : texte) {
        const auto d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN || d == QChar::DirRLE ||
            d == QChar::DirRLO || d == QChar::DirRLI) {
            return true;
        }
    }
    return false;
}

// For a right-to-left letter, a blank and "12", the digits take Droite from the letter, both
// neighbours agree and the blank becomes mark, blank, mark. Between a right-to-left letter and a
// Latin one the neighbours disagree, so the blank is marked when rtl is true and left plain when
// it is false. The marks go into the returned copy, not into the control's stored text.
QString MarquerBlancs(const QString& texte, bool rtl) {
    if (!rtl && !ContientDroiteAGauche(texte)) {
        return texte;
    }
    // A blank takes the direction of the nearest directed characters on each side when they
    // agree, the paragraph's otherwise; isolated runs count as neutral.
    const std::vector<Sens> sens = SensDesCaracteres(texte, rtl);
    const Sens paragraphe = rtl ? Sens::Droite : Sens::Gauche;
    const auto n = qsizetype(sens.size());
    std::vector<Sens> avant(sens.size()), apres(sens.size());
    Sens vu = paragraphe;
    for (qsizetype i = 0; i < n; ++i) {
        // A line break drops the direction seen so far, so a blank opening a line takes the
        // paragraph's direction and not that of the line above.
        if (texte[i].direction() == QChar::DirB) {
            vu = paragraphe;
        }
        avant[i] = vu;
        if (sens[i] != Sens::Neutre) {
            vu = sens[i];
        }
    }
    vu = paragraphe;
    for (qsizetype i = n - 1; i >= 0; --i) {
        if (texte[i].direction() == QChar::DirB) {
            vu = paragraphe;
        }
        apres[i] = vu;
        if (sens[i] != Sens::Neutre) {
            vu = sens[i];
        }
    }
    QString resultat;
    resultat.reserve(texte.size() * 2);
    int profondeur = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (EstOuverture(c.unicode())) {
            ++profondeur;
        } else if (EstFermeture(c.unicode()) && profondeur > 0) {
            --profondeur;
        }
        const Sens s = avant[i] == apres[i] ? avant[i] : paragraphe;
        if (c == u' ' && profondeur == 0 && s == Sens::Droite) {
            resultat += QStringLiteral("\u200F \u200F");
        } else {
            resultat += c;
        }
    }
    return resultat;
}

// A point size that gives, at `dpiPeripherique`, exactly the pixel size `points` has at `dpi`:
// the font engine is then the one the text was measured with, to its last bit (a size off by
// one ulp rounds the glyphs' advances otherwise).
double PointsAuMemePixel(double points, double dpi, int dpiPeripherique) {
    const double pixels = points * dpi / 72.;
    double p = pixels * 72. / dpiPeripherique;
    for (int i = 0; i < 8; ++i) {
        const double obtenu = (p * dpiPeripherique) / 72.;
        if (obtenu == pixels) {
            break;
        }
        p = std::nextafter(p, obtenu < pixels ? points : 0.0);
    }
    return p;
}

} // namespace

namespace {

struct TAjustement {
    QFont police;
    bool deuxLignes = false;
};

// A line fits a frame with a little room: what the device draws can be a shade wider than
// measured.
constexpr double kPlaceAjustee = 0.98;

// The largest size, from `f` down, at which `texte` fits `r` on its lines or, failing that,
// broken over the frame's height; the smallest size tried when nothing fits.
// `avance`: the text's advance at `f`'s own size when already measured, else negative.
TAjustement Ajuster(const QString& texte, const QRectF& r, const QFont& f, QPaintDevice* d,
                    double avance) {
    constexpr double kPas = 0.94;
    constexpr double kPlusPetit = 3.0;
    // A line already measured that fits keeps its font as it is.
    if (avance >= 0 && f.pointSizeF() > 0 && avance <= r.width() * kPlaceAjustee) {
        return {f, false};
    }
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    QFont g = f;
    double points = f.pointSizeF() > 0 ? f.pointSizeF() : 8.0;
    for (;;) {
        g.setPointSizeF(points);
        const QFontMetricsF fm(g, d);
        double large = 0;
        if (avance >= 0 && points == f.pointSizeF()) {
            large = avance;
        } else {
            for (const QString& l : lignes) {
                large = std::max(large, fm.horizontalAdvance(l));
            }
        }
        if (large <= r.width() * kPlaceAjustee) {
            return {g, false};
        }
        const QRectF b =
            fm.boundingRect(QRectF(0, 0, r.width(), 1e6), Qt::AlignLeft | Qt::TextWordWrap, texte);
        if (lignes.size() == 1 && b.width() <= r.width() * 0.98 && b.height() <= r.height()) {
            return {g, true};
        }
        if (points * kPas < kPlusPetit) {
            return {g, lignes.size() == 1 && b.height() <= r.height()};
        }
        points *= kPas;
    }
}

} // namespace

namespace {

// Characters of one font that neither join, take marks nor form ligatures: their glyphs are the
// characters' own, the first and the last at the ends of the line.
bool CaracteresSimples(const QString& texte) {
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        if (u < u' ' || u > u'~' || u == u'f') {
            return false;
        }
    }
    return !texte.front().isSpace() && !texte.back().isSpace();
}

// Latin text without controls, soft hyphens or right-to-left characters: one line, shaped the
// same wherever it is drawn.
bool TexteLatin(const QString& texte) {
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        if (u < u' ' || (u > u'~' && u < 0xA0) || u == 0xAD || u > 0xFF) {
            return false;
        }
    }
    return !texte.isEmpty();
}

} // namespace

double TControle::Avance(const QString& texte, const QFont& police, TMesuresTexte* mesures) {
    if (!m_policeAvance || texte != m_texteAvance || *m_policeAvance != police) {
        m_avance = mesures ? mesures->Avance(police, texte)
                           : QFontMetricsF(police).horizontalAdvance(texte);
        m_texteAvance = texte;
        m_policeAvance = police;
    }
    return m_avance;
}

// Whether a text's ink may pass its frame. A text on one line whose glyphs' ink, placed as the
// alignment places its line, stays inside the frame needs no clip: a line box that fills its
// frame exactly is common in tables, its ink is not.
bool TControle::BesoinDeCoupe(const QString& texte, const QFont& police, const QRectF& r, bool haut,
                              TMesuresTexte* mesures) {
    if (texte.isEmpty()) {
        return false;
    }
    if (texte.contains(u'\n') || texte.contains(QChar::LineSeparator)) {
        return true;
    }
    TMesuresTexte::TMetriques fm;
    if (mesures) {
        fm = mesures->Metriques(police);
    } else {
        const QFontMetricsF m(police);
        fm = {m.height(), m.ascent(), 0};
    }
    // A pixel to spare for the ink that goes past a glyph's box and for the line's rounding; on
    // the sides, where the ink is known exactly, half a pixel for the renderer's glyph placing.
    constexpr double kMarge = 1.0;
    constexpr double kMargeCote = 0.5;
    const double avance = Avance(texte, police, mesures);
    if (avance + 2 * kMarge > r.width()) {
        return true;
    }
    if (fm.hauteur + 2 * kMarge <= r.height()) {
        return false;
    }
    // Other texts' boxes leave out marks placed by the shaping, or join glyphs.
    if (droiteAGauche || !CaracteresSimples(texte)) {
        return true;
    }
    double debut = r.left();
    if (alignement == TAlignement::Droite) {
        debut = r.right() - avance;
    } else if (alignement == TAlignement::Centre) {
        debut = r.left() + (r.width() - avance) / 2;
    }
    const double ligne = haut ? r.top() : r.top() + (r.height() - fm.hauteur) / 2;
    const double base = ligne + fm.ascent;
    if (!mesures) {
        if (!m_encres) {
            m_encres = std::make_shared<TMesuresTexte>();
        }
        mesures = m_encres.get();
    }
    double dessus = 0;
    double dessous = 0;
    for (const QChar c : texte) {
        const TMesuresTexte::TEncre& e = mesures->Encre(c, police);
        dessus = std::min(dessus, e.haut);
        dessous = std::max(dessous, e.bas);
    }
    const QRectF encre(
        QPointF(debut + mesures->Encre(texte.front(), police).gauche, base + dessus),
        QPointF(debut + avance - mesures->Encre(texte.back(), police).droite, base + dessous));
    return !r.adjusted(kMargeCote, kMarge, -kMargeCote, -kMarge).contains(encre);
}

void TControle::DessinerTexte(QPainter& p, const QString& texte, const QRectF& rectMm, double dpi,
                              const QFont& f, bool haut, TMesuresTexte* mesures) {
    const QRectF r = VersPoints(rectMm, dpi);
    QRectF ou = r;
    // Drawn straight on a device of a finer resolution (a PDF), the painter is scaled from the
    // one the text is measured and laid out at; the preview's pages are recorded at that one.
    const int dpiPeripherique = p.device() ? p.device()->logicalDpiY() : 0;
    const bool direct = dpiPeripherique > 0 && std::fabs(dpiPeripherique - dpi) > 1e-9;
    QFont police = f;
    bool retour = retourLigne;
    if (ajuster && !retourLigne && !texte.isEmpty()) {
        TAjustement a;
        if (direct) {
            const bool uneLigne = !texte.contains(u'\n') && f.pointSizeF() > 0;
            const double avance = uneLigne ? Avance(texte, f, mesures) : -1;
            const TMesuresTexte::TAjustement* retenu = nullptr;
            if (uneLigne && avance <= r.width() * kPlaceAjustee) {
                a = {f, false};
            } else if (mesures && (retenu = mesures->AjustementRetenu(f, r.size(), texte))) {
                a = {retenu->police, retenu->deuxLignes};
            } else {
                a = Ajuster(texte, r, f, nullptr, avance);
                if (mesures) {
                    mesures->RetenirAjustement(f, r.size(), texte, {a.police, a.deuxLignes});
                }
            }
        } else {
            p.setFont(f);
            a = Ajuster(texte, r, p.font(), p.device(), -1);
        }
        police = a.police;
        retour = a.deuxLignes;
    }
    const QString marque = MarquerBlancs(texte, droiteAGauche);
    const bool coupe = BesoinDeCoupe(marque, police, r, haut || retourLigne, mesures);
    // Only a clipped text keeps its own painter state: a PDF writes the whole state out again at
    // each restore, which made most of a table's page.
    if (coupe) {
        if (mesures) {
            mesures->Groupe().Vider(p);
        }
        p.save();
        p.setClipRect(r);
    }
    QFont g = police;
    if (direct && police.pointSizeF() > 0) {
        // The font keeps the size it was measured with, and each line the place a recorded
        // page gives it: below its baseline by the font's ascent rounded to a whole pixel.
        if (mesures) {
            g = mesures->PoliceAuMemePixel(police, dpi, dpiPeripherique, PointsAuMemePixel);
        } else {
            g.setPointSizeF(PointsAuMemePixel(police.pointSizeF(), dpi, dpiPeripherique));
        }
        if (mesures) {
            const TMesuresTexte::TMetriques& m = mesures->Metriques(police);
            ou.translate(0, m.ascent - m.ascentEntier);
        } else {
            ou.translate(0, QFontMetricsF(police).ascent() - QFontMetrics(police).ascent());
        }
    }
    // Glyphs are filled with the pen's colour only: a border's pen of the same colour serves,
    // and keeping it spares the PDF a pen state per cell.
    const QPen& stylo = p.pen();
    if (stylo.style() == Qt::NoPen || stylo.brush().style() != Qt::SolidPattern ||
        stylo.color() != couleur) {
        p.setPen(couleur);
    }
    const QTextOption option = Option(alignement, droiteAGauche, retour, haut || retourLigne);
    // Drawn straight into a PDF, a line of plain text reuses its shaping from the cells before.
    const bool ligneSimple = direct && mesures && !retour && !droiteAGauche && p.paintEngine() &&
                             p.paintEngine()->type() == QPaintEngine::Pdf && TexteLatin(marque);
    if (!ligneSimple || !mesures->Dessiner(p, g, marque, ou, option.alignment())) {
        if (mesures) {
            mesures->Groupe().Vider(p);
        }
        p.setFont(g);
        p.drawText(ou, marque, option);
    }
    if (coupe) {
        p.restore();
    }
}

void TControle::DessinerBordures(QPainter& p, const QRectF& rectMm, double dpi,
                                 TMesuresTexte* mesures) const {
    if (bordures == BordAucun) {
        return;
    }
    const QRectF r = VersPoints(rectMm, dpi);
    // The pen is left set: the next cell's borders and texts mostly share it.
    p.setPen(QPen(couleur, MmVersPoints(epaisseurBordureMm, dpi)));
    QLineF traits[4];
    int n = 0;
    if (bordures & BordHaut) {
        traits[n++] = QLineF(r.topLeft(), r.topRight());
    }
    if (bordures & BordBas) {
        traits[n++] = QLineF(r.bottomLeft(), r.bottomRight());
    }
    if (bordures & BordGauche) {
        traits[n++] = QLineF(r.topLeft(), r.bottomLeft());
    }
    if (bordures & BordDroit) {
        traits[n++] = QLineF(r.topRight(), r.bottomRight());
    }
    if (!mesures || !mesures->Groupe().Traits(p, traits, n)) {
        p.drawLines(traits, n);
    }
}

void TControle::Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f,
                         double hautBandeMm, double) {
    const QRectF r = cadre.translated(0, hautBandeMm);
    DessinerTexte(p, m_texte, r, ctx.dpi, f, false, ctx.mesures);
    DessinerBordures(p, r, ctx.dpi, ctx.mesures);
}

bool TControle::DessinDifferable() const {
    // Exactly these classes: a subclass may draw more in its own Dessiner.
    const std::type_info& t = typeid(*this);
    return t == typeid(TLibelle) || t == typeid(TChampDonnees) || t == typeid(TExpression) ||
           t == typeid(TDonneeSysteme) || t == typeid(TMemo) || t == typeid(TControle);
}

// Works on m_texte, so Preparer must have run for the current row. The text is wrapped at the
// frame's width with the metrics of the recording device, and the result never drops below the
// frame: with a 10 mm frame, text 14.2 mm tall gives 14.7 and text 6 mm tall gives 10.
double TMemo::HauteurNecessaire(const TContexteImpression& ctx, const QFont& f) {
    const QString& t = m_texte;
    if (t.isEmpty()) {
        return cadre.height();
    }
    const QFontMetricsF fm(f, &ctx.peripherique);
    const double largeur = MmVersPoints(cadre.width(), ctx.dpi);
    const QRectF b =
        fm.boundingRect(QRectF(0, 0, largeur, 1e6), Qt::AlignLeft | Qt::TextWordWrap, t);
    return std::max(cadre.height(), PointsVersMm(b.height(), ctx.dpi) + 0.5);
}

void TMemo::Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f,
                     double hautBandeMm, double hauteurBandeMm) {
    QRectF r = cadre.translated(0, hautBandeMm);
    if (etirer) {
        r.setHeight(std::max(r.height(), hauteurBandeMm - cadre.y()));
    }
    DessinerTexte(p, m_texte, r, ctx.dpi, f, true, ctx.mesures);
    DessinerBordures(p, r, ctx.dpi, ctx.mesures);
}

namespace {

// Null or invalid values print as nothing, not as 0. The mask applies to numeric types only; a
// number held as a string is printed as it stands.
QString TexteValeur(const QVariant& v, const QString& masque) {
    if (!v.isValid() || v.isNull()) {
        return QString();
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return masque.isEmpty() ? v.toString() : FormaterMasque(v.toDouble(), masque);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return v.toString();
    }
}

} // namespace

QString TChampDonnees::TexteBrut(const TContexteImpression& ctx) {
    return ctx.lire ? TexteValeur(ctx.lire(champ), masque) : QString();
}

// Parsing happens once, here; a faulty expression does not stop construction and shows up as text
// when TexteBrut runs.
TExpression::TExpression(QRectF cadreMm, const QString& texteExpression, QString masqueAffichage)
    : TControle(cadreMm), masque(std::move(masqueAffichage)) {
    m_expression.Analyser(texteExpression);
}

void TExpression::Accumuler(const TExpressionEtat::Lecteur& lire) {
    m_expression.Accumuler(lire);
}

// The reset clears the sums but leaves m_valeur, so Valeur() can still be read after the band has
// printed. With the flag off the sums run on across prints.
void TExpression::ApresImpression() {
    if (reinitialiserApresImpression) {
        m_expression.Reinitialiser();
    }
}

QString TExpression::TexteBrut(const TContexteImpression& ctx) {
    if (!m_expression.Valide()) {
        m_valeur = QVariant();
        return QStringLiteral("#ERREUR: ") + m_expression.Erreur();
    }
    m_valeur = m_expression.Evaluer(ctx.lire);
    return TexteValeur(m_valeur, masque);
}

// Page and line numbers are read at the moment of preparation, so this must run after any page
// break for the band.
QString TDonneeSysteme::TexteBrut(const TContexteImpression& ctx) {
    switch (genre) {
    case NumeroPage:
        return prefixe + QString::number(ctx.etat.PageCourante());
    case NumeroLigne:
        return prefixe + QString::number(ctx.etat.NumeroLigne());
    case DateDuJour:
        return prefixe + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TitreEtat:
        return prefixe + ctx.etat.titre;
    }
    return prefixe;
}

void TImageEtat::Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont&,
                          double hautBandeMm, double) {
    if (image.isNull()) {
        return;
    }
    QRectF r = VersPoints(cadre.translated(0, hautBandeMm), ctx.dpi);
    if (garderProportions) {
        // The image takes the largest size that fits and is centred: a square one in a 40 by 20
        // frame becomes 20 by 20, moved right by (40 - 20) / 2 = 10.
        const QSizeF s = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                   s.width(), s.height());
    }
    p.drawImage(r, image);
    // The border follows the full frame, not the reduced image.
    DessinerBordures(p, cadre.translated(0, hautBandeMm), ctx.dpi);
}

void TForme::Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont&, double hautBandeMm,
                      double) {
    const QRectF r = VersPoints(cadre.translated(0, hautBandeMm), ctx.dpi);
    p.save();
    p.setPen(QPen(couleur, MmVersPoints(epaisseurMm, ctx.dpi)));
    // The fill shows in rectangles and ellipses; the two line kinds run through the middle of the
    // frame and use the pen alone.
    p.setBrush(fond);
    switch (genre) {
    case Rectangle:
        p.drawRect(r);
        break;
    case LigneHorizontale:
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case LigneVerticale:
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case Ellipse:
        p.drawEllipse(r);
        break;
    }
    p.restore();
}
