/*
 * Builds the sorted list of sheet days as text, steps through it, and derives the file name of a
 * neighbouring year. The first two jobs share the format of texteJour: FeuilleVoisine finds a day
 * by the same text that ListeFeuilles stored.
 */
#include "UNavigationFeuilles.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString texteJour(const QDate& d) {
    // Zero-padded year, month and day make alphabetical order equal to date order, which the sort
    // in ListeFeuilles relies on.
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

QStringList ListeFeuilles(const QList<QDate>& joursMouvements, const QDate& aujourdhui, int gestion,
                          const QDate& jour) {
    QStringList feuilles;
    for (const QDate& d : joursMouvements) {
        if (d.isValid()) {
            feuilles << texteJour(d);
        }
    }
    if (aujourdhui.isValid() && aujourdhui.year() == gestion) {
        feuilles << texteJour(aujourdhui);
    }
    if (jour.isValid()) {
        feuilles << texteJour(jour);
    }
    feuilles.removeDuplicates();
    feuilles.sort();
    return feuilles;
}

std::optional<QDate> FeuilleVoisine(const QStringList& feuilles, const QDate& jour, int pas) {
    const qsizetype i = feuilles.indexOf(texteJour(jour));
    if (i < 0) {
        return std::nullopt;
    }
    // With three sheets, i = 2 and pas = 1 give j = 3, past the end, so no neighbour.
    const qsizetype j = i + pas;
    if (j < 0 || j >= feuilles.size()) {
        return std::nullopt;
    }
    const QStringList parties = feuilles.at(j).split(u'-');
    if (parties.size() != 3) {
        return std::nullopt;
    }
    const QDate d(parties[0].toInt(), parties[1].toInt(), parties[2].toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QString FichierAnneeVoisine(const QString& chemin, int gestion, int pas) {
    const QFileInfo info(chemin);
    const QString annee = QString::number(gestion);
    QString nom = info.fileName();
    if (chemin.isEmpty() || !nom.contains(annee)) {
        return {};
    }
    // With gestion 2023 and pas 1, "DOS2023.mdb" becomes "DOS2024.mdb".
    nom.replace(annee, QString::number(gestion + pas));
    return info.dir().filePath(nom);
}
