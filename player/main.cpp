#include "CVidoraPlayerApp.h"
#include "MemoryUse.h"
#include "PlayerLog.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before any thread: frames freed while playing go back to the system.
    ReturnLargeBlocksToSystem();
    QApplication application(argc, argv);
    qCInfo(lcPlayer, "application made");
    QApplication::setApplicationName(QStringLiteral("vidoraplayer"));
    QApplication::setOrganizationName(QStringLiteral("Vidora Pro"));
    // Ties the windows to the menu entry (icon, name) on Wayland desktops.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvanta.vidoraplayer"));
    // No display name: the window system would append it to the title of every window that does
    // not already end with it, the "Load File" dialog among them.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    CVidoraPlayerApp player(arguments);
    if (!player.Start()) {
        return 1;
    }
    return QApplication::exec();
}
