#pragma once

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class QLineEdit;
namespace Ui {
class TFEtat_mensuel;
}

// The budget figures of month `mois` (1..12) in the statement table, edited in place; true
// when the row was saved. False without a row for the month.
bool SaisirEtatMensuel(int mois, QWidget* parent = nullptr);

// The statement form, bound to the statement table's current row.
class TFEtat_mensuel : public QDialog {
    Q_OBJECT
public:
    explicit TFEtat_mensuel(QWidget* parent = nullptr);
    ~TFEtat_mensuel() override;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Recalculer();
    std::optional<double> Saisie(const QLineEdit* edit, const char* champ) const;
    std::unique_ptr<Ui::TFEtat_mensuel> ui;
    // The keyboard order: the fields, then "Accepter".
    QList<QWidget*> m_ordre;
};
