/*
 * Lays out the stock list, the daily consumption sheet in A4 or A3, and the crédence sheet as
 * reports of bands filled with controls placed in millimetres. BlocJournee first turns the day's
 * menu into ready-aligned text lines and a cost per person, which the sheets then print. The stock
 * and crédence reports repeat a detail band over a table of rows. The daily sheet instead has one
 * page-high band whose controls are refilled before each page from a shared TEtatFeuille. Stacked
 * texts go through TPile, which can also measure them without drawing.
 */
#include "UPrn1Journee.h"

#include "UCVFormatMontant.h"
#include "UCVLocale.h"
#include "UConstructionDocument.h"
#include "UControlesFeuille.h"
#include "UEtat.h"
#include "UIdentiteOrganisme.h"
#include "UMenuJour.h"

#include <QFontMetricsF>
#include <QPicture>

#include <cmath>

namespace {

const QString kRepublique = QStringLiteral("REPUBLIQUE ALGERIENNE DEMOCRATIQUE ET POPULAIRE");
const QString kFamille = QStringLiteral("DejaVu Sans");
const QString kFamilleEtroite = QStringLiteral("DejaVu Sans Condensed");
const QString kFamilleFixe = QStringLiteral("DejaVu Sans Mono");
// Widths in characters, not millimetres: a headcount line is 19 + 3 × 9 = 46 characters. The
// columns line up through padding alone, so these lines must be printed in the fixed-width family.
constexpr int kLargeurCategorie = 19;
constexpr int kLargeurEffectif = 9;
constexpr double kMarge = 8;

using construction::Libelle;
using construction::Police;

// The height in millimetres a text needs at `largeurMm`, as the report records it.
double HauteurTexte(const QString& texte, const QFont& f, double largeurMm) {
    // The text is measured against a picture device, with hinting off, so that the height does not
    // depend on a screen's or printer's resolution.
    static const QPicture reference;
    const double dpi = reference.logicalDpiY();
    QFont g = f;
    g.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(g, &reference);
    const double l = etat::MmVersPoints(largeurMm, dpi);
    // The huge height leaves the wrapping limited by the width alone. An empty text is measured as
    // one space and so still takes up a line, which keeps a missing menu from closing up the
    // stack.
    const QRectF r = fm.boundingRect(QRectF(0, 0, l, 1e6), Qt::AlignLeft | Qt::TextWordWrap,
                                     texte.isEmpty() ? QStringLiteral(" ") : texte);
    return etat::PointsVersMm(r.height(), dpi) + 0.4;
}

// Texts stacked down a column of a band, each as tall as it needs. Without a band the texts
// are only measured.
class TPile {
public:
    // A null band makes a measuring pile: no control is created, yet the position advances exactly
    // as it would when drawing. BlocDroit relies on this to try sizes first.
    TPile(TBande* b, double x, double y, double largeur) : m_b(b), m_x(x), m_y(y), m_l(largeur) {}
    TPile(TBande& b, double x, double y, double largeur) : TPile(&b, x, y, largeur) {}

