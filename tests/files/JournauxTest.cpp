// A journal left at a path by a writer of an earlier file there is moved out of the way before
// a new file is written at that path: played back into the new file it damages it.

#include "AnciennesBases.h"
#include "CliProcess.h"
#include "Environnement.h"
#include "FichierTest.h"
#include "TestDirs.h"
#include "UCopieBase.h"
#include "UEtatFichier.h"
#include "UFichiersVoisins.h"
#include "UReprise.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString JournalVoisin(const QString& chemin) {
    return chemin + QStringLiteral("-journal");
}

// A year of movements whose writer was killed inside a commit: its journal is hot.
void AnneeCoupee(const QString& chemin) {
    if (!QFileInfo::exists(chemin)) {
        ASSERT_TRUE(QFile::copy(CheminModele(), chemin));
        QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    }
    RemplirAnnee(chemin);
    QProcess p;
    p.start(qtest::binDir() + QStringLiteral("/pilote_crash"), {QStringLiteral("coupure"), chemin});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(JournalActif(JournalVoisin(chemin)));
}

// Leaves at `cible` the journal of a killed writer of an earlier file, the file itself gone.
void JournalOrphelin(const QString& cible) {
    const QString ancien = QFileInfo(cible).absolutePath() + QStringLiteral("/ANCIEN.MDB");
    AnneeCoupee(ancien);
    ASSERT_TRUE(QFile::rename(JournalVoisin(ancien), JournalVoisin(cible)));
    QFile::remove(ancien);
}

// The new file, opened as every opening does (which plays a journal beside it back), is sound.
void AttendreFichierSain(const QString& cible) {
    EXPECT_FALSE(QFileInfo::exists(JournalVoisin(cible)));
    EXPECT_TRUE(QFileInfo::exists(JournalVoisin(cible) + QStringLiteral(".ecarte")));
    const TDiagnosticFichier d = DiagnostiquerFichier(cible, VerificationPages::Complete);
    EXPECT_EQ(d.etat, EtatFichier::Utilisable) << d.detail.toStdString();
    EXPECT_EQ(ValeurDe(cible, "pragma journal_mode"), QStringLiteral("delete"));
}

TEST(JournauxOrphelins, LesCommandesQuiEcriventUnFichierLesEcartent) {
    QTemporaryDir dir;
    FichierTest source;
    RemplirAnnee(source.chemin());
    const QString cible = dir.filePath(QStringLiteral("DOS1_2010.MDB"));
    const struct {
        const char* nom;
        QStringList args;
    } cas[] = {
        {"newyear", {QStringLiteral("newyear"), source.chemin(), cible, QStringLiteral("2010")}},
        {"demo",
         {QStringLiteral("demo"), cible, QStringLiteral("--movements"), QStringLiteral("200")}},
        {"import",
         {QStringLiteral("import"),
          qtest::binDir() + QStringLiteral("/" QORDA_JET_DIR "/courante.mdb"), cible}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const QString& n : QDir(dir.path()).entryList(QDir::Files)) {
            QFile::remove(dir.filePath(n));
        }
        JournalOrphelin(cible);
        const qtest::CliResult r = qtest::runCli(c.args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("moved out of the way"))) << r.err.toStdString();
        AttendreFichierSain(cible);
    }
}

