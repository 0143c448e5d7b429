/*
 * Checks two commands through their exit code and output: one computes the key of a bank account,
 * the other takes a password on standard input and stores it. The second test also calls the
 * library in its own process to verify what the child process stored, so both must find the same
 * settings folder.
 */
#include "CliProcess.h"

#include "UCVFichiers.h"
#include "UMotDePasseReferentiel.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(CliRib, PrintsTheKeyOrTheLengthMessage) {
    // 61 is 97 - 36, where 36 is the remainder by 97 of the agency and account digits followed by
    // 00. Bank 000 takes the postal way: the weighted digits add up to 168, of which 68 is kept.
    const struct {
        QStringList args;
        int code;
        const char* out;
        const char* err;
    } cas[] = {
        {{"001", "12345", "6789012345"}, 0, "61\n", ""},
        {{"000", "00000", "0001234567"}, 0, "68\n", ""},
        {{"01", "12345", "6789012345"}, 2, "", "Code Banque erroné\n"},
        {{"001", "1234", "6789012345"}, 2, "", "Code Agence erroné\n"},
        {{"001", "12345", "678901234"}, 2, "", "Numéro du compte erroné\n"},
        {{"001", "1234A", "6789012345"},
         2,
         "",
         "qorda-cli: the agency and the account must be digits only\n"},
        {{"001", "12345"}, 2, "", nullptr},
    };
    for (const auto& c : cas) {
        const qtest::CliResult r = qtest::runCli(QStringList{"rib"} + c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out, c.out);
        // nullptr marks the row with a missing argument, where the usage text is searched for
        // instead of comparing the whole output.
        if (c.err) {
            EXPECT_EQ(r.err, c.err);
        } else {
            EXPECT_TRUE(r.err.contains("Usage: qorda-cli rib")) << r.err.toStdString();
        }
    }
}

} // namespace

TEST(CliRib, ReferentialPasswordKeptAsAHashOnly) {
    const struct {
        const char* entree;
        int code;
    } cas[] = {{"\n", 2}, {"Sésame 15/03/2009\n", 0}};
    // The empty password is refused first; the accepted one comes last and is what the checks
    // below find stored.
    for (const auto& c : cas) {
        EXPECT_EQ(qtest::runCli({"refpasswd"}, {.input = c.entree}).code, c.code) << c.entree;
    }
    EXPECT_TRUE(VerifierMotDePasseReferentiel(QStringLiteral("Sésame 15/03/2009")));
    EXPECT_FALSE(VerifierMotDePasseReferentiel(QStringLiteral("Sésame")));
    QFile reglages(DossierWindows() + QStringLiteral("/Corvanta.ini"));
    ASSERT_TRUE(reglages.open(QIODevice::ReadOnly));
    const QByteArray contenu = reglages.readAll();
    EXPECT_TRUE(contenu.contains("argon2id"));
    // The date part is plain ASCII, so it would be found in whatever encoding the accented letter
    // had been written.
    EXPECT_FALSE(contenu.contains("15/03/2009"));
}
