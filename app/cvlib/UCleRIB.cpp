#include "UCleRIB.h"

namespace {

QString deuxChiffres(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString clePostale(const QString& compte) {
    QString chiffres;
    for (const QChar c : compte.trimmed()) {
        if (c >= u'0' && c <= u'9') {
            chiffres += c;
        }
    }
    const int n = int(chiffres.size());
    int somme = 0;
    for (int i = 0; i < n; ++i) {
        // Position i + 1 from the left weighs n - (i + 1) + 4.
        somme += (chiffres[i].unicode() - u'0') * (n - i + 3);
    }
    return deuxChiffres(somme % 100);
}

QString cleBancaire(const QString& agence, const QString& compte) {
    // Read left to right, one digit at a time: the same remainder as weighting each digit by its
    // power of ten mod 97, without a 17-digit number.
    int reste = 0;
    for (const QChar c : agence + compte + QStringLiteral("00")) {
        if (c < u'0' || c > u'9') {
            return {};
        }
        reste = (reste * 10 + (c.unicode() - u'0')) % 97;
    }
    return deuxChiffres(97 - reste);
}

} // namespace

QString CleRIB(const QString& banque, const QString& agence, const QString& compte) {
    if (banque.trimmed() == QLatin1String("000")) {
        return clePostale(compte);
    }
    return cleBancaire(agence, compte);
}
