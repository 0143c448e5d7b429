/*
 * Checks the small settings that live outside the profile: a base folder for each program name and
 * one printer position shared by all. The tests write and read them through the library's
 * functions, and open the same ini file with QSettings to check or spoil what is stored.
 */
#include "TestDirs.h"
#include "UCVReglages.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST(Reglages, BaseFolderPerProgramUnderTheDataHome) {
    qtest::ScopedHome home;
    EXPECT_EQ(LireDossierBase("qorda"), "");
    EXPECT_TRUE(EcrireDossierBase("qorda", "/opt/qorda"));
    EXPECT_TRUE(EcrireDossierBase("other", "/opt/other"));
    EXPECT_EQ(LireDossierBase("qorda"), "/opt/qorda");
    EXPECT_EQ(LireDossierBase("other"), "/opt/other");
    EXPECT_EQ(LireDossierBase("third"), "");
    // The settings live under the test's own folder, never in the user's.
    QSettings fichier(home.file("config/Corvanta.ini"), QSettings::IniFormat);
    EXPECT_EQ(fichier.value("qorda/base_dir").toString(), "/opt/qorda");
    // An empty program name would leave no group to file the folder under, so it is refused.
    EXPECT_FALSE(EcrireDossierBase("", "/x"));
}

TEST(Reglages, WriteFailureIsReported) {
    qtest::ScopedHome home;
    // The config folder cannot be made below a plain file.
    QFile bloquant(home.file("config"));
    ASSERT_TRUE(bloquant.open(QIODevice::WriteOnly));
    bloquant.close();
    EXPECT_FALSE(EcrireDossierBase("qorda", "/opt/qorda"));
    EXPECT_FALSE(EcrirePositionImprimante(2));
    // After the failed write, reading gives the same empty text as for a folder that was never
    // set.
    EXPECT_EQ(LireDossierBase("qorda"), "");
}

TEST(Reglages, PrinterPosition) {
    qtest::ScopedHome home;
    EXPECT_EQ(LirePositionImprimante(), std::nullopt);
    EXPECT_TRUE(EcrirePositionImprimante(3));
    EXPECT_EQ(LirePositionImprimante(), 3);
    EXPECT_TRUE(EcrirePositionImprimante(0));
    // A stored 0 stays distinct from nullopt, which means that no usable position exists.
    EXPECT_EQ(LirePositionImprimante(), 0);
    {
        // The block ends the QSettings object, which flushes "abc" to the file before the position
        // is read again.
        QSettings fichier(home.file("config/Corvanta.ini"), QSettings::IniFormat);
        fichier.setValue("cuprinter", "abc");
    }
    EXPECT_EQ(LirePositionImprimante(), std::nullopt);
}

} // namespace
