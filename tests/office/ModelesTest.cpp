/*
 * Checks how TrouverModele turns an old-style document name into the template file to open. It
 * covers the mapping of names and extensions to installed files, the conversion of an older .xls
 * template into the data folder, and the priority of a template in the data folder over the
 * installed one. The conversion test changes the program folder and the PATH variable, both shared
 * by the whole process, and puts them back before it ends.
 */
#include "LectureOffice.h"
#include "TestDirs.h"
#include "UCVFichiers.h"
#include "UModeles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Names arrive with backslashes, in any letter case and with the old extension. The lookup ignores
// case, maps .xls and .xlt to .xlsx and .rtf to .docx, and returns the name as spelled on disk:
// fj_CANTINE.xlt gives FJ_cantine.xlsx.
TEST(Modeles, NomsDesDocumentsVersLesFichiersInstalles) {
    const struct {
        const char* demande;
        const char* trouve;
    } cas[] = {
        {"\\modeles\\FC_A3.XLS", "FC_A3.xlsx"},
        {"\\modeles\\FC_A3_CRECHE.XLS", "FC_A3_CRECHE.xlsx"},
        {"\\MODELES\\fj_CANTINE.xlt", "FJ_cantine.xlsx"},
        {"\\modeles\\Bon_sortie_cantine.xlt", "Bon_sortie_cantine.xlsx"},
        {"\\modeles\\facture.xlt", "facture.xlsx"},
        {"\\modeles\\menuh.rtf", "menuh.docx"},
        {"\\modeles\\menuh_fr.rtf", "menuh_fr.docx"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.demande);
        const TModele m = TrouverModele(QString::fromLatin1(c.demande));
        EXPECT_EQ(QFileInfo(m.fichier).fileName(), QString::fromLatin1(c.trouve));
        EXPECT_TRUE(QFileInfo(m.fichier).isFile());
        EXPECT_TRUE(m.message.isEmpty());
    }
    // An unknown template still yields a path, with the extension already mapped, so the caller
    // has to check that the file exists.
    const TModele absent = TrouverModele(QStringLiteral("\\modeles\\inconnu.xlt"));
    EXPECT_FALSE(QFileInfo::exists(absent.fichier));
    EXPECT_TRUE(absent.fichier.endsWith(QStringLiteral("/modeles/inconnu.xlsx")));
}

// A user's older template is converted once into the data folder and used from then on; without
// LibreOffice the user is told and the installed template is used.
TEST(Modeles, AncienFormatConvertiUneFois) {
    if (!LibreOfficePresent()) {
        GTEST_SKIP() << "LibreOffice missing";
    }
    qtest::ScopedHome home;
    QTemporaryDir programme;
    // Kept so that the program folder can be restored; the next test expects installed templates
    // under qtest::binDir().
    const QString ancienDossier = DossierProgramme();
    QDir(programme.path()).mkpath(QStringLiteral("modeles"));
    // The older template, made by LibreOffice from ours.
    ASSERT_TRUE(ConvertirAvecLibreOffice(qtest::binDir() + QStringLiteral("/modeles/facture.xlsx"),
                                         QStringLiteral("xlsx"),
                                         programme.filePath(QStringLiteral("base.xlsx"))));
    QProcess conv;
    // A profile of its own keeps this run apart from a LibreOffice already open, which would
    // otherwise take over the request.
    conv.start(ProgrammeLibreOffice(),
               {QStringLiteral("-env:UserInstallation=file://") + programme.path() +
                    QStringLiteral("/profil"),
                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xls"),
                QStringLiteral("--outdir"), programme.filePath(QStringLiteral("modeles")),
                programme.filePath(QStringLiteral("base.xlsx"))});
    ASSERT_TRUE(conv.waitForFinished(240000));
    // waitForFinished tells that the process ended, not that it converted anything; the rename
    // fails if no .xls was produced. The upper-case name also makes the search below cope with
    // letter case.
    ASSERT_TRUE(QFile::rename(programme.filePath(QStringLiteral("modeles/base.xls")),
                              programme.filePath(QStringLiteral("modeles/FACTURE.XLS"))));
    // From here until the folder is restored the checks are EXPECT: an ASSERT would leave the test
    // early and pass the changed folder and PATH on to later tests.
    DefinirDossierProgramme(programme.path());

    const TModele m = TrouverModele(QStringLiteral("\\modeles\\facture.xlt"));
    EXPECT_TRUE(m.message.isEmpty()) << m.message.toStdString();
    EXPECT_EQ(m.fichier, DossierDonnees() + QStringLiteral("/modeles/convertis/facture.xlsx"));
    const TClasseurLu lu = LireClasseur(m.fichier, QStringLiteral("FACTURE"));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("A20")), QStringLiteral("A REPORTER"));

    // Converted once: without LibreOffice on the path the copy is still found.
    const QByteArray path = qgetenv("PATH");
    // With no LibreOffice to be found, a result can come only from the copy converted earlier.
    qputenv("PATH", "/nonexistent");
    const TModele encore = TrouverModele(QStringLiteral("\\modeles\\facture.xlt"));
    EXPECT_EQ(encore.fichier, m.fichier);
    EXPECT_TRUE(encore.message.isEmpty());
    // Without the converted copy it must be converted again, which cannot be done now.
    QFile::remove(m.fichier);
    const TModele sans = TrouverModele(QStringLiteral("\\modeles\\facture.xlt"));
    qputenv("PATH", path);
    DefinirDossierProgramme(ancienDossier);
    EXPECT_TRUE(sans.message.contains(QStringLiteral("installez LibreOffice")))
        << sans.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sans.fichier)); // no installed template in that folder
}

// A template of the user's data folder wins over the installed one.
TEST(Modeles, ModeleDeLUtilisateurAvantLeModeleInstalle) {
    qtest::ScopedHome home;
    // The spelling differs from both the request and the installed file, so the comparison below
    // shows that the user's file is returned under its own name.
    const QString propre = DossierDonnees() + QStringLiteral("/modeles/Facture.XLSX");
    // QFile::copy does not create missing folders.
    QDir().mkpath(QFileInfo(propre).absolutePath());
    ASSERT_TRUE(QFile::copy(qtest::binDir() + QStringLiteral("/modeles/facture.xlsx"), propre));
    const TModele m = TrouverModele(QStringLiteral("\\modeles\\facture.xlt"));
    EXPECT_EQ(m.fichier, propre);
    EXPECT_TRUE(m.message.isEmpty());
    // A template the user has not supplied still comes from the installed folder, so the choice is
    // made file by file.
    const TModele autre = TrouverModele(QStringLiteral("\\modeles\\FC_A3.XLS"));
    EXPECT_EQ(autre.fichier, qtest::binDir() + QStringLiteral("/modeles/FC_A3.xlsx"));
}

} // namespace
