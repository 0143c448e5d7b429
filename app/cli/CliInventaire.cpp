// qorda-cli inventory / expiring: the physical count of a day from a file of counted
// quantities, and the foodstuffs whose best-before date is near.

#include "CliCommand.h"
#include "CliRestaurations.h"
#include "CliSession.h"
#include "CliUtilisateur.h"
#include "JsonOrdonne.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UInventaire.h"
#include "UListeDenrees.h"
#include "UPeremption.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <optional>

namespace {

// Dates in the JSON output take this form, while the text tables use DateCourte. An invalid date
// gives an empty string.
QString isoInventaire(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Builds one table line: a positive width aligns the text right, a negative one aligns it left,
// and a single space separates the columns. For example {"7", 5} then {"Riz", -30} gives four
// spaces, "7", a space, then "Riz" padded to 30 characters. Text longer than its width isn't cut
// and pushes the later columns along, which is why callers shorten designations with left(30)
// first.
QString colonnes(std::initializer_list<std::pair<QString, int>> cols) {
    QString out;
    for (const auto& [texte, largeur] : cols) {
        if (!out.isEmpty()) {
            out += u' ';
        }
        out += largeur < 0 ? texte.leftJustified(-largeur) : texte.rightJustified(largeur);
    }
    return out + u'\n';
}

// ---- inventory ----

constexpr const char* kUsageInventory =
    "inventory FILE DATE --counts CSV [--dry-run] [--json] [--user NAME]\n"
    "                         the physical count of DATE from CSV lines \"code;quantity\" (a dot\n"
    "                         for decimals): book, counted, difference, price and value per\n"
    "                         foodstuff, then one loss or surplus posted per difference in one\n"
    "                         write (not with --dry-run). A code that is no foodstuff, a\n"
    "                         negative or unreadable quantity or a day outside the year refuses\n"
    "                         the whole count";

// What the command line asked for, filled by lireArgsInventaire. The struct is returned only when
// both positions, the counts file and a valid day are there, so runInventory doesn't test them
// again.
struct ArgsInventaire {
    QString fichier;
    QDate jour;
    // Path of the CSV file, not its content: lireComptes opens it later, once the foodstuff codes
    // of the data file are known.
    QString comptes;
    bool essai = false;
    bool json = false;
    QString utilisateur;
};

// Works on its own copy of the arguments, since ExtraireUtilisateur takes the user option out of
// the list. That call has to come first: the loop below has no branch for --user and would refuse
// it as unknown.
std::optional<ArgsInventaire> lireArgsInventaire(QStringList args, cli::Io& io) {
    ArgsInventaire a;
    const std::optional<QString> nom = cli::ExtraireUtilisateur(args, io);
    if (!nom) {
        return std::nullopt;
    }
    a.utilisateur = *nom;
    QStringList positions;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--dry-run")) {
            a.essai = true;
        } else if (arg == QLatin1String("--json")) {
            a.json = true;
        } else if (arg == QLatin1String("--counts") && i + 1 < args.size()) {
            a.comptes = args[++i];
        } else if (arg.startsWith(QLatin1String("--"))) {
            io.err << "qorda-cli: unknown option " << arg << "\nUsage: qorda-cli "
                   << kUsageInventory << "\n";
            return std::nullopt;
        } else {
            positions << arg;
        }
    }
    // An empty path is refused together with an absent --counts. The date is read only after this
    // test, because positions[1] exists only when there are two positions.
    if (positions.size() != 2 || a.comptes.isEmpty()) {
        io.err << "Usage: qorda-cli " << kUsageInventory << "\n";
        return std::nullopt;
    }
    a.fichier = positions[0];
    a.jour = TexteEnDate(positions[1]);
    if (!a.jour.isValid()) {
        io.err << "qorda-cli: \"" << positions[1]
               << "\" is not a date (dd/mm/yyyy or yyyy-mm-dd)\n";
        return std::nullopt;
    }
    return a;
}

