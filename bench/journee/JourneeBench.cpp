// The A3 global daily consumption sheet of 500 foodstuffs written to PDF through the print
// menu's document (the catalogue's type 5 into a file context, as qorda-cli does), set against
// LibreOffice converting a spreadsheet of the same sheet to PDF (soffice --headless
// --convert-to pdf), in the same run. Ours must be at least 10 times faster. Without soffice on
// the PATH the comparison is skipped.

#include "LibreOfficeBench.h"
#include "UCVFichiers.h"
#include "UCVMontant.h"
#include "UContextesDocument.h"
#include "UDB.h"
#include "UDemo.h"
#include "UListeDenrees.h"
#include "journee/UDocumentsJournee.h"
#include "journee/UFeuilleJournee.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Times three ways of getting the same daily sheet into a PDF and prints how they compare. A
// temporary folder holds one demo database, made on first need and then reused, so the in-process
// benchmark, the qorda-cli child process and the CSV handed to LibreOffice all start from the same
// data. Each benchmark leaves its seconds per iteration in a global, and main turns these into
// ratios once the runs are over.
constexpr int kDenrees = 500;
constexpr double kFacteur = 10.0;
const QDate kJour(2009, 3, 16);

// The folder is made on the first call and removed with its contents when the static is destroyed
// at exit, so files put in it can be shared between benchmarks.
QTemporaryDir& Dossier() {
    static QTemporaryDir dir;
    return dir;
}

// Seconds per iteration, 0 until a benchmark reaches its end. The library may call a benchmark
// several times while it looks for an iteration count; each completed call overwrites the value,
// so the last one stands.
double g_pdf = 0;
double g_cli = 0;
double g_soffice = 0;
int g_pages = 0;

// A demo year filled up to 500 foodstuffs, each with an opening stock and movements on the day.
QString Fichier(Tfdb& module) {
    const QString chemin = Dossier().filePath(QStringLiteral("DOS1_2009.MDB"));
    // Only the creation depends on the file being absent. Connecting and topping up run on each
    // call, because each caller brings its own module.
    if (!QFile::exists(chemin)) {
        ParametresDemo p;
        p.annee = 2009;
        p.mouvements = 10000;
        const QString erreur =
            CreerDossierDemo(chemin, p, DossierProgramme() + QStringLiteral("/fc.new"));
        if (!erreur.isEmpty()) {
            std::fprintf(stderr, "demo: %s\n", qPrintable(erreur));
            return {};
        }
    }
    module.Connecter(chemin);
    module.LoadOptions();
    module.CreerListeCategories();
    int dernier = 0, nombre = 0;
    if (TQuery* q = module.GetQuery(
            QStringLiteral("select max(code_art) as m, count(*) as n from articles"))) {
        dernier = q->FieldByName(QStringLiteral("m")).AsInteger();
        nombre = q->FieldByName(QStringLiteral("n")).AsInteger();
        module.FreeQuery(q);
    }
    QStringList articles, mouvements;
    // The count decides how many to add, and the codes go on from the highest in use: with 120
    // articles and a highest code of 135, 380 are added, numbered 136 to 515. Once the table holds
    // 500, a later call adds nothing.
    for (int i = nombre; i < kDenrees; ++i) {
        const int code = ++dernier;
        articles << QStringLiteral("(%1, 'DENREE SUPPLEMENTAIRE %1', 2.5, 0, %2, 2.5, 0)")
                        .arg(code)
                        .arg(10 + i % 37);
        // Two movements per foodstuff, with numbers that cannot collide: code 136 gets 900272 and
        // 900273, and code 137 starts at 900274. The marker %2 stands in both rows, so the code is
        // passed once.
        mouvements << QStringLiteral("(%1, %2, 10, '2009-03-16', 4, 3.25, 0, 0, '2009-03-16', 0,"
                                     " '2009-03-16', ''),"
                                     "(%3, %2, 22, '2009-03-16', 1.5, 2.5, 0, 0, '2009-03-16', 0,"
                                     " '2009-03-16', '')")
                          .arg(900000 + 2 * code)
                          .arg(code)
                          .arg(900001 + 2 * code);
    }
    // With nothing to add, the statement would stop after "values" and be invalid SQL, hence the
    // test. Otherwise all rows go in with one insert per table.
    if (!articles.isEmpty()) {
        module.Database1.ExecSQL(QStringLiteral("insert into ARTICLES (CODE_ART, DESIGNATION, PU,"
                                                " CODE_FOUR, QT31DEC, PU31DEC, VAL31DEC) values ") +
                                 articles.join(QLatin1Char(',')));
        module.Database1.ExecSQL(QStringLiteral("insert into STOCK (NUM_MVT, CODE_ART, NAT_OP,"
                                                " DATE_OP, QUANTITE, PU, CODE_FOUR, NUM_BC,"
                                                " DATE_BC, NUM_BL, DATE_BL, OBS) values ") +
                                 mouvements.join(QLatin1Char(',')));
    }
    return chemin;
}

