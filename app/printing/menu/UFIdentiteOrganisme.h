#pragma once

#include "UIdentiteOrganisme.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class FIdentiteOrganisme;
}

class QLineEdit;

// The organisation identity of the report headers, French and Arabic side by side. Entering
// an Arabic box switches the keyboard to Arabic, a French one back to French.
class TFIdentiteOrganisme : public QDialog {
    Q_OBJECT
public:
    explicit TFIdentiteOrganisme(QWidget* parent = nullptr);
    ~TFIdentiteOrganisme() override;

    void Afficher(const TIdentiteOrganisme& identite);
    TIdentiteOrganisme Identite() const;
    // Replaces the keyboard switch (tests record the languages asked for).
    void SetChangerClavier(std::function<void(const QString&)> f) { m_clavier = std::move(f); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QList<QLineEdit*> champs() const;
    bool arabe(const QLineEdit* champ) const;

    std::unique_ptr<Ui::FIdentiteOrganisme> ui;
    std::function<void(const QString&)> m_clavier;
};

// Edits and saves the organisation identity; true when it was saved.
bool EditerIdentiteOrganisme(QWidget* parent = nullptr);
