#include "UFichiersVoisins.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Room kept for what SQLite adds to a database's name for its journals.
constexpr int kPlaceJournal = 8; // "-journal"

// `nom` cut to at most `octets` bytes of UTF-8, never inside a character.
QByteArray Couper(const QByteArray& nom, int octets) {
    int n = qMin(octets, int(nom.size()));
    while (n > 0 && n < nom.size() && (uchar(nom[n]) & 0xc0) == 0x80) {
        --n;
    }
    return nom.left(n);
}

} // namespace

QString NomVoisin(const QString& cible, const QString& suffixe) {
    const QFileInfo info(cible);
    const QByteArray nom = QFile::encodeName(info.fileName());
    const QByteArray fin = QFile::encodeName(suffixe);
    const int place = kLongueurNomMax - kPlaceJournal;
    if (nom.size() + fin.size() <= place) {
        return cible + suffixe;
    }
    // A short fingerprint of the whole name keeps two long names that share their start apart.
    const QByteArray empreinte =
        '~' + QCryptographicHash::hash(nom, QCryptographicHash::Sha1).toHex().left(8);
    const QByteArray court =
        Couper(nom, place - int(fin.size()) - int(empreinte.size())) + empreinte + fin;
    return cible.left(cible.size() - info.fileName().size()) + QFile::decodeName(court);
}

QStringList EcarterJournaux(const QString& cible) {
    QStringList deplaces;
    for (const char* s : {"-journal", "-wal", "-shm"}) {
        const QString journal = cible + QLatin1String(s);
        const QFileInfo info(journal);
        if (!info.exists() && !info.isSymLink()) {
            continue;
        }
        QString ecarte = NomVoisin(journal, QStringLiteral(".ecarte"));
        for (int n = 2; QFileInfo::exists(ecarte) && n < 1000; ++n) {
            ecarte = NomVoisin(journal, QStringLiteral(".ecarte-%1").arg(n));
        }
        if (std::rename(QFile::encodeName(journal).constData(),
                        QFile::encodeName(ecarte).constData()) == 0) {
            deplaces << journal + QStringLiteral(" -> ") + ecarte;
        } else if (QFile::remove(journal)) {
            deplaces << journal + QStringLiteral(" (deleted)");
        }
    }
    return deplaces;
}