    void Texte(const QString& texte, const QFont& f, TAlignement a = TAlignement::Gauche,
               double retrait = 0) {
        // The indent narrows the text, so it must be taken off before measuring; the same width is
        // then given to the control, or the wrapping would differ from the height reserved.
        const double h = HauteurTexte(texte, f, m_l - retrait);
        if (m_b) {
            auto& m = m_b->Ajouter<TMemo>(QRectF(m_x + retrait, m_y, m_l - retrait, h));
            m.lignes = texte.split(QLatin1Char('\n'));
            m.police = f;
            m.alignement = a;
            m_controles.push_back(&m);
        }
        m_y += h;
    }
    void Espace(double mm) { m_y += mm; }
    double Y() const { return m_y; }
    const std::vector<TControle*>& Controles() const { return m_controles; }

private:
    TBande* m_b;
    double m_x, m_y, m_l;
    std::vector<TControle*> m_controles;
};

// The page header of every document of the day: the republic, the organisation's lines, the
// title and the day; the page number on the right.
TBande& EnTetePage(TEtat& e, double largeur, double s, const QString& titre,
                   const QString& sousTitre) {
    // Positions and font sizes are all multiplied by `s`, so the A3 sheet gets the A4 header
    // enlarged. The caller subtracts this band's height to learn how much of the page is left.
    TBande& b = e.AjouterBande(TTypeBande::EnTetePage, 27 * s);
    Libelle(b, {0, 0, largeur, 4.5 * s}, kRepublique, Police(kFamille, 8 * s, true),
            TAlignement::Centre);
    const QFont org = Police(kFamille, 7 * s);
    // On A4 portrait the width is 194 mm: these lines end near 120 mm and the page number starts
    // at 154 mm, so the two do not meet.
    const double lOrg = largeur * 0.62;
    TLibelle& l1 = Libelle(b, {0, 5 * s, lOrg, 3.6 * s}, {}, org);
    TLibelle& l2 = Libelle(b, {0, 8.6 * s, lOrg, 3.6 * s}, {}, org);
    TLibelle& l3 = Libelle(b, {0, 12.2 * s, lOrg, 3.6 * s}, {}, Police(kFamille, 7 * s, true));
    // The three labels are created empty and handed over by address to receive the organisation's
    // lines in French.
    EnTeteOrganisme(&l1, &l2, &l3, QStringLiteral("FR"));
    auto& page = b.Ajouter<TDonneeSysteme>(QRectF(largeur - 40 * s, 5 * s, 40 * s, 3.6 * s),
                                           TDonneeSysteme::NumeroPage, QStringLiteral("Page : "));
    page.police = org;
    page.alignement = TAlignement::Droite;
    Libelle(b, {0, 16 * s, largeur, 6 * s}, titre, Police(kFamille, 11 * s, true),
            TAlignement::Centre);
    Libelle(b, {0, 22 * s, largeur, 4.5 * s}, sousTitre, Police(kFamille, 8 * s, true),
            TAlignement::Centre);
    return b;
}

QString Effectif(double x) {
    // Rounding comes before the test, so 0.4 also prints as "--".
    const long n = std::lround(x);
    return (n == 0 ? QStringLiteral("--") : QString::number(n)).rightJustified(kLargeurEffectif);
}

// A text in lines of at most `largeur` characters, broken between words where it can; the
// lines after the first are two characters shorter (they are indented).
QStringList LignesNom(const QString& texte, int largeur) {
    QStringList lignes;
    QString ligne;
    for (QString mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (;;) {
            // The limit depends on whether a line has already been stored, so it is worked out
            // again on each pass. `largeur` must be above 2, or a long word would never get
            // shorter on the later lines.
            const int place = lignes.isEmpty() ? largeur : largeur - 2;
            const QString essai = ligne.isEmpty() ? mot : ligne + QLatin1Char(' ') + mot;
            if (essai.size() <= place) {
                ligne = essai;
                break;
            }
            // The current line is closed and the same word tried again alone, because it may fit
            // the next line although that one is narrower.
            if (!ligne.isEmpty()) {
                lignes << ligne;
                ligne.clear();
                continue;
            }
            // A word longer than a line is split.
            lignes << mot.left(place);
            // With a width of 19, a word of 40 letters becomes pieces of 19, 17 and 4; the last
            // piece stays open for the following word.
            mot = mot.mid(place);
        }
    }
    // An empty text still gives one empty line, so that the caller has a first line to pad and put
    // the counts on.
    if (!ligne.isEmpty() || lignes.isEmpty()) {
        lignes << ligne;
    }
    return lignes;
}

QString Present(const std::optional<int>& x) {
    // Unlike in Effectif, a recorded 0 prints as "0" here; the dashes are kept for an absent
    // value.
    return (x ? QString::number(*x) : QStringLiteral("--")).rightJustified(kLargeurEffectif);
}

} // namespace

QString EnteteEffectifs() {
    // The blank start is as wide as the label column, which sets each heading's right edge over
    // the right edge of its figures.
    return QString(kLargeurCategorie, QLatin1Char(' ')) +
           QStringLiteral("Pet.Déj").rightJustified(kLargeurEffectif) +
           QStringLiteral("Déjeuner").rightJustified(kLargeurEffectif) +
           QStringLiteral("Dîner").rightJustified(kLargeurEffectif);
}

TBlocJournee BlocJournee(const TMenuJour& menu, std::vector<THospitaliseJour> hospitalises,
                         double valeurSorties) {
    TBlocJournee bloc;
    for (int i = 0; i < menu.NombreLignes(); ++i) {
        const TLigneMenuJour& l = menu.Ligne(i);
        // A long label goes on to indented lines under its counts, whole.
        const QStringList nom = LignesNom(l.lib_fr.simplified(), kLargeurCategorie);
        // `effectif` is indexed from 0, so entries 0, 1 and 3 are breakfast, lunch and dinner.
        // Entry 2, the afternoon snack, has no column in this table.
        bloc.effectifs << nom.value(0).leftJustified(kLargeurCategorie, QLatin1Char('.')) +
                              Effectif(l.effectif[0]) + Effectif(l.effectif[1]) +
                              Effectif(l.effectif[3]);
        for (qsizetype n = 1; n < nom.size(); ++n) {
            bloc.effectifs << QStringLiteral("  ") + nom[n];
        }
    }
    // Four dashes at the right of each nine-character column underline the figures without joining
    // the columns together.
    const QString regle = QString(4, QLatin1Char('-')).rightJustified(kLargeurEffectif);
    bloc.effectifs << QString(kLargeurCategorie, QLatin1Char('-')) + regle + regle + regle;
    // Meals are numbered from 1 here, unlike the indexes used for the lines above: 1, 2 and 4
    // stand for the same three columns. The total is rounded after summing, and a zero total
    // prints as "0".
    auto total = [&](int repas) {
        return QString::number(std::lround(menu.TotalRepas(repas)))
            .rightJustified(kLargeurEffectif);
    };
    // This label is padded by hand to exactly 19 characters, the width of the label column.
    bloc.effectifs << QStringLiteral("      Totaux.......") + total(1) + total(2) + total(4);
    bloc.moyenne = menu.PersonnesNourries();
    // All four menus are kept, the snack included; meal r goes into slot r - 1.
    for (int r = 1; r <= 4; ++r) {
        bloc.menus[size_t(r - 1)] = menu.Menu(r);
    }
    bloc.hospitalises = std::move(hospitalises);
    // The value is rounded before the division so that the printed sum can be checked by hand:
    // 12000 for 80 persons gives 150. With nobody fed the cost is 0 instead of a division by zero.
    // The losses are not set here; the caller fills them in for the daily sheet.
    bloc.valeurSorties = MontantImprime(valeurSorties);
    bloc.depenseParPersonne = bloc.moyenne > 0 ? bloc.valeurSorties / bloc.moyenne : 0.0;
    return bloc;
}

