#pragma once

#include <array>

// One foodstuff's balance for the working date: the opening figures, what moved before the day
// and on the day, as quantities and values, and the day's average prices.
struct TBilanDenree {
    // Positions of the twelve values (numbered 1..12 in the sheets, 0..11 here).
    enum Valeur {
        QteOuverture = 0,    // QT31DEC
        QteEntreeVeille = 1, // entered before the day
        QteSortieVeille = 2, // gone out before the day
        QteEntreeJour = 3,   // entered on the day
        QteSortieJour = 4,   // gone out on the day
        ValOuverture = 5,    // QT31DEC x PU31DEC
        ValEntreeVeille = 6, //
        ValSortieVeille = 7, //
        ValEntreeJour = 8,   //
        ValSortieJour = 9,   //
        PuMoyenEntree = 10,  // unit price of the day's entries: value / quantity
        PuMoyenSortie = 11,  // unit price of the day's exits: value / quantity
        NombreValeurs = 12
    };
    using Valeurs = std::array<double, NombreValeurs>;

    int CODE_ART = 0;
    Valeurs valeurs{};

    double operator[](int i) const { return valeurs[static_cast<std::size_t>(i)]; }
    double& operator[](int i) { return valeurs[static_cast<std::size_t>(i)]; }

    // Store of the evening before, quantity.
    double QuantiteVeille() const { return Veille(valeurs, QteOuverture); }
    // What remains at the end of the day, quantity.
    double QuantiteRestes() const { return Restes(valeurs, QteOuverture); }
    double ValeurVeille() const { return Veille(valeurs, ValOuverture); }
    double ValeurRestes() const { return Restes(valeurs, ValOuverture); }

    // The same figures over any twelve values (a record or the totals): `base` is the opening
    // position of the quantities or of the values.
    static double Veille(const Valeurs& v, int base) {
        return at(v, base) + at(v, base + 1) - at(v, base + 2);
    }
    static double Restes(const Valeurs& v, int base) {
        return Veille(v, base) + at(v, base + 3) - at(v, base + 4);
    }

    // A day's unit price: its value over its quantity, so that quantity × price gives back the
    // value (a plain average of the prices would not when the quantities differ).
    static double PrixDuJour(double valeur, double quantite) {
        return quantite != 0 ? valeur / quantite : 0.0;
    }

private:
    static double at(const Valeurs& v, int i) { return v[static_cast<std::size_t>(i)]; }
};
