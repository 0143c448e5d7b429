#pragma once

#include <QString>

// Where the foodstuff list writes the sheet's eight figures: the main window implements it with
// its labels and summary tree; tests record what is written.
class ISheetFigures {
public:
    enum Figure {
        MagasinVeilleQuantite,        // "Magasin de la veille Quantité"
        MagasinVeilleEntreesQuantite, // "Magasin de la veille + Entrées du jour Quantité"
        RestesQuantite,               // "Restes à la fin de la journée Quantité"
        ValeurMagasinVeille,          // "Valeur du magasin de la veille"
        ValeurEntrees,                // "Valeur des Entrées de la journée"
        Total,                        // "Total"
        ValeurSorties,                // "Valeur des Sorties de la journée"
        ValeurMagasinCeJour,          // "Valeur du magasin à ce jour"
        NombreFigures
    };

    virtual ~ISheetFigures() = default;
    virtual void setFigure(Figure figure, const QString& texte) = 0;
    // All figures of one update are written: repaint the summary tree.
    virtual void figuresWritten() {}
    // The working date changed: repaint the article grid (its balance columns).
    virtual void articlesChanged() {}
};
