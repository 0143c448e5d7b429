/*
 * Runs the window's year operations inside the test process: creating the next year, backing up,
 * restoring, and listing, opening and deleting archives. The fixture copies a model file, fills it
 * with a small year 2009 and opens it through gestion. A test then queues its answers in a
 * ScriptedDialogs, calls an action, and compares the questions asked, the module's state and the
 * files on disk. Answers have to be queued before the action, in the order in which the dialogs
 * come up. The naming of a new year's file is tested without the fixture.
 */
#include "AnciennesBases.h"
#include "Environnement.h"
#include "FichierTest.h"
#include "UNouvelleGestion.h"
#include "UUsers.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A year's file in the databases folder, open in the module.
class Gestion : public EnvironnementFichiers {
protected:
    // Tests call this before they use gestion or chemin. The rows go in before the file is opened,
    // so the module finds them there when it connects.
    void Ouvrir(const QString& nom = QStringLiteral("DOS1_2009.MDB")) {
        QDir().mkpath(Bases());
        chemin = Bases() + u'/' + nom;
        ASSERT_TRUE(QFile::copy(qtest::binDir() + QStringLiteral("/fc.new"), chemin));
        // QFile::copy gives the copy the permissions of its source; owner write is set so that the
        // inserts below work even when the model is read-only.
        QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
        // Article 1 opens with 10 at 2, worth 20; article 2 has no opening figures. Movements 1
        // and 3 are entries, 2 and 4 exits. The stock, menu and invoice rows are there to be left
        // behind by a new year, the supplier and user rows to be kept.
        ExecuterSur(chemin,
                    "insert into options values(1,2009,'FR','',1);"
                    "insert into articles values(1,'RIZ',2,0,10,2,20);"
                    "insert into articles values(2,'SEL',1,0,NULL,NULL,NULL);"
                    "insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) values"
                    "(1,1,10,'2009-03-01',5,3),(2,1,22,'2009-03-02',4,2),"
                    "(3,2,10,'2009-03-01',2,1.5),(4,1,21,'2009-03-03',0.004,1);"
                    "insert into menu_menu values('2009-03-01','A','B','C','D');"
                    "insert into fournisseur (code_four,nom_prenom) values(1,'HAMIDI');"
                    "insert into factures values(1,1,'2009-03-31','2009-03-01','2009-03-31','');"
                    "insert into users values('CHEF','','C');");
        gestion->ProchainFichier = chemin;
        ASSERT_TRUE(gestion->Action_connectExecute());
    }
    // Path of the file that Ouvrir created. It does not follow the module to another file, so
    // comparing it with CheminBase tells whether the module has moved.
    QString chemin;
};

TEST_F(Gestion, NewYearCarriesTheClosingStockForward) {
    Ouvrir();
    qtest::ScriptedDialogs d;
    const QString cible = Bases() + QStringLiteral("/DOS1_2010.MDB");
    d.answerText(QStringLiteral("2010"));
    d.answerText(cible);
    gestion->Action_nouvelle_gestion();
    ASSERT_EQ(d.asked().size(), 2) << d.transcript().toStdString();
    EXPECT_EQ(d.asked()[0].title, QStringLiteral("Nouvelle Gestion"));
    EXPECT_EQ(d.asked()[0].text, QStringLiteral("Confirmez la création de la nouvelle gestion"));
    EXPECT_EQ(module.CheminBase, cible);
    EXPECT_EQ(module.gestion, 2010);
    EXPECT_EQ(fenetre.nouvellesGestions, 1);
    const auto v = [&](const char* sql) { return ValeurDe(cible, QString::fromLatin1(sql)); };
    // 10 at 2, plus 5 at 3, less 4 at 2 (the tiny exit rounds away at two decimals).
    EXPECT_EQ(v("select qt31dec from articles where code_art=1").toDouble(), 11.0);
    // 20 + 5 x 3 - 4 x 2 = 27. The unit price is that value divided by the quantity, 27 / 11 or
    // about 2.45, and not the price of a movement.
    EXPECT_NEAR(v("select val31dec from articles where code_art=1").toDouble(), 27.0, 1e-9);
    EXPECT_NEAR(v("select pu31dec from articles where code_art=1").toDouble(), 27.0 / 11, 1e-9);
    // An empty opening stock counts as 0.
    EXPECT_EQ(v("select qt31dec from articles where code_art=2").toDouble(), 2.0);
    // An opening value of 0 plus 2 at 1.5 makes 3, and 3 / 2 gives 1.5 back.
    EXPECT_NEAR(v("select pu31dec from articles where code_art=2").toDouble(), 1.5, 1e-9);
    for (const char* t :
         {"stock", "etat_mensuel", "factures", "menu_effect", "menu_menu", "menu_liste"}) {
        EXPECT_EQ(ValeurDe(cible, QStringLiteral("select count(*) from ") + QLatin1String(t)),
                  QStringLiteral("0"))
            << t;
    }
    EXPECT_EQ(v("select count(*) from fournisseur"), QStringLiteral("1"));
    EXPECT_EQ(v("select count(*) from users"), QStringLiteral("1"));
    // The closed year is untouched.
    EXPECT_EQ(ValeurDe(chemin, "select count(*) from stock"), QStringLiteral("4"));
    EXPECT_EQ(ValeurDe(chemin, "select gestion from options"), QStringLiteral("2009"));
}

