// qorda-cli backups and restore, and the points the write commands make, run as the program.

#include "CliProcess.h"
#include "FichierTest.h"
#include "TestDirs.h"
#include "UPointsRestauration.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using qtest::CliResult;
using qtest::runCli;

// A small year's file, with points made both by direct calls and by the program, each seeing those
// of the other.
class CliRestaurations : public ::testing::Test {
protected:
    CliRestaurations() {
        f.executer(QStringLiteral(
            "insert into options values(1,2009,'FR','',1);"
            "insert into articles values(1,'RIZ',2,0,10,2,20);"
            "insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) values"
            "(1,1,10,'2009-03-01',5,3),(2,1,22,'2009-03-02',4,2),(3,1,21,'2009-03-03',1,2);"));
    }
    QString Mouvements() const { return f.valeur(QStringLiteral("select count(*) from stock")); }
    // Lists through the program itself, so the JSON output is tested too. The exit code uses
    // EXPECT because ASSERT cannot return from a function that has a value; unreadable output
    // gives an empty array.
    QJsonArray Points() const {
        const CliResult r =
            runCli({QStringLiteral("backups"), f.chemin(), QStringLiteral("--json")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).array();
    }

    // Declared first so that it is in place before the file is made and any program is started.
    // The program's own output below names this folder as the place of the points.
    qtest::ScopedHome home;
    FichierTest f;
};

// The movement count traces the path: 3 at the point, 1 after the delete, 3 once restored, then 1
// again when the restore is undone.
TEST_F(CliRestaurations, ARestoreCanItselfBeUndone) {
    // Having no points is not an error: the message goes to standard output and names the folder
    // searched.
    EXPECT_EQ(runCli({QStringLiteral("backups"), f.chemin()}).out,
              QStringLiteral("no restore point of DOS1_2009.MDB in ") + home.path() +
                  QStringLiteral("/restaurations/DOS1_2009.MDB\n"));
    ASSERT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("Suppression des mouvements")),
              QString());
    f.executer(QStringLiteral("delete from stock where num_mvt>1"));

    QJsonArray l = Points();
    ASSERT_EQ(l.size(), 1);
    const QJsonObject p = l[0].toObject();
    // QJsonObject returns its keys sorted, so this compares the exact set of fields, whatever
    // order they were written in.
    EXPECT_EQ(p.keys(), (QStringList{"bytes", "id", "movements", "operation", "path", "when"}));
    EXPECT_EQ(p["operation"].toString(), QStringLiteral("Suppression des mouvements"));
    EXPECT_EQ(p["movements"].toInt(), 3);
    EXPECT_EQ(p["bytes"].toInteger(), QFileInfo(p["path"].toString()).size());
    EXPECT_TRUE(QDateTime::fromString(p["when"].toString(), Qt::ISODateWithMs).isValid())
        << p["when"].toString().toStdString();

    // Restores by id, which stays valid when newer points shift the positions.
    CliResult r = runCli({QStringLiteral("restore"), f.chemin(), p["id"].toString()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Mouvements(), QStringLiteral("3"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("restored to ") + p["id"].toString()))
        << r.out.toStdString();
    l = Points();
    // The restore first saved the state it was about to replace, so the new point holds the single
    // movement left by the delete.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].toObject()["operation"].toString(), QStringLiteral("Restauration"));
    EXPECT_EQ(l[0].toObject()["movements"].toInt(), 1);
    // The output must give the id of this new point as well, since that is what the user needs to
    // go back.
    EXPECT_TRUE(r.out.contains(l[0].toObject()["id"].toString())) << r.out.toStdString();

    // Undone with the point the restore made, found by its position.
    r = runCli({QStringLiteral("restore"), f.chemin(), QStringLiteral("1")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Mouvements(), QStringLiteral("1"));
    EXPECT_EQ(ValeurDe(f.chemin(), QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    // Neither of these may stay beside the file once the restore is over.
    EXPECT_FALSE(QFileInfo::exists(f.chemin() + QStringLiteral(".rst")));
    EXPECT_FALSE(QFileInfo::exists(f.chemin() + QStringLiteral("-journal")));
}

TEST_F(CliRestaurations, OnlyAUserWithRightsAOrBRestoresAFileWithUsers) {
    // One user per case: a password with rights A, no password with rights B, and no password with
    // rights C, so that MAG can only be refused for the rights.
    f.executer(QStringLiteral("insert into users values('ADMIN','SECRET','A'),('CHEF','','B'),"
                              "('MAG','','C')"));
    // Made once the users are in, so the file restored from it still has them and the second
    // restore below must name a user too.
    ASSERT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("Import")), QString());
    const QString id = Points()[0].toObject()["id"].toString();
    f.executer(QStringLiteral("delete from stock"));
    // Code 2 is for a command line that is wrong in itself, code 1 for a refusal that depends on
    // the file. The doubled option gives 2 although neither A nor B is a user, so the options are
    // judged before the names.
    const struct {
        QStringList options;
        QByteArray entree;
        int code;
        const char* message;
    } cas[] = {
        {{}, "", 1, "has users: restore needs --user NAME (rights AB)"},
        {{"--user"}, "", 2, "--user needs a user name"},
        {{"--user", "A", "--user", "B"}, "", 2, "--user is given twice"},
        {{"--user", "PERSONNE"}, "", 1, "has no user named \"PERSONNE\""},
        {{"--user", "ADMIN"}, "faux\n", 1, "wrong password for ADMIN"},
        {{"--user", "ADMIN"}, "", 1, "wrong password for ADMIN"},
        {{"--user", "mag"}, "", 1, "MAG has rights C: restore needs rights AB"},
    };
    for (const auto& c : cas) {
        // Taken afresh for each case: a refusal must leave the file the same byte for byte, and
        // must not add a point either.
        const QByteArray avant = qtest::fileBytes(f.chemin());
        const CliResult r =
            runCli(QStringList{QStringLiteral("restore"), f.chemin(), id} + c.options,
                   {.input = c.entree});
        EXPECT_EQ(r.code, c.code) << c.options.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(qtest::fileBytes(f.chemin()), avant) << c.options.join(u' ').toStdString();
        EXPECT_EQ(Points().size(), 1);
    }
    // The right password (typed in any case), or a B user without one.
    CliResult r = runCli({QStringLiteral("restore"), f.chemin(), id, QStringLiteral("--user"),
                          QStringLiteral("admin")},
                         {.input = "secret\n"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Mouvements(), QStringLiteral("3"));
    // Position 1 is now the point the previous restore made, taken when stock was empty, hence 0
    // movements afterwards. This also covers the form with an equals sign.
    r = runCli({QStringLiteral("restore"), f.chemin(), QStringLiteral("1"),
                QStringLiteral("--user=CHEF")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Mouvements(), QStringLiteral("0"));
}

TEST_F(CliRestaurations, AnUnknownOrDamagedPointLeavesTheFileAlone) {
    // Taken before the point is made, so the last comparison also shows that making a point does
    // not alter the source.
    const QByteArray avant = qtest::fileBytes(f.chemin());
    CliResult r = runCli({QStringLiteral("restore"), f.chemin(), QStringLiteral("1")});
    // An unknown point is treated as a mistake in the command line, hence 2 and not 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("has no restore point \"1\"")))
        << r.err.toStdString();

    ASSERT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("Import")), QString());
    const QString point = Points()[0].toObject()["path"].toString();
    // The explicit length 16 keeps the zero byte that ends the SQLite signature. With 4080 more
    // bytes the file is 4096 long and starts like a database, so looking at the signature alone
    // would not reveal the damage.
    qtest::writeFile(point, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, 'x'));
    r = runCli({QStringLiteral("restore"), f.chemin(), QStringLiteral("1")});
    EXPECT_NE(r.code, 0);
    // The message must name the point, as it is the copy that is bad and not the user's file.
    EXPECT_TRUE(r.err.contains(point)) << r.err.toStdString();
    EXPECT_EQ(qtest::fileBytes(f.chemin()), avant);
    EXPECT_FALSE(QFileInfo::exists(f.chemin() + QStringLiteral(".rst")));
}

