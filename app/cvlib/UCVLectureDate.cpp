/*
 * Turns typed text into a date by trying three whole-text patterns in turn: ISO, day/month/year
 * with slashes, then six or eight digits run together. The first that matches decides, and its
 * numbers must name a real day. RaisonDateIllisible calls the same reader but gives no reason for
 * blank text, so a box may stay empty.
 */
#include "UCVLectureDate.h"

#include <QRegularExpression>

namespace {

// The number of digits decides, not the value: "70" becomes 1970, while "0070" stays the year 70.
int anneeComplete(const QString& chiffres) {
    const int a = chiffres.toInt();
    if (chiffres.size() == 2) {
        return a < 50 ? 2000 + a : 1900 + a;
    }
    return a;
}

QDate jourExistant(int annee, int mois, int jour) {
    return QDate::isValid(annee, mois, jour) ? QDate(annee, mois, jour) : QDate();
}

} // namespace

QDate LireDateSaisie(const QString& texte) {
    const QString t = texte.trimmed();
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    if (const QRegularExpressionMatch m = iso.match(t); m.hasMatch()) {
        return jourExistant(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    static const QRegularExpression parties(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})$"));
    if (const QRegularExpressionMatch m = parties.match(t); m.hasMatch()) {
        return jourExistant(anneeComplete(m.captured(3)), m.captured(2).toInt(),
                            m.captured(1).toInt());
    }
    // "030270" splits into 03, 02 and 70: 3 February 1970.
    static const QRegularExpression colles(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    if (const QRegularExpressionMatch m = colles.match(t); m.hasMatch()) {
        return jourExistant(anneeComplete(m.captured(3)), m.captured(2).toInt(),
                            m.captured(1).toInt());
    }
    return {};
}

QString RaisonDateIllisible(const QString& texte) {
    if (texte.trimmed().isEmpty() || LireDateSaisie(texte).isValid()) {
        return {};
    }
    return QStringLiteral("Date invalide : jj/mm/aaaa");
}
