/*
 * Chooses a free file name for a finished document and shows the file to the user.
 * NomDocumentLibre cleans the title and numbers it past existing files; MontrerDocument opens the
 * file through OuvrirSurBureau and falls back to a message giving its path. The opener is one
 * replaceable function shared by the whole program.
 */
#include "UAffichageBureau.h"

#include "UCVDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

TOuvreurBureau& Ouvreur() {
    static TOuvreurBureau ouvreur;
    return ouvreur;
}

// Control characters and those refused in file names become "-", so "Menu 1/2" gives "Menu 1-2".
// Leading dots go, as they would hide the file on Unix systems, and an empty result becomes
// "Document".
QString Assainir(QString nom) {
    for (QChar& c : nom) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) {
            c = QLatin1Char('-');
        }
    }
    nom = nom.simplified();
    while (nom.startsWith(QLatin1Char('.'))) {
        nom.remove(0, 1);
    }
    return nom.isEmpty() ? QStringLiteral("Document") : nom;
}

} // namespace

QString NomDocumentLibre(const QString& dossier, const QString& titre, const QDate& jour,
                         const QString& extension) {
    QString base = Assainir(titre);
    if (jour.isValid()) {
        base += QLatin1Char(' ') + jour.toString(QStringLiteral("dd-MM-yyyy"));
    }
    const QDir d(dossier);
    QString nom = d.filePath(base + QLatin1Char('.') + extension);
    // The plain name is tried first, then " (2)", " (3)" and so on until none exists. An invalid
    // day is simply left out of the name.
    for (int i = 2; QFileInfo::exists(nom); ++i) {
        nom = d.filePath(base + QStringLiteral(" (%1).").arg(i) + extension);
    }
    return nom;
}

QString DossierDocuments() {
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dossier.isEmpty()) {
        dossier = QDir::homePath();
    }
    QDir().mkpath(dossier);
    return dossier;
}

void DefinirOuvreurBureau(TOuvreurBureau ouvreur) {
    Ouvreur() = std::move(ouvreur);
}

bool OuvrirSurBureau(const QString& fichier) {
    // An empty function tests false, which is how the desktop's own opener comes back.
    if (Ouvreur()) {
        return Ouvreur()(fichier);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fichier));
}

void MontrerDocument(const QString& fichier) {
    if (OuvrirSurBureau(fichier)) {
        return;
    }
    AfficherMessage(QStringLiteral("Aucune application n'a pu ouvrir le document.\n"
                                   "Il est enregistré ici :\n%1")
                        .arg(QDir::toNativeSeparators(fichier)),
                    QStringLiteral("Document enregistré"));
}
