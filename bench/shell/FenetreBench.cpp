// The main window on a demo year of 500 foodstuffs and 100,000 movements: start-up to the sheet
// shown, a day change as the user pages (balances, grids, figures, tree, menu tab, painted),
// the balances alone, and opening the history tab. Medians over many runs. On a real X server
// (QT_QPA_PLATFORM=xcb, e.g. Xvfb) the window is exposed before anything is timed, so that
// painting is real; offscreen, nothing is painted to a screen and the paints say little. The
// start-up the user sees is measured from outside the process by bench/shell/startup.sh.

#include "UCVFichiers.h"
#include "UCVLib.h"
#include "UDB.h"
#include "UDemo.h"
#include "UFQorda.h"
#include "UListeDenrees.h"
#include "UMenuJour.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Holds one timing sample per run. Both figures sort the samples in place, so the order in which
// the runs were made is lost after the first call.
struct Mesure {
    std::vector<double> ms;
    double mediane() {
        std::sort(ms.begin(), ms.end());
        // With an even count this takes the upper of the two middle samples: 300 samples give
        // index 150, 5 give index 2. No samples give 0.
        return ms.empty() ? 0 : ms[ms.size() / 2];
    }
    double p90() {
        std::sort(ms.begin(), ms.end());
        // The index rounds down: 300 samples give index 270, while 5 give 45 / 10 = 4, the slowest
        // run.
        return ms.empty() ? 0 : ms[ms.size() * 9 / 10];
    }
};

