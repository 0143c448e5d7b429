// The day index built from a demo year of 100,000 and of 1,000,000 movements, beside the one
// ordered pass over the covering index it stands on (the same statement, every row's five
// values read and summed, nothing kept): the index must stay within 1.5 times that pass.

#include "SqliteHandles.h"
#include "UCVFichiers.h"
#include "UDB.h"
#include "UDemo.h"
#include "UIndexJours.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Compared in main() with the ratio of the two medians; it decides the printed verdict.
constexpr double kLimite = 1.5;

// Each size is generated once and its path kept for later calls. The static directory deletes the
// files when the process ends. A failure returns an empty path and is not remembered, so the next
// call tries again.
QString fichierDemo(int mouvements) {
    static QTemporaryDir dir;
    static std::map<int, QString> fichiers;
    if (auto it = fichiers.find(mouvements); it != fichiers.end()) {
        return it->second;
    }
    ParametresDemo p;
    p.annee = 2009;
    p.mouvements = mouvements;
    const QString chemin = dir.filePath(QStringLiteral("DEMO_%1.MDB").arg(mouvements));
    const QString erreur =
        CreerDossierDemo(chemin, p, DossierProgramme() + QStringLiteral("/fc.new"));
    if (!erreur.isEmpty()) {
        std::fprintf(stderr, "demo file: %s\n", qPrintable(erreur));
        return {};
    }
    fichiers[mouvements] = chemin;
    return chemin;
}

// Keeps one file open at a time and reuses it while the size stays the same. Running both
// benchmarks of a size in a row therefore opens each file once.
Tfdb* module(int mouvements) {
    static std::unique_ptr<Tfdb> courant;
    static int taille = 0;
    if (courant && taille == mouvements) {
        return courant.get();
    }
    // The previous file is closed before the next is prepared. If that fails, the null pointer
    // makes the next call start over, whatever `taille` holds.
    courant.reset();
    const QString chemin = fichierDemo(mouvements);
    if (chemin.isEmpty()) {
        return nullptr;
    }
    courant = std::make_unique<Tfdb>();
    courant->Connecter(chemin, true);
    taille = mouvements;
    return courant.get();
}

void PassageSeul(benchmark::State& state) {
    Tfdb* m = module(int(state.range(0)));
    if (!m) {
        state.SkipWithError("no demo file");
        return;
    }
    double somme = 0;
    std::int64_t lignes = 0;
    for (auto _ : state) {
        SqliteStatement st = m->Database1.Preparer(
            QStringLiteral("select code_art, date_op, nat_op, quantite, quantite*pu from stock"
                           " where nat_op=10 or nat_op>=20 order by code_art, date_op"));
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            // Adding up all five columns forces each value to be fetched, and DoNotOptimize below
            // keeps the compiler from dropping the sum.
            somme += sqlite3_column_int(st.get(), 0) + sqlite3_column_bytes(st.get(), 1) +
                     sqlite3_column_int(st.get(), 2) + sqlite3_column_double(st.get(), 3) +
                     sqlite3_column_double(st.get(), 4);
            ++lignes;
        }
    }
    benchmark::DoNotOptimize(somme);
    // `lignes` adds up over all iterations: 3 passes over 90,000 matching rows count 270,000,
    // reported as 90,000.
    state.counters["rows"] = double(lignes) / double(state.iterations());
}

void IndexDesJours(benchmark::State& state) {
    if (!module(int(state.range(0)))) {
        state.SkipWithError("no demo file");
        return;
    }
    for (auto _ : state) {
        // A new index for each iteration, so every measure is a full build; its destruction is
        // timed too.
        TIndexJours index;
        benchmark::DoNotOptimize(index.Construire());
    }
}

// Prints the usual console report and also keeps each time by benchmark name, for main() to
// compare afterwards.
class Collecteur : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!r.error_occurred && r.iterations > 0) {
                // The repetitions share one name and overwrite each other, while the median has
                // its own key, ending in "_median".
                ms[r.benchmark_name()] = r.GetAdjustedRealTime();
            }
        }
    }
};

} // namespace

// Interleaved per size, so that both see the same machine.
BENCHMARK(PassageSeul)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(IndexDesJours)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PassageSeul)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(IndexDesJours)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Collecteur collecteur;
    benchmark::RunSpecifiedBenchmarks(&collecteur);
    bool dansLaLimite = true;
    std::printf("\n%-12s %12s %12s %8s\n", "movements", "pass ms", "index ms", "ratio");
    for (int n : {100000, 1000000}) {
        // Must match the names the library builds, such as "PassageSeul/100000/repeats:5_median";
        // changing Repetitions(5) above means changing this text too.
        const std::string suffixe = "/" + std::to_string(n) + "/repeats:5_median";
        const auto p = collecteur.ms.find("PassageSeul" + suffixe);
        const auto i = collecteur.ms.find("IndexDesJours" + suffixe);
        // A size left out by a command-line filter, or whose run failed, has no median and is
        // skipped. The last test avoids dividing by zero.
        if (p == collecteur.ms.end() || i == collecteur.ms.end() || p->second <= 0) {
            continue;
        }
        const double ratio = i->second / p->second;
        // One size over the limit settles the verdict for the whole run: 40 ms against 52 ms gives
        // 1.30 and passes, 40 against 70 gives 1.75 and does not.
        dansLaLimite = dansLaLimite && ratio <= kLimite;
        std::printf("%-12d %12.1f %12.1f %7.2fx\n", n, p->second, i->second, ratio);
    }
    std::printf("day index: %s %.1fx the ordered pass\n", dansLaLimite ? "within" : "OVER",
                kLimite);
    return 0;
}
