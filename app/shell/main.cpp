#include "UCVLib.h"
#include "UCVSaisie.h"
#include "UDB.h"
#include "UFQorda.h"
#include "UOperationsGestion.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorda"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    // Ties the windows to the menu entry (icon, name) on Wayland desktops.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvanta.qorda"));
    InstallerSaisieClavier();

    // The library lives longest: it is saved after the window is gone.
    TCVLib lib;
    TFQorda fenetre(nullptr, std::make_unique<TOperationsGestion>());
    BrancherEditeurs(fenetre);
    // The desktop's "open with": the file given opens instead of the default one, which stays.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        fenetre.SetFichierLigneCommande(QFileInfo(arguments.at(1)).absoluteFilePath());
    }
    Tfdb module;
    // Without a window manager "maximised" means nothing: take the screen's size first.
    fenetre.resize(fenetre.screen()->availableGeometry().size());
    fenetre.showMaximized();
    fenetre.DemarrerOuverture();
    return QApplication::exec();
}
