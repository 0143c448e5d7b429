#pragma once

#include <QString>

// Small text operations used to lay out report lines and to build SQL text.

// `texte` trimmed and cut to `longueur`, then `remplissage` (a blank when empty) put in front
// until it is at least `longueur` long. A fill longer than one character is added whole, so the
// result may then be longer than `longueur`.
QString CadrerDroite(const QString& texte, int longueur, const QString& remplissage = QString());
// The same, with the fill appended at the end.
QString CadrerGauche(const QString& texte, int longueur, const QString& remplissage = QString());

// `texte` repeated n times; empty for n <= 0.
QString Repeter(const QString& texte, int n);
// n blanks; empty for n <= 0.
QString Espaces(int n);

// Splits `texte` at the first `c`: returns what precedes it (not trimmed) and leaves in `texte`
// what follows it, trimmed. Without `c`, returns the whole text and empties `texte`.
QString Couper(QString& texte, const QString& c);

// Every occurrence of `ancien` replaced, left to right, without rescanning inserted text; an
// empty `ancien` changes nothing.
QString Remplacer(const QString& texte, const QString& ancien, const QString& nouveau);

// An SQL text literal: quotes around, inner quotes doubled.
QString QuoterSQL(const QString& texte);

// A caption without its keyboard mnemonic: "&Sortie" gives "Sortie", "a && b" gives "a & b".
QString SansRaccourci(const QString& texte);
