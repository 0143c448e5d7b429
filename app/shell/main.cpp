#include "UCVLib.h"
#include "UFQorda.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorda"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    // Ties the windows to the menu entry (icon, name) on Wayland desktops.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvanta.qorda"));

    // The library lives longest: it is saved after the window is gone.
    TCVLib lib;
    TFQorda fenetre;
    fenetre.showMaximized();
    return QApplication::exec();
}
