// qorda-cli import, check and convert on Access files, run as the program they are.

#include "CliProcess.h"
#include "JetCommun.h"
#include "TestDirs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qtest::CliResult;
using qtest::runCli;

} // namespace

// A first import has to succeed and report table by table; a second one onto the same target has
// to be refused without touching what the first one wrote.
TEST(CliAccess, ImportWritesOnceAndSummarisesEveryTable) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString cible = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    const CliResult s =
        runCli({QStringLiteral("import"), Fixture(QStringLiteral("v20090501.mdb")), cible});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    const QStringList lignes = s.out.split(u'\n', Qt::SkipEmptyParts);
    // One line per table of the Access file, then the result.
    ASSERT_EQ(lignes.size(), 11) << s.out.toStdString();
    // simplified() collapses the column padding to single blanks, so the name and the counts are
    // checked without fixing the column widths.
    EXPECT_EQ(lignes[3].simplified(), QStringLiteral("stock 6 read 6 written"));
    EXPECT_EQ(lignes[6].simplified(),
              QStringLiteral("menus 3 read 3 written (reprise dans menu_menu et menu_effect)"));
    EXPECT_TRUE(lignes.last().startsWith(cible + QStringLiteral(": written from ")));
    EXPECT_TRUE(lignes.last().endsWith(QStringLiteral("layout QORDA-2009-05-01)")));

    // Taken between the two runs. The second import reads a different fixture, so a target
    // rewritten from it would not compare equal to these bytes.
    const QByteArray avant = qtest::fileBytes(cible);
    const CliResult deux =
        runCli({QStringLiteral("import"), Fixture(QStringLiteral("courante.mdb")), cible});
    EXPECT_EQ(deux.code, 2);
    EXPECT_TRUE(deux.err.contains(QStringLiteral("existe déjà"))) << deux.err.toStdString();
    EXPECT_EQ(qtest::fileBytes(cible), avant);
}

// A row that cannot be written does not undo the import: the target is kept, the output counts the
// row as missing, and exit code 1 tells the caller that the result is incomplete.
TEST(CliAccess, ImportExitsOneAndNamesTheMissingRows) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString cible = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    const CliResult s =
        runCli({QStringLiteral("import"), Fixture(QStringLiteral("doublons.mdb")), cible});
    EXPECT_EQ(s.code, 1) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("written  MISSING 1"))) << s.out.toStdString();
    EXPECT_TRUE(QFile::exists(cible));
}

// What a file is decides the exit code and the one line told, whatever the command; the file
// is left as it was, and libmdb's own warnings on a damaged file stay off the terminal.
TEST(CliAccess, EachStateHasOneCodeAndOneLineForEveryCommand) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString texte = dir.filePath(QStringLiteral("NOTES.MDB"));
    qtest::writeFile(texte, "pas une base");
    const QByteArray courante = qtest::fileBytes(Fixture(QStringLiteral("courante.mdb")));
    const QString tronque = dir.filePath(QStringLiteral("TRONQUE.MDB"));
    // 3000 bytes end inside the first 4096-byte page of this Jet 4 file, so not even the header
    // page is whole.
    qtest::writeFile(tronque, courante.left(3000));
    const QString milieu = dir.filePath(QStringLiteral("MILIEU.MDB"));
    // 20000 bytes hold four whole pages (16384 bytes) and 3616 bytes of a fifth: the header is
    // intact and the damage only shows further on.
    qtest::writeFile(milieu, courante.left(20000));
    // The same file said to be of Access 2007 (the version byte of the header).
    QByteArray ace = courante;
    ace[0x14] = 0x02;
    const QString recent = dir.filePath(QStringLiteral("RECENT.ACCDB"));
    qtest::writeFile(recent, ace);
    struct Cas {
        QString source;
        int code;
        const char* message;
    };
    // Code 3 goes with a path that is absent or a kind of file the commands do not take, code 4
    // with an Access file whose content is cut short.
    const Cas cas[] = {
        {Fixture(QStringLiteral("autre.mdb")), 3, "an Access file of another application"},
        {recent, 3, "an Access file of a newer format (ACE)"},
        {Fixture(QStringLiteral("access/delColTestV2000.mdb")), 3,
         "earlier program's tables but no layout version"},
        {texte, 3, "not a management file (not an SQLite database)"},
        {tronque, 4, "the Access file is damaged, truncated or encrypted"},
        {milieu, 4, "the Access file is damaged, truncated or encrypted"},
        {dir.filePath(QStringLiteral("ABSENT.MDB")), 3, "no such file"},
    };
    const QString cible = dir.filePath(QStringLiteral("CIBLE.MDB"));
    for (const Cas& c : cas) {
        // An absent source gives an empty array, which also turns off the comparison after the
        // commands: ABSENT.MDB has no bytes to preserve.
        const QByteArray avant =
            QFile::exists(c.source) ? qtest::fileBytes(c.source) : QByteArray();
        // Seven sources by four commands make 28 runs. Only import names a target; convert works
        // on the source itself, so the byte comparison after this loop matters most for it.
        for (const QStringList& commande :
             {QStringList{QStringLiteral("import"), c.source, cible},
              QStringList{QStringLiteral("convert"), c.source},
              QStringList{QStringLiteral("check"), c.source},
              QStringList{QStringLiteral("sheet"), c.source, QStringLiteral("05/03/2008")}}) {
            SCOPED_TRACE(commande.join(u' ').toStdString());
            const CliResult s = runCli(commande);
            EXPECT_EQ(s.code, c.code) << s.err.toStdString();
            EXPECT_TRUE(
                s.err.startsWith(QStringLiteral("qorda-cli: ") + c.source + QStringLiteral(": ")));
            EXPECT_EQ(s.err.count(u'\n'), 1);
            EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.message))) << s.err.toStdString();
            // Checked after each run because the target path is shared: a file left by one import
            // could make the next one stop at the existing target instead of at its source.
            EXPECT_FALSE(QFile::exists(cible));
        }
        if (!avant.isEmpty()) {
            EXPECT_EQ(qtest::fileBytes(c.source), avant);
        }
    }
    // Only the four sources written above may remain: no backup from convert, no CIBLE.MDB, and no
    // ABSENT.MDB created by opening a path that does not exist.
    EXPECT_EQ(Contenu(dir.path()),
              (QStringList{QStringLiteral("MILIEU.MDB"), QStringLiteral("NOTES.MDB"),
                           QStringLiteral("RECENT.ACCDB"), QStringLiteral("TRONQUE.MDB")}));
}

