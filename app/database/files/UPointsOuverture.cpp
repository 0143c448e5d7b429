#include "UPointsOuverture.h"

#include "UCVDialogs.h"
#include "UDB.h"
#include "UPointsRestauration.h"

#include <QCoreApplication>
#include <QWidget>

namespace PointsRestauration {

namespace {

void AvertirPoint(Tfdb& module, const QString& message, QWidget* parent) {
    if (message.isEmpty() || *module.PointRestaurationAverti) {
        return;
    }
    *module.PointRestaurationAverti = true;
    Dialogs().message(parent, {QMessageBox::Warning, QStringLiteral("Point de restauration"),
                               message, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace

void ArmerPremiereEcriture(Tfdb& module) {
    Tfdb* m = &module;
    const std::weak_ptr<bool> vivant = module.PointRestaurationAverti;
    const QString chemin = module.CheminBase;
    module.Database1.AvantPremiereEcriture([m, vivant, chemin] {
        const QString message = Creer(chemin, kPremiereModification);
        if (message.isEmpty() || !QCoreApplication::instance()) {
            return;
        }
        // Told once the write has run: a box opened inside the engine's call could let the
        // window use the connection in the middle of preparing a statement.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [m, vivant, chemin, message] {
                if (!vivant.expired() && m->CheminBase == chemin) {
                    AvertirPoint(*m, message, nullptr);
                }
            },
            Qt::QueuedConnection);
    });
}

void AvantOperation(Tfdb& module, const QString& operation, QWidget* parent) {
    if (module.CheminBase.isEmpty()) {
        return;
    }
    module.Database1.AvantPremiereEcriture(nullptr);
    AvertirPoint(module, Creer(module.CheminBase, operation), parent);
}

} // namespace PointsRestauration
