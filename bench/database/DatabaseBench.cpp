// Moving from one article to the next on the sheet's day, with a year of 10,000 and of
// 100,000 movements: the movement list reads only the article's movements of the day (found
// through an index), so the cost follows the rows shown, not the size of the year.

#include "UCVFichiers.h"
#include "UDB.h"
#include "UDemo.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

QTemporaryDir& dossier() {
    static QTemporaryDir dir;
    return dir;
}

// One demo file per size, made once: the organisation's own list (articles = 0) or a large
// store of that many foodstuffs.
QString fichierDemo(int mouvements, int articles) {
    static std::map<std::pair<int, int>, QString> fichiers;
    auto it = fichiers.find({mouvements, articles});
    if (it != fichiers.end()) {
        return it->second;
    }
    ParametresDemo p;
    p.annee = 2009;
    p.organisme = 2;
    p.articles = articles;
    p.mouvements = mouvements;
    const QString chemin =
        dossier().filePath(QStringLiteral("DEMO_%1_%2.MDB").arg(mouvements).arg(articles));
    const QString erreur =
        CreerDossierDemo(chemin, p, DossierProgramme() + QStringLiteral("/fc.new"));
    if (!erreur.isEmpty()) {
        return {};
    }
    fichiers[{mouvements, articles}] = chemin;
    return chemin;
}

void Parcourir(benchmark::State& state, const QString& jour) {
    const QString chemin = fichierDemo(int(state.range(0)), int(state.range(1)));
    if (chemin.isEmpty()) {
        state.SkipWithError("cannot write the demo file");
        return;
    }
    Tfdb module;
    module.Connecter(chemin);
    module.LoadOptions();
    module.SetActif(true);
    // The sheet shows the movements of its day only.
    module.db_STOCK.SetFilter(QStringLiteral("date_op='%1'").arg(jour));
    module.db_STOCK.SetFiltered(true);
    module.db_ARTICLES.First();
    qint64 lignes = 0;
    for (auto _ : state) {
        module.db_ARTICLES.Next();
        if (module.db_ARTICLES.Eof()) {
            module.db_ARTICLES.First();
        }
        lignes += module.db_STOCK.RecordCount();
    }
    state.counters["articles"] = module.db_ARTICLES.RecordCount();
    state.counters["movements_shown"] =
        benchmark::Counter(double(lignes), benchmark::Counter::kAvgIterations);
}

// A working day: the larger year shows ten times more movements of the day per article.
void ArticleSuivant(benchmark::State& state) {
    Parcourir(state, QStringLiteral("16/06/2009"));
}
// A Friday, when the demo store books nothing: the same work of finding the article's day in
// both years, without rows to read.
void ArticleSuivantJourSansMouvement(benchmark::State& state) {
    Parcourir(state, QStringLiteral("19/06/2009"));
}

// Arguments: movements in the year, foodstuffs (0: the organisation's list of 50 to 70).
BENCHMARK(ArticleSuivant)
    ->ArgsProduct({{10000, 100000}, {0, 500}})
    ->ArgNames({"movements", "articles"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ArticleSuivantJourSansMouvement)
    ->ArgsProduct({{10000, 100000}, {0, 500}})
    ->ArgNames({"movements", "articles"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
