#include "UCleRIB.h"

#include <gtest/gtest.h>

namespace {

TEST(CleRIB, BankAndPostalKeys) {
    struct Cas {
        const char* banque;
        const char* agence;
        const char* compte;
        const char* cle;
    };
    const Cas cas[] = {
        // Bank keys: 97 - N mod 97.
        {"001", "12345", "6789012345", "61"},
        {"002", "00000", "0000000000", "97"}, // N mod 97 = 0
        {"010", "00001", "0000000013", "08"}, // a leading zero below 10
        {"001", "1234A", "6789012345", ""},
        {"001", "12345", "678901234 ", ""},
        {"", "12345", "6789012345", "61"}, // only "000" is postal
        // Postal keys: the agency plays no part, only the account's digits count.
        {"000", "00000", "0001234567", "68"},
        {"000", "99999", "0001234567", "68"},
        {"000", "00000", " 0001234567 ", "68"},
        {"000", "00000", "12-34", "50"}, // 1x7 + 2x6 + 3x5 + 4x4
        {"000", "00000", "", "00"},
        {"000", "00000", "9999999999", "65"}, // 9 x (13 + ... + 4) = 765
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(CleRIB(c.banque, c.agence, c.compte).toStdString(), c.cle)
            << c.banque << "/" << c.agence << "/" << c.compte;
    }
}

} // namespace
