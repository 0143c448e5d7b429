// A small driver that shows the print menu's windows on a management file, for looking at them
// (not a test):
//   menu_apercu FILE PNG (fr | ar | TYPE | identite | options | progression)
// It opens the window asked for, waits for it to be drawn, saves the screen to PNG and quits.

#include "UCVLocale.h"
#include "UDB.h"
#include "UDocument.h"
#include "UFIdentiteOrganisme.h"
#include "UFOptions.h"
#include "UFProgression.h"
#include "UListeDenrees.h"
#include "UMenuEditions.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Saves the whole screen once the window is drawn, then closes every window.
void Photographier(const QString& png) {
    // Only starts a timer and returns. It fires 700 ms later, from whichever event loop is running
    // by then: a dialog's own or the application's.
    QTimer::singleShot(700, [png] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(png);
        // Rejecting the visible dialogs ends their exec(), so the branch of main that is waiting
        // there can return.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                d->reject();
            }
        }
        // Needed for the progress window, which is shown under QApplication::exec() and not under
        // a dialog's own loop.
        QApplication::quit();
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitialiserLocale();
    // The program's name plus three arguments; anything else prints the usage and returns 2.
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: menu_apercu FILE PNG (fr|ar|TYPE|identite|options|progression)\n");
        return 2;
    }
    const QString png = QString::fromLocal8Bit(argv[2]);
    const QString mode = QString::fromLocal8Bit(argv[3]);
    Tfdb module;
    const QString rapport = module.Connecter(QString::fromLocal8Bit(argv[1]), true);
    // An empty report means there is nothing to tell. Otherwise the text goes to stderr and the
    // run goes on.
    if (!rapport.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(rapport));
    }
    module.LoadOptions();
    module.CreerListeCategories();
    module.SetActif(true);
    // A fixed day, 16 June of the file's management year, so the list does not depend on the date
    // of the run.
    TListeDenrees liste(nullptr, QDate(module.gestion, 6, 16));

    // Must come before any window opens, since each branch below blocks until its window is
    // closed.
    Photographier(png);
    if (mode == QLatin1String("identite")) {
        // Sample identity; the paired values are the French text, then the Arabic one.
        TIdentiteOrganisme id;
        id.ministere = {QStringLiteral("MINISTERE DE L'EDUCATION NATIONALE"),
                        QStringLiteral("وزارة التربية الوطنية")};
        id.direction = {QStringLiteral("DIRECTION DE L'EDUCATION"),
                        QStringLiteral("مديرية التربية")};
        id.etablissement = {QStringLiteral("LYCEE IBN KHALDOUN"),
                            QStringLiteral("ثانوية ابن خلدون")};
        id.wilaya = {QStringLiteral("ORAN"), QStringLiteral("وهران")};
        id.ville = QStringLiteral("ORAN");
        id.categorie = QStringLiteral("1");
        id.sigleTutelle = QStringLiteral("MEN");
        id.nomTutelle = {QStringLiteral("MINISTERE DE L'EDUCATION NATIONALE"),
                         QStringLiteral("وزارة التربية الوطنية")};
        id.ligneTutelleAR = QStringLiteral("الديوان الوطني للخدمات المدرسية");
        TFIdentiteOrganisme forme;
        forme.SetChangerClavier(nullptr);
        forme.Afficher(id);
        // The timer's reject() makes exec() return 0, which counts as success here.
        return forme.exec() >= 0 ? 0 : 1;
    }
    if (mode == QLatin1String("options")) {
        TFOptions forme;
        return forme.exec() >= 0 ? 0 : 1;
    }
    if (mode == QLatin1String("progression")) {
        // `p` has to live until exec() returns, because it owns the progress object shown in the
        // picture.
        auto p = ProgressionDocumentFenetre();
        p->Init(100, QStringLiteral("Feuille de Consommation Journalière en cours"));
        // Leaves the progress at 37 out of 100, so that the picture shows it part way.
        p->Avancer(37);
        return QApplication::exec();
    }
    // Left empty: the menu is only looked at, and no document is to be started from it.
    TCatalogueDocuments catalogue;
    TServicesEditions s;
    s.catalogue = &catalogue;
    s.liste = &liste;
    if (mode == QLatin1String("fr") || mode == QLatin1String("ar")) {
        // The last argument is the opening language, 1 for Arabic and 0 for French.
        MenuEditions(std::nullopt, s, mode == QLatin1String("ar") ? 1 : 0);
        return 0;
    }
    // Any other mode is taken as a document's number, and the menu opens with that document
    // preselected.
    MenuEditions(TypeDocument(mode.toInt()), s);
    return 0;
}