QString LigneDepense(const TBlocJournee& bloc) {
    return FormatMontant(bloc.valeurSorties) + QStringLiteral(" / ") +
           QString::number(bloc.moyenne) + QStringLiteral(" = ") +
           FormatMontant(bloc.depenseParPersonne);
}

// ---- stock of the store ----

std::unique_ptr<TEtat> QRep_stock(const std::vector<TLigneStock>& lignes, const QString& total,
                                  const QDate& jour) {
    auto e = std::make_unique<TEtat>();
    e->titre = QStringLiteral("STOCK DU MAGASIN");
    e->papier = TEtat::TPapier::A4;
    e->orientation = QPageLayout::Portrait;
    e->margesMm = {kMarge, kMarge, kMarge, kMarge};
    const double largeur = 210 - 2 * kMarge;
    EnTetePage(*e, largeur, 1, e->titre, QStringLiteral("Journée du ") + DateCourte(jour));

    struct Colonne {
        QString titre, champ;
        double largeur;
        TAlignement a;
    };
    // The widths add up to 194 mm, the paper's 210 less two margins of 8. A width changed here
    // must be made up in another column, or the total box no longer lines up with the amounts. An
    // empty `champ` marks the column that shows the row number.
    const std::vector<Colonne> colonnes = {
        {QStringLiteral("N°ORD"), {}, 14, TAlignement::Centre},
        {QStringLiteral("Code"), QStringLiteral("code"), 14, TAlignement::Centre},
        {QStringLiteral("Désignation de Produits"), QStringLiteral("designation"), 76,
         TAlignement::Gauche},
        {QStringLiteral("Quantité"), QStringLiteral("quantite"), 28, TAlignement::Droite},
        {QStringLiteral("Prix Unitaire"), QStringLiteral("pu"), 28, TAlignement::Droite},
        {QStringLiteral("Montant"), QStringLiteral("montant"), 34, TAlignement::Droite},
    };
    TBande& entetes = e->AjouterBande(TTypeBande::EnTeteColonnes, 8);
    TBande& detail = e->AjouterBande(TTypeBande::Detail, 5);
    const QFont fEntete = Police(kFamille, 8, true);
    const QFont fLigne = Police(kFamille, 8);
    double x = 0;
    for (const Colonne& c : colonnes) {
        // These boxes run from 1 to 8 mm in a band 8 mm high, so they touch the first row's side
        // rules.
        Libelle(entetes, {x, 1, c.largeur, 7}, c.titre, fEntete, TAlignement::Centre, BordTous);
        TControle* cellule = nullptr;
        if (c.champ.isEmpty()) {
            cellule = &detail.Ajouter<TDonneeSysteme>(QRectF(x, 0, c.largeur, 5),
                                                      TDonneeSysteme::NumeroLigne);
        } else {
            // The text is kept 1 mm away from the rules on each side, while the bordered label
            // added below spans the full column.
            cellule = &detail.Ajouter<TChampDonnees>(QRectF(x + 1, 0, c.largeur - 2, 5),
                                                     QStringLiteral("QPrint.") + c.champ);
        }
        cellule->police = fLigne;
        cellule->alignement = c.a;
        // The rules of the row, drawn over the cell's full width.
        auto& regle = detail.Ajouter<TLibelle>(QRectF(x, 0, c.largeur, 5), QString());
        regle.bordures = BordGauche | BordDroit | BordBas;
        x += c.largeur;
    }

    // These names must match the `champ` values of the columns, and the rows below must give their
    // values in the same order.
    auto source = std::make_shared<TSourceTable>(
        QStringList{"code", "designation", "quantite", "pu", "montant"});
    for (const TLigneStock& l : lignes) {
        source->AjouterLigne({l.code_art, l.designation, l.quantite, l.prixUnitaire, l.montant});
    }
    e->source = source.get();
    // The rows live as long as the report.
    e->AvantImpression = [source](TEtat&) {};

    TBande& resume = e->AjouterBande(TTypeBande::Resume, 9);
    // The total takes the width of the last column, so its box falls exactly under the amounts.
    const double lMontant = colonnes.back().largeur;
    Libelle(resume, {0, 1, largeur - lMontant, 7}, QStringLiteral("TOTAL ....."),
            Police(kFamille, 9, true), TAlignement::Droite);
    Libelle(resume, {largeur - lMontant, 1, lMontant, 7}, total, Police(kFamille, 9, true),
            TAlignement::Droite, BordTous);
    return e;
}

// ---- the daily consumption sheet ----

