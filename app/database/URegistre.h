#pragma once

// The record that answers for a year: closed months (read-only, with a fingerprint chained
// month to month) and the journal of corrections (one entry per change, chained by SHA-256).
// Everything here runs on the caller's connection; the writers must be called inside the write
// transaction of the change they record, so that neither exists without the other.

#include "EDatabaseError.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TDatabase;

// A write refused by a rule of the record; its message is told as it is.
class ERefus : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// A change refused because its day lies in a closed month.
class EMoisClos : public ERefus {
public:
    using ERefus::ERefus;
};

namespace Registre {

// The closings, journal and organisation tables, created where missing (older files).
void AssurerTables(TDatabase& db);

struct TCloture {
    int annee = 0;
    int mois = 0;
    QDateTime quand;
    QString utilisateur;
    double entrees = 0;
    double sorties = 0;
    double depense = 0;
    qint64 nourris = 0;
    double valeur = 0;
    QString empreinte; // 64 lower-case hex digits
};

// Closed months in order (none when the file has no closings table).
std::vector<TCloture> Clotures(TDatabase& db);
std::optional<TCloture> Cloture(TDatabase& db, int annee, int mois);

// "mars 2009".
QString NomMois(int annee, int mois);
// The refusal of a change on `jour`, `quoi` saying what was refused; empty when the day's
// month is open (or the day is invalid).
QString Refus(TDatabase& db, const QDate& jour, const QString& quoi);
// Raises EMoisClos with that refusal when there is one.
void RefuserSiClos(TDatabase& db, const QDate& jour, const QString& quoi);
// For a row moved from `avant` to `apres` (either invalid: added or removed): the refusal of
// the first closed one, else empty.
QString RefusDeplacement(TDatabase& db, const QDate& avant, const QDate& apres,
                         const QString& quoi);

// ---- Journal ----

struct TEntree {
    qint64 num = 0;
    QString quand; // ISO date and time, seconds
    QString utilisateur;
    QString action;
    QString table;
    QString cle;
    std::optional<QJsonObject> avant;
    std::optional<QJsonObject> apres;
    QString empreinte;
};

// Appends an entry; `quand` empty: now. Call inside the write transaction.
void Journaliser(TDatabase& db, const QString& utilisateur, const QString& action,
                 const QString& table, const QString& cle, const std::optional<QJsonObject>& avant,
                 const std::optional<QJsonObject>& apres, const QString& quand = {});
// One entry in a write of its own, for an operation on the whole file (a restore): false when
// the file could not take it (read-only, locked).
bool JournaliserOperation(TDatabase& db, const QString& utilisateur, const QString& action,
                          const QJsonObject& apres);
// The same in the file at `chemin`, opened for this entry alone (a copy about to replace the
// open file, so that the copy carries its own story).
bool JournaliserOperation(const QString& chemin, const QString& utilisateur, const QString& action,
                          const QJsonObject& apres);
// Entries whose day is within [du, au] (invalid bounds: open), in order.
std::vector<TEntree> LireJournal(TDatabase& db, const QDate& du = {}, const QDate& au = {});
// Empty when every entry matches the chain; else the English description of the first break.
QString VerifierChaine(TDatabase& db);
// The text one entry's hash is taken over.
QByteArray FormeEntree(const TEntree& e);

// A stored row as column → value, for the journal; the users' password column never appears.
std::optional<QJsonObject> LireLigne(TDatabase& db, const QString& table, qint64 rowid);
// "NUM_MVT=12", "CODE_FOUR=3;NUM_FACTURE=7": the row's key columns.
QString Cle(const QJsonObject& ligne, const QStringList& colonnes);

// ---- Fingerprint ----

// The canonical form of a month, as the manual page describes it. `precedente` is the previous
// month's fingerprint (empty for January).
QByteArray FormeCanonique(TDatabase& db, int annee, int mois, const QString& precedente);
// The canonical forms of several months of one year in one pass over the tables; `precedentes`
// gives each month's previous fingerprint (same order as `mois`).
std::vector<QByteArray> FormesCanoniques(TDatabase& db, int annee, const std::vector<int>& mois,
                                         const QStringList& precedentes);
// The fingerprints of those months, the same as Empreinte of their canonical forms, without
// keeping the forms (the check of every closed month).
QStringList EmpreintesMois(TDatabase& db, int annee, const std::vector<int>& mois,
                           const QStringList& precedentes);
QString Empreinte(const QByteArray& forme);
// "8F3A-09C1-77D2-E410": the fingerprint's first 16 hex digits, upper case, in fours.
QString EmpreinteCourte(const QString& empreinte);
// A fingerprint as typed ("8f3a09c1...", with or without dashes, 16 or 64 digits) in its short
// or long lower-case form; empty when it has another shape.
QString LireEmpreinte(const QString& texte);

// The canonical form kept at closing, for saying what changed since.
QByteArray ContenuCloture(TDatabase& db, int annee, int mois);

struct TDifferences {
    QStringList ajoutees;
    QStringList modifiees;
    QStringList supprimees;
    bool Vide() const { return ajoutees.isEmpty() && modifiees.isEmpty() && supprimees.isEmpty(); }
};
// The lines of two canonical forms compared by their keys.
TDifferences Comparer(const QByteArray& avant, const QByteArray& apres);

// The line the monthly statements print: "Mois clôturé le 02/04/2009 par ALI — empreinte
// 8F3A-…", "Mois non clôturé", or "… — empreinte non conforme" when the month changed since.
QString Mention(TDatabase& db, int annee, int mois);

// ---- Organisation identity kept in the file ----
std::vector<std::pair<QString, QString>> Organisation(TDatabase& db);
void EcrireOrganisation(TDatabase& db, const std::vector<std::pair<QString, QString>>& valeurs);

} // namespace Registre