TEST(CliAccess, CheckSaysWhatItIsThenConvertMakesItAManagementFile) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("GESTION.MDB"));
    const QByteArray jet = qtest::fileBytes(Fixture(QStringLiteral("v20090606.mdb")));
    qtest::writeFile(fichier, jet);

    const CliResult check = runCli({QStringLiteral("check"), fichier});
    // Code 6 sets an Access file that can be converted apart from a management file, which gives 0
    // below. The description goes to standard output, the advice to run convert to standard error.
    EXPECT_EQ(check.code, 6);
    EXPECT_EQ(check.out, fichier + QStringLiteral(": Access file of the earlier program (Jet 4 "
                                                  "(Access 2000-2003))\nversion: "
                                                  "QORDA-2009-06-06\ngestion: 2008\n"));
    EXPECT_TRUE(check.err.contains(QStringLiteral("qorda-cli convert ") + fichier))
        << check.err.toStdString();

    const CliResult conv = runCli({QStringLiteral("convert"), fichier});
    ASSERT_EQ(conv.code, 0) << conv.err.toStdString();
    EXPECT_TRUE(conv.out.contains(QStringLiteral("QORDA-2009-06-06 -> QORDA-2009-07-26")));
    // The backup must hold the Access bytes read before the first command, which also shows that
    // check did not alter the file.
    EXPECT_EQ(qtest::fileBytes(fichier + QStringLiteral(".bak.1")), jet);

    const CliResult apres = runCli({QStringLiteral("check"), fichier});
    EXPECT_EQ(apres.code, 0) << apres.err.toStdString();
    EXPECT_TRUE(apres.out.startsWith(QStringLiteral("version: QORDA-2009-07-26\n")));

    // The figures of the day are those of the same data converted from SQLite.
    const QString sqlite = dir.filePath(QStringLiteral("SQLITE.MDB"));
    // The second file starts as SQLite with the same layout and goes through the same command, so
    // any difference in the figures comes from reading the Access file.
    SqliteDepuisScript(QStringLiteral("v20090606.sql"), sqlite);
    ASSERT_EQ(runCli({QStringLiteral("convert"), sqlite}).code, 0);
    for (const char* commande : {"sheet", "month", "menu"}) {
        SCOPED_TRACE(commande);
        const CliResult a = runCli({QString::fromLatin1(commande), fichier,
                                    QStringLiteral("05/03/2008"), QStringLiteral("--json")});
        const CliResult b = runCli({QString::fromLatin1(commande), sqlite,
                                    QStringLiteral("05/03/2008"), QStringLiteral("--json")});
        EXPECT_EQ(a.code, 0) << a.err.toStdString();
        // Guards the comparison below: two empty or nearly empty outputs would be equal too.
        EXPECT_GT(a.out.size(), 20);
        EXPECT_EQ(a.out, b.out);
    }
}

// This fixture already has the layout that convert leads to, yet check still answers 6: the code
// depends on the file being an Access one, not only on its version.
TEST(CliAccess, AnAccess97FileIsCheckedAndImportedInItsCodePage) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString source = Fixture(QStringLiteral("courante97.mdb"));
    const CliResult check = runCli({QStringLiteral("check"), source});
    EXPECT_EQ(check.code, 6);
    EXPECT_EQ(check.out, source + QStringLiteral(": Access file of the earlier program (Jet 3 "
                                                 "(Access 97))\nversion: QORDA-2009-07-26\n"
                                                 "gestion: 2009\n"));

    const QString cible = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    const CliResult s = runCli({QStringLiteral("import"), source, cible});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.endsWith(cible + QStringLiteral(": written from ") + source +
                               QStringLiteral(" (Jet 3 (Access 97), layout QORDA-2009-07-26)\n")))
        << s.out.toStdString();
    // The Arabic name is the telling one: a reader that took the bytes for a Western code page
    // could still get "Sétif" right, but not this text.
    EXPECT_EQ(Valeur(cible, QStringLiteral("select designation from articles where code_art=4")),
              QStringLiteral("زيت الزيتون"));
    EXPECT_EQ(Valeur(cible, QStringLiteral("select faita from options")), QStringLiteral("Sétif"));
}
