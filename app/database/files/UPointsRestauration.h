#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// Restore points: copies of a management file that the program makes by itself before it
// writes, so that a slip or a bad operation can be undone without a backup the user made.
// They live in <data folder>/restaurations/<file name>/, one file per point, named
// "yyyy-MM-dd_HH-mm-ss-zzz_<operation>.MDB".
namespace PointsRestauration {

// A restore point of the management file at `fichier`, made before `operation` (a short French
// label shown in the archive tab: "Clôture du mois", "Nouvelle année", "Import", ...).
// Never throws and never makes the caller's operation fail: returns an empty string when the
// point was made (or rightly skipped), else a French warning to show the user once.
QString Creer(const QString& fichier, const QString& operation);

struct TPoint {
    QString id; // the date and time part of the name, unique in the folder
    QDateTime quand;
    QString operation;
    QString chemin;
    qint64 octets = 0;
};

// What a point holds, read from the point itself.
struct TContenu {
    bool lisible = false;
    qint64 mouvements = 0;
    QDate dernierJour; // the last day with a movement; invalid when none
    // Value of the store at the end of that day: opening values plus entries less exits of the
    // foodstuffs of the list.
    double valeurMagasin = 0;
};

// The folder of the points of `fichier` (not created).
QString Dossier(const QString& fichier);
// The points of `fichier`, newest first.
QList<TPoint> Lister(const QString& fichier);
// The point `id` of `fichier` (its id, or its position in Lister counted from 1); empty
// chemin when there is none.
TPoint Trouver(const QString& fichier, const QString& id);
TContenu Lire(const QString& point);

// What Creer depends on besides the file, so that tests can set it.
struct TReglages {
    // The points of a file together stay within this many times the file's size.
    double facteurTaille = 10;
    // Free room needed on the points' disk besides the copy itself, in bytes.
    qint64 reserve = 64LL * 1024 * 1024;
    // The data folder; empty: DossierDonnees().
    QString dossierDonnees;
    // The clock; empty: the current local time.
    std::function<QDateTime()> maintenant;
    // Free bytes on the disk of a folder; empty: what the system says.
    std::function<qint64(const QString&)> espaceLibre;
};
// The defaults, with the user's settings: "PointsRestauration/Facteur" (the size factor) and
// "PointsRestauration/ReserveMo" (the free room kept, in MiB).
TReglages ReglagesUtilisateur();
QString Creer(const QString& fichier, const QString& operation, const TReglages& reglages);

// What making a point came to, for callers that word it themselves (qorda-cli in English).
struct TCreation {
    enum Issue { Fait, SansObjet, DisqueBas, SansDossier, Illisible, Ecriture, Verification };
    Issue issue = SansObjet;
    QString fichier;
    QString operation;
    QString dossier;
    QString id; // of the point made
    qint64 libre = 0;
    qint64 besoin = 0;
};
TCreation CreerPoint(const QString& fichier, const QString& operation, const TReglages& reglages);
// The same, the caller waiting only for the file's state to be taken in memory (with the
// online backup, as fast as copying the file): the point is written, checked and kept on a
// worker thread, which then calls `fin` with what it came to. The result returned is Fait when
// the state was taken, otherwise why nothing will be written.
TCreation CreerPointDiffere(const QString& fichier, const QString& operation,
                            const TReglages& reglages, std::function<void(const TCreation&)> fin);
// Waits for the points still being written.
void AttendrePointsDifferes();
// Empty when the point was made or rightly skipped.
QString MessageFrancais(const TCreation& c);
QString MessageAnglais(const TCreation& c);
QString Dossier(const QString& fichier, const TReglages& reglages);
QList<TPoint> Lister(const QString& fichier, const TReglages& reglages);

// The keeping rules over `points` (newest first): the 20 newest and the newest of every
// earlier month stay, the others go; then, while their total passes `borne` bytes, the oldest
// go, never the newest. Returns the positions to delete.
QList<int> AOter(const QList<TPoint>& points, qint64 borne);

} // namespace PointsRestauration
