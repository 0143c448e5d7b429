/*
 * Stores the referential password as an Argon2id string under one settings key and checks typed
 * text against it.
 */
#include "UMotDePasseReferentiel.h"

#include "UCVReglages.h"

#include <QSettings>

#include <sodium.h>

namespace {
const QString kCle = QStringLiteral("bankref/password");
}

bool DefinirMotDePasseReferentiel(const QString& motDePasse) {
    if (sodium_init() < 0) {
        return false;
    }
    const QByteArray mdp = motDePasse.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            hash, mdp.constData(), quint64(mdp.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return false;
    }
    auto reglages = ReglagesCorvanta();
    // The string carries its own salt and cost parameters, so nothing else has to be stored to
    // verify it later.
    reglages->setValue(kCle, QString::fromLatin1(hash));
    // Forces the write now, so that status() reports a failed one.
    reglages->sync();
    return reglages->status() == QSettings::NoError;
}

bool VerifierMotDePasseReferentiel(const QString& motDePasse) {
    if (sodium_init() < 0) {
        return false;
    }
    const QByteArray hash = ReglagesCorvanta()->value(kCle).toString().toLatin1();
    // A stored string must leave room for its terminator within crypto_pwhash_STRBYTES.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    const QByteArray mdp = motDePasse.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), mdp.constData(), quint64(mdp.size())) == 0;
}
