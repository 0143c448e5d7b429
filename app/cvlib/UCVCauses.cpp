/*
 * Turns a system errno or an SQLite result code into a CauseEchec, then that cause into a French
 * or English phrase. CauseDeSqlite relies on CauseDeErrno to refine the engine's vaguer codes. For
 * a full disk, the phrase builders call PlaceLibre and TailleLisible to add the room left. Nothing
 * is stored between calls.
 */
#include "UCVCauses.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

// Only the result codes' values: the library itself is not linked here.
#include <sqlite3.h>

#include <cerrno>

// Works by exclusion: a value added to the enum counts as a write cause unless it is listed here.
bool CauseEcriture(CauseEchec cause) {
    return cause != CauseEchec::Aucune && cause != CauseEchec::Autre &&
           cause != CauseEchec::Endommage;
}

CauseEchec CauseDeErrno(int e) {
    switch (e) {
    case 0:
        return CauseEchec::Aucune;
    case ENOSPC:
    // An exhausted user quota is treated as a full disk, even if the disk itself still has room
    // for others.
    case EDQUOT:
        return CauseEchec::DisquePlein;
    case EROFS:
        return CauseEchec::LectureSeule;
    case EACCES:
    case EPERM:
        return CauseEchec::Permission;
    case EIO:
        return CauseEchec::ErreurES;
    case EFBIG:
    // A name that is too long shares this cause with a file that is too big, which is why the
    // phrase for it mentions both size and name.
    case ENAMETOOLONG:
        return CauseEchec::TropGrand;
    case EBUSY:
    case ETXTBSY:
        return CauseEchec::Verrouille;
    default:
        return CauseEchec::Autre;
    }
}

CauseEchec CauseDeSqlite(int code, int errnoSysteme) {
    // The system's own cause says more than the engine's generic one (an I/O error that is a
    // full disk, a file that cannot be opened for lack of rights).
    const CauseEchec systeme = CauseDeErrno(errnoSysteme);
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return CauseEchec::Aucune;
    case SQLITE_FULL:
        return CauseEchec::DisquePlein;
    case SQLITE_READONLY:
        // Compared on the whole code, since the mask drops the detail: here the database file was
        // moved, which does not make the medium read-only.
        return code == SQLITE_READONLY_DBMOVED ? CauseEchec::Autre : CauseEchec::LectureSeule;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return CauseEchec::Verrouille;
    case SQLITE_IOERR:
        // An errno of 0 maps to Aucune, which would report a failure as no failure, so only a
        // specific system cause replaces ErreurES. ENOSPC, for example, gives DisquePlein.
        return systeme != CauseEchec::Aucune && systeme != CauseEchec::Autre ? systeme
                                                                             : CauseEchec::ErreurES;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return CauseEchec::Endommage;
    case SQLITE_TOOBIG:
        return CauseEchec::TropGrand;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return CauseEchec::Permission;
    case SQLITE_CANTOPEN:
        // Same rule with another fallback: EROFS gives LectureSeule, while an errno of 0 gives
        // Permission.
        return systeme != CauseEchec::Aucune && systeme != CauseEchec::Autre
                   ? systeme
                   : CauseEchec::Permission;
    default:
        return CauseEchec::Autre;
    }
}

qint64 PlaceLibre(const QString& chemin) {
    QFileInfo info(chemin);
    QString dossier = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // Climbs to the nearest existing folder: for /mnt/a/b/c.db where only /mnt exists, it tries
    // /mnt/a/b, /mnt/a, then /mnt.
    while (!dossier.isEmpty() && !QFileInfo(dossier).isDir()) {
        const QString parent = QFileInfo(dossier).absolutePath();
        // The root is its own parent; without this test the loop could run forever.
        if (parent == dossier) {
            break;
        }
        dossier = parent;
    }
    const QStorageInfo disque(dossier);
    return disque.isValid() ? disque.bytesAvailable() : -1;
}

