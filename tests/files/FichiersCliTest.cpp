// qorda-cli's management-file commands, run as the program they are.

#include "AnciennesBases.h"
#include "CliProcess.h"
#include "FichierTest.h"
#include "TestDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qtest::CliResult;
using qtest::runCli;

// A file that can be read is reported with exit code 0 and its oddities go to stderr as warnings;
// a path that cannot be taken as a management file ends with code 3 and a one-line reason.
TEST(CliFichiers, CheckTellsWhatIsWrong) {
    QTemporaryDir dir;
    FichierTest bon;
    // The options row gives organisme 2 and year 2009. The movement of 2009-02-01 falls in that
    // year and the one of 2010-01-03 does not, hence the 1 in the warning below while the STOCK
    // table still counts 2.
    bon.executer("insert into options values(2,2009,'FR','',2);"
                 "insert into stock (num_mvt,date_op) values(1,'2009-02-01'),(2,'2010-01-03')");
    const CliResult ok = runCli({QStringLiteral("check"), bon.chemin(), QStringLiteral("--json")});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.startsWith(QStringLiteral("{\n    \"version\": \"QORDA-2009-07-26\",\n    "
                                                 "\"organisme\": 2,\n    \"gestion\": 2009,\n    "
                                                 "\"tables\": {")))
        << ok.out.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("\"STOCK\": 2")));
    EXPECT_TRUE(ok.err.contains(QStringLiteral("1 movements lie outside the management year 2009")))
        << ok.err.toStdString();

    FichierTest sansOptions;
    const CliResult so = runCli({QStringLiteral("check"), sansOptions.chemin()});
    EXPECT_EQ(so.code, 0);
    EXPECT_TRUE(so.err.contains(QStringLiteral("no options row")));

    QDir(dir.path()).mkdir(QStringLiteral("dossier"));
    qtest::writeFile(dir.filePath(QStringLiteral("texte.mdb")), "pas une base");
    // A copy of the file that has just passed the check: its contents are sound, so it is the
    // second dot in its name that gets it refused.
    const QString pointe = dir.filePath(QStringLiteral("GESTION.2009.MDB"));
    QFile::copy(bon.chemin(), pointe);
    const QString sansVersion = dir.filePath(QStringLiteral("SANSVERSION.MDB"));
    QFile::copy(bon.chemin(), sansVersion);
    ExecuterSur(sansVersion, "drop table version");
    const struct {
        QString fichier;
        const char* raison;
    } cas[] = {
        {dir.filePath(QStringLiteral("absent.mdb")), "no such file"},
        {dir.filePath(QStringLiteral("dossier")), "is a folder"},
        {dir.filePath(QStringLiteral("texte.mdb")), "not an SQLite database"},
        {sansVersion, "no version table"},
        {pointe, "a dot in the file name"},
    };
    for (const auto& c : cas) {
        const CliResult s = runCli({QStringLiteral("check"), c.fichier});
        EXPECT_EQ(s.code, 3) << c.raison;
        EXPECT_TRUE(s.err.contains(QLatin1String(c.raison))) << s.err.toStdString();
        EXPECT_EQ(s.err.count(u'\n'), 1) << s.err.toStdString();
    }
}

