#pragma once

#include <QDate>

#include <vector>

// One day of the store history (values are quantity x unit price sums).
struct TJourHistorique {
    QDate date;
    double valeurDebut = 0;         // end value of the previous day
    double entrees = 0;             // code 10
    double sortiePetitDejeuner = 0; // code 21
    double sortieDejeuner = 0;      // codes 20 and 22
    double sortieGouter = 0;        // code 23
    double sortieDiner = 0;         // code 24
    double totalSorties = 0;        // the meals' exits: the day's expense
    double pertes = 0;              // losses: out of the store, not consumed
    double valeurFin = 0;
    double effectifDejeuner = 0; // sum of m2 over the categories
    double effectifDiner = 0;    // sum of m4
    int personnesNourries = 0;
    double depenseParPersonne = 0;
};

// The day-by-day value of the whole store over the management year: an opening record dated
// 31 December of the year before, then every day with movements or headcounts, in date order.
// Computed from scratch on creation.
class THistorique {
public:
    // `gestion`: the management year (that of the open file when 0).
    explicit THistorique(int gestion = 0);

    const std::vector<TJourHistorique>& Jours() const { return m_jours; }
    // Position of the record of `jour`, or -1.
    int Indice(const QDate& jour) const;

private:
    TJourHistorique& JourDe(const QDate& date);
    void Chainer();

    std::vector<TJourHistorique> m_jours;
    QDate m_ouverture; // date of the opening record; invalid when there is none
};
