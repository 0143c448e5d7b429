#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFFacture;
}

// Adds or modifies the current supplier's current invoice; true when saved.
bool EditerFacture(bool ajout, QWidget* parent = nullptr);
// Creates the supplier's next invoice at once, over the next period to invoice; false when
// nothing is left to invoice.
bool ChargerFacture(int codeFour);
// Deletes the current invoice after confirmation.
bool Action_supprimer_facture(QWidget* parent = nullptr);

class TFFacture : public QDialog {
    Q_OBJECT
public:
    explicit TFFacture(bool ajout, QWidget* parent = nullptr);
    ~TFFacture() override;

private:
    void Verifier();
    std::unique_ptr<Ui::TFFacture> ui;
};