// The sound year is carried forward first to show that the command and its arguments work, so the
// refusals that follow can be put down to the source files.
TEST(CliFichiers, DamagedOrIncompleteYearIsRefusedAndNothingWritten) {
    QTemporaryDir dir;
    FichierTest sain;
    RemplirAnnee(sain.chemin());
    // The sound year carries 10 + 3000 forward.
    const QString suivant = dir.filePath(QStringLiteral("DOS1_2010.MDB"));
    CliResult s =
        runCli({QStringLiteral("newyear"), sain.chemin(), suivant, QStringLiteral("2010")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_EQ(ValeurDe(suivant, "select qt31dec from articles").toDouble(), 3010.0);
    // The folder has to be empty again: the loop below compares its listing with an empty list,
    // and newyear refuses an existing target unless --force is given.
    QFile::remove(suivant);

    FichierTest endommage;
    RemplirAnnee(endommage.chemin());
    EndommagerMouvements(endommage.chemin());
    FichierTest sansStock;
    RemplirAnnee(sansStock.chemin());
    sansStock.executer("drop table stock");
    FichierTest sansOptions;
    // There is an article but no options row: the file can be read, yet nothing says which year is
    // being closed. That is why code 2 is expected here, and 4 for the files whose contents cannot
    // be read.
    sansOptions.executer("insert into articles values(1,'RIZ',2,0,10,2,20)");
    const struct {
        QString fichier;
        int code;
        const char* raison;
    } cas[] = {
        {endommage.chemin(), 4, "damaged"},
        {sansStock.chemin(), 4, "no such table"},
        {sansOptions.chemin(), 2, "no management year"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.raison);
        s = runCli({QStringLiteral("newyear"), c.fichier, suivant, QStringLiteral("2010")});
        EXPECT_EQ(s.code, c.code) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QLatin1String(c.raison))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        // The folder is listed, rather than the target's name looked up, so that a work file or
        // journal left beside it would show too.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // check reads every page: damage is told with its own exit code, a sound file passes.
    s = runCli({QStringLiteral("check"), endommage.chemin()});
    EXPECT_EQ(s.code, 4) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("is damaged"))) << s.err.toStdString();
    EXPECT_TRUE(s.out.isEmpty());
    EXPECT_EQ(runCli({QStringLiteral("check"), sain.chemin()}).code, 0);
    // The reports refuse it the same way rather than showing a part of the year.
    s = runCli({QStringLiteral("sheet"), endommage.chemin(), QStringLiteral("31/12/2009")});
    EXPECT_EQ(s.code, 4) << s.err.toStdString();
    // A converted file goes through the same check first.
    s = runCli({QStringLiteral("convert"), endommage.chemin()});
    EXPECT_EQ(s.code, 4) << s.err.toStdString();
}

// A report's pages are drawn while the page check runs: a damaged file is still refused with
// the check's message and leaves no PDF, whether the damage was read while drawing (the day's
// losses scan the movements' table) or not (the store's stock comes from the day index).
TEST(CliFichiers, DamagedYearPrintsNoReport) {
    QTemporaryDir dir;
    FichierTest endommage;
    RemplirAnnee(endommage.chemin());
    EndommagerMouvements(endommage.chemin());
    FichierTest sain;
    RemplirAnnee(sain.chemin());
    const QString pdf = dir.filePath(QStringLiteral("etat.pdf"));
    for (const char* type : {"4", "5", "13"}) {
        SCOPED_TRACE(type);
        // The empty second argument holds the place of the file's path: a[1] is set to the damaged
        // file, then to the sound one, with the other arguments unchanged.
        const QStringList args = {QStringLiteral("print"),
                                  QString(),
                                  QLatin1String(type),
                                  QStringLiteral("--journee"),
                                  QStringLiteral("01/06/2009"),
                                  QStringLiteral("--pdf"),
                                  pdf};
        QStringList a = args;
        a[1] = endommage.chemin();
        CliResult s = runCli(a);
        EXPECT_EQ(s.code, 4) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QStringLiteral("is damaged"))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
        // The same command on the sound year must print, or the refusal above could come from the
        // arguments and not from the damage.
        a[1] = sain.chemin();
        s = runCli(a);
        EXPECT_EQ(s.code, 0) << s.err.toStdString();
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);
        // Without this the PDF of one type would still lie there when the next type's damaged run
        // expects an empty folder.
        QFile::remove(pdf);
    }
}

