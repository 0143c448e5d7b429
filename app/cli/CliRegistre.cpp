// qorda-cli post, amend, delete (movements through the data module's checks), close, reopen,
// journal and verify (closed months and the journal of corrections).

#include "CliRegistre.h"
#include "CliCommand.h"
#include "CliRestaurations.h"
#include "CliSession.h"
#include "CliUtilisateur.h"
#include "JsonOrdonne.h"
#include "UCVMontant.h"
#include "UClotureMois.h"
#include "UCodes.h"
#include "UPointsRestauration.h"
#include "URegistre.h"
#include "UStockSuivi.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace cli_registre {

// Any user of the file may type movements; closing needs A or B, reopening A.
const QString kTousDroits = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The usage texts are given to the registrars at the end of the file and printed by Usage() on a
// bad command line. Option names must stay in step with LireChamps, and the natures with
// NatureValide.
constexpr const char* kPost =
    "post FILE --date D --article CODE --nature N --quantity Q [--price P] [--supplier N]\n"
    "                         [--obs TEXT] [--reason TEXT] [--best-before D] [--user NAME]\n"
    "                         adds a movement (the window's checks: stock never negative, closed\n"
    "                         months, year, keys); prints its number. Nature 29 is a loss (out of\n"
    "                         the store, no meal's expense) and needs --reason; --best-before\n"
    "                         dates an entry (not before its day)";
constexpr const char* kAmend =
    "amend FILE NUM [--date D] [--nature N] [--quantity Q] [--price P] [--supplier N]\n"
    "                         [--obs TEXT] [--reason TEXT] [--best-before D] [--user NAME]\n"
    "                         modifies movement NUM with the same checks";
constexpr const char* kDelete = "delete FILE NUM [--user NAME]   deletes movement NUM";
constexpr const char* kClose =
    "close FILE MM/YYYY [--user NAME]   closes the month: prints its fingerprint and figures";
constexpr const char* kReopen =
    "reopen FILE MM/YYYY --reason TEXT [--user NAME]   reopens the month and every later one";
constexpr const char* kJournal =
    "journal FILE [--du D] [--au D] [--json]   the journal of corrections";
constexpr const char* kVerify =
    "verify FILE MM/YYYY FINGERPRINT   exit 0 when the closed month still gives that\n"
    "                         fingerprint, 7 otherwise (with what changed)";

// Returns the exit code itself, so a command can print its usage and leave in one statement.
int Usage(cli::Io& io, const char* usage) {
    io.err << "usage: qorda-cli " << usage << "\n";
    return cli::BadInput;
}

// Takes "--name VALUE" out of `args`; false when the option is there without a value or twice.
bool Option(QStringList& args, const char* nom, std::optional<QString>& valeur) {
    const QString n = QLatin1String(nom);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] != n) {
            continue;
        }
        // A value already present means the option was given twice, which is refused instead of
        // letting the last one win. For this to work the caller must pass an empty optional.
        if (valeur || i + 1 >= args.size()) {
            return false;
        }
        // The next argument is taken whatever it looks like. In "--obs --price 3" the observation
        // becomes "--price" and the 3 stays in the list, where the caller's count of remaining
        // arguments refuses it.
        valeur = args[i + 1];
        args.remove(i, 2);
        // After the removal, the following argument sits at index i. Stepping back cancels the
        // loop's ++i; without it that argument would be skipped, and a repeated option just after
        // the first could go unseen.
        --i;
    }
    return true;
}

// Reads MM/YYYY, so "3/2024" and "03/2024" give the same month while "2024/03" fails on month
// 2024. The outputs may already be changed when it returns false: "13/2024" leaves 13 in mois. Use
// them only after true.
bool LireMois(const QString& texte, int& annee, int& mois) {
    const QStringList p = texte.split(u'/');
    bool ok1 = false, ok2 = false;
    if (p.size() != 2) {
        return false;
    }
    mois = p[0].toInt(&ok1);
    annee = p[1].toInt(&ok2);
    return ok1 && ok2 && mois >= 1 && mois <= 12 && annee >= 1900 && annee <= 9999;
}

// The result is always false, so a reader can tell its error and fail in one return statement.
bool Erreur(cli::Io& io, const QString& texte) {
    io.err << "qorda-cli: " << texte << "\n";
    return false;
}

// A positive amount as typed; false (after saying so) for text, zero, negative or too large.
bool LireMontant(const QString& texte, const char* quoi, double& v, cli::Io& io) {
    bool ok = false;
    v = texte.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        return Erreur(io,
                      QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(quoi), texte));
    }
    if (!(v > 0) || v > kBorneValeur) {
        return Erreur(io, QStringLiteral("%1 must be above 0 and at most %2")
                              .arg(QLatin1String(quoi), FormatMontantBrut(kBorneValeur)));
    }
    return true;
}

