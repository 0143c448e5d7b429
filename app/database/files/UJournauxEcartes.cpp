/*
 * Tells the user which SQLite journals were moved away by a write: one function lists them before
 * it, the other reports those gone afterwards. Nothing is moved here, so the order of the two
 * calls around the write matters.
 */
#include "UJournauxEcartes.h"

#include <QFileInfo>

QStringList JournauxPresents(const QString& cible) {
    QStringList r;
    for (const char* s : {"-journal", "-wal", "-shm"}) {
        const QFileInfo info(cible + QLatin1String(s));
        // exists() is false for a link whose target is missing, so links are tested separately.
        if (info.exists() || info.isSymLink()) {
            r << info.filePath();
        }
    }
    return r;
}

QString PhraseJournauxEcartes(const QStringList& avant) {
    QStringList ecartes;
    for (const QString& j : avant) {
        const QFileInfo info(j);
        // A journal still at its place, even as a broken link, is not reported.
        if (!info.exists() && !info.isSymLink()) {
            ecartes << info.fileName();
        }
    }
    if (ecartes.isEmpty()) {
        return {};
    }
    return (ecartes.size() == 1 ? QStringLiteral("Journal laissé par un ancien fichier à cet "
                                                 "emplacement, mis de côté (.ecarte) pour ne pas "
                                                 "être rejoué dans le nouveau fichier : ")
                                : QStringLiteral("Journaux laissés par un ancien fichier à cet "
                                                 "emplacement, mis de côté (.ecarte) pour ne pas "
                                                 "être rejoués dans le nouveau fichier : ")) +
           ecartes.join(QStringLiteral(", ")) + u'.';
}
