// What a restore point costs: one of a year of 100,000 movements against copying the file's
// bytes with cp (and cp followed by a sync, since a point is synced), measured side by side
// in the same iterations; and the first save after an opening, with and without its point.

#include "UCVFichiers.h"
#include "UDB.h"
#include "UDemo.h"
#include "UPointsOuverture.h"
#include "UPointsRestauration.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

QTemporaryDir& dossier() {
    static QTemporaryDir dir;
    return dir;
}

QString fichierDemo(int mouvements) {
    static QMap<int, QString> fichiers;
    if (fichiers.contains(mouvements)) {
        return fichiers[mouvements];
    }
    ParametresDemo p;
    p.annee = 2009;
    p.organisme = 2;
    p.mouvements = mouvements;
    const QString chemin = dossier().filePath(QStringLiteral("DOS%1_2009.MDB").arg(mouvements));
    if (!CreerDossierDemo(chemin, p, DossierProgramme() + QStringLiteral("/fc.new")).isEmpty()) {
        return {};
    }
    fichiers[mouvements] = chemin;
    return chemin;
}

PointsRestauration::TReglages reglages() {
    PointsRestauration::TReglages r;
    r.dossierDonnees = dossier().path();
    return r;
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

bool cp(const QString& source, const QString& cible) {
    return QProcess::execute(QStringLiteral("cp"), {source, cible}) == 0;
}

void synchroniser(const QString& chemin) {
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Each iteration: a restore point, then cp of the same file, then cp and a sync. The point is
// timed twice: what a caller waits for (the file's state taken in memory, the rest on a worker
// thread) and the whole point (written, synced, checked, kept). The counters give each one's
// mean time and the ratios to cp.
void PointContreCp(benchmark::State& state) {
    const QString chemin = fichierDemo(int(state.range(0)));
    if (chemin.isEmpty()) {
        state.SkipWithError("cannot write the demo file");
        return;
    }
    const QString copie = dossier().filePath(QStringLiteral("copie.MDB"));
    double attente = 0, point = 0, copieCp = 0, copieSync = 0;
    int n = 0;
    bool echec = false;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto c = PointsRestauration::CreerPointDiffere(
            chemin, QStringLiteral("Mesure"), reglages(),
            [&echec](const PointsRestauration::TCreation& fin) {
                echec = echec || fin.issue != PointsRestauration::TCreation::Fait;
            });
        attente += ms(t);
        PointsRestauration::AttendrePointsDifferes();
        point += ms(t);
        if (c.issue != PointsRestauration::TCreation::Fait || echec) {
            state.SkipWithError("the point was not made");
            return;
        }
        QFile::remove(copie);
        t.start();
        cp(chemin, copie);
        copieCp += ms(t);
        QFile::remove(copie);
        t.start();
        cp(chemin, copie);
        synchroniser(copie);
        copieSync += ms(t);
        ++n;
    }
    state.counters["wait_ms"] = attente / n;
    state.counters["point_ms"] = point / n;
    state.counters["cp_ms"] = copieCp / n;
    state.counters["cp_sync_ms"] = copieSync / n;
    state.counters["wait_per_cp"] = attente / copieCp;
    state.counters["point_per_cp"] = point / copieCp;
    state.counters["point_per_cp_sync"] = point / copieSync;
    state.counters["file_MB"] = double(QFileInfo(chemin).size()) / (1024.0 * 1024.0);
}

// The first save after an opening (one movement written), the point before it made or not;
// each iteration opens the file again.
void PremiereEcriture(benchmark::State& state) {
    const QString source = fichierDemo(int(state.range(0)));
    const bool avecPoint = state.range(1) != 0;
    const QString chemin = dossier().filePath(QStringLiteral("OUVERT.MDB"));
    QFile::remove(chemin);
    if (source.isEmpty() || !QFile::copy(source, chemin)) {
        state.SkipWithError("cannot write the demo file");
        return;
    }
    qputenv("QORDA_HOME", dossier().path().toUtf8());
    int numero = 10'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        Tfdb module;
        module.Connecter(chemin);
        if (avecPoint) {
            PointsRestauration::ArmerPremiereEcriture(module);
        }
        state.ResumeTiming();
        module.ExecuterSQL(
            QStringLiteral("insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) "
                           "values (%1,1,10,'2009-06-16',1,1)")
                .arg(++numero));
        state.PauseTiming();
        PointsRestauration::AttendrePointsDifferes();
        module.Deconnecter();
        state.ResumeTiming();
    }
    state.counters["points"] = double(PointsRestauration::Lister(chemin).size());
}

} // namespace

BENCHMARK(PointContreCp)
    ->Arg(100'000)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->UseRealTime();
BENCHMARK(PremiereEcriture)
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->ArgNames({"movements", "point"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
