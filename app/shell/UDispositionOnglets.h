#pragma once

#include <QObject>
#include <QSize>

class QTabWidget;

// A tab widget lays itself out again, and repaints every widget of its current page, each time
// anything inside a page asks for a new layout: a figure whose text changes on a day change is
// enough. What that layout places (the tab bar and the page area) depends only on the tab
// widget's size and its tab bar; while neither changed, the request is passed on to the
// widget's own parent without the repaint. The page's own layout still runs as before.
class TDispositionOnglets : public QObject {
public:
    explicit TDispositionOnglets(QTabWidget* onglets);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    struct Etat {
        QSize taille;
        QSize barre;
        bool barreVisible = false;
        int nombre = 0;
        int courant = -1;
        bool operator==(const Etat&) const = default;
    };
    Etat lire() const;

    QTabWidget* m_onglets;
    Etat m_etat;
    bool m_connu = false;
};