TEST_F(Gestion, NewYearRefusals) {
    Ouvrir();
    // Not a later year, not a number: nothing else is asked.
    for (const char* r : {"2009", "2008", "deux", ""}) {
        // Each answer gets a new script, so the count of questions starts from zero; a count of 1
        // means that the file name was not asked for.
        qtest::ScriptedDialogs d;
        d.answerText(QString::fromLatin1(r));
        gestion->Action_nouvelle_gestion();
        EXPECT_EQ(d.asked().size(), 1) << r;
    }
    // The year's own file is never overwritten by its successor.
    qtest::ScriptedDialogs d;
    d.answerText(QStringLiteral("2010"));
    d.answerText(chemin);
    gestion->Action_nouvelle_gestion();
    // A new year starts with an empty stock table, so finding 4 movements means that the file was
    // not replaced.
    EXPECT_EQ(ValeurDe(chemin, "select count(*) from stock"), QStringLiteral("4"));
    EXPECT_EQ(module.CheminBase, chemin);
    // An existing file is replaced only when confirmed.
    const QString autre = Bases() + QStringLiteral("/DOS1_2010.MDB");
    ASSERT_TRUE(QFile::copy(chemin, autre));
    d.answerText(QStringLiteral("2010"));
    d.answerText(autre);
    d.answer(QMessageBox::Cancel);
    gestion->Action_nouvelle_gestion();
    EXPECT_EQ(d.asked().last().text,
              QStringLiteral("Le fichier ") + autre +
                  QStringLiteral(" existe déjà.\r\n Voulez vous l'écraser ?"));
    EXPECT_EQ(ValeurDe(autre, "select count(*) from stock"), QStringLiteral("4"));
}

// A year whose movements cannot be read is not carried forward as a year without movements.
TEST_F(Gestion, NewYearFromAnUnreadableYearWritesNothing) {
    Ouvrir();
    // The table is dropped after the opening, so that the year opens normally and the failure
    // comes while it is being carried forward.
    ExecuterSur(chemin, "drop table stock");
    qtest::ScriptedDialogs d;
    const QString cible = Bases() + QStringLiteral("/DOS1_2010.MDB");
    d.answerText(QStringLiteral("2010"));
    d.answerText(cible);
    d.answer(QMessageBox::Ok);
    gestion->Action_nouvelle_gestion();
    ASSERT_EQ(d.asked().size(), 3) << d.transcript().toStdString();
    EXPECT_EQ(d.asked()[2].text,
              QStringLiteral("Le fichier ") + chemin +
                  QStringLiteral(" est endommagé : la nouvelle gestion n'a pas été créée, aucun "
                                 "fichier n'a été écrit."));
    EXPECT_FALSE(QFileInfo::exists(cible));
    EXPECT_FALSE(QFileInfo::exists(cible + QStringLiteral(".newyear")));
    EXPECT_EQ(module.CheminBase, chemin);
    EXPECT_EQ(fenetre.nouvellesGestions, 0);
}