// Runs f once, in place, and returns wall-clock milliseconds. Work that f leaves in the event
// queue is not counted, which is why the timed blocks call afficher themselves.
template <class F>
double chrono(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Lets the window handle what it queued and paint what changed, as the event loop does after
// a key press: the update requests the change posted are sent, so the dirty parts are painted
// (and, exposed, put on the screen) before the clock stops.
void afficher(QWidget&) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The same, then every widget of the window painted again.
void afficherTout(QWidget& w) {
    afficher(w);
    w.repaint();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int mouvements = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 500;

    QTemporaryDir dossier;
    qputenv("QORDA_HOME", dossier.path().toUtf8());
    const QString chemin = dossier.filePath(QStringLiteral("DOS1_2009.MDB"));
    ParametresDemo p;
    p.annee = 2009;
    p.organisme = 2;
    p.articles = articles;
    p.mouvements = mouvements;
    QElapsedTimer t;
    t.start();
    const QString erreur =
        CreerDossierDemo(chemin, p, DossierProgramme() + QStringLiteral("/fc.new"));
    if (!erreur.isEmpty()) {
        std::fprintf(stderr, "demo file: %s\n", qPrintable(erreur));
        return 1;
    }
    std::printf("demo year: %d foodstuffs, %d movements, made in %.0f ms\n", articles, mouvements,
                double(t.elapsed()));

    TCVLib lib(TImprimantesSysteme{});
    Mesure demarrage;
    std::unique_ptr<TFQorda> fenetre;
    std::unique_ptr<Tfdb> module;
    for (int i = 0; i < 5; ++i) {
        fenetre.reset();
        module.reset();
        demarrage.ms.push_back(chrono([&] {
            fenetre = std::make_unique<TFQorda>();
            module = std::make_unique<Tfdb>();
            module->Aujourdhui = [] { return QDate(2009, 6, 16); };
            fenetre->resize(1280, 1024);
            fenetre->show();
            fenetre->SetProchainFichier(chemin);
            fenetre->findChild<QAction*>(QStringLiteral("Action_connect"))->trigger();
            afficher(*fenetre);
        }));
    }
    if (!module->Connecte() || !fenetre->ListeDenrees()) {
        std::fprintf(stderr, "the file did not open\n");
        return 1;
    }
    // Painting only reaches a screen once the window is exposed there.
    QElapsedTimer attente;
    attente.start();
    while (fenetre->windowHandle() && !fenetre->windowHandle()->isExposed() &&
           attente.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const bool expose = fenetre->windowHandle() && fenetre->windowHandle()->isExposed();
    std::printf("platform %s, window %s\n", qPrintable(QGuiApplication::platformName()),
                expose ? "exposed (real painting)" : "NOT exposed (paints do nothing)");

    Mesure jour;
    for (int i = 0; i < 300; ++i) {
        const QDate d = QDate(2009, 1, 1).addDays((i * 37) % 365);
        jour.ms.push_back(chrono([&] {
            fenetre->ChangerJour(d);
            afficher(*fenetre);
        }));
    }
    // CAPTURE=DIR: after a few day changes, what the screen shows and a fresh drawing of the
    // whole window are saved there, to compare two builds pixel for pixel.
    if (qEnvironmentVariableIsSet("CAPTURE")) {
        for (int k = 0; k < 5; ++k) {
            fenetre->ChangerJour(QDate(2009, 6, 12 + k));
            afficher(*fenetre);
            QCoreApplication::processEvents();
        }
        const QString dir = qEnvironmentVariable("CAPTURE");
        QGuiApplication::primaryScreen()
            ->grabWindow(fenetre->winId())
            .save(dir + QStringLiteral("/ecran.png"));
        fenetre->grab().save(dir + QStringLiteral("/rendu.png"));
        return 0;
    }
    Mesure jourTout;
    for (int i = 0; i < 100; ++i) {
        const QDate d = QDate(2009, 1, 1).addDays((i * 53) % 365);
        jourTout.ms.push_back(chrono([&] {
            fenetre->ChangerJour(d);
            afficherTout(*fenetre);
        }));
    }
    Mesure suivant;
    fenetre->ChangerJour(QDate(2009, 3, 1));
    for (int i = 0; i < 200; ++i) {
        suivant.ms.push_back(chrono([&] {
            fenetre->findChild<QAction*>(QStringLiteral("Action_next_date"))->trigger();
            afficher(*fenetre);
        }));
    }
    Mesure bilans;
    TListeDenrees rapport(nullptr, QDate(2009, 6, 16));
    for (int i = 0; i < 300; ++i) {
        const QDate d = QDate(2009, 1, 1).addDays((i * 37) % 365);
        bilans.ms.push_back(chrono([&] { rapport.SetWorkingDate(d); }));
    }
    // The parts of a day change, to see where its time goes.
    Mesure menu, relecture, peinture, feuille, ongletMenu, rendu, renduJour;
    // What a day change repaints on the movements tab: both grids, the figures and the tree.
    QList<QWidget*> changes;
    for (const char* nom : {"DBGrid1", "DBGrid2", "GBQuantites", "GBMagasin", "VST1"}) {
        changes << fenetre->findChild<QWidget*>(QString::fromLatin1(nom));
    }
    for (int i = 0; i < 50; ++i) {
        const QDate d = QDate(2009, 1, 1).addDays((i * 37) % 365);
        menu.ms.push_back(chrono([&] { TMenuJour m(d); }));
        relecture.ms.push_back(chrono([&] { module->db_ARTICLES.Refresh(); }));
        peinture.ms.push_back(chrono([&] { fenetre->repaint(); }));
        feuille.ms.push_back(chrono([&] { fenetre->ListeDenrees()->SetWorkingDate(d); }));
        // Every widget drawn, as after the window was covered: more than a day change needs.
        rendu.ms.push_back(chrono([&] { fenetre->grab(); }));
        renduJour.ms.push_back(chrono([&] {
            for (QWidget* w : changes) {
                w->grab();
            }
        }));
        ongletMenu.ms.push_back(chrono([&] { fenetre->show_menu(); }));
    }
    Mesure sql;
    for (int i = 0; i < 20; ++i) {
        const QDate d = QDate(2009, 1, 1).addDays((i * 37) % 365);
        sql.ms.push_back(chrono([&] { CalculerBilansSQL(d); }));
    }
    Mesure historique;
    auto* pc = fenetre->findChild<QTabWidget*>(QStringLiteral("PC0"));
    for (int i = 0; i < 10; ++i) {
        pc->setCurrentIndex(0);
        afficher(*fenetre);
        historique.ms.push_back(chrono([&] {
            pc->setCurrentWidget(fenetre->findChild<QWidget*>(QStringLiteral("TSHistorique")));
            afficher(*fenetre);
        }));
    }

    std::printf("%-44s %10s %10s\n", "ms", "median", "p90");
    std::printf("%-44s %10.2f %10.2f\n", "start-up in process (startup.sh: as seen)",
                demarrage.mediane(), demarrage.p90());
    std::printf("%-44s %10.2f %10.2f\n", "day change in the window (any day)", jour.mediane(),
                jour.p90());
    std::printf("%-44s %10.2f %10.2f\n", "day change, whole window repainted", jourTout.mediane(),
                jourTout.p90());
    std::printf("%-44s %10.2f %10.2f\n", "next day in the window", suivant.mediane(),
                suivant.p90());
    std::printf("%-44s %10.2f %10.2f\n", "balances alone (SetWorkingDate)", bilans.mediane(),
                bilans.p90());
    std::printf("%-44s %10.2f %10.2f\n", "balances by the grouped SQL (reference)", sql.mediane(),
                sql.p90());
    std::printf("%-44s %10.2f %10.2f\n", "  of which the day's menu (TMenuJour)", menu.mediane(),
                menu.p90());
    std::printf("%-44s %10.2f %10.2f\n", "  of which re-reading the articles", relecture.mediane(),
                relecture.p90());
    std::printf("%-44s %10.2f %10.2f\n", "  of which painting the window", peinture.mediane(),
                peinture.p90());
    std::printf("%-44s %10.2f %10.2f\n", "  of which the sheet's list, grids, figures",
                feuille.mediane(), feuille.p90());
    std::printf("%-44s %10.2f %10.2f\n", "  of which the menu tab", ongletMenu.mediane(),
                ongletMenu.p90());
    std::printf("%-44s %10.2f %10.2f\n", "drawing the whole window (grab)", rendu.mediane(),
                rendu.p90());
    std::printf("%-44s %10.2f %10.2f\n", "drawing what a day change repaints (grab)",
                renduJour.mediane(), renduJour.p90());
    std::printf("%-44s %10.2f %10.2f\n", "history tab opened", historique.mediane(),
                historique.p90());
    fenetre.reset();
    return 0;
}
