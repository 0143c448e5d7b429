// Renders the sample layout to a PDF and to the file of prepared pages, and prints how long the
// preparation took: etat_rendu_echantillon OUT.pdf [lines [lines-per-article [OUT.QRP]]].
#include "EchantillonEtat.h"
#include "UPagesEtat.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s OUT.pdf [lines [lines-per-article [OUT.QRP]]]\n", argv[0]);
        return 2;
    }
    const int lignes = args.size() > 2 ? args[2].toInt() : 60;
    const int parArticle = args.size() > 3 ? args[3].toInt() : 9;
    auto source = SourceEchantillon(lignes, parArticle);
    TEtat etat;
    ConstruireEchantillon(etat, *source, parArticle < lignes);
    TPagesEtat pages;
    QElapsedTimer t;
    t.start();
    etat.Preparer(pages);
    const qint64 preparation = t.nsecsElapsed();
    QString erreur;
    if (!pages.ExporterPdf(args[1], &erreur)) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
        return 1;
    }
    const qint64 pdf = t.nsecsElapsed() - preparation;
    if (args.size() > 4 && !pages.Enregistrer(args[4], &erreur)) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
        return 1;
    }
    std::printf("pages=%d preparation_ms=%.2f pdf_ms=%.2f\n", pages.NombrePages(),
                preparation / 1e6, pdf / 1e6);
    return 0;
}
