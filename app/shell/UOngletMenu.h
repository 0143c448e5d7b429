#pragma once

#include <QObject>

#include <array>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class Tfdb;

// The menu tab: the day's four menus, headcounts by category and their summary, the day's
// figures, and the editors attached by the program (headcounts, one meal's menu, deletion).
class TOngletMenu : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        QTableWidget* effectifs;
        QTableWidget* recap;
        QLabel* titreRecap;
        std::array<QPlainTextEdit*, 4> menus; // meals 1..4
        QLabel* personnes;
        QLabel* sorties;
        QLabel* depense;
        QLabel* magasin;
        QPushButton* editer;
        QPushButton* supprimer;
    };
    TOngletMenu(const Widgets& w, QObject* parent);

    void BrancherEditeurEffectifs(std::function<bool()> operation);
    void BrancherEditeurMenuRepas(std::function<bool(int)> operation);
    void BrancherSuppression(std::function<bool()> operation);

    // The four boxes show the menus of the module's menu table.
    void Lier(Tfdb& donnees);
    // The menu tables filtered on the working day, and the tab redisplayed for it.
    void Afficher(Tfdb& donnees);
    // The buttons usable when a file is open and their editor attached.
    void Activer(bool connecte);

signals:
    // An editor saved a change: the tab shows it already, the window refreshes the rest.
    void Modifie();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void editerEffectifs();
    void editerMenuRepas(int repas);
    void supprimer();
    // Shown again after an editor returned true.
    void apresEdition(bool modifie);

    Widgets m_w;
    std::function<bool()> m_editeurEffectifs;
    std::function<bool(int)> m_editeurMenuRepas;
    std::function<bool()> m_suppression;
};
