/*
 * Filters the tab widget's layout requests by comparing a snapshot of its sizes, tab count and
 * current tab with the one kept from the last request let through.
 */
#include "UDispositionOnglets.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

TDispositionOnglets::TDispositionOnglets(QTabWidget* onglets)
    : QObject(onglets), m_onglets(onglets) {
    onglets->installEventFilter(this);
}

TDispositionOnglets::Etat TDispositionOnglets::lire() const {
    const QTabBar* barre = m_onglets->tabBar();
    return {m_onglets->size(), barre->sizeHint(), barre->isVisibleTo(m_onglets), m_onglets->count(),
            m_onglets->currentIndex()};
}

bool TDispositionOnglets::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet != m_onglets || evenement->type() != QEvent::LayoutRequest) {
        return false;
    }
    const Etat etat = lire();
    // Returning true withholds the event, so the first request, a changed snapshot and a hidden
    // widget all take the normal path.
    if (m_connu && etat == m_etat && m_onglets->isVisible()) {
        // The page's size hints may have changed: the layouts around the tab widget hear it.
        m_onglets->updateGeometry();
        return true;
    }
    m_etat = etat;
    m_connu = true;
    return false;
}
