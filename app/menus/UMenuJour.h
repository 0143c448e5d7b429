#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <vector>

// One category of people fed on the day's menu: its four headcounts and their sum.
struct TLigneMenuJour {
    int code_categ = 0;
    int position = 0;
    QString lib_fr;
    std::array<double, 4> effectif{};
    double somme = 0;
};

// The day's menu figures: the four menu texts, the headcounts per category and meal, the value
// of the exits per meal and the costs per person. Built for one day, read, then dropped.
class TMenuJour {
public:
    explicit TMenuJour(const QDate& jour);

    const QDate& Jour() const { return m_jour; }
    // Menu text of meal 1..4 (empty outside).
    QString Menu(int repas) const;
    int NombreLignes() const { return static_cast<int>(m_lignes.size()); }
    const TLigneMenuJour& Ligne(int i) const { return m_lignes[static_cast<std::size_t>(i)]; }

    // Per meal 1..4: total headcount, exit value, cost per person (0 outside 1..4).
    double TotalRepas(int repas) const { return a(m_totalRepas, repas); }
    double ValeurRepas(int repas) const { return a(m_valeurRepas, repas); }
    double CoutRepas(int repas) const { return a(m_coutRepas, repas); }

    int PersonnesNourries() const { return m_personnesNourries; }
    double ValeurTotale() const { return m_valeurTotale; }
    double CoutParPersonne() const { return m_coutParPersonne; }

private:
    static double a(const std::array<double, 4>& t, int repas) {
        return repas >= 1 && repas <= 4 ? t[static_cast<std::size_t>(repas - 1)] : 0.0;
    }
    void LireSorties();
    void LireSortiesDuFichier();
    void LireMenus(const QString& w);
    void LireEffectifs(const QString& w);

    QDate m_jour;
    std::array<QString, 4> m_menus;
    std::vector<TLigneMenuJour> m_lignes;
    std::array<double, 4> m_totalRepas{};
    std::array<double, 4> m_valeurRepas{};
    std::array<double, 4> m_coutRepas{};
    int m_personnesNourries = 0;
    double m_valeurTotale = 0;
    double m_coutParPersonne = 0;
};
