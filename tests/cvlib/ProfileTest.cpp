/*
 * Checks the text profile, a file of KEY=value lines, through what it returns in memory and the
 * exact bytes it leaves on disk. A TCVProfile reads its file when constructed and writes it back
 * when destroyed, so the tests end the object's block before looking at the bytes. Keys are found
 * whatever their letter case, and an empty value stands for an absent key.
 */
#include "TestDirs.h"
#include "UCVProfile.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class Profil : public testing::Test {
protected:
    QString Fichier() const { return home.file("Profile.txt"); }
    qtest::ScopedHome home;
};

TEST_F(Profil, LineBreakStoredAsDollarAndReadBack) {
    {
        TCVProfile profil(Fichier());
        profil.Ecrire("NOTE", "a\r\nb");
        EXPECT_EQ(profil.Lire("note"), "a\r\nb");
    }
    // A CR LF pair becomes a single $, which keeps the entry on one line; reading turns the $ back
    // into CR LF.
    EXPECT_EQ(qtest::fileBytes(Fichier()), "NOTE=a$b\r\n");
    TCVProfile relu(Fichier());
    EXPECT_EQ(relu.Lire("Note"), "a\r\nb");
}

TEST_F(Profil, LoneLineFeedsCannotSplitTheLine) {
    {
        TCVProfile profil(Fichier());
        // A lone LF or CR is also stored as $. Kept raw, it would end the line early and leave the
        // rest of the value as a line of its own.
        profil.Ecrire("NOTE", "a\nb\rc");
        profil.Ecrire("NEXT", "x");
    }
    EXPECT_EQ(qtest::fileBytes(Fichier()), "NOTE=a$b$c\r\nNEXT=x\r\n");
}

TEST_F(Profil, EmptyValueRemovesKeyAndFileIsStillRewritten) {
    qtest::writeFile(Fichier(), "A=1\r\n");
    {
        TCVProfile profil(Fichier());
        profil.Ecrire("a", "");
        EXPECT_EQ(profil.Lire("A"), "");
    }
    // Removing the last key leaves an empty file; it is neither deleted nor left with its old A=1.
    ASSERT_TRUE(QFileInfo::exists(Fichier()));
    EXPECT_EQ(qtest::fileBytes(Fichier()), "");
}

TEST_F(Profil, NoFileAndNothingWrittenCreatesNoFile) {
    {
        TCVProfile profil(Fichier());
        EXPECT_EQ(profil.Lire("DATABASENAME"), "");
        profil.Ecrire("X", ""); // removing an absent key
    }
    EXPECT_FALSE(QFileInfo::exists(Fichier()));
}

TEST_F(Profil, ValuesAreTrimmedOnReading) {
    qtest::writeFile(Fichier(), "LAST_USERNAME=   ALI  \r\n");
    TCVProfile profil(Fichier());
    EXPECT_EQ(profil.Lire("LAST_USERNAME"), "ALI");
    // Trimming also applies to a value just set, without a trip through the file.
    profil.Ecrire("K", "  v");
    EXPECT_EQ(profil.Lire("k"), "v");
}

TEST_F(Profil, FirstLineOfAKeyCountsAndRemovalTakesAllOfThem) {
    qtest::writeFile(Fichier(), "# kept as is\r\nkey=1\r\nKEY=2\r\nOTHER=3\r\n");
    {
        TCVProfile profil(Fichier());
        EXPECT_EQ(profil.Lire("Key"), "1");
        // Writing replaces the first of the two lines, so 4 is read back. Removal must then drop
        // both, or the old KEY=2 would become the value.
        profil.Ecrire("KEY", "4");
        EXPECT_EQ(profil.Lire("key"), "4");
        profil.Ecrire("key", "");
        EXPECT_EQ(profil.Lire("KEY"), "") << "an older duplicate must not show through";
    }
    EXPECT_EQ(qtest::fileBytes(Fichier()), "# kept as is\r\nOTHER=3\r\n");
}

TEST_F(Profil, ValueWithEqualsSignAndLfOnlyFile) {
    // The line is split at its first equals sign, so the one inside the path stays in the value.
    qtest::writeFile(Fichier(), "DATABASENAME=/data/a=b.MDB\nLAST_USERNAME=ALI\n");
    TCVProfile profil(Fichier());
    EXPECT_EQ(profil.Lire("DATABASENAME"), "/data/a=b.MDB");
    EXPECT_EQ(profil.Lire("LAST_USERNAME"), "ALI");
}

TEST_F(Profil, Utf8WrittenAndLatin1FileStillRead) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the e of
    // "es" is one. The lone byte E9 is not valid UTF-8 here, so the file has to be read as
    // Latin-1.
    qtest::writeFile(Fichier(), "DATABASENAME=C:\\Donn\xe9"
                                "es\\DOS1_2009.MDB\r\n");
    {
        TCVProfile profil(Fichier());
        EXPECT_EQ(profil.Lire("DATABASENAME"), u"C:\\Données\\DOS1_2009.MDB"_qs);
    }
    // No key was written, yet the file has been converted to UTF-8: an existing file is saved
    // again at destruction.
    EXPECT_EQ(qtest::fileBytes(Fichier()),
              u"DATABASENAME=C:\\Données\\DOS1_2009.MDB\r\n"_qs.toUtf8());
    TCVProfile relu(Fichier());
    EXPECT_EQ(relu.Lire("DATABASENAME"), u"C:\\Données\\DOS1_2009.MDB"_qs);
}

TEST_F(Profil, UnwritableFileIsReportedNotFatal) {
    TCVProfile profil(home.file("no/such/folder/Profile.txt"));
    profil.Ecrire("A", "1");
    // The parent folders do not exist and are not created. Saving returns false and the value
    // stays available in memory.
    EXPECT_FALSE(profil.Enregistrer());
    EXPECT_EQ(profil.Lire("A"), "1");
}

} // namespace
