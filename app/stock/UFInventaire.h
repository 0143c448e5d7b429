#pragma once

#include "UInventaire.h"

#include <QDialog>

#include <memory>

class QTableWidgetItem;
namespace Ui {
class TFInventaire;
}

// The count of the store on the sheet's day: every foodstuff with its book stock and a box for
// the counted quantity (Enter goes down the column), the differences live; "Valider" posts
// them, "Enregistrer le comptage" keeps what was typed for later. True when a count was posted.
bool SaisirInventaire(QWidget* parent = nullptr);

class TFInventaire : public QDialog {
    Q_OBJECT
public:
    TFInventaire(TInventaire inventaire, QWidget* parent = nullptr);
    ~TFInventaire() override;

    const TInventaire& Inventaire() const { return m_inventaire; }
    // The column of the counted quantities.
    static constexpr int kColonneCompte = 3;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void remplir();
    void compteChange(QTableWidgetItem* item);
    void afficherLigne(int ligne);
    void afficherTotaux();
    void filtrer();
    void valider();
    void enregistrer();
    // The first refused box (its text in the error line), or -1.
    int premiereErreur() const;

    std::unique_ptr<Ui::TFInventaire> ui;
    TInventaire m_inventaire;
    std::vector<QString> m_erreurs; // per line: the refusal of what was typed
    bool m_remplissage = false;
};
