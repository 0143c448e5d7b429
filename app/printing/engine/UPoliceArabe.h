#pragma once

#include <QString>

// The family of Arabic text on every document. Its ligatures (lam-alef) map back to their
// letters in a PDF's text layer, so that archived documents can be searched and copied;
// Noto Naskh Arabic's do not.
inline QString FamilleArabeEtat() {
    return QStringLiteral("Noto Sans Arabic");
}
