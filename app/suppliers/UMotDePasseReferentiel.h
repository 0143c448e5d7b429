#pragma once

#include <QString>

// The password that opens the referential tab of the bank details editor: an installation
// setting, kept only as an Argon2id hash in the maker's settings file, never in clear.

// Replaces the stored hash; false when it cannot be made or written.
bool DefinirMotDePasseReferentiel(const QString& motDePasse);
// Whether a typed text matches; false when no password has been set.
bool VerifierMotDePasseReferentiel(const QString& motDePasse);
