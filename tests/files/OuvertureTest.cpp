/*
 * Drives the opening of a management file from start to finish and checks what it leaves behind.
 * Most tests put a path in ProchainFichier, call Action_connectExecute, then compare its result
 * with the module's state, the recorded dialogs and the files on disk. A ScriptedDialogs object
 * stands in for the user: answers are queued before the call that uses them, and the questions
 * asked are kept in order. The cases run from a first start and the preparation of a year's file
 * to refusals, conversion, damaged files with or without a backup, and finally the progress
 * window.
 */
#include "AnciennesBases.h"
#include "Environnement.h"
#include "FichierTest.h"
#include "UFProgression.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <sqlite3.h>

namespace {

using Ouverture = EnvironnementFichiers;

// Neither ProchainFichier nor NombreConnexions is set, which is what makes this a first start.
// With the count at 1, LaterConnectionWithoutDefaultAsksForAFile gets a file chooser instead of
// the preparation form.
TEST_F(Ouverture, FirstStartGoesToPreparationAndItsCancelLeavesDisconnected) {
    qtest::ScriptedDialogs d;
    d.answerForm([](QDialog& f) { return Cliquer(f, "BAnnuler"); });
    EXPECT_FALSE(gestion->Action_connectExecute());
    ASSERT_EQ(d.asked().size(), 1) << d.transcript().toStdString();
    EXPECT_EQ(d.asked()[0].text, QStringLiteral("FPrepareDos"));
    EXPECT_FALSE(module.Connecte());
    // Cancelling the form counts as one abandoned opening, and the window is not told of any
    // opened file.
    EXPECT_EQ(fenetre.abandons, 1);
    EXPECT_EQ(fenetre.ouvertures, 0);
    // The template copy it was working on stays as the next first start's file.
    EXPECT_TRUE(QFileInfo::exists(Bases() + QStringLiteral("/FCTEMP.MDB")));
    // This is the placeholder that LaterConnectionWithoutDefaultAsksForAFile picks in the chooser
    // to start the creation of a file.
    EXPECT_TRUE(QFileInfo::exists(Bases() + QStringLiteral("/Créer un nouveau Dossier.mdb")));
}

TEST_F(Ouverture, PreparationMakesTheYearsFileFromTheOrganisationsLists) {
    qtest::ScriptedDialogs d;
    d.answerForm([](QDialog& f) {
        auto* liste = f.findChild<QTreeWidget*>(QStringLiteral("LVOrganismes"));
        auto* annee = f.findChild<QLineEdit*>(QStringLiteral("EAnnee"));
        auto* fichier = f.findChild<QLineEdit*>(QStringLiteral("EFichier"));
        // The first organisation is selected beforehand. Moving to the second row makes the later
        // check on organisme 2 depend on the choice made here and not on the default.
        EXPECT_EQ(liste->currentItem(), liste->topLevelItem(0));
        liste->setCurrentItem(liste->topLevelItem(1));
        // The selection makes the typed digits replace whatever the field holds; without it they
        // would be added to the existing text.
        annee->selectAll();
        QTest::keyClicks(annee, QStringLiteral("2009"));
        // The file name follows the year as it is typed, so 2009 gives DOS1_2009.MDB without the
        // name field being touched.
        EXPECT_EQ(fichier->text(), QStringLiteral("DOS1_2009.MDB"));
        // Letters never reach the year.
        QTest::keyClicks(annee, QStringLiteral("x"));
        EXPECT_EQ(annee->text(), QStringLiteral("2009"));
        return Cliquer(f, "BAccepter");
    });
    ASSERT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
    const QString cible = Bases() + QStringLiteral("/DOS1_2009.MDB");
    EXPECT_EQ(module.CheminBase, cible);
    EXPECT_EQ(fenetre.chemin, cible);
    EXPECT_EQ(module.organisme, 2);
    EXPECT_EQ(module.gestion, 2009);
    EXPECT_EQ(module.regime, 2);
    EXPECT_TRUE(module.Actif());
    // The accepted path is written to the profile, which outlives this connection and lets a later
    // start find the file.
    EXPECT_EQ(Profile().Lire(QStringLiteral("DATABASENAME")), cible);
    // Accepting leaves no working copy behind, whereas cancelling the form keeps FCTEMP.MDB.
    EXPECT_FALSE(QFileInfo::exists(Bases() + QStringLiteral("/FCTEMP.MDB")));
    // The general list must be filled from the chosen organisation's own table. Equal counts would
    // also hold for two empty tables, so the next check requires at least one article.
    EXPECT_EQ(ValeurDe(cible, "select count(*) from articles"),
              ValeurDe(cible, "select count(*) from articles_organisme_2"));
    EXPECT_NE(ValeurDe(cible, "select count(*) from articles"), QStringLiteral("0"));
    EXPECT_EQ(ValeurDe(cible, "select count(*) from categories"),
              ValeurDe(cible, "select count(*) from categories_organisme_2"));
    // The module's open dataset must show the same rows as a separate read of the file, so it
    // cannot have been opened before the lists were filled and left stale.
    EXPECT_EQ(module.db_ARTICLES.RecordCount(),
              ValeurDe(cible, "select count(*) from articles").toInt());

    // The next start opens it directly, without any dialog.
    gestion->Deconnecter();
    // A new object has no ProchainFichier of its own, so the path has to come from what the first
    // opening stored outside it.
    TGestionFichiers suivant(module, services, &fenetre);
    qtest::ScriptedDialogs rien;
    ASSERT_TRUE(suivant.Action_connectExecute());
    EXPECT_EQ(module.CheminBase, cible);
    EXPECT_TRUE(rien.asked().isEmpty());
}

// The file is put in place with one marker row in stock before the form names it as its target. If
// the refusal did not stop the overwrite, the final count of 1 would change.
TEST_F(Ouverture, PreparationOverAnExistingFileAsksFirst) {
    FichierTest existant;
    const QString cible = Bases() + QStringLiteral("/DOS1_2009.MDB");
    QDir().mkpath(Bases());
    ASSERT_TRUE(QFile::copy(existant.chemin(), cible));
    ExecuterSur(cible, "insert into stock (num_mvt) values (77)");
    qtest::ScriptedDialogs d;
    d.answerForm([](QDialog& f) {
        auto* fichier = f.findChild<QLineEdit*>(QStringLiteral("EFichier"));
        fichier->setText(QStringLiteral("DOS1_2009.MDB"));
        return Cliquer(f, "BAccepter");
    });
    // The form uses the first answer and the overwrite question the second, so the confirmation is
    // found at index 1 of the recorded dialogs.
    d.answer(QMessageBox::Cancel);
    EXPECT_FALSE(gestion->Action_connectExecute());
    ASSERT_EQ(d.asked().size(), 2);
    EXPECT_EQ(d.asked()[1].title, QStringLiteral("Confirmation"));
    EXPECT_EQ(d.asked()[1].text,
              QStringLiteral(" Voulez vous écraser le fichier ") + cible + QStringLiteral(" ? "));
    // With Cancel as the default button, a mere press of Enter does not erase an existing year.
    EXPECT_EQ(d.asked()[1].defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(fenetre.abandons, 1);
    EXPECT_EQ(ValeurDe(cible, "select count(*) from stock"), QStringLiteral("1"));
}

TEST_F(Ouverture, LaterConnectionWithoutDefaultAsksForAFile) {
    qtest::ScriptedDialogs d;
    gestion->NombreConnexions = 1;
    // An empty optional plays the user closing the file chooser without picking anything.
    d.answerText(std::nullopt);
    EXPECT_FALSE(gestion->Action_connectExecute());
    ASSERT_EQ(d.asked().size(), 1);
    EXPECT_EQ(d.asked()[0].kind, qtest::Asked::OpenFile);
    EXPECT_FALSE(module.Connecte());

    // The placeholder starts the creation of a new file.
    d.answerText(Bases() + QStringLiteral("/Créer un nouveau Dossier.mdb"));
    d.answerForm([](QDialog& f) { return Cliquer(f, "BAnnuler"); });
    EXPECT_FALSE(gestion->Action_connectExecute());
    EXPECT_EQ(d.asked().last().text, QStringLiteral("FPrepareDos"));
}

// The name gestion.2009.mdb has a dot besides the one before its extension, and is refused before
// anything opens. The message shows the whole path in capitals, hence the toUpper in the
// comparison.
TEST_F(Ouverture, DottedFileNameIsRefused) {
    FichierTest f(QStringLiteral("gestion.2009.mdb"));
    qtest::ScriptedDialogs d;
    d.answer(QMessageBox::Ok);
    gestion->ProchainFichier = f.chemin();
    EXPECT_FALSE(gestion->Action_connectExecute());
    ASSERT_EQ(d.asked().size(), 1);
    EXPECT_EQ(d.asked()[0].text,
              QStringLiteral("Nom du fichier de base de données incorrecte\r\n") +
                  f.chemin().toUpper());
    EXPECT_FALSE(module.Connecte());
}

TEST_F(Ouverture, MissingTablesAreListedInOneMessage) {
    FichierTest f;
    // The options row gives the file its year, so the two dropped tables are what sets it apart
    // from a usable file.
    f.executer("insert into options values(1,2009,'FR','',1); drop table FACTURES; drop table "
               "menu_liste");
    qtest::ScriptedDialogs d;
    d.answer(QMessageBox::Ok);
    gestion->ProchainFichier = f.chemin();
    // Missing tables do not prevent the connection: the user is told, the other datasets open, and
    // the dataset of a missing table stays inactive.
    ASSERT_TRUE(gestion->Action_connectExecute());
    ASSERT_EQ(d.asked().size(), 1);
    // A dashed line separates the tables, so two missing ones give exactly two parts, FACTURES
    // first and menu_liste second.
    const QStringList parties = d.asked()[0].text.split(QStringLiteral("\r\n------------"));
    ASSERT_EQ(parties.size(), 2) << d.asked()[0].text.toStdString();
    EXPECT_TRUE(parties[0].contains(QStringLiteral("FACTURES"), Qt::CaseInsensitive));
    EXPECT_TRUE(parties[1].contains(QStringLiteral("menu_liste"), Qt::CaseInsensitive));
    EXPECT_TRUE(module.db_ARTICLES.Active());
    EXPECT_FALSE(module.db_FACTURES.Active());
    EXPECT_EQ(progressions, 1);
}

TEST_F(Ouverture, OlderLayoutIsConvertedThenOpenedWithoutProgress) {
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    CreerAncienneBase(chemin, QStringLiteral("QORDA-2009-06-06"));
    ExecuterSur(chemin, "delete from users");
    qtest::ScriptedDialogs d;
    gestion->ProchainFichier = chemin;
    ASSERT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
    EXPECT_EQ(ValeurDe(chemin, "select version from version"), QStringLiteral("QORDA-2009-07-26"));
    EXPECT_TRUE(QFileInfo::exists(chemin + QStringLiteral(".bak.1")));
    // The conversion path opens no progress window, whereas the ordinary opening in
    // MissingTablesAreListedInOneMessage counts one.
    EXPECT_EQ(progressions, 0);
    EXPECT_EQ(module.organisme, 2);
    // After the conversion the datasets must be attached to the module's own database and not to a
    // connection used while converting.
    EXPECT_EQ(module.db_STOCK.Database(), &module.Database1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("NEW.MDB"))));
}

