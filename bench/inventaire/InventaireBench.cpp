// The count and the best-before dates on a year of 1,000,000 movements over 500 foodstuffs,
// every entry dated (the worst case): opening the count window, opening the list of the
// foodstuffs to watch, the main window's figure after a day change, and reading the index of
// dated entries again after a write (all of it, or one foodstuff's after a movement typed).
// Opening either window must take at most 100 ms.

#include "UCVFichiers.h"
#include "UDB.h"
#include "UDemo.h"
#include "UFDenreesSurveiller.h"
#include "UFInventaire.h"
#include "UListeDenrees.h"
#include "UPeremption.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kArticles = 500;
constexpr double kLimiteMs = 100.0;

struct Session {
    QTemporaryDir dossier;
    Tfdb module;
    TListeDenrees* liste = nullptr;
    int mouvements = 0;
    TSurveillancePeremption surveillance;
};

Session* session(int mouvements) {
    static std::unique_ptr<Session> courante;
    if (courante && courante->mouvements == mouvements) {
        return courante.get();
    }
    courante = std::make_unique<Session>();
    ParametresDemo p;
    p.annee = 2009;
    p.organisme = 2;
    p.articles = kArticles;
    p.mouvements = mouvements;
    const QString chemin = courante->dossier.filePath(QStringLiteral("DEMO.MDB"));
    const QString erreur =
        CreerDossierDemo(chemin, p, DossierProgramme() + QStringLiteral("/fc.new"));
    if (!erreur.isEmpty()) {
        std::fprintf(stderr, "demo file: %s\n", qPrintable(erreur));
        courante.reset();
        return nullptr;
    }
    Tfdb& m = courante->module;
    m.Connecter(chemin);
    m.LoadOptions();
    m.CreerListeCategories();
    // Every entry keeps 40 days.
    m.Database1.ExecSQL(
        QStringLiteral("update stock set peremption=date(date_op, '+40 days') where nat_op=10"));
    m.SetListeDenrees(std::make_unique<TListeDenrees>(nullptr, QDate(2009, 6, 16)));
    m.SetActif(true);
    courante->liste = static_cast<TListeDenrees*>(m.ListeDenrees());
    courante->mouvements = mouvements;
    return courante.get();
}

#define SESSION_OU_ERREUR(s, state)                                                                \
    Session* s = session(int(state.range(0)));                                                     \
    if (!s) {                                                                                      \
        state.SkipWithError("no demo file");                                                       \
        return;                                                                                    \
    }

void FenetreInventaire(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    for (auto _ : state) {
        TFInventaire form(TInventaire::Preparer(s->liste->WorkingDate(), s->liste->Records()));
        // Shown and drawn once, as the user sees it open.
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.Inventaire().Lignes().size());
    }
}

void ListeDenreesSurveiller(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    s->surveillance.Denrees(s->liste->WorkingDate(), 15); // the index, read once
    std::size_t n = 0;
    for (auto _ : state) {
        TFDenreesSurveiller form(s->surveillance);
        form.show();
        QApplication::processEvents();
        n = form.findChildren<QObject*>().size();
    }
    state.counters["denrees"] = double(s->surveillance.Denrees(s->liste->WorkingDate(), 15).size());
    benchmark::DoNotOptimize(n);
}

// What a day change adds for the figure: the day's balances are there, the dated lots are
// worked from memory.
void ChiffreApresChangementDeJour(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    s->surveillance.Denrees(s->liste->WorkingDate(), 15);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s->liste->SetWorkingDate(QDate(2009, 1, 1).addDays((i++ * 37) % 365));
        state.ResumeTiming();
        benchmark::DoNotOptimize(s->surveillance.Denrees(s->liste->WorkingDate(), 15).size());
    }
}

// After a post the dated entries are read again, once.
void IndexApresEcriture(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    for (auto _ : state) {
        TIndexPeremptions index;
        index.Construire(s->module.Database1);
        benchmark::DoNotOptimize(index.Codes().size());
    }
}

// After a movement typed in the editor only its foodstuff is read again.
void IndexApresUnMouvement(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    TIndexPeremptions index;
    index.Construire(s->module.Database1);
    int i = 0;
    for (auto _ : state) {
        index.Reconstruire(s->module.Database1, 1 + (i++ * 7) % kArticles);
    }
}

class Collecteur : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!r.error_occurred && r.iterations > 0) {
                ms[r.benchmark_name()] =
                    r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6);
            }
        }
    }
};

} // namespace

BENCHMARK(FenetreInventaire)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListeDenreesSurveiller)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChiffreApresChangementDeJour)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(IndexApresEcriture)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(IndexApresUnMouvement)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Collecteur collecteur;
    benchmark::RunSpecifiedBenchmarks(&collecteur);
    bool dansLaLimite = true;
    for (const char* op : {"FenetreInventaire/1000000", "ListeDenreesSurveiller/1000000"}) {
        const auto it = collecteur.ms.find(op);
        if (it == collecteur.ms.end()) {
            continue;
        }
        std::printf("%-32s %8.2f ms (limit %.0f ms)\n", op, it->second, kLimiteMs);
        dansLaLimite = dansLaLimite && it->second <= kLimiteMs;
    }
    std::printf("windows at 500 foodstuffs and 1000000 movements: %s\n",
                dansLaLimite ? "within the limit" : "OVER the limit");
    benchmark::Shutdown();
    return dansLaLimite ? 0 : 1;
}