void BM_FeuilleA3GlobalVersPdf(benchmark::State& state) {
    Tfdb module;
    if (Fichier(module).isEmpty()) {
        state.SkipWithError("no demo file");
        return;
    }
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsJournee(catalogue);
    const QString pdf = Dossier().filePath(QStringLiteral("feuille.pdf"));
    TParametresEdition p;
    p.type = TTypeDocument::FeuilleGlobaleA3;
    // A timer beside the library's own, because main needs the figure after the runs. It starts
    // once the database and the catalogue are ready, so their cost stays out.
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        // The document reads the day's balances as the print menu gets them.
        TListeDenrees liste(nullptr, kJour);
        TContexteFichier ctx(liste, pdf);
        if (!catalogue.Lancer(*p.type, p, ctx)) {
            state.SkipWithError(qPrintable(QStringLiteral("not written: ") + ctx.Erreur()));
            return;
        }
        g_pages = ctx.NombrePages();
    }
    g_pdf = t.nsecsElapsed() / 1e9 / double(state.iterations());
    state.counters["pages"] = g_pages;
    state.counters["bytes"] = double(QFile(pdf).size());
}

// The same document through the command a user runs: qorda-cli print FILE 5 --pdf OUT, the
// program's start and the file's opening included.
void BM_QordaCliPrint(benchmark::State& state) {
    QString chemin;
    {
        // The inner block destroys the module before the child process is started on the same
        // file; only the path is kept.
        Tfdb module;
        chemin = Fichier(module);
    }
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/qorda-cli");
    if (chemin.isEmpty() || !QFile::exists(cli)) {
        state.SkipWithError("no demo file or no qorda-cli beside the benchmark");
        return;
    }
    const QString pdf = Dossier().filePath(QStringLiteral("cli.pdf"));
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        QProcess p;
        p.start(cli,
                {QStringLiteral("print"), chemin, QStringLiteral("5"), QStringLiteral("--journee"),
                 kJour.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--pdf"), pdf});
        // waitForFinished returns false both when the program could not be started and when it
        // runs past 120 seconds.
        if (!p.waitForFinished(120000) || p.exitCode() != 0 || !QFile::exists(pdf)) {
            state.SkipWithError(qPrintable(QStringLiteral("qorda-cli print failed: ") +
                                           QString::fromUtf8(p.readAllStandardError())));
            return;
        }
    }
    g_cli = t.nsecsElapsed() / 1e9 / double(state.iterations());
}

// The same sheet as a spreadsheet holds it: one row per foodstuff, the eight figures.
QString Tableur() {
    const QString chemin = Dossier().filePath(QStringLiteral("feuille.csv"));
    if (QFile::exists(chemin)) {
        return chemin;
    }
    Tfdb module;
    if (Fichier(module).isEmpty()) {
        return {};
    }
    TListeDenrees liste(nullptr, kJour);
    auto lignes = LignesFeuille(liste, false, nullptr);
    QFile f(chemin);
    // The order of the two tests matters: when the rows cannot be had, the file is never opened
    // and so not created. Otherwise the existence test above would take an empty file for a
    // finished one on the next call.
    if (!lignes || !f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return {};
    }
    f.write("Désignation des Denrées;Magasin de la veille;Entrées Quantités;Entrées P.U;"
            "Magasin de la veille+Entrées du jour;Sorties Quantités;Sorties P.U;"
            "Valeur des sorties de la Journée;Restes à la fin de la journée\n");
    for (const TLigneFeuille& l : *lignes) {
        // The label is cut to its first 20 characters; the figures follow in the order of the
        // header's columns.
        QStringList champs{l.libelle.left(20)};
        for (double v : l.valeurs) {
            champs << FormatMontantBrut(v);
        }
        f.write((champs.join(QLatin1Char(';')) + QLatin1Char('\n')).toUtf8());
    }
    return chemin;
}

void BM_LibreOfficeVersPdf(benchmark::State& state) {
    // The CSV is made while the arguments are evaluated, before the conversion function starts.
    // This runs once per registration below, and the later result replaces the earlier one.
    g_soffice = ConvertirCsvEnPdf(state, Tableur(), Dossier().path());
}

BENCHMARK(BM_FeuilleA3GlobalVersPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QordaCliPrint)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// The first conversion also creates LibreOffice's profile: it is left out of the figure.
BENCHMARK(BM_LibreOfficeVersPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibreOfficeVersPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The application object has to exist before the benchmarks run: applicationDirPath, used to
    // find qorda-cli, depends on it.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark that was filtered out or skipped leaves its 0, which drops the line and avoids a
    // division by zero. As an example, 2.4 s against 0.12 s gives 20, above the goal of 10, and
    // prints OK.
    if (g_pdf > 0 && g_soffice > 0) {
        const double rapport = g_soffice / g_pdf;
        std::printf("\nA3 global sheet, %d foodstuffs, %d pages: ours %.1f ms to PDF, LibreOffice "
                    "%.1f ms: %.1f times faster (goal %.0f) %s\n",
                    kDenrees, g_pages, g_pdf * 1e3, g_soffice * 1e3, rapport, kFacteur,
                    rapport >= kFacteur ? "OK" : "NOT REACHED");
    }
    if (g_cli > 0 && g_soffice > 0) {
        const double rapport = g_soffice / g_cli;
        std::printf("qorda-cli print (start, opening, sheet, PDF) %.1f ms, LibreOffice %.1f ms: "
                    "%.1f times faster (goal %.0f) %s\n",
                    g_cli * 1e3, g_soffice * 1e3, rapport, kFacteur,
                    rapport >= kFacteur ? "OK" : "NOT REACHED");
    }
    // The verdict is only printed: the exit code is 0 whether or not the goal is reached.
    return 0;
}
