#include "TestDirs.h"

#include "UCVFichiers.h"
#include "UMotDePasseReferentiel.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(CliRib, PrintsTheKeyOrTheLengthMessage) {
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
        QProcess p;
        p.start(qtest::binDir() + "/qorda-cli", QStringList{"rib"} + c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), c.code) << c.args.join(' ').toStdString();
        EXPECT_EQ(p.readAllStandardOutput().toStdString(), c.out);
        const std::string err = p.readAllStandardError().toStdString();
        if (c.err) {
            EXPECT_EQ(err, c.err);
        } else {
            EXPECT_NE(err.find("Usage: qorda-cli rib"), std::string::npos);
        }
    }
}

} // namespace

TEST(CliRib, ReferentialPasswordKeptAsAHashOnly) {
    const struct {
        const char* entree;
        int code;
    } cas[] = {{"\n", 2}, {"Sésame 15/03/2009\n", 0}};
    for (const auto& c : cas) {
        QProcess p;
        p.start(qtest::binDir() + "/qorda-cli", QStringList{"refpasswd"});
        ASSERT_TRUE(p.waitForStarted(30000));
        p.write(QByteArray(c.entree));
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), c.code) << c.entree;
    }
    EXPECT_TRUE(VerifierMotDePasseReferentiel(QStringLiteral("Sésame 15/03/2009")));
    EXPECT_FALSE(VerifierMotDePasseReferentiel(QStringLiteral("Sésame")));
    QFile reglages(DossierWindows() + QStringLiteral("/Corvanta.ini"));
    ASSERT_TRUE(reglages.open(QIODevice::ReadOnly));
    const QByteArray contenu = reglages.readAll();
    EXPECT_TRUE(contenu.contains("argon2id"));
    EXPECT_FALSE(contenu.contains("15/03/2009"));
}
