// The 1,000-line report as a whole process, for timing beside LibreOffice: drawn straight into a
// PDF as a document that is not previewed; --csv writes the same rows as a spreadsheet instead.
//
//   rapport_pdf OUT.pdf [LINES]      rapport_pdf --csv OUT.csv [LINES]

#include "EchantillonEtat.h"
#include "TableurEchantillon.h"
#include "UPagesEtat.h"

#include <QDate>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool csv = !args.isEmpty() && args[0] == QLatin1String("--csv");
    if (csv) {
        args.removeFirst();
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: rapport_pdf [--csv] OUT [LINES]\n");
        return 2;
    }
    const int lignes = args.size() > 1 ? args[1].toInt() : 1000;
    if (csv) {
        return EcrireTableurEchantillon(args[0], lignes) ? 0 : 1;
    }
    auto source = SourceEchantillon(lignes, lignes);
    TEtat etat;
    ConstruireEchantillon(etat, *source, false);
    TPagesEtat pages;
    QString erreur;
    if (!etat.PreparerPdf(pages, args[0], &erreur)) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
        return 1;
    }
    return 0;
}