// Accepts 10, 20 to 24 and the loss nature; 25, for example, is refused. Nothing is printed here:
// LireSaisie gives the message.
bool NatureValide(const QString& texte, int& nature) {
    bool ok = false;
    nature = texte.toInt(&ok);
    return ok && (nature == 10 || (nature >= 20 && nature <= 24) || nature == NAT_PERTE);
}

// One write command's file: the user checked, the restore point made, the file opened for
// writing with the user named in the journal.
class TEcriture {
public:
    // Nothing is opened yet. The io is kept by reference and must outlive the object.
    explicit TEcriture(cli::Io& io) : m_io(io), m_session(io.err) {}

    // Returns Ok, or the exit code of a failure. The order matters: a user without one of the
    // rights in `lettres` is turned away before a restore point is made, and the restore point
    // comes before the file is opened for writing, so that it holds the state before the command.
    int Ouvrir(const QString& fichier, const QString& utilisateur, const QString& lettres,
               const char* commande, const QString& operation) {
        const int droits =
            cli::VerifierUtilisateur(fichier, utilisateur, lettres, QLatin1String(commande), m_io);
        if (droits != cli::Ok) {
            return droits;
        }
        cli::PointAvantEcriture(fichier, operation, m_io);
        if (!m_session.Ouvrir(fichier, QDate(), true)) {
            return m_session.CodeSortie();
        }
        // Set as soon as the file is open and before the caller writes anything, so that no write
        // of the command goes out under another name.
        Module().NomUtilisateur = utilisateur.trimmed().toUpper();
        return cli::Ok;
    }
    // The reference belongs to the session held by this object: use it only after Ouvrir returned
    // Ok and while the object lives.
    Tfdb& Module() { return m_session.Module(); }
    // A refused write: the window's French reason, exit 1.
    int Refus(const EDatabaseError& e) {
        m_io.err << "qorda-cli: " << Module().MessageEcriture(e).trimmed() << "\n";
        return cli::Failure;
    }

private:
    cli::Io& m_io;
    cli::TReportsSession m_session;
};

// The movement NUM made current in db_STOCK (its article current in db_ARTICLES).
bool AllerAuMouvement(Tfdb& m, qint64 num) {
    // The movement's article is found by a query first, because db_ARTICLES must be on that
    // article before db_STOCK is searched. An unknown number ends here with false.
    const auto q = m.Requete(QStringLiteral("select code_art from stock where num_mvt=?"), {num});
    if (!q || q->IsEmpty()) {
        return false;
    }
    q->First();
    const QVariant code = q->FieldByName(QStringLiteral("code_art")).Value();
    // A filter left on either table could hide the row, and an existing movement would then be
    // told as missing. The filters aren't put back afterwards.
    m.db_ARTICLES.SetFiltered(false);
    m.db_STOCK.SetFiltered(false);
    return m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {code}) &&
           m.db_STOCK.Locate(QStringLiteral("NUM_MVT"), {num});
}

bool FournisseurExiste(Tfdb& m, qint64 code) {
    // A query that gives no result counts as "does not exist", so an entry is refused instead of
    // being posted with a supplier nobody could confirm.
    const auto q = m.Requete(
        QStringLiteral("select count(*) as n from fournisseur where code_four=?"), {code});
    if (!q || q->IsEmpty()) {
        return false;
    }
    q->First();
    return q->FieldByName(QStringLiteral("n")).AsInteger() > 0;
}

// The options as typed. An empty optional means the option was absent, which differs from an
// option given with an empty text.
struct TChamps {
    std::optional<QString> date, article, nature, quantite, prix, fournisseur, obs, motif,
        peremption;
};

// The options of post and amend, read and checked before anything is opened for writing.
struct TSaisie {
    // The same options once converted. In Ecrire a field left unset means "keep what the row
    // holds", which is what lets amend change a single value.
    std::optional<QDate> date;
    std::optional<qint64> article;
    std::optional<int> nature;
    std::optional<double> quantite, prix;
    std::optional<qint64> fournisseur;
    std::optional<QString> obs;
    std::optional<QString> motif;
    std::optional<QDate> peremption;
};

