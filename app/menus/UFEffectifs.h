#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui {
class FEffectifs;
}

class TGrilleEffectifs;

// The day's headcounts per category and meal, with the day's four menu texts (bound to the
// current menu_menu row).
class TFEffectifs : public QDialog {
    Q_OBJECT
public:
    TFEffectifs(const QDate& jour, QWidget* parent = nullptr);
    ~TFEffectifs() override;

    bool Accepte() const { return m_accepte; }
    TGrilleEffectifs* Grille() const;

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Esc: closes at once when nothing was typed, else asks first.
    void Abandonner();
    // What the grid and the menu boxes hold, to tell whether anything was typed.
    QStringList Contenu() const;
    void LireEffectifs();
    void EcrireEffectifs();
    void BOkClick();

    std::unique_ptr<Ui::FEffectifs> ui;
    QDate m_jour;
    bool m_accepte = false;
    QStringList m_initial;
};

// Edits the working date's headcounts and menu texts; true when accepted and saved.
bool EditerEffectifs(QWidget* parent = nullptr);
