#pragma once

// The physical count of the store on one day: each foodstuff's book stock at the end of the
// day, the counted quantity, the difference in quantity and value; validating it posts, dated
// that day, one loss or one surplus per foodstuff that differs, in one write, or nothing.

#include "UBilanDenree.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class Tfdb;

struct TLigneInventaire {
    int code = 0;
    QString designation;
    int codeFour = 0;             // the usual supplier, kept by a loss like any exit
    double livre = 0;             // book stock at the end of the day
    double valeurLivre = 0;       // its value (to the cent)
    double pu = 0;                // price of a difference
    std::optional<double> compte; // nothing: not counted (no difference)

    double Compte() const { return compte.value_or(livre); }
    // Counted minus book, to the cent.
    double Ecart() const;
    double ValeurEcart() const;
    double ValeurComptee() const;
};

// A counted quantity as typed or read from a file; the French text for the windows and the
// English one for qorda-cli when it is refused.
struct TQuantiteLue {
    std::optional<double> quantite; // nothing with an empty text (not counted) or a refusal
    QString erreur;                 // French; empty when accepted or empty
    QString error;                  // English
    bool Refusee() const { return !erreur.isEmpty(); }
};
TQuantiteLue LireQuantiteComptee(const QString& texte);

class TInventaire {
public:
    TInventaire() = default;
    TInventaire(const QDate& jour, std::vector<TLigneInventaire> lignes)
        : m_jour(jour), m_lignes(std::move(lignes)) {}

    // Every foodstuff of ARTICLES with its balance of `jour` (`bilans`, from the day index or
    // the database), by code.
    static TInventaire Preparer(const QDate& jour, const std::vector<TBilanDenree>& bilans);

    const QDate& Jour() const { return m_jour; }
    std::vector<TLigneInventaire>& Lignes() { return m_lignes; }
    const std::vector<TLigneInventaire>& Lignes() const { return m_lignes; }
    TLigneInventaire* Ligne(int code);

    struct TTotaux {
        double valeurLivre = 0;
        double valeurComptee = 0;
        double pertes = 0;    // value of the losses (positive)
        double excedents = 0; // value of the surpluses
        int ecarts = 0;       // foodstuffs that differ
    };
    TTotaux Totaux() const;

    // Posts the differences: "" when done (also with nothing to post), else the French
    // refusal (closed month, a later day that would go below zero, a locked file...) and
    // nothing is written. `utilisateur` is kept with the count and named by the journal of
    // corrections, which gets one entry per movement posted.
    QString Valider(Tfdb& module, const QString& utilisateur, int* postes = nullptr) const;
    // The counts typed so far, kept in the file for another session; "" or the refusal.
    QString Enregistrer(Tfdb& module) const;
    // Fills the counts saved for this day; the number found.
    int Reprendre(Tfdb& module);

private:
    QDate m_jour;
    std::vector<TLigneInventaire> m_lignes;
};

// Posts a loss of `quantite` of a foodstuff on `jour` with its reason (the quantity at the day's
// price of what is on hand), checked and journaled like a count; "" or the French refusal.
QString DeclarerPerte(Tfdb& module, int code, const QDate& jour, double quantite,
                      const QString& motif, const QString& utilisateur);

// The counted value of the store on `jour` when a count was validated that day (the monthly
// statement's inventory takes it on the month's last day); nothing otherwise.
std::optional<double> ValeurInventaire(Tfdb& module, const QDate& jour);
// Whether a count of `jour` was saved unfinished.
bool InventaireEnCours(Tfdb& module, const QDate& jour);

// The closed months' refusal of a count dated `jour`, empty when it is allowed.
QString RefusMoisClos(Tfdb& module, const QDate& jour);
