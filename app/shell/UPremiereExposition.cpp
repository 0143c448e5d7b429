/*
 * Waits for a window's first exposure with a small helper object that watches its native window,
 * and deletes itself once the action is queued. Exposure and the timeout both end in lancer, and a
 * flag lets only the first of them through.
 */
#include "UPremiereExposition.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class Exposition final : public QObject {
public:
    Exposition(QWidget* fenetre, std::function<void()> action, int delaiMax)
        : QObject(fenetre), m_action(std::move(action)) {
        QWindow* w = fenetre->windowHandle();
        // Without a native window there is nothing to watch, so the action is queued at once.
        if (!w || w->isExposed()) {
            lancer();
            return;
        }
        m_fenetre = w;
        w->installEventFilter(this);
        QTimer::singleShot(delaiMax, this, [this] { lancer(); });
    }

    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() == QEvent::Expose && m_fenetre && objet == m_fenetre.data() &&
            m_fenetre->isExposed()) {
            lancer();
        }
        return false;
    }

private:
    // Queued: the expose event paints the window once it has been filtered.
    void lancer() {
        if (m_lance) {
            return;
        }
        m_lance = true;
        if (m_fenetre) {
            m_fenetre->removeEventFilter(this);
        }
        // The timer belongs to the window, not to this object: the action survives the deleteLater
        // below, yet is dropped if the window is destroyed first.
        QTimer::singleShot(0, parent(), [action = std::move(m_action)] { action(); });
        deleteLater();
    }

    std::function<void()> m_action;
    QPointer<QWindow> m_fenetre;
    bool m_lance = false;
};

} // namespace

void ApresPremiereExposition(QWidget* fenetre, std::function<void()> action, int delaiMax) {
    new Exposition(fenetre, std::move(action), delaiMax);
}
