// qorda-cli print: a document of the print menu straight to a file, with the parameters and
// defaults of the menu's page.

#include "CliImpression.h"
#include "CliRestaurations.h"

#include "CliSession.h"
#include "UCVDates.h"
#include "UContextesDocument.h"
#include "UDocument.h"
#include "UListeDenrees.h"

#include <QFileInfo>
#include <QMap>

#include <iterator>
#include <optional>

namespace {

constexpr const char* kUsage =
    "print FILE TYPE [--journee D] [--du D] [--au D] [--fait-le D] [--article N] "
    "[--fournisseur N] [--facture N] [--modele N] [--enregistrer] (--pdf OUT | --out OUT)  a "
    "document of the print menu; --enregistrer keeps the monthly statement's computed figures "
    "in the file (refused in a closed month); the count's documents are 19 (count sheet, --modele "
    "1 without the book "
    "quantities), 20 (inventory report) and 21 (foodstuffs to watch)";

using T = TTypeDocument;

// Spreadsheet and word-processor documents: written with --out, not as report pages.
bool Bureautique(TTypeDocument type, int modele) {
    // The type alone does not decide: a purchase invoice is an office document with model 1, and a
    // weekly menu with model 1 or 2. The model must therefore be resolved before this is called.
    return type == T::FeuilleGlobaleExcel || type == T::FeuilleJournaliereCantine ||
           type == T::BonSortieCantine || (type == T::FactureAchat && modele == 1) ||
           (type == T::MenuHebdomadaire && (modele == 1 || modele == 2));
}

// The command line after parsing. `valeurs` maps an option's full name to its raw text; entier and
// jour convert it later, which lets them tell an absent option from a bad value.
struct Options {
    QString fichier;
    TTypeDocument type = T::Stock;
    QMap<QString, QString> valeurs;
    bool enregistrer = false;
};

// The options that take a value. --enregistrer is missing because it has none and is handled
// separately; --jour and --four are accepted here and stored under their longer names.
const QStringList kOptions = {"--journee", "--du",          "--au",      "--fait-le",
                              "--article", "--fournisseur", "--facture", "--modele",
                              "--pdf",     "--out",         "--jour",    "--four"};

std::optional<Options> lireOptions(const QStringList& args, cli::Io& io) {
    Options o;
    QStringList positions;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            positions << a;
            continue;
        }
        if (a == QLatin1String("--enregistrer")) {
            o.enregistrer = true;
            continue;
        }
        // One test covers two errors, so the message looks the name up again: a known option at
        // the end of the line needs a value, another one is unknown.
        if (!kOptions.contains(a) || i + 1 >= args.size()) {
            io.err << "qorda-cli: "
                   << (kOptions.contains(a) ? a + QStringLiteral(" needs a value")
                                            : QStringLiteral("unknown option ") + a)
                   << " (see qorda-cli --help)\n";
            return std::nullopt;
        }
        // The office documents' first spellings stay understood.
        const QString nom = a == QLatin1String("--jour")   ? QStringLiteral("--journee")
                            : a == QLatin1String("--four") ? QStringLiteral("--fournisseur")
                                                           : a;
        // The next argument is taken as it is, even if it starts with "-", so "--article -5" reads
        // as -5. A repeated option keeps its last value, and because aliases share a key, "--jour"
        // given after "--journee" replaces it.
        o.valeurs.insert(nom, args[++i]);
    }
    if (positions.size() != 2) {
        io.err << "Usage: qorda-cli " << kUsage << "\n";
        return std::nullopt;
    }
    o.fichier = positions[0];
    bool ok = false;
    // toInt() gives 0 for text that is no number, so `ok` must be tested along with the lookup.
    // The range in the message is read from the first and last entries of kTypesDocument, which
    // therefore have to stay the lowest and the highest.
    const auto type = TypeDocument(positions[1].toInt(&ok));
    if (!ok || !type) {
        io.err << "qorda-cli: \"" << positions[1] << "\" is not a document type of the print menu ("
               << Numero(kTypesDocument[0]) << " to " << Numero(std::end(kTypesDocument)[-1])
               << ")\n";
        return std::nullopt;
    }
    o.type = *type;
    return o;
}

// An integer option: `defaut` when absent, nothing (after a message) when not a number.
std::optional<int> entier(const Options& o, const QString& nom, int defaut, cli::Io& io) {
    if (!o.valeurs.contains(nom)) {
        return defaut;
    }
    bool ok = false;
    const int v = o.valeurs[nom].trimmed().toInt(&ok);
    if (!ok) {
        io.err << "qorda-cli: " << nom << " \"" << o.valeurs[nom] << "\" is not a number\n";
        return std::nullopt;
    }
    return v;
}

