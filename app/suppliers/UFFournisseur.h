#pragma once

#include <QDialog>

#include <memory>

class QWidget;
namespace Ui {
class TFFournisseur;
}

// Adds or modifies the current supplier; true when saved. In add mode the supplier dataset is
// left on the new supplier.
bool EditerFournisseur(bool ajout, QWidget* parent = nullptr);
// Deletes the current supplier after confirmation (its movements and invoices stay).
bool Action_supprimer_four(QWidget* parent = nullptr);

// Whether a supplier of that code exists, and how many there are (whatever the list's filter).
bool FournisseurExiste(int code);
int NombreFournisseurs();

class TFFournisseur : public QDialog {
    Q_OBJECT
public:
    explicit TFFournisseur(bool ajout, QWidget* parent = nullptr);
    ~TFFournisseur() override;

private:
    void EditerBanque();
    std::unique_ptr<Ui::TFFournisseur> ui;
};
