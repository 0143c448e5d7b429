/*
 * Runs the command-line program on its amount commands and compares exit code, stdout and stderr.
 * Successful calls must match the expected bytes exactly and leave stderr empty. Failures fall in
 * two groups: malformed input or wrong arguments exit 2 with nothing on stdout, while a
 * well-formed amount that cannot be spelled out exits 1 and still prints an empty line.
 */
#include "CliProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A plain C locale: the output must still be UTF-8 and use "." decimals.
qtest::CliResult qordaCli(const QStringList& args) {
    qtest::CliOptions c;
    c.environment.insert("LC_ALL", "C");
    return qtest::runCli(args, c);
}

TEST(CliAmounts, PrintsWordsAndFormats) {
    // 2.675 has no exact binary form and sits just below the half, so printing the double directly
    // would give 2.67; the expected 2.68 requires rounding the decimal value. The --brut flag
    // drops the thousands spaces and is accepted on either side of the amount.
    const struct {
        QStringList args;
        const char* out;
    } cas[] = {
        {{"words", "FR", "2000180"}, "DEUX MILLION CENT QUATRE-VINGTS DA, 00 CTS\n"},
        {{"words", "AR", "1234.5"}, "الف و مئتان و اربعـة و ثلاثون دج ، و 50 سنتيــم\n"},
        {{"words", "ar", "0.75"}, "صـــفر دج ، و 75 سنتيــم\n"},
        {{"format", "1234567.891"}, "1 234 567.89\n"},
        {{"format", "--brut", "1234567.891"}, "1234567.89\n"},
        {{"format", "1234567.891", "--brut"}, "1234567.89\n"},
        {{"format", "-0.5"}, "-0.50\n"},
        {{"format", "2.675"}, "2.68\n"},
    };
    for (const auto& c : cas) {
        const qtest::CliResult r = qordaCli(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.code, 0) << what << "\n" << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << what;
        EXPECT_EQ(r.err, "") << what;
    }
}

TEST(CliAmounts, HelpListsTheCommands) {
    const qtest::CliResult r = qordaCli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("words LANG AMOUNT")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("format [--brut] AMOUNT")) << r.out.toStdString();
}

TEST(CliAmounts, BadInputExitsTwoWithAMessage) {
    // The grammar is strict: digits are needed on both sides of the point, and signs such as "+",
    // exponents and spaces are refused. The 1 followed by 400 zeros is well formed but exceeds the
    // range of a double.
    const QStringList cas[] = {
        {"words", "FR", "1,5"},
        {"words", "FR", "1e5"},
        {"words", "FR", "12abc"},
        {"words", "FR", ""},
        {"words", "FR", " 12"},
        {"words", "FR", "1."},
        {"words", "FR", ".5"},
        {"words", "FR", "+5"},
        {"words", "FR", "--5"},
        {"words", "FR", "1" + QString(400, '0')},
        {"words", "FR"},
        {"words"},
        {"words", "FR", "12", "extra"},
        {"format"},
        {"format", "--brut"},
        {"format", "1 000"},
        {"format", "1", "2"},
        {"format", "--brut", "--brut", "1"},
        {"format", "--raw", "1"},
        {"format", "nan"},
        {"format", "inf"},
        {"nosuchcommand"},
        {},
    };
    for (const QStringList& args : cas) {
        const qtest::CliResult r = qordaCli(args);
        // Joined with "|" so that an empty or space-led argument stays visible in the failure
        // message.
        const std::string what = args.join('|').toStdString();
        EXPECT_EQ(r.code, 2) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_NE(r.err, "") << what;
    }
}

// Amounts without words (negative, one thousand milliards and more) print the empty line and
// say why on stderr.
TEST(CliAmounts, AmountWithoutWordsFails) {
    // 999999999999.995 is below the limit as typed but reaches 1000000000000.00 once rounded to
    // the cent, so the limit has to hold for the rounded amount.
    for (const char* amount : {"-5", "1000000000000", "999999999999.995"}) {
        const qtest::CliResult r = qordaCli({"words", "FR", amount});
        EXPECT_EQ(r.code, 1) << amount;
        EXPECT_EQ(r.out, "\n") << amount;
        EXPECT_TRUE(r.err.contains("no words")) << amount << ": " << r.err.toStdString();
    }
}

} // namespace