// A day option: `defaut` when absent, nothing (after a message) when it cannot be read.
std::optional<QDate> jour(const Options& o, const QString& nom, const QDate& defaut, cli::Io& io) {
    // The default is returned unchecked, so it may be an invalid QDate. The caller then gets a
    // filled optional holding no date, meaning not given, which differs from nullopt, meaning not
    // readable.
    if (!o.valeurs.contains(nom)) {
        return defaut;
    }
    const QDate d = TexteEnDate(o.valeurs[nom]);
    if (!d.isValid()) {
        io.err << "qorda-cli: " << nom << " \"" << o.valeurs[nom]
               << "\" is not a date (dd/mm/yyyy or yyyy-mm-dd)\n";
        return std::nullopt;
    }
    return d;
}

} // namespace

namespace cli {

const char* const kUsagePrint = kUsage;

int ImprimerDocument(const QStringList& args, cli::Io& io, const TCatalogueDocuments& catalogue) {
    const auto o = lireOptions(args, io);
    if (!o) {
        return cli::BadInput;
    }
    const TTypeDocument type = o->type;
    // The number the user typed, for the messages.
    const int numero = Numero(type);
    const bool achat = type == T::FactureAchat;
    const bool semaine = type == T::MenuHebdomadaire;
    // The menu's page: no invoice model chosen, the French printed weekly menu.
    const auto modele = entier(*o, QStringLiteral("--modele"), semaine ? 0 : -1, io);
    const auto article = entier(*o, QStringLiteral("--article"), 0, io);
    const auto fournisseur = entier(*o, QStringLiteral("--fournisseur"), 0, io);
    const auto facture = entier(*o, QStringLiteral("--facture"), 0, io);
    if (!modele || !article || !fournisseur || !facture) {
        return cli::BadInput;
    }
    const bool bureautique = Bureautique(type, *modele);
    const QString pdf = o->valeurs.value(QStringLiteral("--pdf"));
    const QString sortie = o->valeurs.value(QStringLiteral("--out"));
    if (bureautique && sortie.isEmpty()) {
        io.err << "qorda-cli: document type " << numero
               << (achat || semaine ? QStringLiteral(" with this --modele") : QString())
               << " is not a printed-layout document: write it with --out FILE\n";
        return cli::BadInput;
    }
    // The file is written in the document's own format: another extension would mislead.
    if (bureautique) {
        const QString attendue = semaine ? QStringLiteral("docx") : QStringLiteral("xlsx");
        if (QFileInfo(sortie).suffix().toLower() != attendue) {
            io.err << "qorda-cli: document type " << numero << " is written as a ." << attendue
                   << " file: --out \"" << sortie << "\" must end in ." << attendue << "\n";
            return cli::BadInput;
        }
    }
    if (!bureautique && pdf.isEmpty()) {
        io.err << "qorda-cli: document type " << numero << " needs --pdf OUT\n";
        return cli::BadInput;
    }
    // The menu proposes the selected supplier and invoice; without a window they are asked.
    if ((achat || type == T::FicheFournisseur) &&
        !o->valeurs.contains(QStringLiteral("--fournisseur"))) {
        io.err << "qorda-cli: document type " << numero << " needs --fournisseur N\n";
        return cli::BadInput;
    }
    if (achat && !o->valeurs.contains(QStringLiteral("--facture"))) {
        io.err << "qorda-cli: document type " << numero << " needs --facture N\n";
        return cli::BadInput;
    }

    const QDate aujourdhui = QDate::currentDate();
    const auto journee = jour(*o, QStringLiteral("--journee"), QDate(), io);
    const auto faitLe = jour(*o, QStringLiteral("--fait-le"), aujourdhui, io);
    if (!journee || !faitLe) {
        return cli::BadInput;
    }
    // A file that cannot be read is a failure, as for every command.
    cli::TReportsSession session(io.err);
    // Read only, unless the user asked for the computed figures to be kept.
    if (o->enregistrer) {
        cli::PointAvantEcriture(o->fichier, QStringLiteral("Enregistrement des calculs"), io);
    }
    if (!session.Ouvrir(o->fichier, *journee, o->enregistrer, true)) {
        return session.CodeSortie();
    }
    Tfdb& module = session.Module();
    if ((type == T::FeuilleJournaliereCantine || type == T::BonSortieCantine) &&
        module.organisme != 4) {
        io.err << "qorda-cli: document type " << numero
               << " is kept for organisation type 4 (this file: " << module.organisme << ")\n";
        return cli::BadInput;
    }
    // The sheet's day: the day given, or today, clamped into the file's year; the module holds
    // it as the program's window does, for the documents that read it there.
    // Only that day is shown: the index stops at it. Many documents never read it: it is built
    // at their first reading, unless figures are kept, whose writes must come after it.
    module.SetListeDenrees(std::make_unique<TListeDenrees>(
        nullptr, journee->isValid() ? *journee : aujourdhui,
        o->enregistrer ? TListeDenrees::Portee::JusquAuJour
                       : TListeDenrees::Portee::JusquAuJourAuBesoin));
    module.SetActif(true);
    const TListeDenrees& liste = static_cast<const TListeDenrees&>(*module.ListeDenrees());
    // A report's PDF is drawn while the page check ends: its verdict is awaited before the
    // file takes its name and before any failure is told, so that a damaged file is refused
    // as such and leaves nothing. Other documents write their file as they go: they wait.
    const bool verdictDiffere = !bureautique && !o->enregistrer;
    if (!verdictDiffere && !session.Verifier()) {
        return session.CodeSortie();
    }
    const QDate jourFeuille = liste.WorkingDate();
    const auto du = jour(*o, QStringLiteral("--du"),
                         semaine ? DebutSemaine(jourFeuille) : PremierJourMois(jourFeuille), io);
    const auto au = jour(*o, QStringLiteral("--au"),
                         semaine ? FinSemaine(jourFeuille) : DernierJourMois(jourFeuille), io);
    if (!du || !au) {
        return session.Verifier() ? cli::BadInput : session.CodeSortie();
    }

    TParametresEdition p;
    p.type = type;
    p.code_art = *article;
    p.code_four = *fournisseur;
    p.num_facture = *facture;
    p.journee = jourFeuille;
    p.periode_du = *du;
    p.periode_au = *au;
    p.fait_le = *faitLe;
    p.modele = *modele;

    if (!catalogue.Contient(type)) {
        if (!session.Verifier()) {
            return session.CodeSortie();
        }
        io.err << "qorda-cli: document type " << numero << " is not available in this build\n";
        return cli::BadInput;
    }
    TContexteFichier ctx(liste, pdf, sortie);
    ctx.DefinirEnregistrerCalculs(o->enregistrer);
    if (verdictDiffere) {
        ctx.DefinirAvantPublication([&session] { return session.Intact(); });
    }
    bool fait = false;
    try {
        fait = catalogue.Lancer(type, p, ctx);
    } catch (const EDatabaseError&) {
        // Reading a damaged file may fail anywhere: the damage is what is told.
        if (!session.Verifier()) {
            return session.CodeSortie();
        }
        throw;
    }
    if (!session.Verifier()) {
        return session.CodeSortie();
    }
    if (!ctx.Refus().isEmpty()) {
        io.err << "qorda-cli: " << ctx.Refus() << "\n";
        return cli::Failure;
    }
    if (!ctx.ErreurEnregistrement().isEmpty()) {
        io.err << "qorda-cli: " << ctx.ErreurEnregistrement() << "\n";
    }
    if (!fait && ctx.EcritureEchouee()) {
        io.err << "qorda-cli: " << ctx.Erreur() << "; no document was written\n";
        return cli::Failure;
    }
    if (!fait) {
        io.err << "qorda-cli: document type " << numero << " produced nothing";
        if (!ctx.Erreur().isEmpty()) {
            io.err << ": " << ctx.Erreur();
        } else if (achat) {
            io.err << " (no purchase of supplier " << p.code_four << " for invoice "
                   << p.num_facture << ")";
        } else if (type == T::EtatDepenses || type == T::StockParArticle) {
            const bool parArticle = type == T::StockParArticle;
            io.err << " (no " << (parArticle ? "movement" : "purchase")
                   << (parArticle && p.code_art != 0
                           ? QStringLiteral(" of article %1").arg(p.code_art)
                           : QString())
                   << " from " << DateCourte(p.periode_du) << " to " << DateCourte(p.periode_au)
                   << ")";
        }
        io.err << "\n";
        return cli::BadInput;
    }
    if (bureautique) {
        io.out << sortie << "\n";
    } else {
        io.out << pdf << ": " << ctx.NombrePages() << (ctx.NombrePages() == 1 ? " page" : " pages")
               << "\n";
    }
    return ctx.ErreurEnregistrement().isEmpty() ? cli::Ok : cli::Failure;
}

} // namespace cli
