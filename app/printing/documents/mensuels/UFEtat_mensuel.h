#pragma once

#include "UInventaireMois.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class QLineEdit;
namespace Ui {
class TFEtat_mensuel;
}

// The budget figures of month `mois` (1..12) in the statement table, edited in place; true
// when the row was saved. False without a row for the month. `inventaire`, when given,
// prefills the stock to deduct and receives what the user left there.
bool SaisirEtatMensuel(int mois, QWidget* parent = nullptr, TInventaireMois* inventaire = nullptr);

// The statement form, bound to the statement table's current row.
class TFEtat_mensuel : public QDialog {
    Q_OBJECT
public:
    explicit TFEtat_mensuel(QWidget* parent = nullptr);
    ~TFEtat_mensuel() override;

    // Prefills the stock to deduct; the expense is then worked out from it.
    void Inventaire(const TInventaireMois& inventaire);
    // The stock to deduct as the user left it (an unreadable date or value keeps the prefill).
    TInventaireMois InventaireSaisi() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Recalculer();
    std::optional<double> Saisie(const QLineEdit* edit, const char* champ) const;
    void RecalculerDepense();
    std::optional<double> Inventaire() const;
    std::unique_ptr<Ui::TFEtat_mensuel> ui;
    TInventaireMois m_inventaire;
    bool m_avecInventaire = false;
    // The keyboard order: the fields, then "Accepter".
    QList<QWidget*> m_ordre;
};