// The counted quantities of the file; every refusal is told, then nothing is returned.
std::optional<QHash<int, double>> lireComptes(const QString& chemin, const QSet<int>& codes,
                                              cli::Io& io) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        io.err << "qorda-cli: cannot read " << chemin << ": " << f.errorString() << "\n";
        return std::nullopt;
    }
    // A count file is a few thousand lines at most.
    constexpr qint64 kTailleMax = 16 * 1024 * 1024;
    // Read with the bound itself: a pipe or a special file tells no size beforehand.
    const QByteArray contenu = f.read(kTailleMax + 1);
    // One byte more than the bound was asked for, so a file of exactly 16777216 bytes passes and a
    // longer one shows itself by filling the extra byte.
    if (contenu.size() > kTailleMax) {
        io.err << "qorda-cli: " << chemin << " is larger than 16 MB\n";
        return std::nullopt;
    }
    QHash<int, double> comptes;
    // A bad line sets this flag and the loop goes on, so one run tells every bad line instead of
    // stopping at the first.
    bool refus = false;
    int n = 0;
    const QStringList lignes = QString::fromUtf8(contenu).split(u'\n');
    for (QString ligne : lignes) {
        // Blank lines and # lines are counted too, so that the number in a message is the one a
        // text editor shows.
        ++n;
        ligne = ligne.trimmed();
        if (ligne.isEmpty() || ligne.startsWith(u'#')) {
            continue;
        }
        const auto dire = [&](const QString& quoi) {
            io.err << "qorda-cli: " << chemin << " line " << n << ": " << quoi << "\n";
            refus = true;
        };
        const QStringList champs = ligne.split(u';');
        // Exactly two fields are wanted: "12;3.5" passes, while "12;3.5;" splits into three and is
        // refused.
        if (champs.size() != 2) {
            dire(QStringLiteral("expected \"code;quantity\""));
            continue;
        }
        bool ok = false;
        const int code = champs[0].trimmed().toInt(&ok);
        if (!ok) {
            // A heading line ("code;quantity") is allowed first.
            if (n == 1 &&
                champs[0].trimmed().compare(QLatin1String("code"), Qt::CaseInsensitive) == 0) {
                // Only the first line of the file may be a heading, and only its first field is
                // looked at. A heading placed under a blank or # line is refused as not being a
                // code.
                continue;
            }
            dire(QStringLiteral("\"") + champs[0].trimmed() + QStringLiteral("\" is not a code"));
            continue;
        }
        // Keeps the promise runInventory relies on: each code returned has a line in the
        // inventory, so its call to inv.Ligne() can be dereferenced without a test.
        if (!codes.contains(code)) {
            dire(QStringLiteral("%1 is not a foodstuff of the file").arg(code));
            continue;
        }
        // Two counts of one foodstuff are neither added nor overwritten, since nothing tells which
        // is right. Only accepted lines are remembered: if the first line of a code was refused
        // for its quantity, the second is not reported as a duplicate.
        if (comptes.contains(code)) {
            dire(QStringLiteral("foodstuff %1 is counted twice").arg(code));
            continue;
        }
        const TQuantiteLue q = LireQuantiteComptee(champs[1]);
        // Two cases end here: a quantity that was refused brings its own message, and one that is
        // missing without an error is told as "no quantity".
        if (q.Refusee() || !q.quantite) {
            dire(q.Refusee() ? q.error : QStringLiteral("no quantity"));
            continue;
        }
        comptes.insert(code, *q.quantite);
    }
    // All or nothing: a single refused line drops the accepted ones too. A file holding only blank
    // or # lines is not a refusal; it returns an empty set and the count goes on with no counted
    // foodstuff.
    if (refus) {
        io.err << "qorda-cli: the count is refused; nothing was posted\n";
        return std::nullopt;
    }
    return comptes;
}

