#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QTreeWidgetItem;
class TBankRef;
namespace Ui {
class TFRIB;
}

// Edits a 20-character account identity (bank 3, agency 5, account 10, key 2; "TRS" + account
// for a treasury account) with its live check; true on "Ok", and then `texte` holds the four
// parts as typed.
bool EditerRIB(QString& texte, bool cleAutomatique, QWidget* parent = nullptr);

class TFRIB : public QDialog {
    Q_OBJECT
public:
    TFRIB(TBankRef& referentiel, const QString& texte, bool cleAutomatique,
          QWidget* parent = nullptr);
    ~TFRIB() override;

    // The four parts joined, as typed.
    QString Texte() const;

private:
    void Verifier();
    void Completer(QLineEdit* edit);
    void PoserAgence(int sens);
    void ChangerOnglet(int index);
    void RemplirArbre();
    void AfficherNoeud();
    void EcrireNoeud();
    void NouvelleBanque();
    void NouvelleAgence();
    void Supprimer();
    void Sauver();
    void BoutonsReferentiel(bool referentiel);
    QTreeWidgetItem* NoeudBanque(const QString& code) const;

    std::unique_ptr<Ui::TFRIB> ui;
    TBankRef& m_ref;
    bool m_verification = false;
    bool m_affichage = false;
};
