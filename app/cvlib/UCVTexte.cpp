/*
 * Pads, cuts, splits, replaces and quotes text in independent functions that share no state.
 * CadrerDroite and CadrerGauche differ only in the side that Cadrer fills. Couper alone changes
 * its argument, so repeated calls walk through a delimited list.
 */
#include "UCVTexte.h"

namespace {

// Trims and cuts `texte`, then adds whole copies of the fill on one side until long enough.
QString Cadrer(const QString& texte, int longueur, const QString& remplissage, bool devant) {
    if (longueur <= 0) {
        return {};
    }
    // An empty fill would never lengthen the text and the loop below would not end.
    const QString fill = remplissage.isEmpty() ? QStringLiteral(" ") : remplissage;
    QString result = texte.trimmed().left(longueur);
    // "7" to length 4 with "ab" in front goes through "ab7" to "abab7", 5 characters long.
    while (result.size() < longueur) {
        result = devant ? fill + result : result + fill;
    }
    return result;
}

} // namespace

QString CadrerDroite(const QString& texte, int longueur, const QString& remplissage) {
    return Cadrer(texte, longueur, remplissage, true);
}

QString CadrerGauche(const QString& texte, int longueur, const QString& remplissage) {
    return Cadrer(texte, longueur, remplissage, false);
}

QString Repeter(const QString& texte, int n) {
    return n <= 0 ? QString() : texte.repeated(n);
}

QString Espaces(int n) {
    return n <= 0 ? QString() : QString(n, QLatin1Char(' '));
}

QString Couper(QString& texte, const QString& c) {
    // "a; b;c" cut at ";" returns "a" and leaves "b;c". An empty separator counts as absent, since
    // it would match at 0 and remove nothing.
    const qsizetype pos = c.isEmpty() ? -1 : texte.indexOf(c);
    if (pos < 0) {
        QString tete = texte;
        texte.clear();
        return tete;
    }
    QString tete = texte.left(pos);
    texte = texte.mid(pos + c.size()).trimmed();
    return tete;
}

QString Remplacer(const QString& texte, const QString& ancien, const QString& nouveau) {
    if (ancien.isEmpty()) {
        return texte;
    }
    QString result = texte;
    // QString::replace scans left to right and never rescans what it inserted.
    result.replace(ancien, nouveau, Qt::CaseSensitive);
    return result;
}

QString QuoterSQL(const QString& texte) {
    QString inner = texte;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString SansRaccourci(const QString& texte) {
    QString resultat;
    resultat.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        // The character after "&" is copied unseen, so "&&" gives one "&"; a lone "&" at the very
        // end stays.
        if (texte.at(i) == u'&' && i + 1 < texte.size()) {
            ++i;
        }
        resultat += texte.at(i);
    }
    return resultat;
}
