#pragma once

#include "UControlesEtat.h"
#include "UEtatCommun.h"
#include "UExpression.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

enum class TTypeBande {
    EnTetePage,
    Titre,
    EnTeteColonnes,
    Detail,
    EnTeteGroupe,
    PiedGroupe,
    Resume,
    PiedPage,
    Enfant
};

// A band of a report: a strip of controls printed as a whole, its height in millimetres.
class TBande {
public:
    TBande(TTypeBande t, double hauteurMm) : type(t), hauteur(hauteurMm) {}
    TBande(const TBande&) = delete;
    TBande& operator=(const TBande&) = delete;

    const TTypeBande type;
    double hauteur;
    bool visible = true;
    // Starts a new page before the band (unless the page has just begun).
    bool forcerNouvellePage = false;
    QString nom;
    // Runs before each print; may fill the controls, and suppress the band by clearing
    // `imprimer`.
    std::function<void(TBande& bande, bool& imprimer)> AvantImpression;

    template <class C, class... A>
    C& Ajouter(A&&... args) {
        auto c = std::make_unique<C>(std::forward<A>(args)...);
        C& ref = *c;
        m_controles.push_back(std::move(c));
        return ref;
    }
    const std::vector<std::unique_ptr<TControle>>& Controles() const { return m_controles; }

    // The band printed right after this one (owned by the report).
    TBande* Enfant() const { return m_enfant; }
    // Group header: the footer that closes the group (owned by the report), and the key.
    TBande* Pied() const { return m_pied; }
    // The group key: an expression on the rows ("QPrint.code_art"), or a function for reports
    // that feed their lines through the need-data event.
    bool DefinirExpressionGroupe(const QString& expression);
    std::function<QVariant()> cleGroupe;
    QVariant CleGroupe(const TExpressionEtat::Lecteur& lire) const;
    const TExpressionEtat& ExpressionGroupe() const { return m_expressionGroupe; }

private:
    friend class TEtat;
    std::vector<std::unique_ptr<TControle>> m_controles;
    TBande* m_enfant = nullptr;
    TBande* m_pied = nullptr;
    TExpressionEtat m_expressionGroupe;
};
