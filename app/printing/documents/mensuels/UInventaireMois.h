#pragma once

#include <QDate>

#include <optional>

// The counted value of the store on `jour` when an inventory count was validated that day;
// nothing otherwise.
std::optional<double> ValeurInventaireComptee(const QDate& jour);

// The stock to deduct in the statement's check of the expense since 1 January: the store on
// the month's last day, and what the check compares the expense with.
struct TInventaireMois {
    QDate date;
    // The counted value when a count was posted that day, else the store's value at the end
    // of that day (opening stock + entries − exits, each at its price).
    double valeur = 0;
    // The value of every exit from 1 January to that day.
    double sortiesDepuisJanvier = 0;
};
// The month `mois` of the open file's year; zeros without an open file.
TInventaireMois InventaireDuMois(int annee, int mois);