// demo --force over a file whose own writer was killed: the file is replaced whole.
TEST(JournauxOrphelins, DemoForceRemplaceUnFichierCoupe) {
    FichierTest f;
    AnneeCoupee(f.chemin());
    const qtest::CliResult r =
        qtest::runCli({QStringLiteral("demo"), f.chemin(), QStringLiteral("--movements"),
                       QStringLiteral("200"), QStringLiteral("--force")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    AttendreFichierSain(f.chemin());
    EXPECT_EQ(ValeurDe(f.chemin(), "select count(*) from stock"), QStringLiteral("200"));
}

// A copy of a file in write-ahead log mode is a plain rollback-journal file.
TEST(JournauxOrphelins, UneCopieEstToujoursEnModeJournal) {
    FichierTest f;
    RemplirAnnee(f.chemin());
    ExecuterSur(f.chemin(), "pragma journal_mode=wal");
    ASSERT_EQ(qtest::fileBytes(f.chemin()).mid(18, 2), QByteArray("\x02\x02", 2));
    const QString copie = f.dossier() + QStringLiteral("/COPIE.MDB");
    ASSERT_TRUE(CopierBase(f.chemin(), copie));
    EXPECT_EQ(qtest::fileBytes(copie).mid(18, 2), QByteArray("\x01\x01", 2));
    EXPECT_EQ(ValeurDe(copie, "pragma journal_mode"), QStringLiteral("delete"));
    EXPECT_EQ(ValeurDe(copie, "select count(*) from stock"), QStringLiteral("3000"));
}

using JournauxFenetres = EnvironnementFichiers;

// "Restaurer" puts a backup in place of a file whose save was cut (the program killed, the
// file not opened since): the copy keeps no journal of the file it replaces.
TEST_F(JournauxFenetres, RestaurerNeGardePasLeJournalDuFichierRemplace) {
    QTemporaryDir dir;
    QDir().mkpath(Bases());
    const QString chemin = Bases() + QStringLiteral("/DOS1_2009.MDB");
    AnneeCoupee(chemin);
    // A backup of another layout of pages than the file it replaces (made before the year's
    // movements): the cut save's pages, played back into it, would damage it.
    const QString copie = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    ASSERT_TRUE(QFile::copy(CheminModele(), copie));
    QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner);
    ExecuterSur(copie, "insert into options values(2,2009,'FR','',2);"
                       "insert into articles values(1,'RIZ SAUVE',2,0,10,2,20);"
                       "insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) "
                       "values(1,1,10,'2009-06-01',1,2)");
    FichierTest autre(QStringLiteral("DOS2_2009.MDB"));
    RemplirAnnee(autre.chemin());
    {
        qtest::ScriptedDialogs d;
        gestion->ProchainFichier = autre.chemin();
        ASSERT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
    }
    qtest::ScriptedDialogs d;
    d.answerText(copie);
    gestion->Action_restore_database();
    EXPECT_TRUE(module.Connecte()) << d.transcript().toStdString();
    EXPECT_EQ(module.CheminBase, chemin);
    EXPECT_FALSE(JournalActif(JournalVoisin(chemin)));
    gestion->Deconnecter();
    const TDiagnosticFichier diag = DiagnostiquerFichier(chemin, VerificationPages::Complete);
    EXPECT_EQ(diag.etat, EtatFichier::Utilisable) << diag.detail.toStdString();
    EXPECT_FALSE(diag.repris);
    EXPECT_EQ(ValeurDe(chemin, "select designation from articles"), QStringLiteral("RIZ SAUVE"));
    EXPECT_EQ(ValeurDe(chemin, "select count(*) from stock"), QStringLiteral("1"));
}

TEST(NomsVoisins, RestentDansLaLimiteDuSystemeDeFichiers) {
    const QString dossier = QStringLiteral("/tmp/d");
    const struct {
        QString nom;
        QString suffixe;
    } cas[] = {
        {QStringLiteral("DOS1_2009.MDB"), QStringLiteral(".tmp")},
        {QString(240, u'A') + QStringLiteral(".MDB"), QStringLiteral(".newyear")},
        {QString(120, u'é') + QStringLiteral(".MDB"), QStringLiteral(".newyear.tmp")},
        {QString(247, u'B'), QStringLiteral("-journal.ecarte")},
    };
    for (const auto& c : cas) {
        const QString v = NomVoisin(dossier + u'/' + c.nom, c.suffixe);
        const QByteArray nom = QFile::encodeName(QFileInfo(v).fileName());
        EXPECT_LE(nom.size() + 8, 255) << nom.toStdString();
        EXPECT_TRUE(v.startsWith(dossier + u'/'));
        EXPECT_TRUE(v.endsWith(c.suffixe));
        EXPECT_EQ(QString::fromUtf8(nom).toUtf8(), nom); // never cut inside a character
        if (QFile::encodeName(c.nom).size() + c.suffixe.toUtf8().size() + 8 <= 255) {
            EXPECT_EQ(v, dossier + u'/' + c.nom + c.suffixe);
        }
    }
    // Two long names sharing their start stay apart.
    EXPECT_NE(NomVoisin(dossier + u'/' + QString(250, u'A') + u'1', QStringLiteral(".tmp")),
              NomVoisin(dossier + u'/' + QString(250, u'A') + u'2', QStringLiteral(".tmp")));
}

// A 240-byte name: the new year writes its work files within the limit.
TEST(NomsVoisins, NouvelleGestionAvecUnNomLong) {
    QTemporaryDir dir;
    FichierTest source;
    RemplirAnnee(source.chemin());
    const QString cible = dir.filePath(QString(236, u'N') + QStringLiteral(".MDB"));
    const qtest::CliResult r =
        qtest::runCli({QStringLiteral("newyear"), source.chemin(), cible, QStringLiteral("2010")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(DiagnostiquerFichier(cible).etat, EtatFichier::Utilisable);
}

} // namespace
