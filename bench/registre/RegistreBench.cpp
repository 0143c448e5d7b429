// The cost of closed months and of the journal of corrections, each set against the same work
// without them in one run: a movement's save at 100,000 movements, closing a month at 100,000
// movements (against the monthly summary the statement computes), and qorda-cli check of a year
// of 1,000,000 movements with twelve closed months (against the same file with none).

#include "UCVFichiers.h"
#include "UChamps.h"
#include "UClotureMois.h"
#include "UDB.h"
#include "UDemo.h"
#include "UDepenseMensuelle.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace {

QTemporaryDir& dossier() {
    static QTemporaryDir dir;
    return dir;
}

// A day of the next year: every day of the demo year is in the past, every month closable.
QDate Lendemain() {
    return QDate(2010, 1, 15);
}

QString fichierDemo(int mouvements) {
    static std::map<int, QString> fichiers;
    if (auto it = fichiers.find(mouvements); it != fichiers.end()) {
        return it->second;
    }
    ParametresDemo p;
    p.annee = 2009;
    p.organisme = 2;
    p.mouvements = mouvements;
    const QString chemin = dossier().filePath(QStringLiteral("DEMO_%1.MDB").arg(mouvements));
    if (!CreerDossierDemo(chemin, p, DossierProgramme() + QStringLiteral("/fc.new")).isEmpty()) {
        return {};
    }
    fichiers[mouvements] = chemin;
    return chemin;
}

// A copy of the demo year with its first `mois` months closed.
QString fichierClos(int mouvements, int mois) {
    static std::map<std::pair<int, int>, QString> fichiers;
    if (auto it = fichiers.find({mouvements, mois}); it != fichiers.end()) {
        return it->second;
    }
    const QString source = fichierDemo(mouvements);
    const QString chemin =
        dossier().filePath(QStringLiteral("CLOS_%1_%2.MDB").arg(mouvements).arg(mois));
    if (source.isEmpty() || !QFile::copy(source, chemin)) {
        return {};
    }
    Tfdb module(Lendemain);
    module.Connecter(chemin);
    module.LoadOptions();
    for (int m = 1; m <= mois; ++m) {
        CloturerMois(module, 2009, m);
    }
    module.Deconnecter();
    fichiers[{mouvements, mois}] = chemin;
    return chemin;
}

// Modifying one exit of July, the half year before it closed; arg 0: today's save (no
// closed-month check, no journal), 1: with them.
void EnregistrerMouvement(benchmark::State& state) {
    const QString chemin = fichierClos(100000, 6);
    if (chemin.isEmpty()) {
        state.SkipWithError("cannot write the demo file");
        return;
    }
    Tfdb module(Lendemain);
    module.Connecter(chemin);
    module.LoadOptions();
    module.RegistreActif = state.range(0) == 1;
    const auto q = module.Requete(QStringLiteral("select num_mvt, code_art from stock where "
                                                 "nat_op>=20 and date_op like '2009-07-1%' "
                                                 "order by num_mvt limit 1"));
    if (!q || q->IsEmpty()) {
        state.SkipWithError("no exit in July");
        return;
    }
    q->First();
    const QVariant num = q->FieldByName(QStringLiteral("num_mvt")).Value();
    module.db_ARTICLES.Locate(QStringLiteral("CODE_ART"),
                              {q->FieldByName(QStringLiteral("code_art")).Value()});
    module.db_STOCK.Locate(QStringLiteral("NUM_MVT"), {num});
    double quantite = 0;
    LireReel(module.db_STOCK, QStringLiteral("QUANTITE"), quantite);
    bool haut = false;
    for (auto _ : state) {
        module.db_STOCK.Edit();
        haut = !haut;
        module.db_STOCK.FieldByName(QStringLiteral("QUANTITE"))
            .SetValue(haut ? quantite - 0.01 : quantite);
        module.db_STOCK.Post();
    }
    state.SetLabel(state.range(0) == 1 ? "with closings and journal" : "today");
}

// Closing March of 100,000 movements (January and February closed), reopened between runs;
// against the monthly summary of March, what its statement computes.
void CloturerMars(benchmark::State& state) {
    const QString chemin = fichierClos(100000, 2);
    if (chemin.isEmpty()) {
        state.SkipWithError("cannot write the demo file");
        return;
    }
    Tfdb module(Lendemain);
    module.Connecter(chemin);
    module.LoadOptions();
    for (auto _ : state) {
        CloturerMois(module, 2009, 3);
        state.PauseTiming();
        RouvrirMois(module, 2009, 3, QStringLiteral("mesure"));
        state.ResumeTiming();
    }
}

void ResumeMars(benchmark::State& state) {
    const QString chemin = fichierClos(100000, 2);
    if (chemin.isEmpty()) {
        state.SkipWithError("cannot write the demo file");
        return;
    }
    Tfdb module(Lendemain);
    module.Connecter(chemin);
    module.LoadOptions();
    for (auto _ : state) {
        const TDepense_Mensuelle m(QDate(2009, 3, 1));
        benchmark::DoNotOptimize(m.MoisEnCours().valeurTotale);
    }
}

// qorda-cli check of a year of 1,000,000 movements; arg: closed months (0: today's check).
void Check(benchmark::State& state) {
    const QString chemin =
        state.range(0) == 0 ? fichierDemo(1000000) : fichierClos(1000000, int(state.range(0)));
    if (chemin.isEmpty()) {
        state.SkipWithError("cannot write the demo file");
        return;
    }
    const QString cli = DossierProgramme() + QStringLiteral("/qorda-cli");
    for (auto _ : state) {
        QProcess p;
        p.start(cli, {QStringLiteral("check"), chemin});
        p.waitForFinished(-1);
        if (p.exitCode() != 0) {
            state.SkipWithError("check did not pass");
            return;
        }
    }
}

BENCHMARK(EnregistrerMouvement)->Arg(0)->Arg(1)->ArgName("record")->Unit(benchmark::kMillisecond);
BENCHMARK(ResumeMars)->Unit(benchmark::kMillisecond);
BENCHMARK(CloturerMars)->Unit(benchmark::kMillisecond);
BENCHMARK(Check)->Arg(0)->Arg(12)->ArgName("closed")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