namespace {

struct TGeometrieFeuille {
    TEtat::TPapier papier;
    double s;          // scale of the header and the right-hand block
    int capacite1;     // rows of page 1
    int capaciteSuite; // rows of a continuation page
    double lNom;       // width of the label column
    double lCol;       // width of a figure column
    double hEntete;    // height of the column headings
    // Font sizes of the rows, the column headings, the right-hand block and that block's
    // fixed-width tables.
    double pTable, pEntete, pBloc, pFixe;
};

// On A4 the band is 297 - 16 - 27 - 0.5 = 253.5 mm high. Page 1 needs 58 rows and a totals line of
// 1.3 rows, so a row is (253.5 - 15 - 1) / 59.3, about 4 mm. A continuation page needs 1 + 56 +
// 1.3 = 58.3 rows and fits too. `capaciteSuite` must stay at least one below `capacite1` to leave
// room for the carried line.
const TGeometrieFeuille kFeuilleA4{
    TEtat::TPapier::A4, 1.0, 58, 56, 22, 14.5, 15, 6.5, 5.5, 6.5, 5.0};
const TGeometrieFeuille kFeuilleA3{TEtat::TPapier::A3, 1.44, 87, 84, 34, 19, 19, 8, 7, 8.5, 7.0};

// What the sheet's pages share while the report is prepared.
struct TEtatFeuille {
    explicit TEtatFeuille(std::deque<TLigneFeuille> lignes) : feuille(std::move(lignes)) {}
    TFeuilleJournee feuille;
    // Number of pages begun; 0 means that the first has not been prepared.
    int page = 0;
    double pas = 4;
    // These raw pointers refer to controls held by the report's band, which the page callback
    // moves and refills. They are set while the report is built, before the callback can run.
    TMemoLignes* noms = nullptr;
    std::array<TMemoLignes*, NombreColonnesFeuille> colonnes{};
    TGrilleTableau* grille = nullptr;
    // Slot 0 is the line's label and slots 1 to 8 the figures, so column c is found at c + 1.
    std::array<TLibelle*, NombreColonnesFeuille + 1> report{};
    std::array<TLibelle*, NombreColonnesFeuille + 1> totaux{};
    std::vector<TControle*> bloc;
};

void PlacerLigne(std::array<TLibelle*, NombreColonnesFeuille + 1>& ligne, double y, double h,
                 bool visible) {
    for (TLibelle* l : ligne) {
        // Moving the top keeps the size, and the height is then set from the new position.
        l->cadre.moveTop(y);
        l->cadre.setHeight(h);
        l->visible = visible;
    }
}

// The right-hand block, its texts and spaces at `k` times their size.
void EmpilerBloc(TPile& pile, const TGeometrieFeuille& g, const TBlocJournee& bloc, double k) {
    // Spaces combine the paper's scale with the shrink factor. Font sizes take `k` alone, since
    // the geometry already holds a size for each paper.
    const double s = g.s * k;
    const QFont titre = Police(kFamille, (g.pBloc + 0.5) * k, true);
    const QFont texte = Police(kFamille, g.pBloc * k);
    const QFont gras = Police(kFamille, g.pBloc * k, true);
    // The headcount tables are aligned with spaces and would fall out of line in a proportional
    // font.
    const QFont fixe = Police(kFamilleFixe, g.pFixe * k);
    pile.Texte(QStringLiteral("Effectifs de la Journée"), titre, TAlignement::Centre);
    pile.Espace(1 * s);
    pile.Texte(EnteteEffectifs() + QLatin1Char('\n') + bloc.effectifs.join(QLatin1Char('\n')),
               fixe);
    pile.Espace(1.5 * s);
    pile.Texte(QStringLiteral("Moyenne des personnes nourries : ") + QString::number(bloc.moyenne),
               texte);
    pile.Espace(3 * s);
    pile.Texte(QStringLiteral("MENU"), titre, TAlignement::Centre);
    const char* repas[] = {"PETIT DEJEUNER", "DEJEUNER", "GOUTER", "DINER"};
    for (int r = 0; r < 4; ++r) {
        pile.Espace(1 * s);
        pile.Texte(QString::fromUtf8(repas[r]), gras);
        pile.Texte(bloc.menus[size_t(r)], texte, TAlignement::Gauche, 2 * s);
    }
    pile.Espace(3 * s);
    pile.Texte(QStringLiteral("Personnel hospitalisé à la table commune"), titre,
               TAlignement::Centre);
    QStringList personnes{EnteteEffectifs()};
    for (const THospitaliseJour& p : bloc.hospitalises) {
        // A long name goes on over further lines of the name column, never cut.
        const QStringList nom = LignesNom(p.nom.simplified(), kLargeurCategorie);
        personnes << nom.value(0).leftJustified(kLargeurCategorie) + Present(p.m1) + Present(p.m2) +
                         Present(p.m4);
        for (qsizetype i = 1; i < nom.size(); ++i) {
            personnes << QStringLiteral("  ") + nom[i];
        }
    }
    pile.Texte(personnes.join(QLatin1Char('\n')), fixe);
    pile.Espace(3 * s);
    pile.Texte(QStringLiteral("Dépense par personne nourrie"), titre, TAlignement::Centre);
    pile.Texte(QStringLiteral("Valeur des sorties de la journée / Moyenne des personnes nourries"),
               texte, TAlignement::Centre);
    // `valeurSorties` is already net of losses. With 12000 net and 500 lost, the sum gives back
    // 12500, the total printed under the sheet's exit value column. The cost line that follows
    // uses the 12000.
    if (bloc.pertes > 0) {
        // The exit column holds the losses too: they come off before the cost per person.
        pile.Texte(QStringLiteral("Sorties ") + FormatMontant(bloc.valeurSorties + bloc.pertes) +
                       QStringLiteral(" dont pertes ") + FormatMontant(bloc.pertes) +
                       QStringLiteral(" (hors consommation)"),
                   texte, TAlignement::Centre);
    }
    pile.Texte(LigneDepense(bloc), gras, TAlignement::Centre);
}

void BlocDroit(TEtatFeuille& st, TBande& b, const TGeometrieFeuille& g, const TBlocJournee& bloc,
               double x, double largeur, double hauteur) {
    // A day with long menus or many hospitalised persons gets a smaller block rather than one
    // that runs past the foot of the page.
    double k = 1;
    // The block is measured again at each size because a smaller font also wraps differently, so
    // its height cannot be derived by proportion. Each pass takes off 7 %. The second condition
    // ends the search after at most 17 reductions, near 0.29, and that size is then used whatever
    // the height. The allowance of twice the scale leaves room for the frame.
    for (;;) {
        TPile mesure(nullptr, x, 0, largeur);
        EmpilerBloc(mesure, g, bloc, k);
        if (mesure.Y() + 2 * g.s <= hauteur || k < 0.3) {
            break;
        }
        k *= 0.93;
    }
    TPile pile(b, x, 0, largeur);
    EmpilerBloc(pile, g, bloc, k);
    // The pile's controls are remembered so that they can be hidden on later pages. The frame is
    // not made by the pile and has to be added to the list separately.
    st.bloc = pile.Controles();
    // A frame around the block.
    auto& cadre = b.Ajouter<TForme>(
        QRectF(x - 1.5 * g.s, -1 * g.s, largeur + 3 * g.s, pile.Y() + 2 * g.s), TForme::Rectangle);
    cadre.epaisseurMm = 0.3;
    st.bloc.push_back(&cadre);
}

std::unique_ptr<TEtat> FeuilleConsommation(std::deque<TLigneFeuille> lignes,
                                           const TBlocJournee& bloc, const QDate& jour,
                                           const TGeometrieFeuille& g) {
    auto e = std::make_unique<TEtat>();
    e->titre = QStringLiteral("FEUILLE DE CONSOMMATION JOURNALIERE");
    e->papier = g.papier;
    e->orientation = QPageLayout::Portrait;
    e->margesMm = {kMarge, kMarge, kMarge, kMarge};
    const QSizeF papier = e->TaillePapierMm();
    const double largeur = papier.width() - 2 * kMarge;
    const TBande& entete =
        EnTetePage(*e, largeur, g.s, e->titre, QStringLiteral("Journée du ") + DateCourte(jour));
    // What remains under the header, less half a millimetre, so that the band does not exceed the
    // page.
    const double hauteur = papier.height() - 2 * kMarge - entete.hauteur - 0.5;

    auto st = std::make_shared<TEtatFeuille>(std::move(lignes));
    // Page 1: the headings, its rows and the totals line; a continuation page also has the
    // carried line, and fewer rows.
    st->pas = (hauteur - g.hEntete - 1) / (g.capacite1 + 1.3);

    TBande& b = e->AjouterBande(TTypeBande::Detail, hauteur);
    // One band fills the whole page and is printed again for each page of rows, so each printing
    // must start on a new one.
    b.forcerNouvellePage = true;
    const double lTable = g.lNom + double(NombreColonnesFeuille) * g.lCol;
    st->grille = &b.Ajouter<TGrilleTableau>(QRectF(0, 0, lTable, hauteur));
    // Eight inner edges: the end of the label column and the seven boundaries between figure
    // columns. The outer edges come from the grid's own frame.
    std::vector<double> bords{g.lNom};
    for (int c = 1; c < NombreColonnesFeuille; ++c) {
        bords.push_back(g.lNom + c * g.lCol);
    }
    st->grille->verticales = bords;
    // The vertical rules start under the headings; higher up they would cut through the merged
    // ENTREES and SORTIES boxes.
    st->grille->hautVerticales = g.hEntete;

    // Column headings: two levels over the entries and the exits.
    const QFont fEntete = Police(kFamilleEtroite, g.pEntete, true);
    auto enteteColonne = [&](double x, double y, double l, double h, const QString& t) {
        auto& lib = Libelle(b, {x, y, l, h}, t, fEntete, TAlignement::Centre, BordTous);
        lib.retourLigne = true;
    };
    // Single headings take the full height, while grouped ones split it: on A4, 7.5 mm for the
    // group title across two columns and 7.5 mm for each heading below.
    const double h = g.hEntete;
    auto xCol = [&](int c) { return g.lNom + c * g.lCol; };
    enteteColonne(0, 0, g.lNom, h, QStringLiteral("Désignation des Denrées"));
    enteteColonne(xCol(0), 0, g.lCol, h, QStringLiteral("Magasin de la veille"));
    enteteColonne(xCol(1), 0, 2 * g.lCol, h / 2, QStringLiteral("ENTREES"));
    enteteColonne(xCol(1), h / 2, g.lCol, h / 2, QStringLiteral("Quantités"));
    enteteColonne(xCol(2), h / 2, g.lCol, h / 2, QStringLiteral("P.U"));
    enteteColonne(xCol(3), 0, g.lCol, h,
                  // A break allowed after the "+" keeps the heading inside its column.
                  QStringLiteral("Magasin de la veille+\u200BEntrées du jour"));
    enteteColonne(xCol(4), 0, 2 * g.lCol, h / 2, QStringLiteral("SORTIES"));
    enteteColonne(xCol(4), h / 2, g.lCol, h / 2, QStringLiteral("Quantités"));
    enteteColonne(xCol(5), h / 2, g.lCol, h / 2, QStringLiteral("P.U"));
    enteteColonne(xCol(6), 0, g.lCol, h, QStringLiteral("Valeur des sorties de la Journée"));
    enteteColonne(xCol(7), 0, g.lCol, h, QStringLiteral("Restes à la fin de la journée Quantités"));

    const QFont fTable = Police(kFamilleEtroite, g.pTable);
    const QFont fTotal = Police(kFamilleEtroite, g.pTable, true);
    // The columns are created with no height: their top and height depend on whether the page has
    // a carried line, so the page callback sets both.
    st->noms = &b.Ajouter<TMemoLignes>(QRectF(0, h, g.lNom, 0), st->pas);
    st->noms->police = fTable;
    for (int c = 0; c < NombreColonnesFeuille; ++c) {
        auto& m = b.Ajouter<TMemoLignes>(QRectF(xCol(c), h, g.lCol, 0), st->pas);
        m.police = fTable;
        m.alignement = TAlignement::Droite;
        st->colonnes[size_t(c)] = &m;
    }
    // The carried line and the totals line share one layout, nine labels each. Their vertical
    // place is set later by PlacerLigne.
    for (auto* ligne : {&st->report, &st->totaux}) {
        for (int c = 0; c <= NombreColonnesFeuille; ++c) {
            const double x = c == 0 ? 0 : xCol(c - 1);
            const double l = c == 0 ? g.lNom : g.lCol;
            // Figures in the regular weight: a total in the millions still fits its column.
            auto& lib = Libelle(b, {x + 0.5, 0, l - 1.0, st->pas}, {}, c == 0 ? fTotal : fTable,
                                c == 0 ? TAlignement::Gauche : TAlignement::Droite);
            (*ligne)[size_t(c)] = &lib;
        }
    }
    // On A4 the table takes 138 mm. The block starts at 141 mm and is 51.5 mm wide, which lets its
    // frame, 1.5 mm beyond on each side, end at the 194 mm edge.
    BlocDroit(*st, b, g, bloc, lTable + 3 * g.s, largeur - lTable - 4.5 * g.s, hauteur);

    // The first page is granted even without rows, so an empty day still prints its headings,
    // block and zero totals. After that, a page is asked for while rows remain: 120 rows on A4
    // make pages of 58, 56 and 6.
    e->BesoinDonnees = [st](TEtat&) { return st->page == 0 || st->feuille.RestentLignes(); };
    // Refills the same controls for the page about to print. The state is captured as a shared
    // pointer and the geometry by copy, because this runs after the building function has
    // returned.
    b.AvantImpression = [st, g, h](TBande&, bool&) {
        const bool suite = st->page > 0;
        ++st->page;
        // The page number must be read before it is incremented, and the rows taken once per page,
        // since this call removes them from the queue and moves the carried totals forward.
        TPageFeuille p = st->feuille.RemplirPageFeuille(suite ? g.capaciteSuite : g.capacite1);
        const double pas = st->pas;
        double y = h;
        // The carried line is placed on each page but hidden where there is nothing to carry; only
        // when it shows do the rows start one step lower.
        PlacerLigne(st->report, y, pas, p.report.has_value());
        if (p.report) {
            st->report[0]->texte = QString::fromUtf8(kLibelleReport);
            for (int c = 0; c < NombreColonnesFeuille; ++c) {
                st->report[size_t(c + 1)]->texte = (*p.report)[size_t(c)];
            }
            y += pas;
        }
        const int capacite = suite ? g.capaciteSuite : g.capacite1;
        st->noms->cadre.moveTop(y);
        // The height follows the page's capacity, not its number of rows, so the last page keeps
        // its empty ruled rows and its totals stay at the foot.
        st->noms->cadre.setHeight(capacite * pas);
        st->noms->lignes = p.libelles;
        for (int c = 0; c < NombreColonnesFeuille; ++c) {
            TMemoLignes* m = st->colonnes[size_t(c)];
            m->cadre.moveTop(y);
            m->cadre.setHeight(capacite * pas);
            m->lignes = p.colonnes[size_t(c)];
        }
        const double yTotaux = y + capacite * pas;
        PlacerLigne(st->totaux, yTotaux, pas * 1.3, true);
        // Asked after this page's rows have been removed: if some remain, the foot is a subtotal
        // to carry over, otherwise it is the final total.
        st->totaux[0]->texte =
            QString::fromUtf8(st->feuille.RestentLignes() ? kLibelleReport : kLibelleTotaux);
        for (int c = 0; c < NombreColonnesFeuille; ++c) {
            st->totaux[size_t(c + 1)]->texte = p.totaux[size_t(c)];
        }
        TGrilleTableau& grille = *st->grille;
        grille.cadre.setHeight(yTotaux + pas * 1.3);
        grille.horizontales.clear();
        // Starts at 1 because the rule at the top of the first row is among the heavy ones below.
        for (int i = 1; i < capacite; ++i) {
            grille.horizontales.push_back(y + i * pas);
        }
        // Without a carried line, `h` and `y` are equal and the same rule is drawn twice, which
        // does not show.
        grille.horizontalesFortes = {h, y, yTotaux};
        // The block belongs to the first page; continuation pages leave its place blank.
        for (TControle* c : st->bloc) {
            c->visible = !suite;
        }
    };
    return e;
}

} // namespace