// Stops at the first bad option, after telling it. Some fields of `s` may be filled by then, even
// with the rejected value, so callers drop `s` when this returns false.
bool LireSaisie(const TChamps& c, TSaisie& s, cli::Io& io) {
    if (c.date) {
        const QDate d = TexteEnDate(*c.date);
        if (!d.isValid()) {
            return Erreur(io, QStringLiteral("\"%1\" is not a date").arg(*c.date));
        }
        s.date = d;
    }
    if (c.article) {
        bool ok = false;
        s.article = c.article->toLongLong(&ok);
        if (!ok || *s.article <= 0) {
            return Erreur(io, QStringLiteral("\"%1\" is not a foodstuff code").arg(*c.article));
        }
    }
    if (c.nature) {
        int n = 0;
        if (!NatureValide(*c.nature, n)) {
            return Erreur(io, QStringLiteral("nature \"%1\" is neither 10 (entry), 20 to 24 "
                                             "(exits) nor 29 (loss)")
                                  .arg(*c.nature));
        }
        s.nature = n;
    }
    double v = 0;
    if (c.quantite) {
        if (!LireMontant(*c.quantite, "quantity", v, io)) {
            return false;
        }
        s.quantite = v;
    }
    if (c.prix) {
        if (!LireMontant(*c.prix, "price", v, io)) {
            return false;
        }
        s.prix = v;
    }
    if (c.fournisseur) {
        bool ok = false;
        s.fournisseur = c.fournisseur->toLongLong(&ok);
        if (!ok || *s.fournisseur <= 0) {
            return Erreur(io, QStringLiteral("\"%1\" is not a supplier code").arg(*c.fournisseur));
        }
    }
    // Taken as it is, with no check: an empty --obs is still a given option, so on an amend it
    // replaces the observation with an empty text.
    s.obs = c.obs;
    if (c.motif) {
        // The length is measured on the trimmed text, which is also the text kept, so spaces
        // around a reason neither count nor satisfy the requirement.
        if (c.motif->trimmed().isEmpty() || c.motif->trimmed().size() > kLongueurMotif) {
            return Erreur(io,
                          QStringLiteral("--reason takes 1 to %1 characters").arg(kLongueurMotif));
        }
        s.motif = c.motif->trimmed();
    }
    if (c.peremption) {
        const QDate d = TexteEnDate(*c.peremption);
        if (!d.isValid()) {
            return Erreur(io, QStringLiteral("\"%1\" is not a date").arg(*c.peremption));
        }
        s.peremption = d;
    }
    return true;
}

// Each call takes its option and value out of `a`, leaving the positions and anything unknown.
// Unknown options are caught by the callers' test on the size: "post F --qty 3" leaves three
// arguments where post wants one.
bool LireChamps(QStringList& a, TChamps& c) {
    return Option(a, "--date", c.date) && Option(a, "--article", c.article) &&
           Option(a, "--nature", c.nature) && Option(a, "--quantity", c.quantite) &&
           Option(a, "--price", c.prix) && Option(a, "--supplier", c.fournisseur) &&
           Option(a, "--obs", c.obs) && Option(a, "--reason", c.motif) &&
           Option(a, "--best-before", c.peremption);
}

// A loss's reason and an entry's best-before date, checked as the movement editor does.
void EcrireSuivi(Tfdb& m, const TSaisie& s, int nature) {
    TTable& st = m.db_STOCK;
    // One column stands for both: a file without MOTIF is treated as having no PEREMPTION either.
    // Such a file still takes movements, and is refused only when --reason or --best-before was
    // typed.
    const bool colonnes = st.FindField(QStringLiteral("MOTIF")) != nullptr;
    if ((s.motif || s.peremption) && !colonnes) {
        throw ERefus(QStringLiteral("Ce fichier n'a pas les colonnes du motif et de la date "
                                    "« À consommer avant le »."));
    }
    if (!colonnes) {
        return;
    }
    if (EstPerte(nature)) {
        if (s.motif) {
            st.FieldByName(QStringLiteral("MOTIF")).SetValue(*s.motif);
        }
        QString motif;
        // The reason is read back from the row, after any new one was set. Amending a loss that
        // already has its reason therefore doesn't require typing it again, while a loss left with
        // a blank one is refused.
        LireTexte(st, QStringLiteral("MOTIF"), motif);
        if (motif.trimmed().isEmpty()) {
            throw ERefus(QStringLiteral("Une perte demande son motif (--reason)."));
        }
    } else if (s.motif) {
        throw ERefus(QStringLiteral("Seule une perte (nature 29) a un motif."));
    }
    if (s.peremption) {
        if (nature != NAT_ENTREE) {
            throw ERefus(QStringLiteral("Seule une entrée a une date « À consommer avant le »."));
        }
        QDate jour;
        // The day comes from the row, where Ecrire has already put a new --date, so the comparison
        // uses the day about to be posted. An entry of 10/03 accepts a best-before date of 10/03
        // and refuses 09/03.
        LireDate(st, QStringLiteral("DATE_OP"), jour);
        if (*s.peremption < jour) {
            throw ERefus(QStringLiteral("La date « À consommer avant le » (%1) est avant le jour "
                                        "de l'entrée (%2).")
                             .arg(DateCourte(*s.peremption), DateCourte(jour)));
        }
        st.FieldByName(QStringLiteral("PEREMPTION")).SetValue(*s.peremption);
    }
    // Natures 20 to 24 carry neither value. Both columns are emptied, so a loss or an entry
    // amended into an ordinary exit doesn't keep its old reason or best-before date.
    if (!EstPerte(nature) && nature != NAT_ENTREE) {
        st.FieldByName(QStringLiteral("MOTIF")).SetValue(QVariant());
        st.FieldByName(QStringLiteral("PEREMPTION")).SetValue(QVariant());
    }
}