// Prints the inventory on io.out, as JSON or as a table. Both forms list only the lines that have
// a count, and both take the totals from inv.Totaux() instead of adding up the lines they print.
// Call it after Chiffrer, as runInventory does.
void ecrireInventaire(const TInventaire& inv, bool json, cli::Io& io) {
    const TInventaire::TTotaux t = inv.Totaux();
    if (json) {
        JValeur lignes = JValeur::tableau();
        for (const TLigneInventaire& l : inv.Lignes()) {
            if (!l.compte) {
                continue;
            }
            lignes.ajouter(JValeur::objet({{"code", l.code},
                                           {"designation", l.designation},
                                           {"book", l.livre},
                                           {"counted", l.Compte()},
                                           {"difference", l.Ecart()},
                                           {"price", l.pu},
                                           {"value", l.ValeurEcart()}}));
        }
        io.out << JValeur::objet({{"date", isoInventaire(inv.Jour())},
                                  {"foodstuffs", lignes},
                                  {"book_value", t.valeurLivre},
                                  {"counted_value", t.valeurComptee},
                                  {"losses", t.pertes},
                                  {"surpluses", t.excedents},
                                  {"differences", t.ecarts}})
                      .texte();
        return;
    }
    io.out << "Inventaire du " << DateCourte(inv.Jour()) << "\n";
    io.out << colonnes({{QStringLiteral("Art"), 5},
                        {QStringLiteral("Désignation"), -30},
                        {QStringLiteral("Livre"), 14},
                        {QStringLiteral("Compté"), 14},
                        {QStringLiteral("Écart"), 14},
                        {QStringLiteral("P.U."), 12},
                        {QStringLiteral("Valeur écart"), 16}});
    for (const TLigneInventaire& l : inv.Lignes()) {
        if (!l.compte) {
            continue;
        }
        // The designation is cut to 30 characters to keep the columns aligned; the JSON form gives
        // it whole.
        io.out << colonnes({{QString::number(l.code), 5},
                            {l.designation.left(30), -30},
                            {FormatMontant(l.livre), 14},
                            {FormatMontant(l.Compte()), 14},
                            {FormatMontant(l.Ecart()), 14},
                            {FormatMontant(l.pu), 12},
                            {FormatMontant(l.ValeurEcart()), 16}});
    }
    const std::pair<const char*, double> totaux[] = {
        {"Valeur des existants en écritures", t.valeurLivre},
        {"Valeur des existants comptés", t.valeurComptee},
        {"Pertes", t.pertes},
        {"Excédents", t.excedents}};
    for (const auto& [libelle, v] : totaux) {
        // The labels hold accented letters as UTF-8 bytes. Converting them first makes the padding
        // to 40 count characters instead of bytes, so the amounts line up.
        io.out << colonnes({{QString::fromUtf8(libelle), -40}, {FormatMontant(v), 20}});
    }
}

// Checks go from cheap to costly and the write comes last: arguments, user, file, year, counts,
// then the table, and only then the restore point and the posting. The table goes to io.out and
// the messages to io.err, so --json output can be read by another program.
int runInventory(const QStringList& args, cli::Io& io) {
    const auto a = lireArgsInventaire(args, io);
    if (!a) {
        return cli::BadInput;
    }
    // A dry run writes nothing, so it needs no user with right A or B and the file is opened below
    // without write access.
    if (!a->essai) {
        if (const int code = cli::VerifierUtilisateur(
                a->fichier, a->utilisateur, QStringLiteral("AB"), QStringLiteral("inventory"), io);
            code != cli::Ok) {
            return code;
        }
    }
    cli::TReportsSession session(io.err);
    if (!session.Ouvrir(a->fichier, QDate(), !a->essai)) {
        return session.CodeSortie();
    }
    Tfdb& module = session.Module();
    module.NomUtilisateur = a->utilisateur;
    // A year of 0 in the file means there is nothing to compare with, and the check is skipped.
    // With 2024 in the file, a count dated 31/12/2023 stops here, before any book quantity is
    // worked out.
    if (module.gestion > 0 && a->jour.year() != module.gestion) {
        io.err << "qorda-cli: " << DateCourte(a->jour) << " is outside the management year "
               << module.gestion << "; nothing was posted\n";
        return cli::BadInput;
    }
    // The book side of the count comes from the list built for that day. Preparer makes the
    // inventory lines from its records, and their codes then decide which CSV codes are accepted.
    TListeDenrees liste(nullptr, a->jour);
    TInventaire inv = TInventaire::Preparer(a->jour, liste.Records());
    QSet<int> codes;
    for (const TLigneInventaire& l : inv.Lignes()) {
        codes.insert(l.code);
    }
    const auto comptes = lireComptes(a->comptes, codes, io);
    if (!comptes) {
        return cli::BadInput;
    }
    for (auto it = comptes->begin(); it != comptes->end(); ++it) {
        inv.Ligne(it.key())->compte = it.value();
    }
    // Has to come after the counts are placed in their lines and before ecrireInventaire reads the
    // prices, values and totals.
    inv.Chiffrer(module.Database1);
    ecrireInventaire(inv, a->json, io);
    if (a->essai) {
        return cli::Ok;
    }
    // Made only now, so a refused count or a dry run leaves no restore point behind.
    cli::PointAvantEcriture(a->fichier, QStringLiteral("Inventaire"), io);
    int postes = 0;
    // Valider returns the reason of a refusal, or an empty text when the write went through, and
    // fills the number of movements by pointer. The table is already printed by then: the exit
    // code, not the table, tells whether anything was posted.
    const QString refus = inv.Valider(module, a->utilisateur, &postes);
    if (!refus.isEmpty()) {
        io.err << "qorda-cli: " << refus << "\nqorda-cli: nothing was posted\n";
        return cli::Failure;
    }
    io.err << "qorda-cli: " << postes << " movement(s) posted on " << DateCourte(a->jour) << "\n";
    return cli::Ok;
}

