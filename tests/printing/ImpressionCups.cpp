// Prints pages FIRST to LAST of the sample report, COPIES times, on the current printer through
// the preview's print path: etat_impression_cups FIRST LAST COPIES TITLE.
// Exit status 0 when every copy went out as a job.
#include "EchantillonEtat.h"
#include "UCVLib.h"
#include "ULancerEtat.h"
#include "UPagesEtat.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: %s FIRST LAST COPIES TITLE\n", argv[0]);
        return 2;
    }
    TCVLib bibliotheque; // the printer list, as at program start
    auto source = SourceEchantillon(160, 9);
    TEtat etat;
    ConstruireEchantillon(etat, *source);
    TPagesEtat pages;
    etat.Preparer(pages);
    pages.titre = args[4];
    pages.premierePage = args[1].toInt();
    pages.dernierePage = args[2].toInt();
    pages.copies = args[3].toInt();
    const auto [premiere, derniere] = pages.PlageEffective();
    const int travaux = ImprimerEtat(pages);
    std::printf("pages=%d range=%d-%d jobs=%d\n", pages.NombrePages(), premiere, derniere, travaux);
    return travaux == pages.copies ? 0 : 1;
}