// Writes the typed values into the movement being edited and posts it: the data module's
// checks (closed months, stock on every later day, numbers) run inside that write.
QString Ecrire(Tfdb& m, const TSaisie& s) {
    // The row must already be in Append or Edit state. Only typed options are written; the checks
    // then look at the whole row, and Post comes last. Any exception before it leaves the row
    // unposted, and the caller cancels it.
    TTable& st = m.db_STOCK;
    if (s.date) {
        // A file whose year is 0 has no year to respect, so the check is skipped. The day is
        // tested only when typed: an amend without --date keeps the row's day.
        if (m.gestion > 0 && s.date->year() != m.gestion) {
            throw ERefus(QStringLiteral("Le %1 n'est pas dans l'année de gestion %2.")
                             .arg(DateCourte(*s.date))
                             .arg(m.gestion));
        }
        st.FieldByName(QStringLiteral("DATE_OP")).SetValue(*s.date);
    }
    if (s.nature) {
        st.FieldByName(QStringLiteral("NAT_OP")).SetValue(*s.nature);
    }
    if (s.quantite) {
        st.FieldByName(QStringLiteral("QUANTITE")).SetValue(*s.quantite);
    }
    if (s.prix) {
        st.FieldByName(QStringLiteral("PU")).SetValue(*s.prix);
    }
    if (s.fournisseur) {
        st.FieldByName(QStringLiteral("CODE_FOUR")).SetValue(*s.fournisseur);
    }
    if (s.obs) {
        st.FieldByName(QStringLiteral("OBS")).SetValue(*s.obs);
    }
    // These are read back from the row, not from `s`. With "amend F 42 --quantity 3", the price,
    // nature and supplier judged below are those the movement already had.
    int nature = 0;
    qint64 four = 0;
    double pu = 0;
    LireEntier(st, QStringLiteral("NAT_OP"), nature);
    LireEntier(st, QStringLiteral("CODE_FOUR"), four);
    LireReel(st, QStringLiteral("PU"), pu);
    // The movement editor's own refusals.
    if (!(pu > 0)) {
        throw ERefus(QStringLiteral("Prix unitaire : à saisir."));
    }
    // Only an entry must name an existing supplier. An exit or a loss passes whatever its
    // CODE_FOUR holds.
    if (nature == 10 && (four <= 0 || !FournisseurExiste(m, four))) {
        throw ERefus(QStringLiteral("Le code fournisseur %1 n'existe pas.").arg(four));
    }
    // Needs the final nature and day, so it comes after all the fields above, and before Post so
    // that its refusals stop the write.
    EcrireSuivi(m, s, nature);
    st.Post();
    // The number is taken from the row after Post. runPost prints it; runAmend ignores it, since
    // it already knows the number.
    qint64 num = 0;
    LireEntier(st, QStringLiteral("NUM_MVT"), num);
    return QString::number(num);
}

int runPost(const QStringList& args, cli::Io& io) {
    QStringList a = args;
    const std::optional<QString> user = cli::ExtraireUtilisateur(a, io);
    TChamps c;
    // Once the options are taken out, only FILE may remain; a leftover word or an unknown option
    // leads to the usage text.
    if (!user || !LireChamps(a, c) || a.size() != 1) {
        return Usage(io, kPost);
    }
    // Price and supplier aren't demanded here. Ecrire judges them on the row, where the supplier
    // matters only for an entry.
    if (!c.date || !c.article || !c.nature || !c.quantite) {
        io.err << "qorda-cli: post needs --date, --article, --nature and --quantity\n";
        return Usage(io, kPost);
    }
    TSaisie s;
    // Values are checked before Ouvrir, so a typing error costs neither a restore point nor an
    // opening of the file.
    if (!LireSaisie(c, s, io)) {
        return cli::BadInput;
    }
    TEcriture e(io);
    if (const int r = e.Ouvrir(a[0], *user, kTousDroits, "post", QStringLiteral("Mouvement"));
        r != cli::Ok) {
        return r;
    }
    Tfdb& m = e.Module();
    // Neither this function nor Ecrire writes a CODE_ART. Placing db_ARTICLES on the foodstuff is
    // the only use made of --article, so it must be done before Append. The filter is dropped
    // first so that no foodstuff is hidden from the search.
    m.db_ARTICLES.SetFiltered(false);
    if (!m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {*s.article})) {
        io.err << "qorda-cli: no foodstuff " << *s.article << " in " << a[0] << "\n";
        return cli::BadInput;
    }
    try {
        m.db_STOCK.Append();
        // The order and delivery days default to the movement's, as in the window on that day.
        m.db_STOCK.FieldByName(QStringLiteral("DATE_BC")).SetValue(*s.date);
        m.db_STOCK.FieldByName(QStringLiteral("DATE_BL")).SetValue(*s.date);
        const QString num = Ecrire(m, s);
        io.out << num << "\n";
        return cli::Ok;
    } catch (const EDatabaseError& x) {
        // Drops the row being added before the reason is told, so a refused movement doesn't stay
        // pending in the table.
        m.db_STOCK.Cancel();
        return e.Refus(x);
    }
}

