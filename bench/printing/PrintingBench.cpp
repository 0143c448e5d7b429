// A 1,000-line detail report (about 20 A4 pages) prepared into pages, into pages then a PDF (the
// preview's export), and drawn straight into a PDF (a document not previewed), set against
// LibreOffice converting a spreadsheet of the same 1,000 rows to PDF
// (soffice --headless --convert-to pdf), in the same run. The engine must be at least 10 times
// faster than the conversion. Without soffice on the PATH the comparison is skipped.

#include "EchantillonEtat.h"
#include "LibreOfficeBench.h"
#include "TableurEchantillon.h"
#include "UPagesEtat.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kLignes = 1000;
constexpr double kFacteur = 10.0;

QTemporaryDir& Dossier() {
    static QTemporaryDir dir;
    return dir;
}

double g_pdf = 0;     // seconds per report to PDF, ours, not previewed
double g_export = 0;  // seconds per report to pages then PDF (the preview's export)
double g_soffice = 0; // seconds per conversion, LibreOffice
int g_pages = 0;

void BM_PreparerPages(benchmark::State& state) {
    auto source = SourceEchantillon(kLignes, kLignes);
    TEtat etat;
    ConstruireEchantillon(etat, *source, false);
    for (auto _ : state) {
        TPagesEtat pages;
        etat.Preparer(pages);
        g_pages = pages.NombrePages();
        benchmark::DoNotOptimize(g_pages);
    }
    state.counters["pages"] = g_pages;
}

void BM_PreparerEtPdf(benchmark::State& state) {
    auto source = SourceEchantillon(kLignes, kLignes);
    TEtat etat;
    ConstruireEchantillon(etat, *source, false);
    const QString pdf = Dossier().filePath("etat.pdf");
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        TPagesEtat pages;
        etat.Preparer(pages);
        if (!pages.ExporterPdf(pdf)) {
            state.SkipWithError("PDF not written");
            return;
        }
    }
    g_export = t.nsecsElapsed() / 1e9 / double(state.iterations());
    state.counters["bytes"] = double(QFile(pdf).size());
}

void BM_PdfDirect(benchmark::State& state) {
    auto source = SourceEchantillon(kLignes, kLignes);
    TEtat etat;
    ConstruireEchantillon(etat, *source, false);
    const QString pdf = Dossier().filePath("direct.pdf");
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        TPagesEtat pages;
        if (!etat.PreparerPdf(pages, pdf)) {
            state.SkipWithError("PDF not written");
            return;
        }
    }
    g_pdf = t.nsecsElapsed() / 1e9 / double(state.iterations());
    state.counters["bytes"] = double(QFile(pdf).size());
}

// The same rows as a CSV file, as a spreadsheet user would hold them.
QString Tableur() {
    const QString chemin = Dossier().filePath("stock.csv");
    if (QFile::exists(chemin)) {
        return chemin;
    }
    return EcrireTableurEchantillon(chemin, kLignes) ? chemin : QString();
}

void BM_LibreOfficeVersPdf(benchmark::State& state) {
    g_soffice = ConvertirCsvEnPdf(state, Tableur(), Dossier().path());
}

BENCHMARK(BM_PreparerPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparerEtPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfDirect)->Unit(benchmark::kMillisecond);
// The first conversion also creates LibreOffice's profile: it is left out of the figure.
BENCHMARK(BM_LibreOfficeVersPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibreOfficeVersPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_pdf > 0 && g_soffice > 0) {
        const double rapport = g_soffice / g_pdf;
        std::printf(
            "\n%d-line report, %d pages: ours %.1f ms straight to PDF (%.1f ms through "
            "the preview's pages), LibreOffice %.1f ms: %.1f times faster (goal %.0f) %s\n"
            "(in one process; bench/printing/pdf-vs-libreoffice.sh times whole processes)\n",
            kLignes, g_pages, g_pdf * 1e3, g_export * 1e3, g_soffice * 1e3, rapport, kFacteur,
            rapport >= kFacteur ? "OK" : "NOT REACHED");
    }
    return 0;
}
