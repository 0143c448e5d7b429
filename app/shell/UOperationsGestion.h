#pragma once

#include "UGestionFichiers.h"
#include "UOperationsFichiers.h"

#include <memory>

// The window's file, user and option operations done by the real opening sequence (login,
// preparation, conversion), the new year, backup and restore, the options and the users.
class TOperationsGestion final : public IOperationsFichiers, private IFenetreOuverture {
public:
    TOperationsGestion();
    ~TOperationsGestion() override;

    void Connecter(TFQorda& fenetre) override;
    void Deconnecter(TFQorda& fenetre) override;
    bool Disponible(Operation) const override { return true; }
    bool Executer(TFQorda& fenetre, Operation operation) override;
    bool RestaurerPoint(TFQorda& fenetre, const QString& point) override;

private:
    TGestionFichiers& gestion(TFQorda& fenetre);

    void CreerListeDenrees() override;
    void Ouvert(const QString& chemin) override;
    void Deconnecte() override;
    void NouvelleGestionCreee() override;

    TFQorda* m_fenetre = nullptr;
    std::unique_ptr<TGestionFichiers> m_gestion;
};

// Attaches the editors of the store, the suppliers and the menus, and the print menu, to the
// window's actions.
void BrancherEditeurs(TFQorda& fenetre);
