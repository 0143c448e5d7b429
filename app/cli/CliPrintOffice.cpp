// qorda-cli print for the documents made from office templates: the daily sheet in the A3
// spreadsheet (6), the canteen day sheet and issue note (8, 9), the spreadsheet invoice (10
// --modele 1) and the weekly menu (17: --modele 0 as PDF, 1 and 2 as word-processor files whose
// texts are the stored menus of the period).

#include "CliCommand.h"
#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UContextesDocument.h"
#include "UDB.h"
#include "UListeDenrees.h"
#include "bureautique/UDocumentsBureautique.h"

#include <QFileInfo>

#include <optional>

namespace {

// Parses the command line into Options, opens the management file and has the document catalogue
// write one office document. Lire does all the checks that need no database, so a wrong command
// line is refused before the file is touched. Imprimer then connects, sets up the stock list for
// the working day and launches the document with a context holding the output paths. Meanwhile
// DialoguesTexte answers the dialog requests without a window, sending messages to the error
// stream.
const char* const kUsage =
    "print FILE TYPE [--jour D] [--du D] [--au D] [--four N] [--facture N] [--fait-le D]\n"
    "                [--modele N] [--out OUT] [--pdf PDF]\n"
    "                         an office document: 6, 8, 9, 10 --modele 1, 17 --modele 1|2\n"
    "                         into OUT (.xlsx/.docx); 17 --modele 0 into PDF";

// Messages a document would show in a box go to the error stream.
class DialoguesTexte final : public DialogServices {
public:
    // m_portee is built from this very object and is declared after m_err, so the stream is
    // already bound when it is constructed and still bound when it is destroyed.
    explicit DialoguesTexte(QTextStream& err) : m_err(err), m_portee(*this) {}
    QMessageBox::StandardButton message(QWidget*, const MessageRequest& r) override {
        m_err << "qorda-cli: " << r.text.trimmed() << "\n";
        m_err.flush();
        // Cancel is chosen whenever the box offers it, so a question put with Ok and Cancel is
        // declined, while a plain Ok notice is acknowledged.
        return (r.buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
    }
    std::optional<QString> input(QWidget*, const InputRequest&) override { return std::nullopt; }
    QString openFile(QWidget*, const FileRequest&) override { return {}; }
    QString saveFile(QWidget*, const FileRequest&) override { return {}; }
    // The form is never run; 0 is the value of QDialog::Rejected, as if the user had closed it.
    int execForm(QDialog&) override { return 0; }

private:
    QTextStream& m_err;
    ScopedDialogServices m_portee;
};

struct Options {
    QString fichier;
    int type = 0;
    // Filled directly by the options; its type is copied from the positional TYPE, so both hold
    // the same number.
    TParametresEdition p;
    QString out;
    QString pdf;
};

// Options and positional arguments may be mixed in any order. The rules that depend on the type
// come after the loop, because TYPE or --modele may be the last thing read. On failure the message
// and the usage text have already been written, and the caller only has to return its code.
std::optional<Options> Lire(const QStringList& args, cli::Io& io) {
    Options o;
    QStringList positions;
    const auto erreur = [&](const QString& texte) {
        io.err << "qorda-cli: " << texte << "\nUsage: qorda-cli " << kUsage << "\n";
        // Returned as std::nullopt itself, which converts to the empty optional that Lire returns.
        return std::nullopt;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Only a double dash marks an option; an argument such as "-5" counts as positional.
        if (!a.startsWith(QLatin1String("--"))) {
            positions << a;
            continue;
        }
        if (i + 1 >= args.size()) {
            return erreur(QStringLiteral("%1 needs a value").arg(a));
        }
        // Moves the index past the value, so the loop doesn't see it again as a positional
        // argument. The value is taken whatever it looks like, even with leading dashes.
        const QString v = args[++i];
        const auto jour = [&](QDate& d) {
            d = TexteEnDate(v);
            return d.isValid();
        };
        const auto entier = [&](int& n) {
            bool ok = false;
            n = v.toInt(&ok);
            return ok;
        };
        bool ok = true;
        if (a == QLatin1String("--jour")) {
            ok = jour(o.p.journee);
        } else if (a == QLatin1String("--du")) {
            ok = jour(o.p.periode_du);
        } else if (a == QLatin1String("--au")) {
            ok = jour(o.p.periode_au);
        } else if (a == QLatin1String("--fait-le")) {
            ok = jour(o.p.fait_le);
        } else if (a == QLatin1String("--four")) {
            ok = entier(o.p.code_four);
        } else if (a == QLatin1String("--facture")) {
            ok = entier(o.p.num_facture);
        } else if (a == QLatin1String("--modele")) {
            ok = entier(o.p.modele);
        } else if (a == QLatin1String("--out")) {
            o.out = v;
        } else if (a == QLatin1String("--pdf")) {
            o.pdf = v;
        } else {
            return erreur(QStringLiteral("unknown option %1").arg(a));
        }
        if (!ok) {
            return erreur(QStringLiteral("\"%1\" is not a valid value for %2").arg(v, a));
        }
    }
    if (positions.size() != 2) {
        return erreur(QStringLiteral("a file and a document type are needed"));
    }
    o.fichier = positions[0];
    bool ok = false;
    // A TYPE that is not a number gives 0 with ok false; the test of ok waits until the supported
    // types are checked, so both cases share one message.
    o.type = positions[1].toInt(&ok);
    o.p.type = o.type;
    // Sorts the request by kind of output: 17 with model 1 or 2 is a word-processor file, 6, 8, 9
    // and 10 with model 1 are spreadsheets, and 17 with model 0 goes to PDF. For example, 10 with
    // model 2 fits none of these and is refused.
    const bool word = o.type == 17 && (o.p.modele == 1 || o.p.modele == 2);
    const bool classeur =
        o.type == 6 || o.type == 8 || o.type == 9 || (o.type == 10 && o.p.modele == 1);
    if (!ok || !(word || classeur || (o.type == 17 && o.p.modele == 0))) {
        return erreur(QStringLiteral("this command writes types 6, 8, 9, 10 --modele 1 and 17 "
                                     "--modele 0|1|2"));
    }
    if ((word || classeur) && o.out.isEmpty()) {
        return erreur(QStringLiteral("--out OUT is needed for this document"));
    }
    if (o.type == 17 && o.p.modele == 0 && o.pdf.isEmpty()) {
        return erreur(QStringLiteral("--pdf PDF is needed for the printed weekly menu"));
    }
    if (o.type == 17 && !(o.p.periode_du.isValid() && o.p.periode_au.isValid())) {
        return erreur(QStringLiteral("the weekly menu needs --du and --au"));
    }
    // Zero stands for "not given", so neither number can be 0 for an invoice.
    if (o.type == 10 && (o.p.code_four == 0 || o.p.num_facture == 0)) {
        return erreur(QStringLiteral("the invoice needs --four and --facture"));
    }
    return o;
}

int Imprimer(const QStringList& args, cli::Io& io) {
    const std::optional<Options> o = Lire(args, io);
    if (!o) {
        return cli::BadInput;
    }
    // Tested before connecting, so that a missing path is reported as such and not as a file of
    // the wrong kind.
    if (!QFileInfo(o->fichier).isFile()) {
        io.err << "qorda-cli: cannot open \"" << o->fichier << "\": no such file\n";
        return cli::Failure;
    }
    // Declared before the module, so it is destroyed after it and messages raised while the module
    // closes still find it alive.
    DialoguesTexte dialogues(io.err);
    Tfdb module;
    try {
        const QString rapport = module.Connecter(o->fichier, true);
        if (!rapport.isEmpty()) {
            // Connecter can fail by returning a report or by throwing; rethrowing the report
            // brings both to the one handler below.
            throw EDatabaseError(rapport.trimmed());
        }
    } catch (const EDatabaseError& e) {
        io.err << "qorda-cli: \"" << o->fichier << "\" is not a management file (" << e.Message()
               << ")\n";
        return cli::Failure;
    }
    module.LoadOptions();
    module.CreerListeCategories();
    if ((o->type == 8 || o->type == 9) && module.organisme != 4) {
        io.err << "qorda-cli: the canteen documents are kept for organisation type 4 (this file: "
               << module.organisme << ")\n";
        // BadInput rather than Failure: the file opened properly, but the requested type does not
        // apply to it.
        return cli::BadInput;
    }
    TParametresEdition p = o->p;
    if (!p.fait_le.isValid()) {
        // The date of issue defaults to today. It is set in a copy of the parameters because the
        // parsed options are const.
        p.fait_le = QDate::currentDate();
    }
    // Day of the stock list: --jour, or today without it, passed through ValidateDate. The journee
    // in the parameters is left as it was given.
    const QDate jour = module.ValidateDate(p.journee.isValid() ? p.journee : QDate::currentDate());
    // The module takes ownership of the list through the unique_ptr. The context built below
    // refers to that same object, so the module's list must not be replaced before Lancer returns.
    module.SetListeDenrees(std::make_unique<TListeDenrees>(nullptr, jour));
    module.SetActif(true);
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsBureautique(catalogue);
    // The downcast holds because the list set just above is a TListeDenrees. The PDF path comes
    // before the office path in this constructor; both are strings, so swapping them would
    // compile.
    TContexteFichier ctx(static_cast<TListeDenrees&>(*module.ListeDenrees()), o->pdf, o->out);
    if (!catalogue.Lancer(o->type, p, ctx)) {
        io.err << "qorda-cli: nothing was written";
        // The context's own error text comes first. Without one, an invoice is explained by the
        // supplier and number that were searched for.
        if (!ctx.Erreur().isEmpty()) {
            io.err << " (" << ctx.Erreur() << ")";
        } else if (o->type == 10) {
            io.err << " (no purchase of supplier " << p.code_four << " for invoice "
                   << p.num_facture << ")";
        }
        io.err << "\n";
        return cli::Failure;
    }
    io.out << (o->pdf.isEmpty() ? o->out : o->pdf) << "\n";
    return cli::Ok;
}

const cli::Registrar print({"print", kUsage, Imprimer});

} // namespace