// Shared by amend and delete: only a whole number above 0 passes, and it is checked before the
// file is touched.
bool LireNumero(const QString& texte, qint64& num, cli::Io& io) {
    bool ok = false;
    num = texte.toLongLong(&ok);
    if (!ok || num <= 0) {
        return Erreur(io, QStringLiteral("\"%1\" is not a movement number").arg(texte));
    }
    return true;
}

// Opens FILE for a write of movement NUM (amend, delete) and makes it current: Ok, or the exit
// code already told.
int OuvrirSurMouvement(TEcriture& e, const QString& fichier, const QString& utilisateur,
                       const char* commande, qint64 num, cli::Io& io) {
    // The numbers are searched only once the file is open, so an unknown movement is told after
    // the restore point was made. It exits with Failure, unlike a malformed number, which is
    // BadInput.
    if (const int r =
            e.Ouvrir(fichier, utilisateur, kTousDroits, commande, QStringLiteral("Mouvement"));
        r != cli::Ok) {
        return r;
    }
    if (!AllerAuMouvement(e.Module(), num)) {
        io.err << "qorda-cli: no movement " << num << " in " << fichier << "\n";
        return cli::Failure;
    }
    return cli::Ok;
}

int runAmend(const QStringList& args, cli::Io& io) {
    QStringList a = args;
    const std::optional<QString> user = cli::ExtraireUtilisateur(a, io);
    TChamps c;
    // LireChamps also takes --article, for post. Here its presence is refused: an amend can't move
    // a movement to another foodstuff.
    if (!user || !LireChamps(a, c) || a.size() != 2 || c.article) {
        return Usage(io, kAmend);
    }
    qint64 num = 0;
    TSaisie s;
    if (!LireNumero(a[1], num, io) || !LireSaisie(c, s, io)) {
        return cli::BadInput;
    }
    TEcriture e(io);
    if (const int r = OuvrirSurMouvement(e, a[0], *user, "amend", num, io); r != cli::Ok) {
        return r;
    }
    Tfdb& m = e.Module();
    try {
        // Edit works on the row that OuvrirSurMouvement made current, so nothing may move db_STOCK
        // between the two. With no option typed, the row is posted again with its own values, and
        // the checks still run.
        m.db_STOCK.Edit();
        Ecrire(m, s);
        io.out << num << "\n";
        return cli::Ok;
    } catch (const EDatabaseError& x) {
        m.db_STOCK.Cancel();
        return e.Refus(x);
    }
}

int runDelete(const QStringList& args, cli::Io& io) {
    QStringList a = args;
    const std::optional<QString> user = cli::ExtraireUtilisateur(a, io);
    if (!user || a.size() != 2) {
        return Usage(io, kDelete);
    }
    qint64 num = 0;
    if (!LireNumero(a[1], num, io)) {
        return cli::BadInput;
    }
    TEcriture e(io);
    if (const int r = OuvrirSurMouvement(e, a[0], *user, "delete", num, io); r != cli::Ok) {
        return r;
    }
    Tfdb& m = e.Module();
    try {
        // Deletes the current row of db_STOCK, the one OuvrirSurMouvement has just found. No row
        // is being edited, so the catch below has nothing to cancel.
        m.db_STOCK.Delete();
        return cli::Ok;
    } catch (const EDatabaseError& x) {
        return e.Refus(x);
    }
}

