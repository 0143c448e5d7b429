// The 1,000-line report as a whole process, for timing beside LibreOffice: drawn straight into a
// PDF as a document that is not previewed; --csv writes the same rows as a spreadsheet instead.
//
//   rapport_pdf OUT.pdf [LINES]      rapport_pdf --csv OUT.csv [LINES]

#include "EchantillonEtat.h"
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
    auto source = SourceEchantillon(lignes, lignes);
    if (csv) {
        QFile f(args[0]);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
            return 1;
        }
        f.write("ORD;DATE;Désignation;Quantités;P.U.;Valeurs\n");
        for (int i = 0; i < source->NombreLignes(); ++i) {
            source->Positionner(i);
            const double q = source->Valeur("quantite").toDouble();
            const double pu = source->Valeur("pu").toDouble();
            f.write(QStringLiteral("%1;%2;%3;%4;%5;%6\n")
                        .arg(i + 1)
                        .arg(source->Valeur("date_op").toDate().toString("dd/MM/yyyy"),
                             source->Valeur("designation").toString())
                        .arg(q, 0, 'f', 2)
                        .arg(pu, 0, 'f', 2)
                        .arg(q * pu, 0, 'f', 2)
                        .toUtf8());
        }
        return 0;
    }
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
