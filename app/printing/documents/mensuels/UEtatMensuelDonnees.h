#pragma once

#include <QDate>

class EDatabaseError;

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The month's row of the statement table (one row per month number, shared by every year).
struct TLigneEtatMensuel {
    double dep_mois = 0;
    int nbr_mois = 0;
    double credit_aut_mois = 0;
    int nbr_aut_mois = 0;
    double valeur_31dec = 0;
    double depense_enreg = 0;
    double creance = 0;
    double total_depense = 0;
    // Not columns: the stock deducted in the check of the expense, found again at each print.
    QDate date_inventaire;
    double inventaire = 0;
    // Losses from 1 January to the inventory's day: in the expense above, but no meal's.
    double pertes = 0;
};

// The month's row as the statement prints it: the user's budget figures as stored (zeros when
// the row is missing or cannot be read), the month's expense (to the cent), its persons fed and
// the store's value at the start of the year computed now from the file.
TLigneEtatMensuel LigneEtatMensuel(int mois, double depense, int personnes);
// Writes those computed figures into the month's row, creating the row when it is missing; the
// user's budget figures stay. Database failures are ignored (a file open for reading).
// Keeps the month's computed row in the file, both statements or neither. False (the cause in
// `erreur`) when the file could not be written.
bool StockerMois(int mois, const TLigneEtatMensuel& ligne, EDatabaseError* erreur = nullptr);
// The month's row as stored; zeros when it is missing or cannot be read.
TLigneEtatMensuel LireEtatMensuel(int mois);

// The value lines of the budget block: the monthly cost, the credit opened, then the store at
// 31 December, the ledger, the claims, their total, the stock deducted and the total of the
// expense: the one stored, or when none was, the total less the stock deducted.
QStringList LignesBudget(const TLigneEtatMensuel& ligne);
// The total of the check less the stock deducted, to the cent as printed.
double TotalDepenseCalcule(const TLigneEtatMensuel& ligne);

// The table of persons fed: the name column and the count column, line for line.
struct TTableauPersonnes {
    QStringList noms;
    QStringList effectifs;
};
// `categories`: name and count of each category in order. `droitsConstates` brackets the
// first two as rights established.
TTableauPersonnes TableauPersonnesNourries(const std::vector<std::pair<QString, int>>& categories,
                                           bool droitsConstates);
