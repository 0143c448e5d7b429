#pragma once

#include "UUsers.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FUserList;
}

// The user-management window: works on a copy of the users, returned when accepted.
class TFUserList : public QDialog {
    Q_OBJECT
public:
    explicit TFUserList(TListeUtilisateurs liste, QWidget* parent = nullptr);
    ~TFUserList() override;
    const TListeUtilisateurs& Liste() const { return m_liste; }

private:
    void Afficher(int selection);
    int Selection() const;
    int NombreAdministrateurs() const;
    void Ajouter();
    void Modifier();
    void Supprimer();
    void MotDePasse();
    void Accepter();

    std::unique_ptr<Ui::FUserList> ui;
    TListeUtilisateurs m_liste;
};
