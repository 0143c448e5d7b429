#pragma once

#include <QDate>

#include <array>
#include <map>
#include <vector>

// One day (or one total) of the monthly expense statement: headcounts per category and meal,
// the value of the exits per meal, and the figures derived from them.
struct TDepenseJour {
    static constexpr int NbCategories = 7;
    static constexpr int NbRepas = 4;

    int jour = 0; // day of the month; 0 for the totals
    // effectif[c - 1][m - 1]: people of category c fed at meal m.
    std::array<std::array<int, NbRepas>, NbCategories> effectif{};
    std::array<int, NbRepas> totalRepas{};
    std::array<double, NbRepas> valeur{};
    double valeurTotale = 0;
    int dejeunerDiner = 0;
    int personnesNourries = 0;
    double coutParPersonne = 0;
    double coutParRepas = 0;

    // Adds the headcounts, the meal values and the persons fed of `autre`, which is derived.
    void Ajouter(const TDepenseJour& autre);
    // A day: meal totals, total value, lunch and dinner, persons fed and the two costs.
    void Deriver();
    // A span of days: the same, but its persons fed stay the sum of the days added into it, so
    // that a month's figure is the sum of the figures printed for its days.
    void DeriverTotal();
};

// The monthly expense summary of the month of a date: a record per day of the month, the
// month's totals, those of the earlier months of the year and the year to date.
class TDepense_Mensuelle {
public:
    explicit TDepense_Mensuelle(const QDate& jour);

    QDate Date() const { return m_date; }
    int Annee() const { return m_date.year(); }
    int Mois() const { return m_date.month(); }
    int NombreJours() const { return static_cast<int>(m_jours.size()); }
    // Day n of the month (1..NombreJours()); nullptr outside.
    const TDepenseJour* Jour(int n) const;

    const TDepenseJour& MoisEnCours() const { return m_moisEnCours; }
    const TDepenseJour& MoisAnterieurs() const { return m_moisAnterieurs; }
    const TDepenseJour& CumulAnnuel() const { return m_cumulAnnuel; }

private:
    TDepenseJour* Cible(int mois, int jour);
    TDepenseJour* JourAnterieur(int mois, int jour);
    void LireEffectifs();
    void LireSorties();
    void Totaliser();

    QDate m_date;
    std::vector<TDepenseJour> m_jours;
    // The days of the earlier months, by month × 100 + day: each day's persons fed count alone.
    std::map<int, TDepenseJour> m_joursAnterieurs;
    TDepenseJour m_moisEnCours;
    TDepenseJour m_moisAnterieurs;
    TDepenseJour m_cumulAnnuel;
};
