// qorda-cli sheet / month / history / menu: the day's balances, the monthly summary, the store
// history and the day's menu figures of a management file.

#include "CliCommand.h"
#include "CliSession.h"
#include "EDatabaseError.h"
#include "JsonOrdonne.h"
#include "UBalancesFdb.h"
#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UChamps.h"
#include "UDB.h"
#include "UDepenseMensuelle.h"
#include "UHistorique.h"
#include "UListeDenrees.h"
#include "UMenuJour.h"

#include <QFileInfo>
#include <QHash>

#include <optional>

namespace {

using cli::TReportsSession;

// JSON output takes its dates from here, in one fixed form, while the text tables write
// dd/MM/yyyy. An invalid QDate comes out as an empty string.
QString isoDate(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Days are read as the program reads them (dd/mm/yyyy, short forms, ISO).
std::optional<QDate> lireDate(const QString& texte) {
    // TexteEnDate signals unreadable text through an invalid QDate. Turning that into an empty
    // optional makes the caller test it before using the day.
    const QDate d = TexteEnDate(texte);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// The arguments every report takes: FILE [DATE] [--json].
struct Arguments {
    QString fichier;
    // Stays an invalid QDate when the report takes no date, as for history, which still hands it
    // to Ouvrir.
    QDate jour;
    bool json = false;
};

// Sorts the arguments into the --json flag and the positional ones, then requires an exact number
// of the latter. An empty result means the message is already on io.err, so the callers just
// return BadInput. The usage text is the constant each command also registers at the end of the
// file.
std::optional<Arguments> lireArguments(const QStringList& args, bool avecDate, const char* usage,
                                       cli::Io& io) {
    Arguments a;
    QStringList positions;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--json")) {
            // The flag is accepted at any place, even before FILE, and repeating it changes
            // nothing.
            a.json = true;
        } else {
            // Everything else counts as a position, unknown options included. "sheet f 01/02/2024
            // --jsn" therefore has three positions instead of two and ends in the usage line, so a
            // mistyped option is not silently ignored.
            positions << arg;
        }
    }
    // The count must match exactly: a date given to history makes two positions where one is
    // expected, and is refused.
    if (positions.size() != (avecDate ? 2 : 1)) {
        io.err << "Usage: qorda-cli " << usage << "\n";
        return std::nullopt;
    }
    a.fichier = positions[0];
    if (avecDate) {
        const auto d = lireDate(positions[1]);
        if (!d) {
            io.err << "qorda-cli: \"" << positions[1]
                   << "\" is not a date (dd/mm/yyyy or yyyy-mm-dd)\n";
            return std::nullopt;
        }
        a.jour = *d;
    }
    return a;
}

void ecrireJson(cli::Io& io, const JValeur& o) {
    io.out << o.texte();
}

// For the text tables only. The JSON branches pass the unformatted doubles, so that a reader gets
// numbers rather than formatted amounts.
QString m(double v) {
    return FormatMontant(v);
}

// Fixed-width columns: a positive width aligns right, a negative one left. Texts are joined,
// never substituted, so a designation holding "%1" stays as it is.
struct Col {
    QString texte;
    // Counted in characters, not bytes, which is why accented labels are decoded to QString before
    // they get here.
    int largeur;
};
// Builds one table line: each cell is padded to its width, cells are parted by one space and a
// newline ends the line. For example {"Art", 5} and {"Riz", -6} give "  Art Riz   ". A header and
// its rows line up only if both use the same list of widths.
QString ligne(std::initializer_list<Col> cols) {
    QString out;
    for (const Col& c : cols) {
        // Tests the text built so far rather than a column index. This works because a first cell
        // of non-zero width is padded, and so is never empty even when its text is.
        if (!out.isEmpty()) {
            out += u' ';
        }
        // Neither call truncates: a text longer than its column is kept whole and pushes the rest
        // of the line to the right. Callers that can meet long texts cut them first, as with
        // left(30) for the designations.
        out +=
            c.largeur < 0 ? c.texte.leftJustified(-c.largeur) : c.texte.rightJustified(c.largeur);
    }
    return out + u'\n';
}

// ---- sheet ----

constexpr const char* kUsageSheet = "sheet FILE DATE [--json]  the day's stock balances";

// Opens the session, loads the balances up to the day, checks the session again, and only then
// writes, as JSON or as a table followed by the store's value. Each failure returns before
// anything reaches io.out.
int runSheet(const QStringList& args, cli::Io& io) {
    const auto a = lireArguments(args, true, kUsageSheet, io);
    if (!a) {
        return cli::BadInput;
    }
    TReportsSession session(io.err);
    if (!session.Ouvrir(a->fichier, a->jour, false, true)) {
        return session.CodeSortie();
    }
    // One day is shown: the index stops at it.
    TListeDenrees liste(nullptr, a->jour, TListeDenrees::Portee::JusquAuJour);
    // Placed after the list is built and before its figures are used: if the check fails, the
    // command ends with the session's exit code and prints no balance.
    if (!session.Verifier()) {
        return session.CodeSortie();
    }
    std::vector<TBilanDenree> bilans = liste.Records();
    // Sorts the local vector, leaving the list itself as it is. Both outputs then show the
    // articles by ascending code.
    std::sort(bilans.begin(), bilans.end(),
              [](const TBilanDenree& x, const TBilanDenree& y) { return x.CODE_ART < y.CODE_ART; });
    const auto designations = session.Designations();
    const auto& t = liste.Totals();
    // The store's value is carried through the day from the totals: 1000 the day before with 250
    // of entries gives a total of 1250, and 300 of exits leaves 950 at the end of the day. Both
    // outputs use these same three variables, so they cannot disagree.
    const double valeurVeille = TBilanDenree::Veille(t, TBilanDenree::ValOuverture);
    const double total = valeurVeille + t[TBilanDenree::ValEntreeJour];
    const double fin = total - t[TBilanDenree::ValSortieJour];

    if (a->json) {
        JValeur articles = JValeur::tableau();
        for (const TBilanDenree& b : bilans) {
            articles.ajouter(JValeur::objet({
                {"code", b.CODE_ART},
                {"designation", designations.value(b.CODE_ART)},
                {"values", tableauJson(b.valeurs)},
                {"veille", b.QuantiteVeille()},
                {"entree", b[TBilanDenree::QteEntreeJour]},
                {"sortie", b[TBilanDenree::QteSortieJour]},
                {"restes", b.QuantiteRestes()},
            }));
        }
        // The date shown is the one the list worked on, not the argument as it was typed.
        ecrireJson(io, JValeur::objet({
                           {"date", isoDate(liste.WorkingDate())},
                           {"articles", articles},
                           {"totals", tableauJson(t)},
                           {"valeur_veille", valeurVeille},
                           {"valeur_entrees", t[TBilanDenree::ValEntreeJour]},
                           {"total", total},
                           {"valeur_sorties", t[TBilanDenree::ValSortieJour]},
                           {"valeur_fin", fin},
                       }));
        return cli::Ok;
    }
    io.out << "Journée du " << liste.WorkingDate().toString(QStringLiteral("dd/MM/yyyy")) << "\n";
    io.out << ligne({{QStringLiteral("Art"), 5},
                     {QStringLiteral("Désignations"), -30},
                     {QStringLiteral("Veille"), 14},
                     {QStringLiteral("Entrées"), 14},
                     {QStringLiteral("Sorties"), 14},
                     {QStringLiteral("Restes"), 14}});
    for (const TBilanDenree& b : bilans) {
        // The designation is cut to the column's 30 characters so that the quantities stay
        // aligned; the JSON carries it whole.
        io.out << ligne({{QString::number(b.CODE_ART), 5},
                         {designations.value(b.CODE_ART).left(30), -30},
                         {m(b.QuantiteVeille()), 14},
                         {m(b[TBilanDenree::QteEntreeJour]), 14},
                         {m(b[TBilanDenree::QteSortieJour]), 14},
                         {m(b.QuantiteRestes()), 14}});
    }
    io.out << "\nMagasin au " << liste.WorkingDate().toString(QStringLiteral("dd/MM/yyyy")) << "\n";
    const std::pair<const char*, double> lignes[] = {
        {"Valeur du magasin de la veille", valeurVeille},
        {"Valeur des Entrées de la journée", t[TBilanDenree::ValEntreeJour]},
        {"Total", total},
        {"Valeur des Sorties de la journée", t[TBilanDenree::ValSortieJour]},
        {"Valeur du magasin à ce jour", fin},
    };
    // The labels are UTF-8 byte strings. Without fromUtf8 an accented letter could count as more
    // than one character and shift the amounts.
    for (const auto& [libelle, valeur] : lignes) {
        io.out << "  "
               << ligne(
                      {{QStringLiteral("- ") + QString::fromUtf8(libelle), -38}, {m(valeur), 22}});
    }
    return cli::Ok;
}

// ---- month ----

constexpr const char* kUsageMonth = "month FILE DATE [--json]  the month's expense summary";

// Serves the days as well as the month's three summary totals, so all of them have the same keys.
// The headcount is an array of arrays, one per row of effectif.
JValeur jsonJour(const TDepenseJour& j) {
    JValeur effectifs = JValeur::tableau();
    // Within this loop the variable hides the function ligne, which cannot be called here.
    for (const auto& ligne : j.effectif) {
        effectifs.ajouter(tableauJson(ligne));
    }
    return JValeur::objet({
        {"day", j.jour},
        {"headcount", effectifs},
        {"meal_total", tableauJson(j.totalRepas)},
        {"value", tableauJson(j.valeur)},
        {"total_value", j.valeurTotale},
        {"lunch_and_dinner", j.dejeunerDiner},
        {"persons_fed", j.personnesNourries},
        {"cost_per_person", j.coutParPersonne},
        {"cost_per_meal", j.coutParRepas},
    });
}

// One row of the month table, for a numbered day or for a total. Its widths (18, four times 7, 16,
// 8, 12) repeat those of the header in runMonth, and the two must change together.
void texteJour(cli::Io& io, const QString& titre, const TDepenseJour& j) {
    io.out << ligne({{titre, -18},
                     {QString::number(j.totalRepas[0]), 7},
                     {QString::number(j.totalRepas[1]), 7},
                     {QString::number(j.totalRepas[2]), 7},
                     {QString::number(j.totalRepas[3]), 7},
                     {m(j.valeurTotale), 16},
                     {QString::number(j.personnesNourries), 8},
                     {m(j.coutParPersonne), 12}});
}

int runMonth(const QStringList& args, cli::Io& io) {
    const auto a = lireArguments(args, true, kUsageMonth, io);
    if (!a) {
        return cli::BadInput;
    }
    TReportsSession session(io.err);
    if (!session.Ouvrir(a->fichier, a->jour)) {
        return session.CodeSortie();
    }
    // Built only once Ouvrir has succeeded: it is given a date but no connection or session. The
    // date goes through ValiderDate first.
    const TDepense_Mensuelle mois(balances::ValiderDate(a->jour));
    if (a->json) {
        JValeur jours = JValeur::tableau();
        // Days are numbered from 1, and the result of Jour(n) is dereferenced without a test, so n
        // must stay between 1 and NombreJours().
        for (int n = 1; n <= mois.NombreJours(); ++n) {
            jours.ajouter(jsonJour(*mois.Jour(n)));
        }
        ecrireJson(io, JValeur::objet({
                           {"year", mois.Annee()},
                           {"month", mois.Mois()},
                           {"days", jours},
                           {"mois_en_cours", jsonJour(mois.MoisEnCours())},
                           {"mois_anterieurs", jsonJour(mois.MoisAnterieurs())},
                           {"cumul_annuel", jsonJour(mois.CumulAnnuel())},
                       }));
        return cli::Ok;
    }
    // The month is padded to two digits with a zero: March 2024 reads "Mois 03/2024".
    io.out << QStringLiteral("Mois %1/%2\n").arg(mois.Mois(), 2, 10, QChar(u'0')).arg(mois.Annee());
    io.out << ligne({{QStringLiteral("Jour"), -18},
                     {QStringLiteral("P.Déj"), 7},
                     {QStringLiteral("Déj"), 7},
                     {QStringLiteral("Gouter"), 7},
                     {QStringLiteral("Diner"), 7},
                     {QStringLiteral("Valeur"), 16},
                     {QStringLiteral("Pers."), 8},
                     {QStringLiteral("Coût/pers."), 12}});
    for (int n = 1; n <= mois.NombreJours(); ++n) {
        texteJour(io, QString::number(n), *mois.Jour(n));
    }
    texteJour(io, QStringLiteral("Mois en cours"), mois.MoisEnCours());
    texteJour(io, QStringLiteral("Mois antérieurs"), mois.MoisAnterieurs());
    texteJour(io, QStringLiteral("Cumul annuel"), mois.CumulAnnuel());
    return cli::Ok;
}

// ---- history ----

constexpr const char* kUsageHistory = "history FILE [--json]     the store's day-by-day value";

int runHistory(const QStringList& args, cli::Io& io) {
    const auto a = lireArguments(args, false, kUsageHistory, io);
    if (!a) {
        return cli::BadInput;
    }
    TReportsSession session(io.err);
    // No date was asked for, so the day passed here is the invalid default.
    if (!session.Ouvrir(a->fichier, a->jour)) {
        return session.CodeSortie();
    }
    // Takes no argument at all, so it depends on the session having been opened just before.
    const THistorique historique;
    if (a->json) {
        JValeur jours = JValeur::tableau();
        // The JSON gives the exits meal by meal, the losses and the headcounts; the table below
        // keeps only the total of the exits. With no day recorded, the array is empty and the
        // table is just its header.
        for (const TJourHistorique& j : historique.Jours()) {
            jours.ajouter(JValeur::objet({
                {"date", isoDate(j.date)},
                {"start", j.valeurDebut},
                {"entries", j.entrees},
                {"breakfast", j.sortiePetitDejeuner},
                {"lunch", j.sortieDejeuner},
                {"snack", j.sortieGouter},
                {"dinner", j.sortieDiner},
                {"exits", j.totalSorties},
                {"losses", j.pertes},
                {"end", j.valeurFin},
                {"lunch_headcount", j.effectifDejeuner},
                {"dinner_headcount", j.effectifDiner},
                {"persons_fed", j.personnesNourries},
                {"expense_per_person", j.depenseParPersonne},
            }));
        }
        ecrireJson(io, JValeur::objet({{"days", jours}}));
        return cli::Ok;
    }
    io.out << ligne({{QStringLiteral("Date"), -10},
                     {QStringLiteral("Valeur Mag. Veille"), 20},
                     {QStringLiteral("Valeur entrées du jour"), 22},
                     {QStringLiteral("Valeur sorties du jour"), 22},
                     {QStringLiteral("Valeur fin de journée"), 22},
                     {QStringLiteral("Pers."), 7},
                     {QStringLiteral("Dépense/pers."), 14}});
    for (const TJourHistorique& j : historique.Jours()) {
        io.out << ligne({{j.date.toString(QStringLiteral("dd/MM/yyyy")), -10},
                         {m(j.valeurDebut), 20},
                         {m(j.entrees), 22},
                         {m(j.totalSorties), 22},
                         {m(j.valeurFin), 22},
                         {QString::number(j.personnesNourries), 7},
                         {m(j.depenseParPersonne), 14}});
    }
    return cli::Ok;
}

// ---- menu ----

constexpr const char* kUsageMenu = "menu FILE DATE [--json]   the day's menu, headcounts and costs";

int runMenu(const QStringList& args, cli::Io& io) {
    const auto a = lireArguments(args, true, kUsageMenu, io);
    if (!a) {
        return cli::BadInput;
    }
    TReportsSession session(io.err);
    if (!session.Ouvrir(a->fichier, a->jour)) {
        return session.CodeSortie();
    }
    // The store value comes from the day's balances, as on the menu tab.
    const TListeDenrees liste(nullptr, a->jour, TListeDenrees::Portee::JusquAuJour);
    // Uses the list's working date rather than the argument, so that the menu and the store value
    // describe the same day.
    const TMenuJour menu(liste.WorkingDate());
    const double magasin = liste.ValeurMagasinFinJournee();
    if (a->json) {
        JValeur menus = JValeur::tableau();
        JValeur lignes = JValeur::tableau();
        JValeur totaux = JValeur::tableau();
        JValeur valeurs = JValeur::tableau();
        JValeur couts = JValeur::tableau();
        // The menu's accessors number the meals from 1 to 4, in the order breakfast, lunch, snack,
        // dinner. The four arrays are filled in step, so index 0 is breakfast in each of them.
        for (int r = 1; r <= 4; ++r) {
            menus.ajouter(menu.Menu(r));
            totaux.ajouter(menu.TotalRepas(r));
            valeurs.ajouter(menu.ValeurRepas(r));
            couts.ajouter(menu.CoutRepas(r));
        }
        // Unlike the meals, the category lines are numbered from 0, as are the headcounts inside a
        // line.
        for (int i = 0; i < menu.NombreLignes(); ++i) {
            const TLigneMenuJour& l = menu.Ligne(i);
            lignes.ajouter(JValeur::objet({{"code", l.code_categ},
                                           {"label", l.lib_fr},
                                           {"headcount", tableauJson(l.effectif)},
                                           {"sum", l.somme}}));
        }
        ecrireJson(io, JValeur::objet({
                           {"date", isoDate(menu.Jour())},
                           {"menus", menus},
                           {"lines", lignes},
                           {"meal_total", totaux},
                           {"meal_value", valeurs},
                           {"meal_cost", couts},
                           {"persons_fed", menu.PersonnesNourries()},
                           {"total_value", menu.ValeurTotale()},
                           {"cost_per_person", menu.CoutParPersonne()},
                           {"store_value", magasin},
                       }));
        return cli::Ok;
    }
    io.out << "Menu du Jour " << menu.Jour().toString(QStringLiteral("dd/MM/yyyy")) << "\n";
    const char* const repas[] = {"Petit Déjeuner", "Déjeuner", "Gouter", "Dîner"};
    for (int r = 1; r <= 4; ++r) {
        // r - 1 turns the meal number, which starts at 1, into an index of the label array.
        io.out << "Menu : " << QString::fromUtf8(repas[r - 1]) << " : " << menu.Menu(r) << "\n";
    }
    io.out << "\n"
           << ligne({{QStringLiteral("Catégories"), -30},
                     {QStringLiteral("Pet.Déjeuner"), 12},
                     {QStringLiteral("Déjeuner"), 12},
                     {QStringLiteral("Gouter"), 12},
                     {QStringLiteral("Diner"), 12}});
    for (int i = 0; i < menu.NombreLignes(); ++i) {
        const TLigneMenuJour& l = menu.Ligne(i);
        // Headcounts are rounded to whole persons for display, 12.5 becoming 13, while the JSON
        // keeps the values unrounded.
        io.out << ligne({{l.lib_fr.left(30), -30},
                         {QString::number(qRound(l.effectif[0])), 12},
                         {QString::number(qRound(l.effectif[1])), 12},
                         {QString::number(qRound(l.effectif[2])), 12},
                         {QString::number(qRound(l.effectif[3])), 12}});
    }
    // Prints one summary row under the category columns, calling texte with each meal number from
    // 1 to 4 to get the cell already formatted. The parameter is auto because each lambda passed
    // in has its own type. The widths must stay those of the header above.
    const auto recap = [&](const char* libelle, auto texte) {
        io.out << ligne({{QString::fromUtf8(libelle), -30},
                         {texte(1), 12},
                         {texte(2), 12},
                         {texte(3), 12},
                         {texte(4), 12}});
    };
    recap("Moyenne des personnes",
          [&](int r) { return QString::number(qRound(menu.TotalRepas(r))); });
    recap("Valeur des sorties", [&](int r) { return m(menu.ValeurRepas(r)); });
    recap("Dépense par personne", [&](int r) { return m(menu.CoutRepas(r)); });
    io.out << "\nMoyenne des personnes nourries : " << menu.PersonnesNourries() << "\n"
           << "Valeur des sorties de la journée : " << m(menu.ValeurTotale()) << "\n"
           << "Dépense par personne nourrie : " << m(menu.CoutParPersonne()) << "\n"
           << "Valeur du Magasin à ce jour : " << m(magasin) << "\n";
    return cli::Ok;
}

// These objects register the commands as they are constructed, during static initialisation. They
// are the only way to the run functions, which the unnamed namespace hides from other files; a new
// report needs its own line here.
const cli::Registrar sheet({"sheet", kUsageSheet, runSheet});
const cli::Registrar month({"month", kUsageMonth, runMonth});
const cli::Registrar history({"history", kUsageHistory, runHistory});
const cli::Registrar menu({"menu", kUsageMenu, runMenu});

} // namespace
