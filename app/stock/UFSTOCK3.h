#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class QLineEdit;
class QRadioButton;
class QTimer;
class TControleStock;
class TDBLien;
namespace Ui {
class TFSTOCK3;
}

// Adds (nature 10 entry, 22 exit, 29 loss) or modifies the current movement of the current article
// on the working date, with the live stock control; true when a movement was saved.
bool SaisirMouvement(bool ajout, int nature, QWidget* parent = nullptr);

// The movement editor, bound to the data module's current STOCK row.
class TFSTOCK3 : public QDialog {
    Q_OBJECT
public:
    TFSTOCK3(TControleStock& controle, double stockAvant, double valeurAvant, bool ajout,
             QWidget* parent = nullptr);
    ~TFSTOCK3() override;

    bool ModeEntree() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void MiseEnPage();
    void ChoisirNature(QRadioButton* bouton);
    void Verifier();
    // Stores the movement; the window stays open with what was typed when that fails.
    void Accepter();
    void MajEntete();
    void LierFournisseur(bool lier);
    void AnimerBandeau();
    // A price level of the exit (row of the level grid, 1 for the first) chosen.
    void ChoisirNiveau(int ligne);
    void EntreeFournisseur();
    void SortieFournisseur();
    void NouveauFournisseur(bool zeroSiAbandon);
    double Saisie(QLineEdit* edit, const char* champ) const;
    QList<QRadioButton*> Boutons() const;
    // A loss's reason shown from the row; the reason or the mark and the best-before date
    // written into it before the post (false: the user kept the editor open).
    void LireMotif();
    bool EcrireSuivi();
    // The earliest best-before date of what is on hand, for an exit.
    void AfficherAlertePeremption(bool sortie);

    std::unique_ptr<Ui::TFSTOCK3> ui;
    TControleStock& m_controle;
    double m_stockAvant;
    double m_valeurAvant;
    QList<QPointer<TDBLien>> m_liensFournisseur;
    QList<QWidget*> m_ordre;
    QTimer* m_animation;
    int m_pas = 5;
    bool m_dansFournisseur = false;
};