QString TailleLisible(qint64 octets, bool francais) {
    const char* const fr[] = {"octets", "Ko", "Mo", "Go", "To"};
    const char* const en[] = {"bytes", "KB", "MB", "GB", "TB"};
    double v = double(octets);
    int u = 0;
    // Units go up by 1024 and stop at the fifth, so larger sizes remain in terabytes.
    while (v >= 1024 && u < 4) {
        v /= 1024;
        ++u;
    }
    // One decimal below 10, none from there on: 1536 bytes give 1.5 KB and 15728640 give 15 MB.
    // Plain bytes are printed from the integer.
    QString n = u == 0 ? QString::number(octets) : QString::number(v, 'f', v < 10 ? 1 : 0);
    if (francais) {
        n.replace(u'.', u',');
    }
    return n + u' ' + QLatin1String(francais ? fr[u] : en[u]);
}

namespace {

// Unlike PlaceLibre, this does not climb: the folder named in a message is the one asked for, even
// if it does not exist.
QString Dossier(const QString& chemin) {
    const QFileInfo info(chemin);
    return QDir::toNativeSeparators(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

} // namespace

QString CauseFrancaise(CauseEchec cause, const QString& chemin, const QString& detail) {
    switch (cause) {
    case CauseEchec::Aucune:
        return {};
    case CauseEchec::DisquePlein: {
        const qint64 libre = PlaceLibre(chemin);
        // The room is measured when the phrase is built, not when the write failed. A result of -1
        // drops the parenthesis, while 0 is still shown. Both arguments go in one arg() call, so a
        // "%1" in a folder name is not replaced in turn.
        return QStringLiteral("le disque est plein") +
               (libre >= 0 ? QStringLiteral(" (%1 libres dans %2)")
                                 .arg(TailleLisible(libre, true), Dossier(chemin))
                           : QString());
    }
    case CauseEchec::LectureSeule:
        return QStringLiteral("le fichier ou son dossier ne peut pas être écrit (support en "
                              "lecture seule)");
    case CauseEchec::Verrouille:
        return QStringLiteral("le fichier est utilisé par un autre programme");
    case CauseEchec::ErreurES:
        return QStringLiteral("le disque n'a pas pu lire ou écrire (erreur d'entrée-sortie)");
    case CauseEchec::Endommage:
        return QStringLiteral("le fichier est endommagé");
    case CauseEchec::TropGrand:
        return QStringLiteral("la taille ou le nom dépasse ce que le disque accepte");
    case CauseEchec::Permission:
        return QStringLiteral("droits insuffisants pour écrire dans ") + Dossier(chemin);
    case CauseEchec::Autre:
        // Only this case leaves the switch and reaches the caller's `detail`, or the generic words
        // when that is empty.
        break;
    }
    return detail.isEmpty() ? QStringLiteral("cause inconnue") : detail;
}

// Mirrors the French function case by case, so a cause added to one needs its phrase in the other.
QString CauseAnglaise(CauseEchec cause, const QString& chemin, const QString& detail) {
    switch (cause) {
    case CauseEchec::Aucune:
        return {};
    case CauseEchec::DisquePlein: {
        const qint64 libre = PlaceLibre(chemin);
        return QStringLiteral("the disk is full") +
               (libre >= 0 ? QStringLiteral(" (%1 free in %2)")
                                 .arg(TailleLisible(libre, false), Dossier(chemin))
                           : QString());
    }
    case CauseEchec::LectureSeule:
        return QStringLiteral("the file or its folder cannot be written (read-only)");
    case CauseEchec::Verrouille:
        return QStringLiteral("the file is in use by another program");
    case CauseEchec::ErreurES:
        return QStringLiteral("the disk failed to read or write (I/O error)");
    case CauseEchec::Endommage:
        return QStringLiteral("the file is damaged");
    case CauseEchec::TropGrand:
        return QStringLiteral("the size or the name is beyond what the disk takes");
    case CauseEchec::Permission:
        return QStringLiteral("not allowed to write in ") + Dossier(chemin);
    case CauseEchec::Autre:
        break;
    }
    return detail.isEmpty() ? QStringLiteral("unknown cause") : detail;
}
