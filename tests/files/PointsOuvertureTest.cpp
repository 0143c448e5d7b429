// The restore points Qorda makes of the open file: before its first write after each opening,
// before whole-file operations, and restoring one (which can itself be undone).

#include "AnciennesBases.h"
#include "Environnement.h"
#include "FichierTest.h"
#include "UCVReglages.h"
#include "UPointsOuverture.h"
#include "UPointsRestauration.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

using PointsRestauration::TPoint;

// Works on one year's file whose movement numbers tell which state a copy holds. The file starts
// with movements 1 and 2 and each Ecrire adds one, so a point reading "1,2" was taken before the
// first write.
class PointsOuverture : public EnvironnementFichiers {
protected:
    void Ouvrir() {
        QDir().mkpath(Bases());
        chemin = Bases() + QStringLiteral("/DOS1_2009.MDB");
        // The file is created only once, so calling Ouvrir again after a disconnection reopens it
        // with the movements written so far. The starting rows are added before the module
        // connects, so they do not count as its first write.
        if (!QFileInfo::exists(chemin)) {
            ASSERT_TRUE(QFile::copy(qtest::binDir() + QStringLiteral("/fc.new"), chemin));
            QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
            ExecuterSur(chemin, "insert into options values(1,2009,'FR','',1);"
                                "insert into articles values(1,'RIZ',2,0,10,2,20);"
                                "insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu)"
                                " values (1,1,10,'2009-03-01',5,3),(2,1,22,'2009-03-02',4,2);");
        }
        gestion->ProchainFichier = chemin;
        ASSERT_TRUE(gestion->Action_connectExecute());
    }
    // A write, then the wait for the point it may have started.
    void Ecrire(int numero) {
        // The write goes through the module because a change made by ExecuterSur, on the file
        // directly, is not one of the open module's writes. ASSERT_TRUE leaves only this method on
        // failure; the calling test goes on.
        ASSERT_TRUE(module.ExecuterSQL(
            QStringLiteral("insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) "
                           "values (%1,1,10,'2009-03-05',1,1)")
                .arg(numero)));
        PointsRestauration::AttendrePointsDifferes();
    }
    // The newest point comes first, so index 0 is the one made last.
    QList<TPoint> Liste() const { return PointsRestauration::Lister(chemin); }
    // On an empty stock table group_concat gives null, which is read here as an empty string.
    QString Mouvements(const QString& f) const {
        return ValeurDe(f, QStringLiteral("select group_concat(num_mvt) from stock"));
    }
    QString chemin;
};

