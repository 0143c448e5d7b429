// The store's figures on a year of 10,000 and of 100,000 movements over 500 foodstuffs: a day
// change of the sheet, one foodstuff recomputed after a post, the store history and the monthly
// summary, each set against a bare aggregate scan of the movements on the same file. A day change
// at 100,000 movements must stay within 20 times that scan.

#include "UBalancesSql.h"
#include "UCVFichiers.h"
#include "UDB.h"
#include "UDemo.h"
#include "UDepenseMensuelle.h"
#include "UHistorique.h"
#include "UListeDenrees.h"
#include "USheetFigures.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kArticles = 500;
constexpr double kLimite = 20.0;

QTemporaryDir& dossier() {
    static QTemporaryDir dir;
    return dir;
}

// A demo year of the store with 500 foodstuffs, made once per size.
QString fichierDemo(int mouvements) {
    static std::map<int, QString> fichiers;
    // Only files written without error enter the map, so a failed size is tried again at the next
    // call.
    if (auto it = fichiers.find(mouvements); it != fichiers.end()) {
        return it->second;
    }
    ParametresDemo p;
    // The working dates, the history and the months used below all lie in 2009 and must follow any
    // change of this year.
    p.annee = 2009;
    p.organisme = 2;
    p.articles = kArticles;
    p.mouvements = mouvements;
    const QString chemin = dossier().filePath(QStringLiteral("DEMO_%1.MDB").arg(mouvements));
    const QString erreur =
        CreerDossierDemo(chemin, p, DossierProgramme() + QStringLiteral("/fc.new"));
    if (!erreur.isEmpty()) {
        std::fprintf(stderr, "demo file: %s\n", qPrintable(erreur));
        return {};
    }
    fichiers[mouvements] = chemin;
    return chemin;
}

// Takes the place of the sheet on screen: figures still arrive as text, but no display time enters
// the measures.
struct Feuille : ISheetFigures {
    void setFigure(Figure, const QString& t) override { benchmark::DoNotOptimize(t.size()); }
};

// The data module on one demo file, opened as the program opens it, with the sheet's list.
struct Session {
    Tfdb module;
    Feuille feuille;
    TListeDenrees* liste = nullptr;
    int mouvements = 0;
};

// Keeps one session open and hands it back while the size stays the same, since the library may
// call a benchmark function several times to settle its iteration count. Another size closes the
// old session before the new one is opened; the demo file itself comes back from the map in
// fichierDemo. Null means that the file could not be made.
Session* session(int mouvements) {
    static std::unique_ptr<Session> courante;
    if (courante && courante->mouvements == mouvements) {
        return courante.get();
    }
    courante.reset();
    const QString chemin = fichierDemo(mouvements);
    if (chemin.isEmpty()) {
        return nullptr;
    }
    courante = std::make_unique<Session>();
    courante->mouvements = mouvements;
    Tfdb& m = courante->module;
    m.Connecter(chemin);
    m.LoadOptions();
    m.CreerListeCategories();
    m.SetListeDenrees(std::make_unique<TListeDenrees>(&courante->feuille, QDate(2009, 6, 16)));
    m.SetActif(true);
    m.AttacherDefilementArticles();
    // The module owns the list; the session keeps a plain pointer to it, valid as long as the
    // module holds that list.
    courante->liste = static_cast<TListeDenrees*>(m.ListeDenrees());
    return courante.get();
}

// A macro and not a function, because its return has to leave the benchmark that uses it. Opening
// the session here keeps that cost outside the timed loop.
#define SESSION_OU_ERREUR(s, state)                                                                \
    Session* s = session(int(state.range(0)));                                                     \
    if (!s) {                                                                                      \
        state.SkipWithError("no demo file");                                                       \
        return;                                                                                    \
    }

