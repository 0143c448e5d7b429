#pragma once

#include <QString>

#include <optional>

// Amounts as fixed texts, without any user interface: the data engine formats its numbers with
// these. An amount is rounded to two decimals, half away from zero, on its decimal value as
// typed (the double read to 15 significant digits), so 1.005 gives 1.01 and 2.675 gives 2.68.
// The texts never depend on the desktop's locale ("." decimals, plain spaces between groups).

// "1 234 567.89": two decimals, integer digits grouped by three with one space, "-" in front
// of negative values. Not-a-number and infinities give the empty text.
QString FormatMontant(double x);
// "1234567.89": the same without grouping; nothing for not-a-number and infinities.
std::optional<QString> TexteMontantBrut(double x);

// An amount as a document prints it: rounded to cents exactly as FormatMontant writes it; 0 for
// not-a-number and infinities.
double MontantImprime(double x);

// A document's total: the sum of its amounts as printed, each rounded to cents first and added
// in whole cents, so that every total, carried total, amount in words and cost per person equals
// the sum of the lines above it, however many there are.
class TTotalImprime {
public:
    TTotalImprime() = default;
    // Adds the amount as printed and returns that printed amount.
    double Ajouter(double montant);
    double Valeur() const;
    // A total of totals: the other is already in cents.
    void Ajouter(const TTotalImprime& autre) { m_centimes += autre.m_centimes; }

private:
    long long m_centimes = 0;
};
