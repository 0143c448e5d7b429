/*
 * Turns typed passwords into salted Argon2id strings through libsodium and checks typed text
 * against a stored hash or plain value, with the same normalising step applied on both paths.
 */
#include "UMotDePasse.h"

#include <sodium.h>

namespace {

bool Initialiser() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

QString NormaliserMotDePasse(const QString& tape) {
    // The cut comes before the trim, so leading spaces use up places: two spaces and secret12 give
    // SECRET.
    return tape.left(8).trimmed().toUpper();
}

bool EstHache(const QString& stocke) {
    return stocke.startsWith(QLatin1String("$argon2id$"));
}

QString HacherMotDePasse(const QString& motDePasse) {
    const QByteArray clair = NormaliserMotDePasse(motDePasse).toUtf8();
    if (clair.isEmpty() || !Initialiser()) {
        return {};
    }
    char hache[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hache, clair.constData(), quint64(clair.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return {};
    }
    return QString::fromLatin1(hache);
}

bool VerifierMotDePasse(const QString& tape, const QString& stocke) {
    if (stocke.trimmed().isEmpty()) {
        return false;
    }
    const QString clair = NormaliserMotDePasse(tape);
    if (!EstHache(stocke)) {
        return clair == stocke.trimmed().toUpper();
    }
    if (!Initialiser()) {
        return false;
    }
    const QByteArray h = stocke.toLatin1();
    const QByteArray c = clair.toUtf8();
    // The salt and cost settings are read back from the hash string itself, so only the text is
    // needed.
    return crypto_pwhash_str_verify(h.constData(), c.constData(), quint64(c.size())) == 0;
}
