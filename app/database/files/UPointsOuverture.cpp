#include "UPointsOuverture.h"

#include "UCVDialogs.h"
#include "UDB.h"
#include "UPointsRestauration.h"

#include <QCoreApplication>
#include <QPointer>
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

// A point of the module's open file: the caller waits only for the file's state to be taken;
// the point is written and checked on a worker thread. What went wrong is told on the window's
// thread, once the caller's work has run: a box opened inside the engine's call could let the
// window use the connection in the middle of preparing a statement.
void PointDiffere(Tfdb& module, const QString& operation, QWidget* parent) {
    Tfdb* m = &module;
    const std::weak_ptr<bool> vivant = module.PointRestaurationAverti;
    const QString chemin = module.CheminBase;
    const QPointer<QWidget> fenetre = parent;
    const auto avertir = [m, vivant, chemin, fenetre](const TCreation& c) {
        const QString message = MessageFrancais(c);
        if (message.isEmpty() || !QCoreApplication::instance()) {
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [m, vivant, chemin, message, fenetre] {
                if (!vivant.expired() && m->CheminBase == chemin) {
                    AvertirPoint(*m, message, fenetre.data());
                }
            },
            Qt::QueuedConnection);
    };
    const TCreation c = CreerPointDiffere(chemin, operation, ReglagesUtilisateur(), avertir);
    if (c.issue != TCreation::Fait) {
        avertir(c);
    }
}

} // namespace

void ArmerPremiereEcriture(Tfdb& module) {
    Tfdb* m = &module;
    module.Database1.AvantPremiereEcriture(
        [m] { PointDiffere(*m, kPremiereModification, nullptr); });
}

void AvantOperation(Tfdb& module, const QString& operation, QWidget* parent) {
    if (module.CheminBase.isEmpty()) {
        return;
    }
    module.Database1.AvantPremiereEcriture(nullptr);
    PointDiffere(module, operation, parent);
}

} // namespace PointsRestauration