// What the commands below change in a file.
QString Empreinte(const QString& chemin) {
    // group_concat over no rows gives null, and joining null with || would make the whole text
    // null, hence the coalesce. Three movements and one user with an empty password give a text
    // starting with "3//".
    return ValeurDe(chemin,
                    QStringLiteral("select (select count(*) from stock) || '/' || (select "
                                   "coalesce(group_concat(password), '') from users) || '/' || "
                                   "(select coalesce(group_concat(gestion), '') from options)"));
}

TEST_F(CliRestaurations, CommandsThatWriteAFileMakeAPointFirst) {
    f.executer(QStringLiteral("insert into users values('ADMIN','','A')"));
    // Exists before the commands run, so newyear and demo need --force and have an earlier state
    // to save.
    const FichierTest annee2010(QStringLiteral("DOS1_2010.MDB"));
    // The field fichier is the file the command writes. For newyear that is the second path, the
    // target, not the year it starts from.
    const struct {
        QStringList args;
        QByteArray entree;
        QString fichier;
        const char* operation;
    } cas[] = {
        {{"passwd", f.chemin(), "ADMIN"}, "nouveau\n", f.chemin(), "Gestion des utilisateurs"},
        {{"newyear", f.chemin(), annee2010.chemin(), "2010", "--force"},
         "",
         annee2010.chemin(),
         "Nouvelle année (remplacé)"},
        {{"demo", annee2010.chemin(), "--year", "2010", "--movements", "10", "--force"},
         "",
         annee2010.chemin(),
         "Année de démonstration (remplacé)"},
    };
    for (const auto& c : cas) {
        // Counted for each case because the cases share files: demo overwrites what newyear wrote
        // and finds one point already there.
        const QList<PointsRestauration::TPoint> avant = PointsRestauration::Lister(c.fichier);
        const QString contenu = Empreinte(c.fichier);
        const CliResult r = runCli(c.args, {.input = c.entree});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QList<PointsRestauration::TPoint> apres = PointsRestauration::Lister(c.fichier);
        ASSERT_EQ(apres.size(), avant.size() + 1) << c.args.join(u' ').toStdString();
        EXPECT_EQ(apres[0].operation, QString::fromUtf8(c.operation));
        // The point is the file as it was before the command.
        EXPECT_EQ(Empreinte(apres[0].chemin), contenu);
        // Without a real change, the equality above would hold even for a point made after the
        // command.
        EXPECT_NE(Empreinte(c.fichier), contenu) << c.args.join(u' ').toStdString();
    }
}

} // namespace
