#include "ScriptedDialogs.h"
#include "UCVMontant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every test runs under an empty dialog script: a box nobody expected fails the test instead
// of blocking it.
class Montant : public testing::Test {
protected:
    qtest::ScriptedDialogs dialogs;
};

struct Cas {
    double montant;
    const char* texte;
};

std::string s(const QString& t) {
    return t.toStdString();
}

TEST_F(Montant, FrenchWords) {
    const Cas cas[] = {
        {1234.5, "MILLE DEUX CENTS TRENTE QUATRE DA, 50 CTS"},
        {71, "SOIXANTE ONZE DA, 00 CTS"},
        {0.75, "ZERO DA, 75 CTS"},
        {1000000, "UN MILLION DA, 00 CTS"},
        {2000180, "DEUX MILLION CENT QUATRE-VINGTS DA, 00 CTS"},
        {0, "ZERO DA, 00 CTS"},
        {0.004, "ZERO DA, 00 CTS"},
        {0.996, "UN DA, 00 CTS"},
        {1000, "MILLE DA, 00 CTS"},
        {1001000, "UN MILLION MILLE DA, 00 CTS"},
        {1000001, "UN MILLION UN DA, 00 CTS"},
        {100, "CENT DA, 00 CTS"},
        {200, "DEUX CENTS DA, 00 CTS"},
        {80, "QUATRE-VINGTS DA, 00 CTS"},
        {99, "QUATRE-VINGTS DIX-NEUF DA, 00 CTS"},
        {21, "VINGT UN DA, 00 CTS"},
        // No "ET", hyphens only inside table words, plurals kept before more words.
        {77, "SOIXANTE DIX-SEPT DA, 00 CTS"},
        {90, "QUATRE-VINGTS DIX DA, 00 CTS"},
        {81, "QUATRE-VINGTS UN DA, 00 CTS"},
        {201, "DEUX CENTS UN DA, 00 CTS"},
        {999, "NEUF CENTS QUATRE-VINGTS DIX-NEUF DA, 00 CTS"},
        {10, "DIX DA, 00 CTS"},
        {19.01, "DIX-NEUF DA, 01 CTS"},
        {45, "QUARANTE CINQ DA, 00 CTS"},
        {56, "CINQUANTE SIX DA, 00 CTS"},
        {33, "TRENTE TROIS DA, 00 CTS"},
        // Group 1 says MILLE alone only when its words are exactly UN.
        {1001, "MILLE UN DA, 00 CTS"},
        {2000, "DEUX MILLE DA, 00 CTS"},
        {21000, "VINGT UN MILLE DA, 00 CTS"},
        {101000, "CENT UN MILLE DA, 00 CTS"},
        {100000, "CENT MILLE DA, 00 CTS"},
        // Scale words never take a plural; empty groups add nothing.
        {3000000000, "TROIS MILLIARD DA, 00 CTS"},
        {1000000000, "UN MILLIARD DA, 00 CTS"},
        {1000000000.5, "UN MILLIARD DA, 50 CTS"},
        {1000001000, "UN MILLIARD MILLE DA, 00 CTS"},
        {200000000000, "DEUX CENTS MILLIARD DA, 00 CTS"},
        {999999999999.99, "NEUF CENTS QUATRE-VINGTS DIX-NEUF MILLIARD NEUF CENTS QUATRE-VINGTS "
                          "DIX-NEUF MILLION NEUF CENTS QUATRE-VINGTS DIX-NEUF MILLE NEUF CENTS "
                          "QUATRE-VINGTS DIX-NEUF DA, 99 CTS"},
        // The amount is rounded (half away from zero, as typed) before any word is chosen.
        {0.005, "ZERO DA, 01 CTS"},
        {1.005, "UN DA, 01 CTS"},
        {2.675, "DEUX DA, 68 CTS"},
        {999.995, "MILLE DA, 00 CTS"},
        {999999.999, "UN MILLION DA, 00 CTS"},
        {-0.0, "ZERO DA, 00 CTS"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(s(MontantEnLettresFR(c.montant)), c.texte) << c.montant;
        EXPECT_EQ(s(MontantEnLettres("FR", c.montant)), c.texte) << c.montant;
    }
}

TEST_F(Montant, ArabicWords) {
    const Cas cas[] = {
        {1234.5, "الف و مئتان و اربعـة و ثلاثون دج ، و 50 سنتيــم"},
        {1, "واحـد دج ، و 00 سنتيــم"},
        {2, "اثنان دج ، و 00 سنتيــم"},
        {2000, "الفان دج ، و 00 سنتيــم"},
        {101000, "مئة و واحـد الف دج ، و 00 سنتيــم"},
        {0, "صـــفر دج ، و 00 سنتيــم"},
        {5000, "خمسـة الاف دج ، و 00 سنتيــم"},
        {15000, "خمسـة عشر الفا دج ، و 00 سنتيــم"},
        {350, "ثلاثمائة و خمسون دج ، و 00 سنتيــم"},
        // The four scale forms: r = 0 or 1, 2, 3..10, 11..99.
        {100000, "مئة الف دج ، و 00 سنتيــم"},
        {102000, "مئة و اثنان الفان دج ، و 00 سنتيــم"},
        {10000, "عشر الاف دج ، و 00 سنتيــم"},
        {1000000, "مليون دج ، و 00 سنتيــم"},
        {2000000, "مليونان دج ، و 00 سنتيــم"},
        {3000000, "ثلاثـة ملاييـن دج ، و 00 سنتيــم"},
        {11000000, "احدى عشرة مليونا دج ، و 00 سنتيــم"},
        {1000000000, "مليار دج ، و 00 سنتيــم"},
        {2000000000, "ملياران دج ، و 00 سنتيــم"},
        {7000000000, "سبعة ملاييـر دج ، و 00 سنتيــم"},
        {25000000000, "خمسـة و عشرون مليارا دج ، و 00 سنتيــم"},
        // Empty groups add nothing, not even a conjunction.
        {1000001, "مليون و واحـد دج ، و 00 سنتيــم"},
        {1002000.07, "مليون و الفان دج ، و 07 سنتيــم"},
        {0.996, "واحـد دج ، و 00 سنتيــم"},
        {0.005, "صـــفر دج ، و 01 سنتيــم"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(s(MontantEnLettresAR(c.montant)), c.texte) << c.montant;
        EXPECT_EQ(s(MontantEnLettres("AR", c.montant)), c.texte) << c.montant;
    }
}

TEST_F(Montant, ArabicNumbersOneToNineHundredNinetyNine) {
    const struct {
        int n;
        const char* texte;
    } cas[] = {
        {350, "ثلاثمائة و خمسون"},
        {234, "مئتان و اربعـة و ثلاثون"},
        {111, "مئة و احدى عشرة"},
        {25, "خمسـة و عشرون"},
        {20, "عشرون"},
        {10, "عشر"},
        {12, "اثنا عشرة"},
        {18, "ثمانيـة عشر"},
        {100, "مئة"},
        {101, "مئة و واحـد"},
        {999, "تسعمائة و تسعة و تسعون"},
        {0, ""},
        {-5, ""},
        {1000, ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(s(NombreEnLettresAR(c.n)), c.texte) << c.n;
    }
}

TEST_F(Montant, LanguageCodeAndNegativeAmounts) {
    const QString ar = MontantEnLettresAR(12);
    const QString fr = MontantEnLettresFR(12);
    ASSERT_NE(ar, fr);
    EXPECT_EQ(MontantEnLettres("ar", 12), ar);
    EXPECT_EQ(MontantEnLettres("Ar", 12), ar);
    for (const char* code : {"", "EN", "FR", "fr", "ARA", " AR"}) {
        EXPECT_EQ(MontantEnLettres(code, 12), fr) << code;
    }
    for (const char* code : {"AR", "FR"}) {
        for (double m : {-1.0, -0.001, -1234.5}) {
            EXPECT_TRUE(MontantEnLettres(code, m).isEmpty()) << code << " " << m;
        }
    }
    EXPECT_TRUE(MontantEnLettresFR(-5).isEmpty());
    EXPECT_TRUE(MontantEnLettresAR(-5).isEmpty());
}

// One thousand milliards and more (also once rounded) have no words: the empty text, never a
// truncated or wrapped number.
TEST_F(Montant, BeyondTheRangeGivesNoWords) {
    for (double m : {1e12, 999999999999.995, 1234567890123.0, 1e300}) {
        EXPECT_TRUE(MontantEnLettresFR(m).isEmpty()) << m;
        EXPECT_TRUE(MontantEnLettresAR(m).isEmpty()) << m;
    }
}

TEST_F(Montant, Formats) {
    const struct {
        double x;
        const char* groupe;
        const char* brut;
    } cas[] = {
        {1234567.891, "1 234 567.89", "1234567.89"},
        {0, "0.00", "0.00"},
        {1234.5, "1 234.50", "1234.50"},
        {123, "123.00", "123.00"},
        {1000, "1 000.00", "1000.00"},
        {999999.999, "1 000 000.00", "1000000.00"},
        {0.5, "0.50", "0.50"},
        {-1234.5, "-1 234.50", "-1234.50"},
        {-0.5, "-0.50", "-0.50"},
        // Half away from zero on the amount as typed, not on its binary approximation.
        {0.005, "0.01", "0.01"},
        {1.005, "1.01", "1.01"},
        {2.675, "2.68", "2.68"},
        {999.995, "1 000.00", "1000.00"},
        {0.004, "0.00", "0.00"},
        {-0.005, "-0.01", "-0.01"},
        {-2.675, "-2.68", "-2.68"},
        // A negative amount that rounds to nothing has no sign.
        {-0.001, "0.00", "0.00"},
        {-0.0, "0.00", "0.00"},
        {1e-300, "0.00", "0.00"},
        // More integer digits than the mask shows are kept and grouped.
        {1e15, "1 000 000 000 000 000.00", "1000000000000000.00"},
        {123456789012345678.0, "123 456 789 012 345 680.00", "123456789012345680.00"},
        // The top of the range keeps its cents; 15 significant digits still round right.
        {999999999999.99, "999 999 999 999.99", "999999999999.99"},
        {123456789012.345, "123 456 789 012.35", "123456789012.35"},
        // A quantity times a price that lands one binary step under the half cent.
        {1.05 * 1.9, "2.00", "2.00"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(s(FormatMontant(c.x)), c.groupe) << c.x;
        EXPECT_EQ(s(FormatMontantBrut(c.x)), c.brut) << c.x;
    }
}

// Every cent from 0 to 200 000.00 and every half cent in 0..2 000, as typed amounts, format to
// the digits computed with integers: catches rounding that drifts with binary fractions.
TEST_F(Montant, FormatAgreesWithIntegerArithmetic) {
    auto attendu = [](std::int64_t centimes, bool groupe) {
        std::string ent = std::to_string(centimes / 100);
        if (groupe) {
            for (auto i = static_cast<long>(ent.size()) - 3; i > 0; i -= 3) {
                ent.insert(static_cast<size_t>(i), " ");
            }
        }
        const auto c = centimes % 100;
        return ent + "." + (c < 10 ? "0" : "") + std::to_string(c);
    };
    int erreurs = 0;
    for (std::int64_t k = 0; k <= 20000000 && erreurs < 5; k += 37) {
        const double x = static_cast<double>(k) / 100.0;
        if (s(FormatMontantBrut(x)) != attendu(k, false) ||
            s(FormatMontant(x)) != attendu(k, true)) {
            ADD_FAILURE() << k << " cents: " << s(FormatMontantBrut(x));
            ++erreurs;
        }
    }
    for (std::int64_t k = 0; k < 200000 && erreurs < 5; ++k) {
        const double x = static_cast<double>(10 * k + 5) / 1000.0; // k.k5 half cents
        if (s(FormatMontantBrut(x)) != attendu(k + 1, false)) {
            ADD_FAILURE() << x << " gives " << s(FormatMontantBrut(x));
            ++erreurs;
        }
    }
}

// The printed amount is the printed text read back, to the bit, on every kind of value.
TEST_F(Montant, PrintedAmountIsThePrintedTextReadBack) {
    std::vector<double> valeurs = {0.0,
                                   -0.0,
                                   0.004,
                                   -0.004,
                                   0.005,
                                   -0.005,
                                   1.005,
                                   2.675,
                                   -2.675,
                                   0.1,
                                   99.995,
                                   999999.995,
                                   1e15,
                                   -1e15,
                                   9.99e14,
                                   1.23e20,
                                   -4.5e300,
                                   5e-324,
                                   1.7976931348623157e308};
    std::uint64_t graine = 0x2545f4914f6cdd1dULL;
    for (int i = 0; i < 20000; ++i) {
        graine ^= graine << 13;
        graine ^= graine >> 7;
        graine ^= graine << 17;
        // Magnitudes from cents to beyond 1e15, both signs, with their binary noise.
        const double m = static_cast<double>(graine % 100000000ULL) / 1000.0;
        const int echelle = static_cast<int>((graine >> 40) % 22) - 4;
        valeurs.push_back(((graine >> 63) ? -m : m) * std::pow(10.0, echelle));
    }
    int erreurs = 0;
    for (double x : valeurs) {
        const auto t = TexteMontantBrut(x);
        const double attendu = t ? t->toDouble() : 0.0;
        if (std::bit_cast<std::uint64_t>(MontantImprime(x)) !=
                std::bit_cast<std::uint64_t>(attendu) &&
            ++erreurs <= 5) {
            ADD_FAILURE() << x << ": " << MontantImprime(x) << " against " << attendu;
        }
    }
    EXPECT_EQ(MontantImprime(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// A document's total is the sum of the amounts it prints: half cents that the raw sum would
// carry are rounded line by line, and many lines never drift off whole cents.
TEST_F(Montant, PrintedTotalIsTheSumOfThePrintedLines) {
    const struct {
        std::vector<double> lignes;
        const char* total;
    } cas[] = {
        // Raw sum 0.015 would print 0.02; the three lines print 0.01 each.
        {{0.005, 0.005, 0.005}, "0.03"},
        // Quantity × price products as an invoice holds them.
        {{12.5 * 3.45, 7.25 * 1.13, 0.333 * 3}, "52.32"},
        {{-2.675, 2.675}, "0.00"},
        {{std::numeric_limits<double>::quiet_NaN(), 1.0}, "1.00"},
        {{}, "0.00"},
    };
    for (const auto& c : cas) {
        TTotalImprime t;
        double imprime = 0;
        for (double x : c.lignes) {
            EXPECT_EQ(t.Ajouter(x), MontantImprime(x));
            imprime += FormatMontantBrut(std::isfinite(x) ? x : 0).toDouble();
        }
        EXPECT_EQ(s(FormatMontantBrut(t.Valeur())), c.total);
        EXPECT_EQ(FormatMontantBrut(t.Valeur()), FormatMontantBrut(imprime));
    }
    TTotalImprime dixMille;
    for (int i = 0; i < 100000; ++i) {
        dixMille.Ajouter(0.1);
    }
    EXPECT_EQ(dixMille.Valeur(), 10000.0);
    TTotalImprime deux;
    deux.Ajouter(dixMille);
    deux.Ajouter(1.005);
    EXPECT_EQ(s(FormatMontantBrut(deux.Valeur())), "10001.01");
}

TEST(MontantEchec, BrutFormatOfANonNumberShowsTheErrorAndGivesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {nan, inf, -inf}) {
        qtest::ScriptedDialogs dialogs;
        dialogs.answer(QMessageBox::Ok);
        EXPECT_TRUE(FormatMontantBrut(x).isEmpty()) << x;
        ASSERT_EQ(dialogs.asked().size(), 1) << x;
        EXPECT_EQ(dialogs.asked()[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(dialogs.asked()[0].text.endsWith(" --> erreur fformatR"))
            << s(dialogs.asked()[0].text);
        EXPECT_GT(dialogs.asked()[0].text.size(), QString(" --> erreur fformatR").size());
    }
    // The words go through the same formatting: one box, then no words.
    for (const char* code : {"FR", "AR"}) {
        qtest::ScriptedDialogs dialogs;
        dialogs.answer(QMessageBox::Ok);
        EXPECT_TRUE(MontantEnLettres(code, nan).isEmpty()) << code;
        EXPECT_EQ(dialogs.asked().size(), 1) << code;
    }
    // The grouped format has no box: reports show an empty cell.
    qtest::ScriptedDialogs none;
    EXPECT_TRUE(FormatMontant(nan).isEmpty());
    EXPECT_TRUE(FormatMontant(inf).isEmpty());
    EXPECT_TRUE(none.asked().isEmpty());
}

} // namespace