int runClose(const QStringList& args, cli::Io& io) {
    QStringList a = args;
    const std::optional<QString> user = cli::ExtraireUtilisateur(a, io);
    int annee = 0, mois = 0;
    if (!user || a.size() != 2 || !LireMois(a[1], annee, mois)) {
        return Usage(io, kClose);
    }
    TEcriture e(io);
    // Letters A and B may close a month; runReopen asks for A alone, and the movement commands
    // accept any letter.
    if (const int r =
            e.Ouvrir(a[0], *user, QStringLiteral("AB"), "close", QStringLiteral("Clôture du mois"));
        r != cli::Ok) {
        return r;
    }
    try {
        // The figures printed are those returned by the closing itself, not read again. The first
        // line holds the short fingerprint alone and the second the full one; runVerify accepts
        // either form.
        const Registre::TCloture c = CloturerMois(e.Module(), annee, mois);
        io.out << Registre::EmpreinteCourte(c.empreinte) << "\n";
        io.out << "fingerprint: " << c.empreinte << "\n";
        io.out << "entries: " << FormatMontantBrut(c.entrees) << "\n";
        io.out << "exits: " << FormatMontantBrut(c.sorties) << "\n";
        io.out << "expense: " << FormatMontantBrut(c.depense) << "\n";
        io.out << "persons fed: " << c.nourris << "\n";
        io.out << "store value: " << FormatMontantBrut(c.valeur) << "\n";
        return cli::Ok;
    } catch (const EDatabaseError& x) {
        return e.Refus(x);
    }
}

int runReopen(const QStringList& args, cli::Io& io) {
    QStringList a = args;
    const std::optional<QString> user = cli::ExtraireUtilisateur(a, io);
    std::optional<QString> motif;
    int annee = 0, mois = 0;
    if (!user || !Option(a, "--reason", motif) || a.size() != 2 || !LireMois(a[1], annee, mois)) {
        return Usage(io, kReopen);
    }
    // Tested apart from the arguments so that the user is told which one is missing. A reason made
    // only of spaces counts as none.
    if (!motif || motif->trimmed().isEmpty()) {
        io.err << "qorda-cli: reopen needs --reason TEXT\n";
        return Usage(io, kReopen);
    }
    TEcriture e(io);
    if (const int r = e.Ouvrir(a[0], *user, QStringLiteral("A"), "reopen",
                               QStringLiteral("Réouverture du mois"));
        r != cli::Ok) {
        return r;
    }
    try {
        // One line is printed for each closing that RouvrirMois returns. If March and April are
        // closed, reopening March prints both, as the later month can't stay closed over a
        // reopened one.
        for (const Registre::TCloture& c : RouvrirMois(e.Module(), annee, mois, *motif)) {
            io.out << "reopened " << QString::asprintf("%02d/%04d", c.mois, c.annee) << "\n";
        }
        return cli::Ok;
    } catch (const EDatabaseError& x) {
        return e.Refus(x);
    }
}

// Turns a value of the journal into the type used for output. A boolean becomes 1 or 0; null, and
// also a nested array or object, becomes an empty JValeur.
JValeur EnJValeur(const QJsonValue& v) {
    if (v.isDouble()) {
        return JValeur(v.toDouble());
    }
    if (v.isString()) {
        return JValeur(v.toString());
    }
    if (v.isBool()) {
        return JValeur(v.toBool() ? 1 : 0);
    }
    return JValeur();
}

// An absent object gives an empty JValeur, which keeps it distinct from an object without members.
// Members follow the order of QJsonObject, sorted by key.
JValeur EnJValeur(const std::optional<QJsonObject>& o) {
    if (!o) {
        return JValeur();
    }
    JValeur r = JValeur::objet({});
    for (auto it = o->begin(); it != o->end(); ++it) {
        r.ajouterMembre(it.key(), EnJValeur(it.value()));
    }
    return r;
}

// One line of "key=value" pairs for the text journal, with "-" when there is no object at all.
// Fifteen significant digits hide the rounding of binary numbers: 0.1 + 0.2 shows as 0.3. An
// object with PU 2.5 and a null OBS gives "OBS=null, PU=2.5".
QString EnTexte(const std::optional<QJsonObject>& o) {
    if (!o) {
        return QStringLiteral("-");
    }
    QStringList parts;
    for (auto it = o->begin(); it != o->end(); ++it) {
        const QJsonValue v = it.value();
        parts << it.key() + u'=' +
                     (v.isDouble() ? QString::number(v.toDouble(), 'g', 15)
                      : v.isNull() ? QStringLiteral("null")
                                   : v.toString());
    }
    return parts.join(QStringLiteral(", "));
}