// A killed run leaves its work files; the next run of the same operation removes them (a
// journal left beside a fresh work copy would be played back into it), and nothing else.
TEST(CliFichiers, LeftOversOfAKilledRunAreCleanedByTheNextRun) {
    QTemporaryDir dir;
    FichierTest source;
    RemplirAnnee(source.chemin());
    const QString suivant = dir.filePath(QStringLiteral("DOS1_2010.MDB"));
    const QString ancien = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    CreerAncienneBase(ancien, QStringLiteral("QORDA-2009-06-06"));
    // This name shares the .tmp ending with some of the work files but is none of theirs, so a
    // cleaning by pattern such as *.tmp would be caught.
    const QString autre = dir.filePath(QStringLiteral("NOTES.tmp"));
    // The first four names are built from newyear's target, the last two are fixed names in the
    // same folder. They are looked for once both commands have run, so a failure does not say
    // which command should have removed the file.
    const QStringList restes = {
        suivant + QStringLiteral(".newyear"),     suivant + QStringLiteral(".newyear-journal"),
        suivant + QStringLiteral(".newyear.tmp"), suivant + QStringLiteral(".newyear.tmp-journal"),
        dir.filePath(QStringLiteral("NEW.MDB")),  dir.filePath(QStringLiteral("NEW.MDB-journal"))};
    for (const QString& r : restes + QStringList{autre}) {
        qtest::writeFile(r, "left by a killed run");
    }
    CliResult s =
        runCli({QStringLiteral("newyear"), source.chemin(), suivant, QStringLiteral("2010")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    s = runCli({QStringLiteral("convert"), ancien});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    for (const QString& r : restes) {
        EXPECT_FALSE(QFileInfo::exists(r)) << r.toStdString();
    }
    EXPECT_EQ(qtest::fileBytes(autre), QByteArray("left by a killed run"));
    EXPECT_EQ(ValeurDe(suivant, "select qt31dec from articles").toDouble(), 3010.0);
    EXPECT_EQ(runCli({QStringLiteral("check"), suivant}).code, 0);
    EXPECT_EQ(runCli({QStringLiteral("check"), ancien}).code, 0);
}

// A file made before the keys were enforced keeps every row: converted whole, opened, and its
// duplicates named by check.
TEST(CliFichiers, DuplicateKeysAreKeptAndNamed) {
    QTemporaryDir dir;
    const QString ancien = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    CreerAncienneBase(ancien, QStringLiteral("QORDA-2009-06-06"));
    // Each insert repeats the lowest key of its table with other contents: DOUBLON as designation,
    // or 1 as quantity and price. The two rows share a key without being copies of each other, so
    // losing either one would lose data.
    ExecuterSur(ancien, "insert into articles (code_art,designation) select code_art,'DOUBLON' "
                        "from articles where code_art=(select min(code_art) from articles);"
                        "insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) select "
                        "num_mvt,code_art,nat_op,date_op,1,1 from stock where num_mvt=(select "
                        "min(num_mvt) from stock)");
    const QString articles = ValeurDe(ancien, "select count(*) from articles");
    const QString mouvements = ValeurDe(ancien, "select count(*) from stock");
    const QString code = ValeurDe(ancien, "select min(code_art) from articles");
    const QString num = ValeurDe(ancien, "select min(num_mvt) from stock");
    CliResult s = runCli({QStringLiteral("convert"), ancien});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_EQ(ValeurDe(ancien, "select count(*) from articles"), articles);
    EXPECT_EQ(ValeurDe(ancien, "select count(*) from stock"), mouvements);
    s = runCli({QStringLiteral("check"), ancien, QStringLiteral("--json")});
    EXPECT_EQ(s.code, 0) << s.err.toStdString();
    // With a lowest code of 1, the first text would be ARTICLES CODE_ART 1 (2 rows). It is looked
    // for on stderr, after the words "duplicate key", and in the JSON on stdout; the exit code
    // stays 0 because duplicates are told, not refused.
    for (const QString& d : {QStringLiteral("ARTICLES CODE_ART %1 (2 rows)").arg(code),
                             QStringLiteral("STOCK NUM_MVT %1 (2 rows)").arg(num)}) {
        EXPECT_TRUE(s.err.contains(QStringLiteral("duplicate key ") + d)) << s.err.toStdString();
        EXPECT_TRUE(s.out.contains(d)) << s.out.toStdString();
    }
    // Where the rows allow it, the converted file enforces its keys.
    EXPECT_EQ(ValeurDe(ancien, "select count(*) from sqlite_master where name in "
                               "('fournisseur_code','FACTURES_CODE')"),
              QStringLiteral("2"));
}

// The steps build on one another: the file converted first is the source of the new year, and the
// new year's file is the one whose users are then listed and changed. Moving a step breaks those
// after it.
TEST(CliFichiers, ConvertNewYearUsersPasswd) {
    QTemporaryDir dir;
    const QString ancien = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    CreerAncienneBase(ancien, QStringLiteral("QORDA-2009-06-06"));
    CliResult s = runCli({QStringLiteral("convert"), ancien});
    EXPECT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, ancien + QStringLiteral(": QORDA-2009-06-06 -> QORDA-2009-07-26\n"));
    EXPECT_TRUE(QFileInfo::exists(ancien + QStringLiteral(".bak.1")));
    s = runCli({QStringLiteral("convert"), ancien});
    EXPECT_EQ(s.code, 0);
    EXPECT_TRUE(s.out.contains(QStringLiteral("nothing done")));
    const QString inconnu = dir.filePath(QStringLiteral("INCONNU.MDB"));
    CreerAncienneBase(inconnu, QStringLiteral("QORDA-1999-01-01"));
    // The bytes are taken before the run because a refusal must leave the file exactly as it was,
    // not merely readable.
    const QByteArray avant = qtest::fileBytes(inconnu);
    EXPECT_EQ(runCli({QStringLiteral("convert"), inconnu}).code, 2);
    EXPECT_EQ(qtest::fileBytes(inconnu), avant);

    // Year 2008: QT 10 at 2 (value 20), +5 at 3, -4 at 2 for article 1.
    const QString suivant = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    // The year asked for is the file's own, not a later one, so it is refused. No target may be
    // left behind either: the next call names the same one without --force and expects 0.
    EXPECT_EQ(runCli({QStringLiteral("newyear"), ancien, suivant, QStringLiteral("2008")}).code, 2);
    s = runCli({QStringLiteral("newyear"), ancien, suivant, QStringLiteral("2009")});
    EXPECT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_EQ(ValeurDe(suivant, "select gestion from options"), QStringLiteral("2009"));
    // 10 + 5 - 4 = 11. The movements are summed up in this opening quantity, and the new file's
    // stock table starts empty.
    EXPECT_EQ(ValeurDe(suivant, "select qt31dec from articles where code_art=1").toDouble(), 11.0);
    EXPECT_EQ(ValeurDe(suivant, "select count(*) from stock"), QStringLiteral("0"));
    EXPECT_EQ(runCli({QStringLiteral("newyear"), ancien, suivant, QStringLiteral("2009")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("newyear"), ancien, suivant, QStringLiteral("2009"),
                      QStringLiteral("--force")})
                  .code,
              0);

    s = runCli({QStringLiteral("users"), suivant});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.out, QStringLiteral("ADMIN A\nMAGASINIER C\n"));
    // The name is given in lower case and the row is read back as ADMIN, so the user is found
    // whatever the case. The new password comes on stdin, ended by a line break, and not among the
    // arguments.
    s = runCli({QStringLiteral("passwd"), suivant, QStringLiteral("admin")},
               {.input = "nouveau\n"});
    EXPECT_EQ(s.code, 0) << s.err.toStdString();
    const QString stocke = ValeurDe(suivant, "select password from users where username='ADMIN'");
    // This prefix marks an encoded Argon2id hash, so the password is not stored as typed. The hash
    // must not be echoed on stdout either.
    EXPECT_TRUE(stocke.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(s.out.contains(stocke));
    // A password is supplied here too, so that code 2 comes from the unknown name and not from
    // missing input.
    EXPECT_EQ(
        runCli({QStringLiteral("passwd"), suivant, QStringLiteral("personne")}, {.input = "x\n"})
            .code,
        2);
}

} // namespace
