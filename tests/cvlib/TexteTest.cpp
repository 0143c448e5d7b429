/*
 * Checks the text helpers for padding, repeating, cutting, replacing, SQL quoting and captions,
 * mostly with tables of inputs and expected results. The helpers are plain functions with no
 * shared state; Couper is the one that also changes its argument, leaving the rest of the text in
 * it.
 */
#include "UCVTexte.h"

#include <gtest/gtest.h>

namespace {

// The two last fields are the results of CadrerDroite, which fills on the left, and CadrerGauche,
// which fills on the right.
struct CasCadrage {
    QString texte;
    int longueur;
    QString remplissage;
    QString droite;
    QString gauche;
};

TEST(Texte, PaddingTrimsCutsAndFills) {
    // Text that is too long keeps its first characters on both sides. The length is a minimum for
    // a fill of several characters: "x" to 4 lacks 3, so "ab" goes in twice and the result has 5.
    // A length of zero or less gives an empty text.
    const CasCadrage cas[] = {
        {"7", 2, "0", "07", "70"},
        {u"Pâtes"_qs, 8, ".", u"...Pâtes"_qs, u"Pâtes..."_qs},
        {"ABCDEF", 3, "0", "ABC", "ABC"},
        {"  12 ", 4, "", "  12", "12  "}, // trimmed first; empty fill is a blank
        {"x", 4, "ab", "ababx", "xabab"}, // a long fill is added whole
        {"", 3, "-", "---", "---"},
        {"abc", 0, "0", "", ""},
        {"abc", -2, "0", "", ""},
    };
    for (const CasCadrage& c : cas) {
        const std::string quoi = (c.texte + "/" + QString::number(c.longueur)).toStdString();
        EXPECT_EQ(CadrerDroite(c.texte, c.longueur, c.remplissage), c.droite) << quoi;
        EXPECT_EQ(CadrerGauche(c.texte, c.longueur, c.remplissage), c.gauche) << quoi;
    }
}

TEST(Texte, RepeatAndBlanks) {
    EXPECT_EQ(Repeter("ab", 3), "ababab");
    EXPECT_EQ(Repeter("ab", 0), "");
    // A negative count behaves like zero, so a computed width may go below zero without a check by
    // the caller.
    EXPECT_EQ(Repeter("ab", -2), "");
    EXPECT_EQ(Espaces(3), "   ");
    EXPECT_EQ(Espaces(0), "");
    EXPECT_EQ(Espaces(-1), "");
}

struct CasCoupe {
    QString texte;
    QString c;
    QString tete;
    QString reste;
};

TEST(Texte, CutAtFirstSeparator) {
    // Without a separator the whole text is the head and the rest becomes empty, so repeated
    // cutting comes to an end.
    const CasCoupe cas[] = {
        {"12-  5.00", "-", "12", "5.00"},
        {" a - b ", "-", " a ", "b"}, // the head is not trimmed, the rest is
        {"a-b-c", "-", "a", "b-c"},
        {"-x", "-", "", "x"},
        {"abc", "-", "abc", ""},
        {"", "-", "", ""},
    };
    for (const CasCoupe& c : cas) {
        // Couper writes the rest into its argument, so it works on a copy; the table row is const
        // and its text names the case on failure.
        QString texte = c.texte;
        EXPECT_EQ(Couper(texte, c.c), c.tete) << c.texte.toStdString();
        EXPECT_EQ(texte, c.reste) << c.texte.toStdString();
    }
}

struct CasRemplacement {
    QString texte;
    QString ancien;
    QString nouveau;
    QString attendu;
};

TEST(Texte, ReplaceWithoutRescanning) {
    // Matching respects letter case, as the "Abc" row shows.
    const CasRemplacement cas[] = {
        {"aaa", "a", "aa", "aaaaaa"}, // inserted text is not scanned again
        {"abab", "ab", "b", "bb"},    {"aXbX", "X", "", "ab"},
        {"x", "", "y", "x"}, // an empty pattern changes nothing
        {"Abc", "a", "z", "Abc"},
    };
    for (const CasRemplacement& c : cas) {
        EXPECT_EQ(Remplacer(c.texte, c.ancien, c.nouveau), c.attendu) << c.texte.toStdString();
    }
}

TEST(Texte, SqlQuoting) {
    EXPECT_EQ(QuoterSQL("l'eau"), "'l''eau'");
    EXPECT_EQ(QuoterSQL(""), "''");
    // Two quotes become four, and the enclosing pair makes six.
    EXPECT_EQ(QuoterSQL("''"), "''''''");
    EXPECT_EQ(QuoterSQL(u"Pâtes"_qs), u"'Pâtes'"_qs);
}

// Captions as read aloud and shown in tooltips: the mnemonic marks go, a doubled one stays single.
TEST(Texte, CaptionWithoutMnemonic) {
    // A & at the very end marks no letter and is kept.
    const std::pair<const char*, const char*> cas[] = {
        {"&Sortie", "Sortie"},
        {"E&ntrée", "Entrée"},
        {"Fournisseurs && Factures", "Fournisseurs & Factures"},
        {"fin&", "fin&"},
        {"", ""},
    };
    for (const auto& [texte, attendu] : cas) {
        EXPECT_EQ(SansRaccourci(QString::fromUtf8(texte)), QString::fromUtf8(attendu)) << texte;
    }
}

} // namespace
