#pragma once

// Closing a month of the management file: its figures, its fingerprint, the rules of the order
// of closings, reopening, and the check that closed months still hold what they were closed
// with. Refusals are EDatabaseError with the French text the windows and qorda-cli show.

#include "URegistre.h"

class Tfdb;

struct TChiffresMois {
    double entrees = 0; // value of the entries
    double sorties = 0; // value of the exits
    double depense = 0; // the monthly summary's expense
    qint64 nourris = 0; // persons fed over the month
    double valeur = 0;  // store value at the month's last day
};

// The month's figures as the file holds them now (the data module's open file).
TChiffresMois ChiffresMois(Tfdb& base, int annee, int mois);

// Why the month cannot be closed on `aujourdhui`; empty when it can.
QString RefusCloture(Tfdb& base, int annee, int mois, const QDate& aujourdhui);
// Closes the month in one write (figures, fingerprint, journal entry); raises EDatabaseError
// (the refusal) when it cannot be closed.
Registre::TCloture CloturerMois(Tfdb& base, int annee, int mois);

// Why the month cannot be reopened with that reason; empty when it can.
QString RefusReouverture(Tfdb& base, int annee, int mois, const QString& motif);
// Reopens the month and every later closed month, each journaled with the reason; returns the
// months reopened, the latest first.
std::vector<Registre::TCloture> RouvrirMois(Tfdb& base, int annee, int mois, const QString& motif);

// A closed month checked against what the file holds now.
struct TEtatCloture {
    Registre::TCloture cloture;
    QString empreinteActuelle;
    bool conforme = true;
};
// Every closed month recomputed, in one pass over the tables.
std::vector<TEtatCloture> VerifierClotures(TDatabase& db);
