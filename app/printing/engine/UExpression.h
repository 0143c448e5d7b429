#pragma once

#include "UEtatCommun.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The expressions of report controls and group bands: numbers, 'texts', field names (with or
// without their data set, "QPrint.quantite" or "quantite"), + - * / and parentheses, and the
// aggregates sum, count, min, max and avg over the detail lines seen since the last reset.
// "+" joins texts when either side is a text. A division by zero gives 0.
class TExpressionEtat {
public:
    // Gives a field's value on the current line (an invalid value for an unknown field).
    using Lecteur = std::function<QVariant(const QString& champ)>;

    TExpressionEtat();
    ~TExpressionEtat();
    TExpressionEtat(TExpressionEtat&&) noexcept;
    TExpressionEtat& operator=(TExpressionEtat&&) noexcept;

    // Parses the text; false with the reason in Erreur() when it is not an expression.
    bool Analyser(const QString& texte);
    const QString& Texte() const { return m_texte; }
    const QString& Erreur() const { return m_erreur; }
    bool Valide() const { return m_racine != nullptr; }
    bool ContientAgregat() const;

    // The value now: aggregates give what they gathered, other terms read the current line.
    QVariant Evaluer(const Lecteur& lire) const;
    // One more detail line for every aggregate of the expression.
    void Accumuler(const Lecteur& lire);
    // Aggregates start again from nothing.
    void Reinitialiser();

    struct Noeud;

private:
    QString m_texte;
    QString m_erreur;
    std::unique_ptr<Noeud> m_racine;
};

// A value as a number: numbers as they are, texts read with "." decimals, else 0.
double NombreDe(const QVariant& v);
