#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// Reading the rows of an ad-hoc query of the open management file. Every value is read on its
// own: an empty or unreadable value gives nothing, and callers keep their default.
class TLigneRequete {
public:
    virtual ~TLigneRequete() = default;
    virtual std::optional<double> Nombre(const QString& colonne) const = 0;
    virtual QString Texte(const QString& colonne) const = 0;
    virtual QDate Date(const QString& colonne) const = 0;

    double NombreOu0(const QString& colonne) const { return Nombre(colonne).value_or(0.0); }
};

// Runs `sql` through the data module and calls `ligne` for every row, in order. False when the
// query could not be opened (the data module has shown the engine's message).
bool ParcourirRequete(const QString& sql, const std::function<void(const TLigneRequete&)>& ligne);
