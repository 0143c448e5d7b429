// A program killed inside a commit leaves its journal beside the file: every opening, of the
// program and of qorda-cli, undoes that write before it judges the file, and says so once.

#include "AnciennesBases.h"
#include "CliProcess.h"
#include "Environnement.h"
#include "FichierTest.h"
#include "TestDirs.h"
#include "UEtatFichier.h"
#include "UReprise.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString JournalDe(const QString& chemin) {
    return chemin + QStringLiteral("-journal");
}

// The crash driver posts one movement and kills itself when the file is flushed inside the
// commit. True when it died that way and left a journal to play back.
bool CouperPendantUneSauvegarde(const QString& chemin) {
    QProcess p;
    p.start(qtest::binDir() + QStringLiteral("/pilote_crash"), {QStringLiteral("coupure"), chemin});
    if (!p.waitForFinished(60000)) {
        return false;
    }
    return p.exitStatus() == QProcess::CrashExit && JournalActif(JournalDe(chemin));
}

QString IntegriteReprise(const QString& chemin) {
    return ValeurDe(chemin, "pragma integrity_check");
}

class Reprise : public ::testing::Test {
protected:
    void SetUp() override {
        RemplirAnnee(f.chemin());
        mouvements = ValeurDe(f.chemin(), "select count(*) from stock");
        ASSERT_TRUE(CouperPendantUneSauvegarde(f.chemin()));
    }
    void AttendreFichierEntier() {
        EXPECT_FALSE(QFileInfo::exists(JournalDe(f.chemin())));
        EXPECT_EQ(IntegriteReprise(f.chemin()), QStringLiteral("ok"));
        EXPECT_EQ(ValeurDe(f.chemin(), "select count(*) from stock"), mouvements);
        EXPECT_EQ(ValeurDe(f.chemin(), "select count(*) from stock where obs='COUPURE'"),
                  QStringLiteral("0"));
    }
    FichierTest f;
    QString mouvements;
};

TEST_F(Reprise, LaClassificationAnnuleLEcritureCoupeeUneSeuleFois) {
    const TDiagnosticFichier d = DiagnostiquerFichier(f.chemin());
    EXPECT_EQ(d.etat, EtatFichier::Utilisable) << d.detail.toStdString();
    EXPECT_TRUE(d.repris);
    AttendreFichierEntier();
    const TDiagnosticFichier ensuite = DiagnostiquerFichier(f.chemin());
    EXPECT_EQ(ensuite.etat, EtatFichier::Utilisable);
    EXPECT_FALSE(ensuite.repris);
}

// Every command, read-only ones included, recovers the file and tells it on its error stream.
TEST_F(Reprise, ChaqueCommandeRecupereLeFichier) {
    const QString copie = f.dossier() + QStringLiteral("/COUPE.MDB");
    ASSERT_TRUE(QFile::copy(f.chemin(), copie));
    ASSERT_TRUE(QFile::copy(JournalDe(f.chemin()), JournalDe(copie)));
    const QStringList commandes[] = {
        {QStringLiteral("check"), QStringLiteral("%1")},
        {QStringLiteral("sheet"), QStringLiteral("%1"), QStringLiteral("01/06/2009")},
        {QStringLiteral("users"), QStringLiteral("%1")},
    };
    for (const QStringList& modele : commandes) {
        QFile::remove(f.chemin());
        QFile::remove(JournalDe(f.chemin()));
        ASSERT_TRUE(QFile::copy(copie, f.chemin()));
        ASSERT_TRUE(QFile::copy(JournalDe(copie), JournalDe(f.chemin())));
        QStringList args;
        for (const QString& a : modele) {
            args << (a == QLatin1String("%1") ? f.chemin() : a);
        }
        const qtest::CliResult r = qtest::runCli(args);
        EXPECT_EQ(r.code, 0) << modele[0].toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.err.count(QStringLiteral("the last write was interrupted")), 1)
            << modele[0].toStdString() << ": " << r.err.toStdString();
        AttendreFichierEntier();
    }
}

// On a medium that cannot be written the file is named as such, not as damaged.
TEST_F(Reprise, SurUnSupportEnLectureSeuleLeFichierNestPasDitEndommage) {
    QTemporaryDir montage;
    const QByteArray point = QFile::encodeName(montage.path());
    if (std::system(("mount -t tmpfs -o size=4M tmpfs " + point + " 2>/dev/null").constData()) !=
        0) {
        GTEST_SKIP() << "mounting a file system is not permitted here";
    }
    const QString copie = montage.filePath(QStringLiteral("DOS1_2009.MDB"));
    const bool copies =
        QFile::copy(f.chemin(), copie) && QFile::copy(JournalDe(f.chemin()), JournalDe(copie));
    const bool lectureSeule = std::system(("mount -o remount,ro " + point).constData()) == 0;
    TDiagnosticFichier d;
    qtest::CliResult r;
    if (copies && lectureSeule) {
        d = DiagnostiquerFichier(copie);
        r = qtest::runCli({QStringLiteral("check"), copie});
    }
    std::system(("umount " + point).constData());
    ASSERT_TRUE(copies && lectureSeule);
    EXPECT_EQ(d.etat, EtatFichier::JournalLectureSeule) << d.detail.toStdString();
    EXPECT_TRUE(MessageEtatFichier(d, copie).contains(
        QStringLiteral("copiez-le sur un disque où il peut être écrit")));
    EXPECT_NE(r.code, 0);
    EXPECT_FALSE(r.err.contains(QStringLiteral("damaged"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot be written here"))) << r.err.toStdString();
}

using RepriseFenetres = EnvironnementFichiers;

// The program says once that the interrupted save was undone, then opens the sheet.
TEST_F(RepriseFenetres, LOuvertureDitQueLaSauvegardeInterrompueAEteAnnulee) {
    FichierTest f;
    RemplirAnnee(f.chemin());
    ASSERT_TRUE(CouperPendantUneSauvegarde(f.chemin()));
    qtest::ScriptedDialogs d;
    d.answer(QMessageBox::Ok);
    gestion->ProchainFichier = f.chemin();
    ASSERT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
    ASSERT_EQ(d.asked().size(), 1) << d.transcript().toStdString();
    EXPECT_EQ(d.asked()[0].title, QStringLiteral("Sauvegarde interrompue"));
    EXPECT_TRUE(
        d.asked()[0].text.contains(QStringLiteral("a été annulée : le fichier est entier")));
    EXPECT_EQ(fenetre.ouvertures, 1);
    EXPECT_EQ(module.CheminBase, f.chemin());
    gestion->Deconnecter();
    gestion->ProchainFichier = f.chemin();
    ASSERT_TRUE(gestion->Action_connectExecute());
    EXPECT_EQ(d.asked().size(), 1) << d.transcript().toStdString();
}

} // namespace
