#pragma once

// What a movement carries beyond the older layouts: the reason of a loss or the mark of a
// surplus (MOTIF), and an entry's best-before date (PEREMPTION); plus the unfinished counts.

#include <QString>
#include <QStringList>

class TDatabase;

// Adds STOCK.PEREMPTION, STOCK.MOTIF and the table of unfinished counts where they are missing;
// nothing else of the file changes. Failures are left to the statements that need them.
void AjouterColonnesSuivi(TDatabase& db);
// Whether the file has them (a file opened read-only may not).
bool ColonnesSuiviPresentes(const TDatabase& db);
// The tables of the counts: unfinished ones (inventaire_compte) and validated ones
// (inventaire_valide, with the counted value of the store, and their lines inventaire_ligne as
// the report prints them).
bool TableComptesPresente(const TDatabase& db);

// The reasons offered for a loss; the last one takes a typed text.
QStringList MotifsPerte();
inline const QString MOTIF_AUTRE = QStringLiteral("Autre");
// The reason stored for a loss found at a count, and the mark of a surplus (an entry without
// supplier that no supplier document or purchase counts).
inline const QString MOTIF_ECART = QStringLiteral("Écart d'inventaire");
inline const QString MOTIF_EXCEDENT = QStringLiteral("Excédent d'inventaire");
inline const QString MOTIF_PERIME = QStringLiteral("Périmé");
// MOTIF's width.
constexpr int kLongueurMotif = 50;
// The text stored for a chosen reason: "Autre : " + the typed text for the last one (callers
// refuse one longer than kLongueurMotif, never cut it).
QString TexteMotif(const QString& motif, const QString& precision = {});