// The A4 and A3 sheets differ only in the geometry passed on.
std::unique_ptr<TEtat> QRep_feuille_consommation_journaliere_a4(std::deque<TLigneFeuille> lignes,
                                                                const TBlocJournee& bloc,
                                                                const QDate& jour) {
    return FeuilleConsommation(std::move(lignes), bloc, jour, kFeuilleA4);
}

std::unique_ptr<TEtat> QRep_feuille_consommation_journaliere_a3(std::deque<TLigneFeuille> lignes,
                                                                const TBlocJournee& bloc,
                                                                const QDate& jour) {
    return FeuilleConsommation(std::move(lignes), bloc, jour, kFeuilleA3);
}

// ---- the crédence sheet ----

std::unique_ptr<TEtat> QRep_feuille_consommation(const std::vector<TMouvementJour>& mouvements,
                                                 const TBlocJournee& bloc, const QDate& jour,
                                                 const QDate& faitLe) {
    auto e = std::make_unique<TEtat>();
    e->titre = QStringLiteral("FEUILLE DE CREDENCE");
    e->papier = TEtat::TPapier::A4;
    e->orientation = QPageLayout::Landscape;
    e->margesMm = {kMarge, kMarge, kMarge, kMarge};
    const double largeur = 297 - 2 * kMarge;
    EnTetePage(*e, largeur, 1, e->titre, QStringLiteral("de la Journée du ") + DateCourte(jour));

    // Entries on the left and exits on the right, side by side from the top.
    QList<QStringList> entrees, sorties;
    // An absent quantity or price prints as zero rather than leaving a hole in the row.
    auto montant = [](const std::optional<double>& v) {
        return v ? FormatMontant(*v) : QStringLiteral("0.00");
    };
    for (const TMouvementJour& m : mouvements) {
        const QStringList ligne{QString::number(m.code_art), m.designation, montant(m.quantite),
                                montant(m.pu)};
        // The operation code decides the side: 10 goes to the entries, 20 to 24 to the exits, and
        // a movement with another code is not printed.
        if (m.nat_op == 10) {
            entrees << ligne;
        } else if (m.nat_op >= 20 && m.nat_op <= 24) {
            sorties << ligne;
        }
    }
    auto source =
        std::make_shared<TSourceTable>(QStringList{"ce", "de", "qe", "pe", "cs", "ds", "qs", "ps"});
    // A day without movement still shows its empty columns.
    const qsizetype n = std::max<qsizetype>({entrees.size(), sorties.size(), 1});
    for (qsizetype i = 0; i < n; ++i) {
        QVariantList v;
        // Each row joins the i-th entry and the i-th exit, which are otherwise unrelated. With 3
        // entries and 5 exits there are 5 rows, the last two with four empty texts on the left, so
        // that a row always has the eight values the columns expect.
        for (const QList<QStringList>* cote : {&entrees, &sorties}) {
            const QStringList l = i < cote->size() ? (*cote)[i] : QStringList(4);
            for (const QString& t : l) {
                v << t;
            }
        }
        source->AjouterLigne(v);
    }
    e->source = source.get();

    // Shared by three callbacks: cleared when the report starts, set by the second part, and read
    // by the column headings, which must not appear above the menus. The first callback also
    // captures `source` because the report holds just a plain pointer to the rows.
    auto secondePartie = std::make_shared<bool>(false);
    e->AvantImpression = [source, secondePartie](TEtat&) { *secondePartie = false; };

    const double moitie = (largeur - 5) / 2;
    // The designation takes what the fixed columns leave: each half is (281 - 5) / 2 = 138 mm, so
    // it gets 66 mm.
    const double lColonnes[] = {14, moitie - 14 - 28 - 30, 28, 30};
    const QString titres[] = {QStringLiteral("Code"), QStringLiteral("Désignation des Denrées"),
                              QStringLiteral("Quantités"), QStringLiteral("Prix Unitaire")};
    const TAlignement alignements[] = {TAlignement::Centre, TAlignement::Gauche,
                                       TAlignement::Droite, TAlignement::Droite};
    TBande& entetes = e->AjouterBande(TTypeBande::EnTeteColonnes, 13);
    entetes.AvantImpression = [secondePartie](TBande&, bool& imprimer) {
        imprimer = !*secondePartie;
    };
    TBande& detail = e->AjouterBande(TTypeBande::Detail, 5);
    const QFont fEntete = Police(kFamille, 8, true);
    const QFont fLigne = Police(kFamille, 8);
    const char* const champs[2][4] = {{"ce", "de", "qe", "pe"}, {"cs", "ds", "qs", "ps"}};
    for (int cote = 0; cote < 2; ++cote) {
        // The second half starts after the first and a gap of 5 mm.
        double x = cote * (moitie + 5);
        Libelle(entetes, {x, 1, moitie, 5.5},
                cote == 0 ? QStringLiteral("ENTREES") : QStringLiteral("SORTIES"),
                Police(kFamille, 9, true), TAlignement::Centre, BordTous);
        for (int c = 0; c < 4; ++c) {
            Libelle(entetes, {x, 6.5, lColonnes[c], 6.5}, titres[c], fEntete, TAlignement::Centre,
                    BordTous);
            auto& champ = detail.Ajouter<TChampDonnees>(QRectF(x + 1, 0, lColonnes[c] - 2, 5),
                                                        QString::fromUtf8(champs[cote][c]));
            champ.police = fLigne;
            champ.alignement = alignements[c];
            auto& regle = detail.Ajouter<TLibelle>(QRectF(x, 0, lColonnes[c], 5), QString());
            regle.bordures = BordGauche | BordDroit | BordBas;
            x += lColonnes[c];
        }
    }

    // The second part, on a page of its own: the menus, the headcounts, the place and day.
    TBande& suite = e->AjouterBande(TTypeBande::Resume, 150);
    suite.forcerNouvellePage = true;
    // The flag has to be set before the new page asks for its column headings.
    suite.AvantImpression = [secondePartie](TBande&, bool&) { *secondePartie = true; };
    const double lGauche = 130;
    TPile menu(suite, 0, 4, lGauche);
    menu.Texte(QStringLiteral("M E N U"), Police(kFamille, 12, true), TAlignement::Centre);
    menu.Espace(3);
    // The numbers are positions in `bloc.menus`; position 2, the snack, is not printed on this
    // sheet.
    const std::pair<const char*, int> repas[] = {
        {"Petit Déjeuner", 0}, {"Déjeuner", 1}, {"Dîner", 3}};
    for (const auto& [nom, r] : repas) {
        menu.Texte(QString::fromUtf8(nom), Police(kFamille, 9, true));
        menu.Texte(bloc.menus[size_t(r)], Police(kFamille, 9), TAlignement::Gauche, 4);
        menu.Espace(3);
    }
    // The headcounts start 15 mm to the right of the menus and use the rest of the width. Both
    // piles begin at the same height and grow independently.
    TPile effectifs(suite, lGauche + 15, 4, largeur - lGauche - 15);
    effectifs.Texte(QStringLiteral("Effectifs de la Journée"), Police(kFamille, 12, true),
                    TAlignement::Centre);
    effectifs.Espace(3);
    effectifs.Texte(EnteteEffectifs() + QLatin1Char('\n') + bloc.effectifs.join(QLatin1Char('\n')),
                    Police(kFamilleFixe, 8.5));
    // The signature part goes below the longer of the two columns, so long menus push it down
    // instead of running into it.
    double y = std::max(menu.Y(), effectifs.Y()) + 12;
    // "Fait A ....  Le ....": the town and the day written over the dotted places.
    const QFont fFait = Police(kFamille, 10);
    const double xFait = largeur - 150;
    Libelle(suite, {xFait, y, 14, 6}, QStringLiteral("Fait A"), fFait);
    // The dots sit 0.8 mm low and the town 0.8 mm high, so the text reads as if written on the
    // dotted line. The day is placed the same way.
    Libelle(suite, {xFait + 14, y + 0.8, 70, 6}, QString(28, QLatin1Char('.')), fFait);
    Libelle(suite, {xFait + 16, y - 0.8, 66, 6}, IdentiteOrganisme().ville,
            Police(kFamille, 10, true));
    Libelle(suite, {xFait + 86, y, 8, 6}, QStringLiteral("Le"), fFait);
    Libelle(suite, {xFait + 94, y + 0.8, 56, 6}, QString(24, QLatin1Char('.')), fFait);
    Libelle(suite, {xFait + 96, y - 0.8, 52, 6}, DateCourte(faitLe), Police(kFamille, 10, true));
    y += 14;
    Libelle(suite, {10, y, 80, 6}, QStringLiteral("Le Cuisinier"), Police(kFamille, 10, true),
            TAlignement::Centre);
    Libelle(suite, {largeur - 90, y, 80, 6}, QStringLiteral("Le Magasinier"),
            Police(kFamille, 10, true), TAlignement::Centre);
    // The height given at creation was provisional; the real one is known once the texts are
    // stacked, with 30 mm kept under the two titles for the signatures.
    suite.hauteur = y + 30;
    return e;
}
