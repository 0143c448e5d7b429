#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
namespace Ui {
class TFArticle;
}

// Adds or modifies the current article; true when saved.
bool EditerArticle(bool ajout, QWidget* parent = nullptr);
// Deletes the current article after confirmation (its movements stay).
bool Action_supprimer_article(QWidget* parent = nullptr);

class TFArticle : public QDialog {
    Q_OBJECT
public:
    explicit TFArticle(bool ajout, QWidget* parent = nullptr);
    ~TFArticle() override;

private:
    void Verifier();
    void RemplirHistorique();
    double Saisie(QLineEdit* edit, const char* champ) const;
    std::unique_ptr<Ui::TFArticle> ui;
    bool m_verification = false;
};
