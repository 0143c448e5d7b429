// The weekly menu: the printed layout, and the Arabic and French word-processor documents.

#include "UBureautiqueCommun.h"
#include "UCVLocale.h"
#include "UDocumentsBureautique.h"

#include "TQuery.h"
#include "UCVDialogs.h"
#include "UDB.h"
#include "UDocument.h"
#include "UEtat.h"
#include "UIdentiteOrganisme.h"
#include "UMSWinWord.h"
#include "UMenuHebdomadaire.h"

#include <QFileInfo>

#include <array>

namespace {

// Lays out seven days of breakfast, lunch and dinner texts, either as a printed report or in an
// Arabic or French word-processor template. The model number in the parameters picks the route: 1
// and 2 go to the word processor, any other value to the report. All routes hold the texts in one
// grid indexed from 0 by day, then by meal. The grid is read from the stored menus by date or, for
// an interactive word-processor document, from an editing window. The report fills its cells
// through callbacks while it runs, so the grid must stay alive until it has been shown.
constexpr int kJours = 7;
using TMenusSemaine = std::array<std::array<QString, 3>, kJours>;

// Packs a date into one integer whose order is the date order: 5 March 2024 gives 20240305. The
// query builds the same number from date_menu, so the two formulas must stay alike.
int Jour8(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The breakfast, lunch and dinner texts stored for the seven days from `du`. A stored menu
// fills the row of its distance from `du`, whatever weekday it falls on.
TMenusSemaine MenusEnregistres(const QDate& du, const QDate& au) {
    TMenusSemaine menus;
    std::unique_ptr<TQuery> q = fdb->Requete(
        QStringLiteral(" select * from menu_menu where "
                       "(year(date_menu)*10000+month(date_menu)*100+day(date_menu))>=? and "
                       "(year(date_menu)*10000+month(date_menu)*100+day(date_menu))<=? "
                       "order by date_menu;"),
        {Jour8(du), Jour8(au)});
    // A failed query returns the grid with its 21 texts empty, just as a week without stored menus
    // does.
    if (!q) {
        return menus;
    }
    for (q->First(); !q->Eof(); q->Next()) {
        const QDate jour = q->FieldByName(QStringLiteral("date_menu")).AsDate();
        const qint64 i = du.daysTo(jour);
        // Keeps the index inside the grid. With `du` on the 3rd, a menu of the 5th goes to index
        // 2; one of the 10th would be index 7 and is skipped, so a longer period shows its first
        // seven days only. If two rows carry the same date, the later one read replaces the
        // earlier.
        if (i < 0 || i >= kJours) {
            continue;
        }
        auto& ligne = menus[static_cast<std::size_t>(i)];
        ligne[0] = q->FieldByName(QStringLiteral("menu1")).AsString();
        ligne[1] = q->FieldByName(QStringLiteral("menu2")).AsString();
        // Dinner is stored in menu4, so the third place of the grid does not come from menu3.
        ligne[2] = q->FieldByName(QStringLiteral("menu4")).AsString();
    }
    return menus;
}

// Without a size or bold, the label's font is left alone; bold without a size uses 9 points. The
// returned reference lets the caller go on adjusting the label, as the column heads do with their
// borders.
TLibelle& Libelle(TBande& bande, QRectF cadre, const QString& texte,
                  TAlignement alignement = TAlignement::Gauche, int taille = 0, bool gras = false) {
    TLibelle& l = bande.Ajouter<TLibelle>(cadre, texte);
    l.alignement = alignement;
    if (taille > 0 || gras) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(taille > 0 ? taille : 9);
        f.setBold(gras);
        l.police = f;
    }
    return l;
}

bool MenuImprime(const TParametresEdition& p, TContexteDocument& ctx) {
    const TMenusSemaine menus = MenusEnregistres(p.periode_du, p.periode_au);
    TEtat etat;
    etat.titre = QStringLiteral("MENU HEBDOMADAIRE");
    etat.orientation = QPageLayout::Landscape;
    etat.police = QFont(QStringLiteral("DejaVu Sans"), 9);
    const double largeur = 277;

    TBande& titre = etat.AjouterBande(TTypeBande::Titre, 48);
    Libelle(titre, {0, 0, largeur, 6},
            QStringLiteral("REPUBLIQUE ALGERIENNE DEMOCRATIQUE ET POPULAIRE"), TAlignement::Centre,
            10, true);
    TLibelle& l1 = Libelle(titre, {0, 8, 160, 5}, {});
    TLibelle& l2 = Libelle(titre, {0, 13, 160, 5}, {});
    TLibelle& l3 = Libelle(titre, {0, 18, 160, 5}, {}, TAlignement::Gauche, 9, true);
    // The three labels above are created empty, and their addresses are passed here so that their
    // texts can be set.
    EnTeteOrganisme(&l1, &l2, &l3, QStringLiteral("FR"));
    Libelle(titre, {0, 28, largeur, 9}, QStringLiteral("MENU HEBDOMADAIRE"), TAlignement::Centre,
            16, true);
    Libelle(titre, {0, 39, largeur, 6},
            QStringLiteral("Journée du ") + DateCourte(p.periode_du) + QStringLiteral("  au ") +
                DateCourte(p.periode_au),
            TAlignement::Centre, 10, true);

    // Each column starts where the previous one ends, and the last ends at 197 + 80 = 277, the
    // width used for the titles. Change x, w and largeur together.
    const std::array<double, 4> x = {0, 37, 117, 197};
    const std::array<double, 4> w = {37, 80, 80, 80};
    TBande& colonnes = etat.AjouterBande(TTypeBande::EnTeteColonnes, 8);
    const QStringList entetes = {QString(), QStringLiteral("Petit Déjeuner"),
                                 QStringLiteral("Déjeuner"), QStringLiteral("Dîner")};
    for (std::size_t c = 0; c < 4; ++c) {
        TLibelle& l =
            Libelle(colonnes, {x[c], 0, w[c], 8}, entetes[int(c)], TAlignement::Centre, 10, true);
        l.bordures = BordTous;
    }

    const double hauteur = 15;
    TBande& detail = etat.AjouterBande(TTypeBande::Detail, hauteur);
    // Keeps the text memo of each column, not its frame, for the detail callback to fill on every
    // row.
    std::array<TMemo*, 4> cases{};
    QFont jour(QStringLiteral("DejaVu Sans"), 10);
    jour.setBold(true);
    for (std::size_t c = 0; c < 4; ++c) {
        // The frame, and the text a little inside it; a long meal makes the whole row taller.
        auto& cadre = detail.Ajouter<TMemo>(QRectF(x[c], 0, w[c], hauteur));
        cadre.etirer = true;
        cadre.bordures = BordTous;
        auto& texte = detail.Ajouter<TMemo>(QRectF(x[c] + 1.5, 1, w[c] - 3, hauteur - 2));
        texte.etirer = true;
        texte.alignement = c == 0 ? TAlignement::Centre : TAlignement::Gauche;
        if (c == 0) {
            texte.police = jour;
        }
        cases[c] = &texte;
    }
    // Names follow the row number, not the date: the first row is labelled Dimanche whatever
    // periode_du is.
    static const char* const kJoursSemaine[kJours] = {"Dimanche", "Lundi",    "Mardi", "Mercredi",
                                                      "Jeudi",    "Vendredi", "Samedi"};
    int rang = 0;
    // Puts the counter back to the first day at the start of a run, otherwise a second run would
    // find no rows left.
    etat.AvantImpression = [&rang](TEtat&) { rang = 0; };
    // The counter is tested, then raised. It accepts 0 to 6, giving seven rows, and the eighth
    // call sees 7 and stops.
    etat.BesoinDonnees = [&rang](TEtat&) { return rang++ < kJours; };
    // The counter has already moved on when a row is printed, hence rang - 1: on the first row
    // rang is 1 and i is 0. The callback captures locals by reference, which works because the
    // report is shown before this function returns.
    detail.AvantImpression = [&](TBande&, bool&) {
        const int i = rang - 1;
        cases[0]->lignes = {QString::number(i + 1) + QStringLiteral(" - ") +
                            QString::fromLatin1(kJoursSemaine[i])};
        for (std::size_t c = 0; c < 3; ++c) {
            cases[c + 1]->lignes = {menus[static_cast<std::size_t>(i)][c]};
        }
    };

    TBande& resume = etat.AjouterBande(TTypeBande::Resume, 16);
    // Organisation type 4 has two signatories on each side; the others have one on each side.
    const bool gerant = fdb->organisme == 4;
    const QString blancs(18, QLatin1Char(' '));
    Libelle(resume, {10, 8, 110, 6},
            gerant ? QStringLiteral("GERANT") + blancs + QStringLiteral("LE MEDECIN")
                   : QStringLiteral("MEDECIN"),
            TAlignement::Gauche, 10, true);
    Libelle(resume, {150, 8, 120, 6},
            gerant ? QStringLiteral("D.A.F") + blancs + QStringLiteral("  , LE DIRECTEUR")
                   : QStringLiteral(", LE DIRECTEUR"),
            TAlignement::Droite, 10, true);
    return ctx.Montrer(etat);
}

// Gathers the texts first and opens the template only afterwards, so giving up in the editing
// window leaves no document open. The dates are local copies handed to that window, and the
// heading is written from them after it closes. Returns false when the window is abandoned, the
// template is absent or it cannot be opened.
bool MenuWord(const TParametresEdition& p, TContexteDocument& ctx, bool arabe) {
    QDate du = p.periode_du;
    QDate au = p.periode_au;
    TMenusSemaine menus;
    if (ctx.Interactif()) {
        QStringList textes;
        if (!EditerMenuHebdomadaire(arabe ? QStringLiteral("AR") : QStringLiteral("FR"), du, au,
                                    textes, ctx.Parent())) {
            return false;
        }
        for (int jour = 1; jour <= kJours; ++jour) {
            for (int repas = 1; repas <= 3; ++repas) {
                // The window counts days and meals from 1, the grid from 0. An index beyond the
                // end of the list yields an empty text instead of a failure.
                menus[std::size_t(jour - 1)][std::size_t(repas - 1)] =
                    textes.value(TFMenuHebdomadaire::Index(jour, repas));
            }
        }
    } else {
        // Without a window the texts are the stored menus of the period.
        menus = MenusEnregistres(du, au);
    }
    const QString modele = CheminModele(arabe ? QStringLiteral("\\modeles\\menuh.rtf")
                                              : QStringLiteral("\\modeles\\menuh_fr.rtf"));
    TMSWinWord word;
    if (!QFileInfo(modele).isFile()) {
        AfficherMessage(QStringLiteral("Fichier ") + modele + QStringLiteral(" inexistant !   "));
        return false;
    }
    if (!word.OuvrirDocument(modele)) {
        AfficherErreur(word.Erreur());
        return false;
    }
    const TIdentiteOrganisme id = IdentiteOrganisme();
    word.TitreFenetre(QStringLiteral("MENU HEBDOMADAIRE"));
    word.DefinirJournee(du);
    if (arabe) {
        // The arguments are the table, the row, the text and then the column. The two templates
        // keep the ministry and the establishment on different rows, hence the two branches.
        word.EcrireCelluleTableau(1, 1, LigneMinistere(id, kEditionAR), 1);
        word.EcrireCelluleTableau(1, 2, LigneEtablissement(id, kEditionAR), 1);
    } else {
        word.EcrireCelluleTableau(1, 2, LigneMinistere(id, kEditionFR), 1);
        word.EcrireCelluleTableau(1, 5, LigneEtablissement(id, kEditionFR), 1);
    }
    word.EcrireCelluleTableau(2, 1, DateCourte(du), 2);
    word.EcrireCelluleTableau(2, 1, DateCourte(au), 4);
    // Meals 1, 2, 3 go right to left on both documents: columns 2, 3, 4 of the Arabic table
    // (whose first column is on the right), 3, 2, 1 of the French one.
    const std::array<int, 3> colonnes =
        arabe ? std::array<int, 3>{2, 3, 4} : std::array<int, 3>{3, 2, 1};
    for (int jour = 1; jour <= kJours; ++jour) {
        for (int repas = 1; repas <= 3; ++repas) {
            // Row 1 of the third table is left alone, so day 1 goes to row 2 and day 7 to row 8.
            // On the French document the breakfast of day 1 goes to row 2, column 3.
            word.EcrireCelluleTableau(3, jour + 1,
                                      menus[std::size_t(jour - 1)][std::size_t(repas - 1)],
                                      colonnes[std::size_t(repas - 1)]);
        }
    }
    return TerminerDocumentWord(word, ctx);
}

} // namespace

bool MenuHebdomadaire(const TParametresEdition& p, TContexteDocument& ctx) {
    switch (p.modele) {
    case 1:
        return MenuWord(p, ctx, true);
    case 2:
        return MenuWord(p, ctx, false);
    default:
        return MenuImprime(p, ctx);
    }
}