int runJournal(const QStringList& args, cli::Io& io) {
    QStringList a = args;
    // Has to be removed before the size test, which expects FILE alone. Repeating --json does no
    // harm, as all its occurrences go.
    const bool json = a.removeAll(QStringLiteral("--json")) > 0;
    std::optional<QString> du, au;
    if (!Option(a, "--du", du) || !Option(a, "--au", au) || a.size() != 1) {
        return Usage(io, kJournal);
    }
    QDate d1, d2;
    // Each date is read only when its option was given, thanks to the && before it. An absent
    // bound stays a null QDate and is passed on like that to LireJournal; a typed one that can't
    // be read stops the command.
    if ((du && !(d1 = TexteEnDate(*du)).isValid()) || (au && !(d2 = TexteEnDate(*au)).isValid())) {
        io.err << "qorda-cli: --du and --au take dates (dd/mm/yyyy)\n";
        return cli::BadInput;
    }
    cli::TReportsSession session(io.err);
    if (!session.Ouvrir(a[0])) {
        return session.CodeSortie();
    }
    const std::vector<Registre::TEntree> entrees =
        Registre::LireJournal(session.Module().Database1, d1, d2);
    if (json) {
        JValeur liste = JValeur::tableau();
        for (const Registre::TEntree& e : entrees) {
            // The number passes through a double, which holds whole numbers exactly up to 2^53.
            JValeur o = JValeur::objet({{"num", JValeur(double(e.num))},
                                        {"when", JValeur(e.quand)},
                                        {"user", JValeur(e.utilisateur)},
                                        {"action", JValeur(e.action)},
                                        {"table", JValeur(e.table)},
                                        {"key", JValeur(e.cle)}});
            o.ajouterMembre(QStringLiteral("before"), EnJValeur(e.avant));
            o.ajouterMembre(QStringLiteral("after"), EnJValeur(e.apres));
            liste.ajouter(std::move(o));
        }
        io.out << liste.texte();
        return cli::Ok;
    }
    for (const Registre::TEntree& e : entrees) {
        io.out << e.num << "  " << e.quand << "  "
               << (e.utilisateur.isEmpty() ? "-" : e.utilisateur) << "  " << e.action << "  "
               << e.table << "  " << e.cle << "\n";
        io.out << "    before: " << EnTexte(e.avant) << "\n";
        io.out << "    after:  " << EnTexte(e.apres) << "\n";
    }
    return cli::Ok;
}

// Tells on io.err how the rows of a closed month differ from those kept at its closing; runVerify
// calls it after saying the month was changed.
void DireDifferences(const Registre::TDifferences& d, cli::Io& io) {
    // The first rows of each kind, then how many more: enough to find the change.
    const auto dire = [&io](const char* quoi, const QStringList& lignes) {
        constexpr int kMontres = 20;
        // With 25 added rows, 20 are listed, then "... and 5 more added". The limit applies to
        // each kind apart, so many additions don't hide a removal.
        for (int i = 0; i < lignes.size() && i < kMontres; ++i) {
            io.err << "  " << quoi << ": " << lignes[i] << "\n";
        }
        if (lignes.size() > kMontres) {
            io.err << "  ... and " << lignes.size() - kMontres << " more " << quoi << "\n";
        }
    };
    dire("added", d.ajoutees);
    dire("changed", d.modifiees);
    dire("removed", d.supprimees);
}

int runVerify(const QStringList& args, cli::Io& io) {
    int annee = 0, mois = 0;
    if (args.size() != 3 || !LireMois(args[1], annee, mois)) {
        return Usage(io, kVerify);
    }
    // Brings both accepted spellings to one form that can be compared below; an empty result means
    // the text was neither.
    const QString donnee = Registre::LireEmpreinte(args[2]);
    if (donnee.isEmpty()) {
        io.err << "qorda-cli: \"" << args[2]
               << "\" is not a fingerprint (XXXX-XXXX-XXXX-XXXX, or 64 hex digits)\n";
        return cli::BadInput;
    }
    cli::TReportsSession session(io.err);
    if (!session.Ouvrir(args[0])) {
        return session.CodeSortie();
    }
    TDatabase& db = session.Module().Database1;
    const QString nom = QString::asprintf("%02d/%04d", mois, annee);
    std::optional<TEtatCloture> etat;
    // All closings are checked, though only the one for the asked month is kept.
    for (const TEtatCloture& e : VerifierClotures(db)) {
        if (e.cloture.annee == annee && e.cloture.mois == mois) {
            etat = e;
        }
    }
    // A month that isn't closed can't confirm a fingerprint, so it gives the same exit code as a
    // changed one, not BadInput.
    if (!etat) {
        io.err << "qorda-cli: " << nom << " is not closed in " << args[0] << "\n";
        return cli::ChangedOutside;
    }
    // A prefix comparison, so the 16 digits of the short form match the full 64-digit fingerprint
    // they begin.
    const bool cloture = etat->cloture.empreinte.startsWith(donnee);
    // Two separate questions: was the month closed with the given fingerprint, and do its rows
    // still give the fingerprint of the closing? Success needs both. Otherwise each failed one is
    // told below, so a single run may report the two.
    if (cloture && etat->conforme) {
        io.out << nom << " closed on " << etat->cloture.quand.toString(Qt::ISODate) << " by "
               << (etat->cloture.utilisateur.isEmpty() ? "-" : etat->cloture.utilisateur)
               << ": unchanged, fingerprint " << Registre::EmpreinteCourte(etat->cloture.empreinte)
               << "\n";
        return cli::Ok;
    }
    if (!cloture) {
        io.err << "qorda-cli: " << nom << " was not closed with fingerprint "
               << Registre::EmpreinteCourte(donnee + QString(16, u'0')) << " but with "
               << Registre::EmpreinteCourte(etat->cloture.empreinte) << "\n";
    }
    if (!etat->conforme) {
        io.err << "qorda-cli: " << nom << " was changed outside the program since it was closed\n";
        // The content kept at the closing is set against the same form rebuilt from today's rows,
        // so that the differing rows can be named and not just the fact of a change.
        const QByteArray avant = Registre::ContenuCloture(db, annee, mois);
        // The form is built with the fingerprint of the month before, when that month is closed:
        // for 03/2024, the one of 02/2024. January, or a month whose predecessor is open, gets an
        // empty text instead.
        const QByteArray maintenant =
            Registre::FormeCanonique(db, annee, mois,
                                     mois > 1 && Registre::Cloture(db, annee, mois - 1)
                                         ? Registre::Cloture(db, annee, mois - 1)->empreinte
                                         : QString());
        DireDifferences(Registre::Comparer(avant, maintenant), io);
    }
    return cli::ChangedOutside;
}