// Deleting or overwriting a year's file needs rights A or B, as saving and restoring do.
TEST_F(Gestion, DeletingOrOverwritingAFileNeedsRightsAB) {
    Ouvrir();
    const QString autre = Bases() + QStringLiteral("/DOS1_2010.MDB");
    ASSERT_TRUE(QFile::copy(chemin, autre));
    const QByteArray avant = qtest::fileBytes(autre);
    UtilisateurCourant().priorite = QStringLiteral("C");
    const QString refus =
        QStringLiteral("   Priorité insuffisante \r\n   Accès refusé                      ");
    qtest::ScriptedDialogs d;
    d.answer(QMessageBox::Ok);
    EXPECT_FALSE(gestion->SupprimerArchive(autre));
    EXPECT_EQ(d.asked().last().text, refus);
    // The year and the file name are still asked for; the refusal then takes the place of the
    // question about overwriting. scriptDone below confirms that the queued answers were used up.
    d.answerText(QStringLiteral("2010")).answerText(autre).answer(QMessageBox::Ok);
    gestion->Action_nouvelle_gestion();
    EXPECT_EQ(d.asked().last().text, refus) << d.transcript().toStdString();
    EXPECT_TRUE(d.scriptDone());
    EXPECT_EQ(qtest::fileBytes(autre), avant);
    EXPECT_EQ(module.CheminBase, chemin);

    UtilisateurCourant().priorite = QStringLiteral("B");
    d.answer(QMessageBox::Ok);
    EXPECT_TRUE(gestion->SupprimerArchive(autre));
    EXPECT_FALSE(QFileInfo::exists(autre));
}

TEST(NomGestion, ProposedNames) {
    QTemporaryDir dir;
    const QString d = dir.path();
    // The year in the name is replaced by the next one and the name is put in upper case. The file
    // itself was never created: the path is enough.
    EXPECT_EQ(ProposerNomGestion(d + QStringLiteral("/dos1_2009.mdb"), 2009, 2010),
              d + QStringLiteral("/DOS1_2010.MDB"));
    QFile(d + QStringLiteral("/DOS1_2010.MDB")).open(QIODevice::WriteOnly);
    // CANTINE holds no year to replace, so a name of the DOS1_2010 kind is proposed instead. That
    // very name was taken just above, so the number moves on to 2.
    EXPECT_EQ(ProposerNomGestion(d + QStringLiteral("/CANTINE.MDB"), 2009, 2010),
              d + QStringLiteral("/DOS2_2010.MDB"));
}