void ScanDeBase(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    double somme = 0;
    for (auto _ : state) {
        // The query is given no database object, so the session must be open although s is not
        // otherwise used here.
        ParcourirRequete(QStringLiteral("select sum(quantite*pu) as s from stock"),
                         [&](const TLigneRequete& l) { somme += l.NombreOu0("s"); });
    }
    benchmark::DoNotOptimize(somme);
}

void ChangementDeJour(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    int i = 0;
    for (auto _ : state) {
        // Days all over the year, so the share of "before the day" rows varies.
        s->liste->SetWorkingDate(QDate(2009, 1, 1).addDays((i++ * 37) % 365));
    }
    state.counters["articles"] = double(s->liste->Records().size());
}

void RecalculUnArticle(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    // The day is fixed again because ChangementDeJour may have left the shared session on another
    // one.
    s->liste->SetWorkingDate(QDate(2009, 6, 16));
    int i = 0;
    for (auto _ : state) {
        // Steps of 7 modulo 500 reach every number from 1 to 500: 1, 8, 15 and so on, with 5
        // following 498.
        s->liste->Recompute(1 + (i++ * 7) % kArticles);
    }
}

void HistoriqueDuMagasin(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    std::size_t jours = 0;
    for (auto _ : state) {
        const THistorique h(2009);
        jours = h.Jours().size();
    }
    state.counters["jours"] = double(jours);
}

void DepenseDuMois(benchmark::State& state) {
    SESSION_OU_ERREUR(s, state);
    int i = 0;
    for (auto _ : state) {
        const TDepense_Mensuelle d(QDate(2009, 1 + (i++ % 12), 15));
        benchmark::DoNotOptimize(d.CumulAnnuel().valeurTotale);
    }
}

// Collects the mean time of every run for the side-by-side summary.
class Collecteur : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!r.error_occurred && r.iterations > 0) {
                // Keys look like ScanDeBase/10000, which main rebuilds for its table. The time is
                // already in the run's unit: milliseconds stay as they are and the other branch
                // takes it as nanoseconds, 2000000 becoming 2.
                ms[r.benchmark_name()] =
                    r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6);
            }
        }
    }
};

} // namespace

BENCHMARK(ScanDeBase)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangementDeJour)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecalculUnArticle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(HistoriqueDuMagasin)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DepenseDuMois)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Collecteur collecteur;
    benchmark::RunSpecifiedBenchmarks(&collecteur);

    // These must equal the function names given to BENCHMARK, since the times are looked up by
    // name.
    const char* const operations[] = {"ScanDeBase", "ChangementDeJour", "RecalculUnArticle",
                                      "HistoriqueDuMagasin", "DepenseDuMois"};
    std::printf("\n%-22s %18s %18s\n", "ms (x scan)", "10000 mvts", "100000 mvts");
    bool dansLaLimite = true;
    for (const char* op : operations) {
        std::printf("%-22s", op);
        for (int n : {10000, 100000}) {
            const auto it = collecteur.ms.find(std::string(op) + "/" + std::to_string(n));
            const auto base = collecteur.ms.find("ScanDeBase/" + std::to_string(n));
            if (it == collecteur.ms.end() || base == collecteur.ms.end() || base->second <= 0) {
                std::printf(" %18s", "-");
                continue;
            }
            const double ratio = it->second / base->second;
            std::printf(" %8.2f (%6.2fx)", it->second, ratio);
            // Only this ratio decides the exit status. A day change of 40 ms against a scan of 2
            // ms gives 20 and still passes, as the comparison is strict.
            if (n == 100000 && std::string(op) == "ChangementDeJour" && ratio > kLimite) {
                dansLaLimite = false;
            }
        }
        std::printf("\n");
    }
    const auto jour = collecteur.ms.find("ChangementDeJour/100000");
    if (jour != collecteur.ms.end()) {
        std::printf("day change at 100000 movements: %s the limit of %.0fx the scan\n",
                    dansLaLimite ? "within" : "OVER", kLimite);
    }
    benchmark::Shutdown();
    return dansLaLimite ? 0 : 1;
}
