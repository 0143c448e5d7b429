/*
 * Checks how the printer list is put together and how the library carries the profile and the
 * chosen printer from one run to the next. The Imprimantes tests build a TListeImprimantes
 * directly from a made-up system list, an optional saved position and a profile. The Bibliotheque
 * tests work through a TCVLib: its constructor loads the profile and the position, the global
 * functions reach its objects while it lives, and its destructor saves both. That is why the
 * library often sits in an inner block, with the saved result checked after the closing brace.
 */
#include "TestDirs.h"
#include "UCVImprimantes.h"
#include "UCVLib.h"
#include "UCVProfile.h"
#include "UCVReglages.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

TImprimantesSysteme Systeme(const QStringList& noms, const QString& defaut) {
    TImprimantesSysteme s;
    for (const QString& nom : noms) {
        s.imprimantes.append({nom, QString(), "driver of " + nom});
    }
    s.defaut = defaut;
    return s;
}

QStringList Noms(const TListeImprimantes& liste) {
    QStringList noms;
    for (const TPrinterInfo& p : liste.Imprimantes()) {
        noms << p.name;
    }
    return noms;
}

// One row of the table: the inputs of Construire, then the expected names in order and the
// expected current index. The index counts from 0 with -1 for no current printer, while cuprinter
// counts from 1, so a saved 3 selects index 2.
struct CasListe {
    const char* quoi;
    QStringList systeme;
    QString defaut;
    std::optional<int> cuprinter;
    std::vector<std::pair<QString, QString>> profil; // key, value
    QStringList noms;
    int courante;
};

TEST(Imprimantes, BuildingTheList) {
    const QStringList abc = {"Alpha", "Beta", "Gamma"};
    // Extras are appended from PRINTER20 down to PRINTER01, and the last one added becomes current
    // even over a saved position. With Alpha, Beta and position 2, P7 gets index 2 and P3 index 3,
    // and 3 replaces Beta's index 1. The key needs two digits from 01 to 20, but its letter case
    // does not matter.
    const CasListe cas[] = {
        {"nothing at all", {}, "", std::nullopt, {}, {}, -1},
        {"default is current", abc, " beta ", std::nullopt, {}, abc, 1},
        {"unknown default", abc, "Delta", std::nullopt, {}, abc, -1},
        {"saved position wins over default", abc, "Beta", 3, {}, abc, 2},
        {"position 0 changes nothing", abc, "Beta", 0, {}, abc, 1},
        {"position past the end changes nothing", abc, "Beta", 4, {}, abc, 1},
        {"position without default", abc, "", 1, {}, abc, 0},
        {"position on an empty list", {}, "", 1, {}, {}, -1},
        {"extra printers 03 and 07: 03 ends current after the system's",
         {"Alpha", "Beta"},
         "Alpha",
         2,
         {{"PRINTER03", "P3"}, {"PRINTER07", "P7"}},
         {"Alpha", "Beta", "P7", "P3"},
         3},
        {"extras 20 and 01 only; other keys ignored",
         {},
         "",
         std::nullopt,
         {{"PRINTER20", "P20"}, {"PRINTER1", "short"}, {"PRINTER21", "P21"}, {"printer01", "P1"}},
         {"P20", "P1"},
         1},
    };
    qtest::ScopedHome home;
    for (const CasListe& c : cas) {
        TCVProfile profil(QString{}); // tied to no file
        for (const auto& [cle, valeur] : c.profil) {
            profil.Ecrire(cle, valeur);
        }
        // A fresh list for each row, so that no selection is carried over from the row before.
        TListeImprimantes liste;
        liste.Construire(Systeme(c.systeme, c.defaut), c.cuprinter, &profil);
        EXPECT_EQ(Noms(liste), c.noms) << c.quoi;
        EXPECT_EQ(liste.Courante(), c.courante) << c.quoi;
        // With no current printer, -1 + 1 gives position 0, which is why a saved 0 can mean "no
        // choice".
        EXPECT_EQ(liste.Position(), c.courante + 1) << c.quoi;
    }
}

// An extra printer has just one text in the profile. It is trimmed, then serves as name, port and
// driver alike, and the added entry takes over from the default Alpha.
TEST(Imprimantes, ExtraPrinterTakesItsNameForAllThreeFields) {
    TCVProfile profil(QString{});
    profil.Ecrire("PRINTER05", "  \\\\serveur\\laser  ");
    TListeImprimantes liste;
    liste.Construire(Systeme({"Alpha"}, "Alpha"), std::nullopt, &profil);
    // Must be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(liste.ImprimanteCourante(), nullptr);
    const TPrinterInfo& p = *liste.ImprimanteCourante();
    EXPECT_EQ(p.name, "\\\\serveur\\laser");
    EXPECT_EQ(p.port, p.name);
    EXPECT_EQ(p.driver, p.name);
}