TEST_F(Gestion, BackupAndRestoreNeedRightsAB) {
    Ouvrir();
    UtilisateurCourant().priorite = QStringLiteral("C");
    {
        qtest::ScriptedDialogs d;
        d.answer(QMessageBox::Ok);
        gestion->Action_save_database();
        ASSERT_EQ(d.asked().size(), 1);
        EXPECT_EQ(d.asked()[0].title, QStringLiteral("User"));
        EXPECT_EQ(
            d.asked()[0].text,
            QStringLiteral("   Priorité insuffisante \r\n   Accès refusé                      "));
        d.answer(QMessageBox::Ok);
        gestion->Action_restore_database();
        // One more dialog for one more action: the refusal comes before a file name is asked for.
        EXPECT_EQ(d.asked().size(), 2);
    }
    UtilisateurCourant().priorite = QStringLiteral("B");
    QTemporaryDir ailleurs;
    const QString copie = ailleurs.filePath(QStringLiteral("SAUVE.MDB"));
    qtest::ScriptedDialogs d;
    // The open file itself is refused, and said so.
    d.answerText(chemin).answer(QMessageBox::Ok);
    const QByteArray avant = qtest::fileBytes(chemin);
    gestion->Action_save_database();
    // The list keeps growing as long as d lives: two dialogs here, the name and the refusal, then
    // four once the next backup has been named and confirmed.
    ASSERT_EQ(d.asked().size(), 2) << d.transcript().toStdString();
    EXPECT_TRUE(d.asked()[1].text.startsWith(
        QStringLiteral("La sauvegarde ne peut pas remplacer le fichier ouvert ")))
        << d.asked()[1].text.toStdString();
    EXPECT_EQ(qtest::fileBytes(chemin), avant);
    // A backup made is confirmed with what it holds.
    d.answerText(copie).answer(QMessageBox::Ok);
    gestion->Action_save_database();
    EXPECT_EQ(ValeurDe(copie, "select count(*) from stock"), QStringLiteral("4"));
    EXPECT_FALSE(QFileInfo::exists(copie + QStringLiteral(".tmp")));
    ASSERT_EQ(d.asked().size(), 4) << d.transcript().toStdString();
    EXPECT_EQ(d.asked()[3].text,
              QStringLiteral("Sauvegarde faite : ") + copie + QStringLiteral(", 4 mouvements"));

    // Restoring a file from another folder copies it into the databases and makes it the
    // default file.
    ExecuterSur(copie, "delete from stock where num_mvt=4");
    d.answerText(copie);
    gestion->Action_restore_database();
    EXPECT_EQ(d.asked().last().title, QStringLiteral("Restaurer la base de données"));
    const QString restaure = Bases() + QStringLiteral("/SAUVE.MDB");
    EXPECT_EQ(module.CheminBase, restaure);
    EXPECT_EQ(Profile().Lire(QStringLiteral("DATABASENAME")), restaure);
    EXPECT_EQ(module.db_STOCK.Database(), &module.Database1);
    EXPECT_EQ(ValeurDe(restaure, "select count(*) from stock"), QStringLiteral("3"));
    // The restored file's journal tells where it came from.
    EXPECT_EQ(ValeurDe(restaure, "select action||' '||apres from journal order by num desc"),
              QStringLiteral("restauration {\"depuis\":\"") + copie + QStringLiteral("\"}"));
}

TEST_F(Gestion, ArchiveTab) {
    Ouvrir();
    const QString autre = Bases() + QStringLiteral("/DOS1_2008.MDB");
    ASSERT_TRUE(QFile::copy(chemin, autre));
    ExecuterSur(autre, "update options set gestion=2008");
    QFile(Bases() + QStringLiteral("/AUTRE.MDB")).open(QIODevice::WriteOnly);
    // AUTRE.MDB, an empty file in the same folder, is left out of the list, and the 2008 file
    // comes before the 2009 one.
    EXPECT_EQ(gestion->ListeArchives(), (QStringList{autre, chemin}));

    qtest::ScriptedDialogs d;
    // The open file cannot be deleted: nothing is even asked.
    EXPECT_FALSE(gestion->SupprimerArchive(chemin));
    EXPECT_TRUE(d.asked().isEmpty());

    // Opening an archive leaves the default file as it was.
    gestion->OuvrirArchive(autre);
    EXPECT_EQ(module.CheminBase, autre);
    EXPECT_EQ(module.gestion, 2008);
    EXPECT_EQ(gestion->FichierParDefaut(), chemin);

    // chemin is still the default file but no longer the open one, so its deletion is now put to
    // the user: Cancel keeps it, Ok removes it.
    d.answer(QMessageBox::Cancel);
    EXPECT_FALSE(gestion->SupprimerArchive(chemin));
    EXPECT_EQ(d.asked().last().text,
              QStringLiteral(" Voulez vous confirmer la suppression du fichier DOS1_2009.MDB ? "));
    EXPECT_TRUE(QFileInfo::exists(chemin));
    d.answer(QMessageBox::Ok);
    EXPECT_TRUE(gestion->SupprimerArchive(chemin));
    EXPECT_FALSE(QFileInfo::exists(chemin));

    d.answerText(autre);
    // Unlike OuvrirArchive, choosing a file through Parcourir also makes it the default.
    EXPECT_EQ(gestion->Parcourir(), autre);
    EXPECT_EQ(gestion->FichierParDefaut(), autre);
}

} // namespace
