#pragma once

#include "UDocumentsJourneeSql.h"
#include "UFeuilleJournee.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <memory>
#include <vector>

class TEtat;
class TMenuJour;

// The day's menu and headcounts as the daily sheet and the crédence sheet print them.
struct TBlocJournee {
    // Per category: the name padded with "." to 19 characters and the breakfast, lunch and
    // dinner headcounts ("--" for 0); then the rule and the totals.
    QStringList effectifs;
    int moyenne = 0;
    // Breakfast, lunch, snack, dinner.
    std::array<QString, 4> menus;
    std::vector<THospitaliseJour> hospitalises;
    double valeurSorties = 0;
    double depenseParPersonne = 0;
    // The day's losses, printed within the exit column: out of the store, not consumed.
    double pertes = 0;
};

// `valeurSorties`: the day's exits as the document prints them (the sum of its printed lines);
// the cost per person is worked out from that figure.
TBlocJournee BlocJournee(const TMenuJour& menu, std::vector<THospitaliseJour> hospitalises,
                         double valeurSorties);
// The heading of the headcount columns, over the lines of TBlocJournee::effectifs.
QString EnteteEffectifs();
// "value / persons = cost".
QString LigneDepense(const TBlocJournee& bloc);

// A line of the stock of the store, its figures already formatted.
struct TLigneStock {
    int code_art = 0;
    QString designation;
    QString quantite, prixUnitaire, montant;
};

// The report layouts of the day's documents. Each builds the whole report: the organisation
// header, the columns and the rows it is given.
std::unique_ptr<TEtat> QRep_stock(const std::vector<TLigneStock>& lignes, const QString& total,
                                  const QDate& jour);
std::unique_ptr<TEtat> QRep_feuille_consommation_journaliere_a4(std::deque<TLigneFeuille> lignes,
                                                                const TBlocJournee& bloc,
                                                                const QDate& jour);
std::unique_ptr<TEtat> QRep_feuille_consommation_journaliere_a3(std::deque<TLigneFeuille> lignes,
                                                                const TBlocJournee& bloc,
                                                                const QDate& jour);
// Entries on the left, exits on the right (nature codes 10 and 20 to 24), then the menus and
// headcounts on a page of their own with the town and the "Fait le" day.
std::unique_ptr<TEtat> QRep_feuille_consommation(const std::vector<TMouvementJour>& mouvements,
                                                 const TBlocJournee& bloc, const QDate& jour,
                                                 const QDate& faitLe);