TEST(Imprimantes, ChoosingTheCurrentEntry) {
    TListeImprimantes liste;
    // A null profile is accepted and simply adds no extras; the empty default leaves nothing
    // selected.
    liste.Construire(Systeme({"Alpha", "Beta"}, ""), std::nullopt, nullptr);
    EXPECT_EQ(liste.ImprimanteCourante(), nullptr);
    liste.DefinirCourante(1);
    ASSERT_NE(liste.ImprimanteCourante(), nullptr);
    EXPECT_EQ(liste.ImprimanteCourante()->name, "Beta");
    EXPECT_EQ(liste.Position(), 2);
    // Two printers have indexes 0 and 1, so 2 is out of range: the selection is dropped rather
    // than left on Beta.
    liste.DefinirCourante(2);
    EXPECT_EQ(liste.Position(), 0);
}

// The library's life: what it restores at start and saves at the end.
class Bibliotheque : public testing::Test {
protected:
    // Starting a TCVLib changes the default locale of the whole process, so the one in force is
    // kept here and put back in TearDown, or later tests would run under the changed one.
    void SetUp() override { m_locale = QLocale(); }
    void TearDown() override { QLocale::setDefault(m_locale); }

    qtest::ScopedHome home;

private:
    QLocale m_locale;
};

TEST_F(Bibliotheque, PrinterChoiceIsSavedAndRestored) {
    const TImprimantesSysteme systeme = Systeme({"Alpha", "Beta", "Gamma"}, "Beta");
    {
        // Nothing is saved yet, so the default Beta gives index 1. Choosing index 2 makes the
        // destructor store position 3, which the next block turns back into index 2.
        TCVLib lib(systeme);
        EXPECT_EQ(&ListeImprimantes(), &lib.Imprimantes());
        EXPECT_EQ(ListeImprimantes().Courante(), 1);
        ListeImprimantes().DefinirCourante(2);
    }
    EXPECT_EQ(LirePositionImprimante(), 3);
    {
        TCVLib lib(systeme);
        EXPECT_EQ(ListeImprimantes().Courante(), 2);
        // Clearing the choice is saved as 0, not as a missing value, and so overwrites the earlier
        // 3.
        ListeImprimantes().DefinirCourante(-1);
    }
    EXPECT_EQ(LirePositionImprimante(), 0);
    {
        TCVLib lib(systeme);
        EXPECT_EQ(ListeImprimantes().Courante(), 1) << "0 restores nothing: the default stays";
    }
}

TEST_F(Bibliotheque, ExtraPrinterPositionComesAfterTheSystemPrinters) {
    {
        // The block closes the file, so its content is on disk before the library reads it.
        QFile f(home.file("Profile.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PRINTER07=P7\r\nPRINTER03=P3\r\n");
    }
    {
        TCVLib lib(Systeme({"Alpha", "Beta"}, "Alpha"));
        ASSERT_NE(ListeImprimantes().ImprimanteCourante(), nullptr);
        EXPECT_EQ(ListeImprimantes().ImprimanteCourante()->name, "P3");
    }
    // Alpha, Beta, P7, P3: the current P3 has index 3 and is saved as position 4.
    EXPECT_EQ(LirePositionImprimante(), 4);
}

TEST_F(Bibliotheque, ProfileIsReadAtStartAndSavedAtEnd) {
    {
        QFile f(home.file("Profile.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("DATABASENAME=/data/DOS1_2009.MDB\r\n");
    }
    {
        TCVLib lib(Systeme({}, ""));
        EXPECT_EQ(&Profile(), &lib.Profil());
        EXPECT_EQ(Profile().Fichier(), home.file("Profile.txt"));
        EXPECT_EQ(Profile().Lire("DATABASENAME"), "/data/DOS1_2009.MDB");
        Profile().Ecrire("LAST_USERNAME", "ALI");
    }
    QFile f(home.file("Profile.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line already in the file keeps its place and the new key is added after it.
    EXPECT_EQ(f.readAll(), "DATABASENAME=/data/DOS1_2009.MDB\r\nLAST_USERNAME=ALI\r\n");
}

TEST_F(Bibliotheque, SavingOnDemandWritesBoth) {
    TCVLib lib(Systeme({"Alpha", "Beta"}, "Beta"));
    Profile().Ecrire("LAST_USERNAME", "ALI");
    // The library is still alive during the checks below, so what they find was stored by this
    // call and not by the destructor.
    lib.Enregistrer();
    EXPECT_EQ(LirePositionImprimante(), 2);
    EXPECT_EQ(TCVProfile(home.file("Profile.txt")).Lire("LAST_USERNAME"), "ALI");
}

TEST_F(Bibliotheque, StartSetsTheProgramConventions) {
    // French writes the decimal separator as a comma, so the point found below can come only from
    // the library's start.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TCVLib lib(Systeme({}, ""));
    EXPECT_EQ(QLocale().decimalPoint(), ".");
}

TEST_F(Bibliotheque, WithoutTheLibraryNothingIsKept) {
    ASSERT_EQ(TCVLib::Instance(), nullptr);
    // Without a library Profile() still returns a usable object, but saving it reports false.
    Profile().Ecrire("LAST_USERNAME", "ALI");
    EXPECT_FALSE(Profile().Enregistrer());
    EXPECT_TRUE(ListeImprimantes().Imprimantes().isEmpty());
    // Removes the key again, so that it cannot turn up in a later test that uses the profile
    // without a library.
    Profile().Ecrire("LAST_USERNAME", "");
}

} // namespace