TEST_F(PointsOuverture, TheFirstWriteAfterEachOpeningIsPrecededByAPoint) {
    Ouvrir();
    // Opening, moving about and reading write nothing and make no point.
    module.db_ARTICLES.First();
    module.db_STOCK.Refresh();
    EXPECT_TRUE(Liste().isEmpty());

    Ecrire(3);
    ASSERT_EQ(Liste().size(), 1);
    EXPECT_EQ(Liste()[0].operation, PointsRestauration::kPremiereModification);
    // The point lacks movement 3 although it is read after that write, which proves the copy shows
    // the state before it. Movement 4 then adds no point, as the opening already has one.
    EXPECT_EQ(Mouvements(Liste()[0].chemin), QStringLiteral("1,2"));
    Ecrire(4);
    EXPECT_EQ(Liste().size(), 1);

    // A new opening makes the next write count as a first one again, so a second point appears and
    // holds movements 1 to 4 without 5.
    gestion->Deconnecter();
    Ouvrir();
    Ecrire(5);
    ASSERT_EQ(Liste().size(), 2);
    EXPECT_EQ(Mouvements(Liste()[0].chemin), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(Mouvements(chemin), QStringLiteral("1,2,3,4,5"));
}

TEST_F(PointsOuverture, AWholeFileOperationStandsForTheFirstWritesPoint) {
    Ouvrir();
    // The operation's point already holds the state before any write of this opening, so the write
    // that follows makes no second one.
    PointsRestauration::AvantOperation(module, QStringLiteral("Gestion des utilisateurs"));
    Ecrire(3);
    ASSERT_EQ(Liste().size(), 1);
    EXPECT_EQ(Liste()[0].operation, QStringLiteral("Gestion des utilisateurs"));
    EXPECT_EQ(Mouvements(Liste()[0].chemin), QStringLiteral("1,2"));
}

TEST_F(PointsOuverture, AConversionAtOpeningKeepsTheOlderLayoutAsAPoint) {
    // Ouvrir is not used because it would supply a file of the current layout, and nothing would
    // be converted.
    QDir().mkpath(Bases());
    chemin = Bases() + QStringLiteral("/DOS1_2008.MDB");
    CreerAncienneBase(chemin, QStringLiteral("QORDA-2009-06-06"));
    ExecuterSur(chemin, "delete from users");
    qtest::ScriptedDialogs d;
    gestion->ProchainFichier = chemin;
    ASSERT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
    ASSERT_EQ(Liste().size(), 1);
    EXPECT_EQ(Liste()[0].operation, QStringLiteral("Conversion"));
    EXPECT_EQ(ValeurDe(Liste()[0].chemin, QStringLiteral("select version from version")),
              QStringLiteral("QORDA-2009-06-06"));
    EXPECT_EQ(ValeurDe(chemin, QStringLiteral("select version from version")),
              QStringLiteral("QORDA-2009-07-26"));
}

TEST_F(PointsOuverture, ANewYearOverAnExistingFileKeepsBothFilesAsPoints) {
    Ouvrir();
    const QString cible = Bases() + QStringLiteral("/DOS1_2010.MDB");
    ASSERT_TRUE(QFile::copy(chemin, cible));
    // Emptying the target makes the two files differ, so the point of the replaced file can be
    // recognised by its lack of movements.
    ExecuterSur(cible, "delete from stock");
    qtest::ScriptedDialogs d;
    // The answers follow the order of the questions: the new year, the target file, then the
    // consent to overwrite it.
    d.answerText(QStringLiteral("2010"));
    d.answerText(cible);
    d.answer(QMessageBox::Ok);
    gestion->Action_nouvelle_gestion();
    PointsRestauration::AttendrePointsDifferes();
    EXPECT_EQ(module.CheminBase, cible) << d.transcript().toStdString();
    // Liste still reads the points of the 2009 file, as chemin does not follow the module to the
    // new year. The replaced file's points are listed under its own path.
    ASSERT_EQ(Liste().size(), 1);
    EXPECT_EQ(Liste()[0].operation, QStringLiteral("Nouvelle année"));
    const QList<TPoint> remplace = PointsRestauration::Lister(cible);
    ASSERT_EQ(remplace.size(), 1);
    EXPECT_EQ(remplace[0].operation, QStringLiteral("Nouvelle année (remplacé)"));
    EXPECT_EQ(Mouvements(remplace[0].chemin), QString());
    EXPECT_EQ(ValeurDe(remplace[0].chemin, QStringLiteral("select gestion from options")),
              QStringLiteral("2009"));
}

TEST_F(PointsOuverture, ALowDiskIsToldOncePerOpeningAndTheSaveStillHappens) {
    // A reserve of 2^40 is set before opening so that the disk counts as almost full whatever its
    // real free space.
    ReglagesCorvanta()->setValue(QStringLiteral("PointsRestauration/ReserveMo"), 1LL << 40);
    qtest::ScriptedDialogs d;
    d.answer(QMessageBox::Ok);
    Ouvrir();
    Ecrire(3);
    // The warning is shown from the event loop, so events are processed before the dialogs are
    // counted. The import that follows in the same opening must not add a second warning.
    QCoreApplication::processEvents();
    PointsRestauration::AvantOperation(module, QStringLiteral("Import"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Mouvements(chemin), QStringLiteral("1,2,3"));
    EXPECT_TRUE(Liste().isEmpty());
    ASSERT_EQ(d.asked().size(), 1) << d.transcript().toStdString();
    EXPECT_EQ(d.asked()[0].title, QStringLiteral("Point de restauration"));
    EXPECT_TRUE(d.asked()[0].text.contains(QStringLiteral("Le disque est presque plein")));

    d.answer(QMessageBox::Ok);
    gestion->Deconnecter();
    Ouvrir();
    Ecrire(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.asked().size(), 2) << d.transcript().toStdString();
    EXPECT_TRUE(d.scriptDone());
}

TEST_F(PointsOuverture, APointThatFailsItsCheckIsToldAndLeavesNoFile) {
    Ouvrir();
    // Damage that the copy carries over page by page: an index page no longer one.
    const qint64 page = ValeurDe(chemin, QStringLiteral("pragma page_size")).toLongLong();
    const qint64 racine =
        ValeurDe(chemin, QStringLiteral("select rootpage from sqlite_master where "
                                        "name='STOCK_ARTICLE_JOUR'"))
            .toLongLong();
    // Page 1 holds the SQLite file header and the schema, so overwriting it would ruin the whole
    // file instead of a single index.
    ASSERT_GT(racine, 1);
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite numbers its pages from 1: with pages of 4096 bytes, root page 5 starts at byte
        // 16384. The first byte of that page gives its type, and 0x7f is not a valid one.
        f.seek((racine - 1) * page);
        f.write(QByteArray(32, '\x7f'));
    }
    qtest::ScriptedDialogs d;
    d.answer(QMessageBox::Ok);
    // Whatever the write itself comes to, the point is checked on its own.
    module.ExecuterSQL(QStringLiteral("update options set gestion=2009"));
    PointsRestauration::AttendrePointsDifferes();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Liste().isEmpty());
    // Hidden files are listed too, so a leftover working copy would also be noticed.
    EXPECT_TRUE(
        QDir(PointsRestauration::Dossier(chemin)).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_EQ(d.asked().size(), 1) << d.transcript().toStdString();
    EXPECT_TRUE(d.asked()[0].text.contains(QStringLiteral("n'a pas passé sa vérification")))
        << d.asked()[0].text.toStdString();
}

TEST_F(PointsOuverture, ARestoreOfAPointCanBeUndone) {
    Ouvrir();
    Ecrire(3);
    // The point is copied by value because each restore adds a point at the head of the list,
    // after which index 0 is another one.
    const TPoint avant = Liste()[0];
    qtest::ScriptedDialogs d;
    d.answer(QMessageBox::Ok);
    ASSERT_TRUE(gestion->RestaurerPoint(avant.chemin)) << d.transcript().toStdString();
    EXPECT_EQ(d.asked()[0].title, QStringLiteral("Restaurer ce point"));
    EXPECT_TRUE(module.Connecte());
    EXPECT_EQ(module.CheminBase, chemin);
    EXPECT_EQ(Mouvements(chemin), QStringLiteral("1,2"));
    // The restore first saves the current state as a point of its own. There are now two: the
    // older with movements 1 and 2, and the new one with 1, 2 and 3.
    ASSERT_EQ(Liste().size(), 2);
    EXPECT_EQ(Liste()[0].operation, QStringLiteral("Restauration"));
    EXPECT_EQ(Mouvements(Liste()[0].chemin), QStringLiteral("1,2,3"));
    EXPECT_FALSE(QFileInfo::exists(chemin + QStringLiteral(".rst")));

    // Undone: the point the restore made brings movement 3 back.
    d.answer(QMessageBox::Ok);
    ASSERT_TRUE(gestion->RestaurerPoint(Liste()[0].chemin));
    EXPECT_EQ(Mouvements(chemin), QStringLiteral("1,2,3"));
    // Undoing is itself a restore and adds its own point, which makes three.
    EXPECT_EQ(Liste().size(), 3);

    // Cancelled, or a point that is not a management file: the file stays as it is.
    d.answer(QMessageBox::Cancel);
    EXPECT_FALSE(gestion->RestaurerPoint(avant.chemin));
    const QString faux = Bases() + QStringLiteral("/faux.MDB");
    // Four kilobytes of the letter x have no SQLite header, so the file cannot be read as a point.
    // The refusal, like the cancellation before it, must add no point and leave movements 1 to 3
    // in place.
    qtest::writeFile(faux, QByteArray(4096, 'x'));
    d.answer(QMessageBox::Ok);
    EXPECT_FALSE(gestion->RestaurerPoint(faux));
    EXPECT_TRUE(d.asked().last().text.contains(QStringLiteral("ne peut pas être lu")))
        << d.transcript().toStdString();
    EXPECT_EQ(Mouvements(chemin), QStringLiteral("1,2,3"));
    EXPECT_EQ(Liste().size(), 3);
    EXPECT_TRUE(d.scriptDone());
}

} // namespace
