#include "CVidoraPlayerApp.h"
#include "PlayerTexts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vidoraplayer"));
    QApplication::setOrganizationName(QStringLiteral("Vidora Pro"));
    QApplication::setApplicationDisplayName(kPlayerTitle);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    CVidoraPlayerApp player(arguments);
    if (!player.Start()) {
        return 1;
    }
    return QApplication::exec();
}
