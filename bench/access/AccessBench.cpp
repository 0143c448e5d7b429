// A year of an Access file of the earlier program (500 foodstuffs, 100,000 movements) imported
// into a management file, side by side with the plain pipeline "mdb-export of every table into
// CSV + sqlite3 .import" on the same file. The Access file comes from bench/access/prepare.sh
// and is named by QORDA_BENCH_ACCESS. The import reads in a child process and writes in this
// one: both peaks are reported (the reader's as the children's peak resident size, the
// writer's as this process's), and their sum as a bound on the process tree's peak.

#include "UCVFichiers.h"
#include "UImportAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

QString Source() {
    return QString::fromLocal8Bit(qgetenv("QORDA_BENCH_ACCESS"));
}

bool Pret(benchmark::State& state) {
    if (Source().isEmpty() || !QFile::exists(Source())) {
        state.SkipWithError(
            "QORDA_BENCH_ACCESS names no Access file (run bench/access/prepare.sh)");
        return false;
    }
    return true;
}

void PicEnfants(benchmark::State& state) {
    rusage enfants{};
    getrusage(RUSAGE_CHILDREN, &enfants);
    rusage moi{};
    getrusage(RUSAGE_SELF, &moi);
    state.counters["reader_peak_rss_MiB"] = double(enfants.ru_maxrss) / 1024.0;
    state.counters["writer_peak_rss_MiB"] = double(moi.ru_maxrss) / 1024.0;
    state.counters["tree_peak_bound_MiB"] = double(enfants.ru_maxrss + moi.ru_maxrss) / 1024.0;
}

void BM_ImportAccess(benchmark::State& state) {
    if (!Pret(state)) {
        return;
    }
    qint64 lignes = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const TImportAccess r = ImporterAccess(Source(), dir.filePath(QStringLiteral("DOS1.MDB")));
        if (r.code != impOk) {
            state.SkipWithError(r.raison.toUtf8().constData());
            return;
        }
        lignes = 0;
        for (const TBilanTable& t : r.tables) {
            lignes += t.lues;
        }
    }
    state.counters["rows"] = double(lignes);
    PicEnfants(state);
}

// mdb-export of every table into CSV, then one sqlite3 run importing them all.
void BM_MdbExportSqliteImport(benchmark::State& state) {
    if (!Pret(state)) {
        return;
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString script =
            QStringLiteral("set -e; src=\"$1\"; d=\"$2\"; : > \"$d/import.sql\"; "
                           "mdb-tables -1 \"$src\" | while IFS= read -r t; do "
                           "mdb-export \"$src\" \"$t\" > \"$d/$t.csv\"; "
                           "printf '.import --csv \"%s\" \"%s\"\\n' \"$d/$t.csv\" \"$t\" >> "
                           "\"$d/import.sql\"; done; sqlite3 \"$d/out.db\" < \"$d/import.sql\"");
        QProcess p;
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), script, QStringLiteral("sh"), Source(), dir.path()});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError(("pipeline failed: " + p.readAllStandardError()).constData());
            return;
        }
    }
    PicEnfants(state);
}

BENCHMARK(BM_MdbExportSqliteImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportAccess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DefinirDossierProgramme(QCoreApplication::applicationDirPath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