TEST_F(Ouverture, UnknownLayoutStaysUntouchedAndDisconnected) {
    FichierTest f;
    f.executer("update version set version='QORDA-2001-01-01'");
    // The bytes are taken after the version is changed, so the comparison covers only what the
    // opening attempt does. The absence of a .bak.1 file shows that no conversion was begun.
    const QByteArray avant = qtest::fileBytes(f.chemin());
    qtest::ScriptedDialogs d;
    gestion->ProchainFichier = f.chemin();
    EXPECT_FALSE(gestion->Action_connectExecute());
    EXPECT_FALSE(module.Connecte());
    EXPECT_EQ(qtest::fileBytes(f.chemin()), avant);
    EXPECT_FALSE(QFileInfo::exists(f.chemin() + QStringLiteral(".bak.1")));
}

// Every file that cannot serve gets one French message naming its cause; nothing opens.
TEST_F(Ouverture, UnusableFilesAreToldInFrench) {
    QTemporaryDir dir;
    const QString dossier = dir.filePath(QStringLiteral("DOS1_2009"));
    QDir().mkpath(dossier);
    const QString texte = dir.filePath(QStringLiteral("TEXTE.MDB"));
    qtest::writeFile(texte, "Ceci n'est pas une base de données, mais un texte.");
    const QString vide = dir.filePath(QStringLiteral("VIDE.MDB"));
    qtest::writeFile(vide, "");
    FichierTest tronque(QStringLiteral("TRONQUE.MDB"));
    RemplirAnnee(tronque.chemin());
    // Half of the file keeps its SQLite header but loses pages, so it is reported as damaged and
    // not as a foreign file like TEXTE.MDB. Its message is checked after the loop, by its parts.
    QFile::resize(tronque.chemin(), QFileInfo(tronque.chemin()).size() / 2);
    FichierTest sansVersion(QStringLiteral("SANSVERSION.MDB"));
    sansVersion.executer("drop table version");
    FichierTest verrouille(QStringLiteral("VERROU.MDB"));
    verrouille.executer("insert into options values(1,2009,'FR','',1)");
    sqlite3* autre = nullptr;
    // The second connection holds no lock yet, since sqlite3_open alone takes none. It is opened
    // once and blocks the file only during its own case.
    sqlite3_open(verrouille.chemin().toUtf8().constData(), &autre);
    const struct {
        QString fichier;
        QString texte;
    } cas[] = {
        {dossier, dossier + QStringLiteral(" est un dossier, pas un fichier de gestion.")},
        {texte, QStringLiteral("Le fichier ") + texte +
                    QStringLiteral(" n'est pas un fichier de gestion.")},
        {vide, QStringLiteral("Le fichier ") + vide +
                   QStringLiteral(" est vide : ce n'est pas un fichier de gestion.")},
        {sansVersion.chemin(), QStringLiteral("Le fichier ") + sansVersion.chemin() +
                                   QStringLiteral(" n'est pas un fichier de gestion (table des "
                                                  "versions absente).")},
        {verrouille.chemin(), QStringLiteral("Le fichier ") + verrouille.chemin() +
                                  QStringLiteral(" est utilisé par un autre programme.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier.toStdString());
        const bool verrou = c.fichier == verrouille.chemin();
        if (verrou) {
            // Another program in the middle of writing: even readers wait.
            ASSERT_EQ(sqlite3_exec(autre, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // A new script for each case starts the count of recorded dialogs at zero, so exactly one
        // message can be required every time.
        qtest::ScriptedDialogs d;
        d.answer(QMessageBox::Ok);
        gestion->ProchainFichier = c.fichier;
        EXPECT_FALSE(gestion->Action_connectExecute());
        EXPECT_FALSE(module.Connecte());
        ASSERT_EQ(d.asked().size(), 1) << d.transcript().toStdString();
        EXPECT_EQ(d.asked()[0].text, c.texte);
        if (verrou) {
            // The rollback releases the exclusive lock and ends the transaction, so the connection
            // can be closed after the loop.
            sqlite3_exec(autre, "rollback", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close(autre);

    // A truncated file is damaged: told, and with no known backup nothing else happens.
    qtest::ScriptedDialogs d;
    d.answer(QMessageBox::Ok);
    gestion->ProchainFichier = tronque.chemin();
    EXPECT_FALSE(gestion->Action_connectExecute());
    ASSERT_EQ(d.asked().size(), 1) << d.transcript().toStdString();
    EXPECT_TRUE(d.asked()[0].text.startsWith(QStringLiteral("Le fichier ") + tronque.chemin() +
                                             QStringLiteral(" est endommagé")))
        << d.asked()[0].text.toStdString();
    EXPECT_TRUE(d.asked()[0].text.contains(QStringLiteral("Aucune sauvegarde")));
    EXPECT_FALSE(module.Connecte());
}

// A damaged year's file is left as it is; its last backup is offered and opened.
TEST_F(Ouverture, DamagedFileOffersItsLastBackup) {
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("DOS2_2009.MDB"));
    ASSERT_TRUE(QFile::copy(CheminModele(), chemin));
    // QFile::copy carries the permissions of its source over. The copy is made writable here
    // because RemplirAnnee then has to write to it.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    RemplirAnnee(chemin);
    const QString copie = dir.filePath(QStringLiteral("COPIE.MDB"));
    {
        qtest::ScriptedDialogs d;
        gestion->ProchainFichier = chemin;
        ASSERT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
        // Saving first asks for the target path, then shows one box. This save is what makes
        // COPIE.MDB the known backup that is offered further down.
        d.answerText(copie).answer(QMessageBox::Ok);
        gestion->Action_save_database();
        ASSERT_TRUE(QFileInfo::exists(copie));
        gestion->Deconnecter();
    }
    // The damage is done after disconnecting and after the save, so the backup holds the good data
    // and the module has no connection to the file.
    EndommagerMouvements(chemin);
    const QByteArray avant = qtest::fileBytes(chemin);

    qtest::ScriptedDialogs d;
    // The first attempt declines the backup and must end disconnected; the second accepts it and
    // opens the copy. The damaged file keeps its bytes in both.
    d.answer(QMessageBox::Cancel);
    gestion->ProchainFichier = chemin;
    EXPECT_FALSE(gestion->Action_connectExecute());
    ASSERT_EQ(d.asked().size(), 1);
    EXPECT_EQ(d.asked()[0].title, QStringLiteral("Fichier endommagé"));
    EXPECT_TRUE(d.asked()[0].text.endsWith(QStringLiteral("Ouvrir sa dernière sauvegarde ") +
                                           copie + QStringLiteral(" ?")))
        << d.asked()[0].text.toStdString();
    EXPECT_FALSE(module.Connecte());

    d.answer(QMessageBox::Ok);
    gestion->ProchainFichier = chemin;
    EXPECT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
    EXPECT_EQ(module.CheminBase, copie);
    EXPECT_EQ(qtest::fileBytes(chemin), avant);
}

TEST_F(Ouverture, ProgressWindowPercentages) {
    struct Cas {
        int maximum, pas, attendu;
    };
    // The percentage drops its fraction: 10 steps of 37 make 27.03 and show 27, and 4 of 4 show
    // 100. A maximum of zero or below shows 0 however many steps are made, so no division by it
    // may take place.
    for (const Cas c : {Cas{37, 10, 27}, Cas{0, 3, 0}, Cas{-5, 1, 0}, Cas{4, 4, 100}}) {
        OuvrirProgression();
        InitProgression(c.maximum, QStringLiteral("Calcul"));
        for (int i = 0; i < c.pas; ++i) {
            AvancerProgression(1);
        }
        ASSERT_NE(FProgression(), nullptr);
        auto* pourcent = FProgression()->findChild<QLabel*>(QStringLiteral("LPourcent"));
        EXPECT_EQ(pourcent->text(), QString::number(c.attendu)) << c.maximum;
        EXPECT_EQ(FProgression()->windowTitle(), QStringLiteral("Patientez"));
        EXPECT_TRUE(FProgression()->isVisible());
        FermerProgression();
        // Closing clears the pointer as well as the window, so each case starts with a new window
        // and counter.
        EXPECT_EQ(FProgression(), nullptr);
    }
}

} // namespace
