// Shows the sample report in the preview window, as a document would: etat_apercu_echantillon
// [lines]; "zoom" or "print" instead shows that dialog alone. For looking at the windows on a
// display.
#include "EchantillonEtat.h"
#include "UCVLib.h"
#include "UFDLGPrint.h"
#include "UFZoom.h"
#include "ULancerEtat.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TCVLib bibliotheque;
    const QStringList args = app.arguments();
    if (args.value(1) == "zoom") {
        TFZoom f(75);
        return f.exec();
    }
    if (args.value(1) == "print") {
        TFDLGPrint f(2, 6);
        return f.exec();
    }
    auto source = SourceEchantillon(args.size() > 1 ? args[1].toInt() : 160, 9);
    TEtat etat;
    ConstruireEchantillon(etat, *source);
    LancerEtat(etat);
    return 0;
}