// ---- expiring ----

constexpr const char* kUsageExpiring =
    "expiring FILE DATE [--days N] [--json]\n"
    "                         the foodstuffs with stock past or within N days (15) of its\n"
    "                         best-before date on DATE, the oldest entries counted as gone first";

int runExpiring(const QStringList& args, cli::Io& io) {
    QStringList positions;
    bool json = false;
    int jours = 15;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json")) {
            json = true;
        } else if (args[i] == QLatin1String("--days") && i + 1 < args.size()) {
            bool ok = false;
            jours = args[++i].toInt(&ok);
            if (!ok || jours < 0 || jours > 3660) {
                io.err << "qorda-cli: --days takes a number of days from 0 to 3660\n";
                return cli::BadInput;
            }
        } else if (args[i].startsWith(QLatin1String("--"))) {
            io.err << "Usage: qorda-cli " << kUsageExpiring << "\n";
            return cli::BadInput;
        } else {
            positions << args[i];
        }
    }
    if (positions.size() != 2) {
        io.err << "Usage: qorda-cli " << kUsageExpiring << "\n";
        return cli::BadInput;
    }
    const QDate jour = TexteEnDate(positions[1]);
    if (!jour.isValid()) {
        io.err << "qorda-cli: \"" << positions[1]
               << "\" is not a date (dd/mm/yyyy or yyyy-mm-dd)\n";
        return cli::BadInput;
    }
    cli::TReportsSession session(io.err);
    if (!session.Ouvrir(positions[0], jour)) {
        return session.CodeSortie();
    }
    // The day compared and printed below is the list's WorkingDate(), not the typed one, so
    // heading, stock and dates all speak of the same day.
    TListeDenrees liste(nullptr, jour);
    TIndexPeremptions index;
    index.Construire(session.Module().Database1);
    const auto designations = session.Designations();
    // Gives ASurveiller the remaining stock of a code. A foodstuff with best-before dates but no
    // entry in the list counts as 0 instead of following a null pointer.
    const auto d = index.ASurveiller(liste.WorkingDate(), jours, [&liste](int code) {
        const TBilanDenree* b = liste.FindArticle(code);
        return b ? b->QuantiteRestes() : 0.0;
    });
    // The JSON form details the lots of each foodstuff; the text form below keeps one line for
    // each. With nothing to watch, both still exit with Ok.
    if (json) {
        JValeur tab = JValeur::tableau();
        for (const TDenreeASurveiller& x : d) {
            JValeur lots = JValeur::tableau();
            for (const TLotPeremption& l : x.lots) {
                lots.ajouter(JValeur::objet(
                    {{"best_before", isoInventaire(l.peremption)}, {"quantity", l.quantite}}));
            }
            tab.ajouter(JValeur::objet({{"code", x.code},
                                        {"designation", designations.value(x.code)},
                                        {"stock", x.stock},
                                        {"earliest", isoInventaire(x.premiere)},
                                        {"expiring", x.quantiteEchue},
                                        {"lots", lots}}));
        }
        io.out << JValeur::objet({{"date", isoInventaire(liste.WorkingDate())},
                                  {"days", jours},
                                  {"foodstuffs", tab}})
                      .texte();
        return cli::Ok;
    }
    io.out << "Denrées à surveiller au " << DateCourte(liste.WorkingDate()) << " (" << jours
           << " jours)\n";
    for (const TDenreeASurveiller& x : d) {
        // The lines have no column headings. In order they give the code, designation, quantity
        // expiring, earliest best-before date and stock.
        io.out << colonnes({{QString::number(x.code), 5},
                            {designations.value(x.code).left(30), -30},
                            {FormatMontant(x.quantiteEchue), 14},
                            {DateCourte(x.premiere), 12},
                            {FormatMontant(x.stock), 14}});
    }
    return cli::Ok;
}

// These constants are built at program start and hand over each command's name, usage text and
// function; nothing else in the file calls the two run functions.
const cli::Registrar rInventory({"inventory", kUsageInventory, runInventory});
const cli::Registrar rExpiring({"expiring", kUsageExpiring, runExpiring});

} // namespace
