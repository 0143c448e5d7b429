#pragma once

#include <QString>

// Passwords: the typed text cut to 8 characters, trimmed and in upper case, stored as an
// Argon2id hash. Files of earlier versions hold the plain form, still accepted.

QString NormaliserMotDePasse(const QString& tape);
// The stored form of a password (already normalised or not); empty for an empty password.
QString HacherMotDePasse(const QString& motDePasse);
// Whether a stored value is a hash (else a plain password of an older file).
bool EstHache(const QString& stocke);
// Whether `tape` matches the stored value (hash or plain). An empty stored value matches
// nothing: the caller decides what a user without password means.
bool VerifierMotDePasse(const QString& tape, const QString& stocke);
