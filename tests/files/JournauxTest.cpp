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

#include <functional>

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

// A backup and a new year written where a journal of an earlier file lay: the journal is moved
// out of the way, and the window says so in the operation's confirmation.
TEST_F(JournauxFenetres, LesFenetresDisentQuelJournalEstEcarte) {
    FichierTest ouvert(QStringLiteral("DOS1_2009.MDB"));
    RemplirAnnee(ouvert.chemin());
    {
        qtest::ScriptedDialogs d;
        gestion->ProchainFichier = ouvert.chemin();
        ASSERT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
    }
    QTemporaryDir dir;
    const QString cible = dir.filePath(QStringLiteral("DOS1_2010.MDB"));
    const QString ecarte = QStringLiteral("Journal laissé par un ancien fichier à cet emplacement, "
                                          "mis de côté (.ecarte) pour ne pas être rejoué dans le "
                                          "nouveau fichier : DOS1_2010.MDB-journal.");
    const struct {
        const char* nom;
        std::function<void(qtest::ScriptedDialogs&)> repondre;
        std::function<void()> lancer;
        QString confirmation;
        bool ouvreLaCible;
    } cas[] = {
        {"sauvegarde",
         [&](qtest::ScriptedDialogs& d) { d.answerText(cible).answer(QMessageBox::Ok); },
         [this] { gestion->Action_save_database(); },
         QStringLiteral("Sauvegarde faite : ") + cible + QStringLiteral(", 3000 mouvements\r\n") +
             ecarte,
         false},
        {"nouvelle gestion",
         [&](qtest::ScriptedDialogs& d) {
             d.answerText(QStringLiteral("2010")).answerText(cible).answer(QMessageBox::Ok);
         },
         [this] { gestion->Action_nouvelle_gestion(); }, ecarte, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const QString& n : QDir(dir.path()).entryList(QDir::Files)) {
            QFile::remove(dir.filePath(n));
        }
        JournalOrphelin(cible);
        qtest::ScriptedDialogs d;
        c.repondre(d);
        c.lancer();
        EXPECT_TRUE(d.scriptDone()) << d.transcript().toStdString();
        ASSERT_FALSE(d.asked().isEmpty());
        EXPECT_EQ(d.asked().last().text, c.confirmation) << d.transcript().toStdString();
        EXPECT_EQ(module.CheminBase == cible, c.ouvreLaCible);
        if (c.ouvreLaCible) {
            EXPECT_EQ(module.gestion, 2010);
            gestion->Deconnecter();
        }
        AttendreFichierSain(cible);
    }
}

// A file in write-ahead log mode whose writer was killed after committing, the log never
// folded in: its committed rows are only in the "-wal" beside it.
void WalLaisse(const QString& chemin) {
    const QString script = QStringLiteral(
        "import sqlite3, os, sys\n"
        "c = sqlite3.connect(sys.argv[1]); c.isolation_level = None\n"
        "c.execute('pragma journal_mode=wal'); c.execute('pragma wal_autocheckpoint=0')\n"
        "c.execute('begin')\n"
        "c.execute(\"insert into articles values(77,'WAL',2,0,0,0,0)\")\n"
        "c.execute(\"with recursive n(i) as (select 3001 union all select i+1 from n where "
        "i<3100) insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) "
        "select i,77,10,'2009-07-01',1,3 from n\")\n"
        "c.execute('commit')\n"
        "os._exit(9)\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, chemin});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 9) << p.readAllStandardError().toStdString();
    ASSERT_GT(QFileInfo(chemin + QStringLiteral("-wal")).size(), 0);
    ASSERT_EQ(qtest::fileBytes(chemin).mid(18, 2), QByteArray("\x02\x02", 2));
}

// Opening such a file, in the program or on the command line, keeps what was committed and
// leaves a plain rollback-journal file with nothing beside it.
TEST_F(JournauxFenetres, UnWalLaisseEstIntegreALOuverture) {
    const struct {
        const char* nom;
        std::function<void(const QString&)> ouvrir;
    } cas[] = {
        {"Qorda",
         [this](const QString& chemin) {
             qtest::ScriptedDialogs d;
             gestion->ProchainFichier = chemin;
             ASSERT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
             EXPECT_EQ(module.CheminBase, chemin);
             gestion->Deconnecter();
             EXPECT_TRUE(d.scriptDone());
         }},
        {"qorda-cli check",
         [](const QString& chemin) {
             const qtest::CliResult r = qtest::runCli({QStringLiteral("check"), chemin});
             EXPECT_EQ(r.code, 0) << r.err.toStdString();
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        FichierTest f;
        RemplirAnnee(f.chemin());
        ASSERT_NO_FATAL_FAILURE(WalLaisse(f.chemin()));
        c.ouvrir(f.chemin());
        for (const char* s : {"-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(QFileInfo::exists(f.chemin() + QLatin1String(s))) << s;
        }
        EXPECT_EQ(qtest::fileBytes(f.chemin()).mid(18, 2), QByteArray("\x01\x01", 2));
        EXPECT_EQ(ValeurDe(f.chemin(), "select count(*) from stock"), QStringLiteral("3100"));
        EXPECT_EQ(ValeurDe(f.chemin(), "select designation from articles where code_art=77"),
                  QStringLiteral("WAL"));
        const TDiagnosticFichier d = DiagnostiquerFichier(f.chemin(), VerificationPages::Complete);
        EXPECT_EQ(d.etat, EtatFichier::Utilisable) << d.detail.toStdString();
    }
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
