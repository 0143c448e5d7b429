/*
 * Sets and evaluates a band's group key; a `cleGroupe` function takes precedence over the
 * expression.
 */
#include "UBandeEtat.h"

bool TBande::DefinirExpressionGroupe(const QString& expression) {
    return m_expressionGroupe.Analyser(expression);
}

QVariant TBande::CleGroupe(const TExpressionEtat::Lecteur& lire) const {
    if (cleGroupe) {
        return cleGroupe();
    }
    return m_expressionGroupe.Evaluer(lire);
}