// Each object hands over its command's name, usage text and function at program start. A new
// command needs its own line here to be reachable.
const cli::Registrar rPost({"post", kPost, runPost});
const cli::Registrar rAmend({"amend", kAmend, runAmend});
const cli::Registrar rDelete({"delete", kDelete, runDelete});
const cli::Registrar rClose({"close", kClose, runClose});
const cli::Registrar rReopen({"reopen", kReopen, runReopen});
const cli::Registrar rJournal({"journal", kJournal, runJournal});
const cli::Registrar rVerify({"verify", kVerify, runVerify});

} // namespace cli_registre

namespace cli {

using namespace cli_registre;

int VerifierRegistre(const QString& fichier, Io& io) {
    // Opens the file through a session and database of its own, shared with nobody, which lets
    // LancerVerificationRegistre run it in another thread. The session is declared first because
    // the database points to it and must be destroyed before it.
    TSession session;
    TDatabase db(&session);
    db.SetDatabaseName(fichier);
    // Set before Open, since checking a file must not alter it.
    db.SetReadOnly(true);
    try {
        db.Open();
    } catch (const EDatabaseError& e) {
        io.err << "qorda-cli: " << e.Message() << "\n";
        return Failure;
    }
    // A change found only raises this code and the checks go on, so all changed months and a
    // broken journal are told in one run. Nothing sets it back to Ok.
    int code = Ok;
    try {
        for (const TEtatCloture& e : VerifierClotures(db)) {
            if (!e.conforme) {
                io.err << "qorda-cli: closed month "
                       << QString::asprintf("%02d/%04d", e.cloture.mois, e.cloture.annee)
                       << " was changed outside the program (fingerprint "
                       << Registre::EmpreinteCourte(e.cloture.empreinte) << ", now "
                       << Registre::EmpreinteCourte(e.empreinteActuelle) << ")\n";
                code = ChangedOutside;
            }
        }
        // The journal is checked even when a month has already failed. An empty text means its
        // chain holds; otherwise the text says what is wrong.
        const QString chaine = Registre::VerifierChaine(db);
        if (!chaine.isEmpty()) {
            io.err << "qorda-cli: the journal of corrections was changed outside the program: "
                   << chaine << "\n";
            code = ChangedOutside;
        }
    } catch (const EDatabaseError& e) {
        // A reading error wins over changes already told: the code becomes Failure, because the
        // check couldn't be finished.
        io.err << "qorda-cli: " << e.Message() << "\n";
        return Failure;
    }
    return code;
}

std::future<TVerificationRegistre> LancerVerificationRegistre(const QString& fichier) {
    // launch::async starts the check at once in its own thread instead of waiting for get(). The
    // path is captured by copy, as the caller's string may be gone before the thread reads it. The
    // returned future must be kept: destroying it waits for the check to end.
    return std::async(std::launch::async, [fichier] {
        TVerificationRegistre v;
        QTextStream out(&v.messages);
        QString rien;
        QTextStream vide(&rien);
        // Only the error stream is kept, in v.messages, since VerifierRegistre writes all its
        // findings there; the normal output goes to a string that is thrown away. Nothing is
        // printed from the thread, and the caller shows the messages when it wants.
        Io io{vide, out};
        v.code = VerifierRegistre(fichier, io);
        out.flush();
        return v;
    });
}

} // namespace cli
