// Access files of every layout imported and converted: the same tables and rows as the same
// data converted from SQLite, nothing left beside the target, the source never written.

#include "JetCommun.h"
#include "TestDirs.h"
#include "UConversion.h"
#include "UImportAccess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The template a management file is made from. The tests also use it as a reference for the index
// definitions and as a sample of a file that is already SQLite.
QString Modele() {
    return qtest::binDir() + QStringLiteral("/fc.new");
}

// Returned by value, so a test can add to its own copy, as the cancelling test does with its
// progress callback, without changing the options of the others.
TOptionsImport Options() {
    TOptionsImport o;
    o.modele = Modele();
    return o;
}

// Compares the rows of the listed tables only. A table that exists in `obtenu` but not in the list
// goes unnoticed here, so callers that care about extra tables compare the table names themselves.
void MemesTables(const QString& attendu, const QString& obtenu, const QStringList& tables) {
    for (const QString& t : tables) {
        // The journal tells the file's own story (converted, or imported from the Access
        // file, and when): nothing the two ways must share.
        if (t.compare(QLatin1String("journal"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("registre"), Qt::CaseInsensitive) == 0) {
            continue;
        }
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(Lignes(obtenu, t), Lignes(attendu, t));
    }
}

// One older layout in two forms: the Access fixture, the SQL script that builds the same data in
// SQLite, and the version the import must report for the source.
struct Couche {
    const char* jet;
    const char* script;
    const char* version;
};
const Couche kCouches[] = {
    {"v20081101.mdb", "v20081101.sql", "QORDA-2008-11-01"},
    {"v20090501.mdb", "v20090501.sql", "QORDA-2009-05-01"},
    {"v20090606.mdb", "v20090606.sql", "QORDA-2009-06-06"},
};

} // namespace

// Two routes from the same data must meet: script to SQLite to ConvertirAncienneBase on one side,
// Access file to ImporterAccess on the other. The converted SQLite file serves as the expected
// result.
TEST(ImportAccess, OlderLayoutsGiveWhatTheSqliteConversionGives) {
    qtest::ScopedHome home;
    for (const Couche& c : kCouches) {
        SCOPED_TRACE(c.version);
        QTemporaryDir dir;
        const QString sqlite = dir.filePath(QStringLiteral("SQLITE.MDB"));
        SqliteDepuisScript(QString::fromLatin1(c.script), sqlite);
        ASSERT_TRUE(ConvertirAncienneBase(sqlite, {}, Modele()));

        const QString source = dir.filePath(QStringLiteral("ANCIEN.MDB"));
        // The source is a copy in the test's own folder, so the listing at the end would also show
        // anything the import left beside the source, not just beside the target.
        ASSERT_TRUE(QFile::copy(Fixture(QString::fromLatin1(c.jet)), source));
        const QByteArray avant = qtest::fileBytes(source);
        const QString cible = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
        const TImportAccess r = ImporterAccess(source, cible, Options());
        ASSERT_EQ(r.code, impOk) << r.raison.toStdString();
        EXPECT_EQ(r.version, QString::fromLatin1(c.version));
        EXPECT_EQ(r.format, QStringLiteral("Jet 4 (Access 2000-2003)"));

        // Of the three versions only QORDA-2009-06-06 ends in 6. A layout added to kCouches whose
        // version also ends in 6 would be taken for this one.
        const bool derniere = QString::fromLatin1(c.version).endsWith(u'6');
        QStringList tables = TablesDe(sqlite);
        if (derniere) {
            // Its obsolete menus tables are kept as they are.
            tables << QStringLiteral("menu_hospitalise") << QStringLiteral("menus");
            // The two names were appended at the end, and comparing string lists depends on the
            // order.
            tables.sort();
        }
        EXPECT_EQ(TablesDe(cible), tables);
        // The list comes from the SQLite side, so the two obsolete tables kept by the import are
        // checked by name above but their rows are not compared.
        MemesTables(sqlite, cible, TablesDe(sqlite));
        EXPECT_EQ(Valeur(cible, QStringLiteral("select version from version")),
                  QStringLiteral("QORDA-2009-07-26"));
        // Its journal ends with its import, naming the Access file.
        EXPECT_EQ(Valeur(cible, QStringLiteral("select action || ' ' || apres from journal "
                                               "order by num desc limit 1")),
                  QStringLiteral("import {\"depuis\":\"") + source + QStringLiteral("\"}"));
        // Spot checks that the comparison is not between two empty files.
        EXPECT_EQ(Valeur(cible, QStringLiteral("select count(*) from stock where nat_op in "
                                               "(10,22)")),
                  QStringLiteral("6"));
        EXPECT_EQ(Valeur(cible, QStringLiteral("select designation from articles where "
                                               "code_art=4")),
                  QStringLiteral("زيت الزيتون"));
        // The expected count depends on the layout: one row for QORDA-2009-06-06, three for the
        // two older ones.
        EXPECT_EQ(Valeur(cible, QStringLiteral("select count(*) from menu_liste")),
                  QString::number(derniere ? 1 : 3));

        for (const TBilanTable& t : r.tables) {
            EXPECT_EQ(t.ecrites, t.lues) << t.nom.toStdString();
        }
        EXPECT_EQ(qtest::fileBytes(source), avant);
        // The only backup is that of the SQLite file, made by its conversion in place. The import
        // writes to a separate target and so adds one file, DOS1_2008.MDB.
        EXPECT_EQ(Contenu(dir.path()),
                  (QStringList{QStringLiteral("ANCIEN.MDB"), QStringLiteral("DOS1_2008.MDB"),
                               QStringLiteral("SQLITE.MDB"), QStringLiteral("SQLITE.MDB.bak.1")}));
    }
}

// The scripts here already build the current layout, so the SQLite side is compared as it stands,
// without a conversion and without a backup.
TEST(ImportAccess, CurrentLayoutKeepsEveryRowAndCarriesUnknownTables) {
    qtest::ScopedHome home;
    // The Access 97 file holds the same data in the Arabic code page, which its own script
    // applies after the common one.
    struct Cas {
        const char* jet;
        QStringList scripts;
        const char* format;
    };
    const Cas cas[] = {
        {"courante.mdb", {QStringLiteral("courante.sql")}, "Jet 4 (Access 2000-2003)"},
        {"courante97.mdb",
         {QStringLiteral("courante.sql"), QStringLiteral("acces97/courante.sql")},
         "Jet 3 (Access 97)"},
        // The same whose STOCK and fournisseur rows keep the slots of deleted columns.
        {"supprimees97.mdb",
         {QStringLiteral("courante.sql"), QStringLiteral("acces97/courante.sql")},
         "Jet 3 (Access 97)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.jet);
        QTemporaryDir dir;
        const QString sqlite = dir.filePath(QStringLiteral("SQLITE.MDB"));
        // The scripts run on the same file in list order. The Access 97 one changes what the
        // common one has made, so it has to come second.
        for (const QString& script : c.scripts) {
            SqliteDepuisScript(script, sqlite);
        }
        const QString cible = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
        const TImportAccess r =
            ImporterAccess(Fixture(QString::fromLatin1(c.jet)), cible, Options());
        ASSERT_EQ(r.code, impOk) << r.raison.toStdString();
        EXPECT_EQ(r.format, QString::fromLatin1(c.format));
        MemesTables(sqlite, cible, TablesDe(sqlite));
        // The template's own tables stay; the unknown one comes with its columns.
        EXPECT_TRUE(TablesDe(cible).contains(QStringLiteral("articles_organisme_1")));
        // The copy drops the indexes and makes them again: every one of the template's is
        // back, with its own definition.
        const QString index = QStringLiteral(
            "select group_concat(name || ':' || sql, ';') from (select name, sql from "
            "sqlite_master where type='index' and sql is not null order by name)");
        // The query joins name and definition of each index, sorted by name, into one string, so a
        // lost, added or altered index breaks the equality. Indexes that SQLite makes itself for
        // constraints have no sql and are left out.
        EXPECT_EQ(Valeur(cible, index), Valeur(Modele(), index));
        // If neither file had an index, both strings would be empty and equal; naming one that
        // must be there rules that out.
        EXPECT_TRUE(Valeur(cible, index).contains(QStringLiteral("STOCK_ARTICLE_JOUR")));
        // CAISSE is not in the template, so its definition is built from the Access columns.
        // SQLite accepts type names such as CURRENCY or YESNO as declared, which lets the original
        // types stay readable in the schema.
        EXPECT_EQ(
            Valeur(cible, QStringLiteral("select sql from sqlite_master where name='CAISSE'")),
            QStringLiteral("CREATE TABLE \"CAISSE\" (\"NUMERO\" INTEGER,\"JOUR\" DATE,"
                           "\"MONTANT\" CURRENCY,\"TAUX\" SINGLE,\"RANG\" BYTE,\"REGLE\" YESNO,"
                           "\"NOTE\" LONGTEXT,\"LIBELLE\" TEXT(20))"));
        // Each table becomes "name read/written", so STOCK with nine rows read and nine written
        // gives "STOCK 9/9". Joining them checks the order of the report as well, with the unknown
        // table last.
        QStringList bilan;
        for (const TBilanTable& t : r.tables) {
            bilan << QStringLiteral("%1 %2/%3").arg(t.nom).arg(t.lues).arg(t.ecrites);
            if (t.nom == QLatin1String("CAISSE")) {
                EXPECT_TRUE(t.note.contains(QStringLiteral("inconnue"))) << t.note.toStdString();
            }
        }
        EXPECT_EQ(bilan.join(u','),
                  QStringLiteral("Articles 5/5,STOCK 9/9,fournisseur 2/2,FACTURES 2/2,etat_mensuel "
                                 "2/2,categories 3/3,menu_menu 2/2,menu_effect 3/3,menu_liste 2/2,"
                                 "menu_liste_defaut 1/1,options 1/1,organismes 1/1,users 2/2,"
                                 "version 1/1,CAISSE 3/3"));
    }
}

// Each bad source goes through both entry points, import to a new target and conversion in place.
// Both must refuse, leave the source's bytes alone and add no file to the folder.
TEST(ImportAccess, BadSourcesAreRefusedAndLeaveNothing) {
    qtest::ScopedHome home;
    const QByteArray courante = qtest::fileBytes(Fixture(QStringLiteral("courante.mdb")));
    QByteArray pages = courante;
    // Every page after the header overwritten: the catalogue cannot be found.
    for (qsizetype i = 4096; i < pages.size(); ++i) {
        // The cast keeps the low byte, so the filler varies with the position: 0xA5 at 4096, then
        // 0xA2 at 4097 (28679 ends in 0x07, and 0xA5 ^ 0x07 is 0xA2). The header page stays, so
        // the file still passes for Jet.
        pages[i] = char(0xA5 ^ (i * 7));
    }
    const QByteArray sqlite = qtest::fileBytes(Modele());
    struct Cas {
        const char* nom;
        QByteArray octets;
        const char* raison;
    };
    // Each reason is a fragment looked for in the full message, so text around it, such as a path,
    // may change without breaking the test.
    const Cas cas[] = {
        {"truncated", courante.left(3000), "fichier Access endommagé"},
        {"overwritten pages", pages, "fichier Access endommagé"},
        {"other application", qtest::fileBytes(Fixture(QStringLiteral("autre.mdb"))),
         "fichier Access d'une autre application (ni table STOCK ni table ARTICLES)"},
        {"text", QByteArray("DATABASENAME=C:\\QORDA\\DOS1_2009.MDB\r\n"),
         "ni un fichier de gestion (SQLite) ni un fichier Access (Jet)"},
        {"empty", QByteArray(), "ni un fichier de gestion (SQLite) ni un fichier Access (Jet)"},
        {"sqlite", sqlite, "c'est déjà un fichier de gestion (SQLite)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("SOURCE.MDB"));
        qtest::writeFile(source, c.octets);
        const TImportAccess r =
            ImporterAccess(source, dir.filePath(QStringLiteral("CIBLE.MDB")), Options());
        EXPECT_EQ(r.code, impRefuse);
        EXPECT_TRUE(r.raison.contains(QString::fromUtf8(c.raison))) << r.raison.toStdString();
        EXPECT_EQ(Contenu(dir.path()), QStringList{QStringLiteral("SOURCE.MDB")});
        EXPECT_EQ(qtest::fileBytes(source), c.octets);

        // Stays empty unless a backup was made: a refused conversion must not report a backup path
        // that does not exist.
        QString bak;
        const TImportAccess conv = ConvertirAccess(source, Options(), &bak);
        EXPECT_EQ(conv.code, impRefuse);
        EXPECT_TRUE(bak.isEmpty());
        EXPECT_EQ(Contenu(dir.path()), QStringList{QStringLiteral("SOURCE.MDB")});
        EXPECT_EQ(qtest::fileBytes(source), c.octets);
    }
}

// The source is a good one that imports elsewhere in these tests, so the existing target is the
// only ground for refusal.
TEST(ImportAccess, AnExistingTargetIsNeverReplaced) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString cible = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    qtest::writeFile(cible, "déjà là");
    const TImportAccess r =
        ImporterAccess(Fixture(QStringLiteral("courante.mdb")), cible, Options());
    EXPECT_EQ(r.code, impRefuse);
    EXPECT_TRUE(r.raison.contains(QStringLiteral("existe déjà"))) << r.raison.toStdString();
    EXPECT_EQ(qtest::fileBytes(cible), QByteArray("déjà là"));
    EXPECT_EQ(Contenu(dir.path()), QStringList{QStringLiteral("DOS1_2009.MDB")});
}

TEST(ImportAccess, CancellingTheReadingLeavesNothing) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    TOptionsImport o = Options();
    int appels = 0;
    // Returning false asks the import to stop. Calls one and two return true, the third false; the
    // count of exactly 3 afterwards shows that the callback is not called again once it has
    // refused.
    o.avance = [&](const QString&, qint64, qint64) { return ++appels < 3; };
    const TImportAccess r = ImporterAccess(Fixture(QStringLiteral("courante.mdb")),
                                           dir.filePath(QStringLiteral("DOS1_2009.MDB")), o);
    // Cancelling has no code of its own: it comes back as impRefuse, like a source that is turned
    // down.
    EXPECT_EQ(r.code, impRefuse);
    EXPECT_EQ(appels, 3);
    EXPECT_TRUE(Contenu(dir.path()).isEmpty()) << Contenu(dir.path()).join(u' ').toStdString();
}

TEST(ImportAccess, ConvertingInPlaceKeepsTheAccessBytesAsBackup) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    const QByteArray jet = qtest::fileBytes(Fixture(QStringLiteral("v20090606.mdb")));
    qtest::writeFile(fichier, jet);
    // The first backup name is taken, so the conversion has to move on to .bak.2 rather than
    // overwrite an earlier backup.
    qtest::writeFile(fichier + QStringLiteral(".bak.1"), "older backup");
    QString bak;
    const TImportAccess r = ConvertirAccess(fichier, Options(), &bak);
    ASSERT_EQ(r.code, impOk) << r.raison.toStdString();
    EXPECT_EQ(bak, fichier + QStringLiteral(".bak.2"));
    // The backup is the Access file byte for byte, while the original name now opens as a
    // management file in the current layout.
    EXPECT_EQ(qtest::fileBytes(bak), jet);
    EXPECT_EQ(Valeur(fichier, QStringLiteral("select version from version")),
              QStringLiteral("QORDA-2009-07-26"));
    EXPECT_EQ(Contenu(dir.path()),
              (QStringList{QStringLiteral("DOS1_2008.MDB"), QStringLiteral("DOS1_2008.MDB.bak.1"),
                           QStringLiteral("DOS1_2008.MDB.bak.2")}));
}

// The fixture is described where it lies, without a copy. `gestion` and the layout version are
// separate facts: this file is for 2008 although its layout dates from 2009.
TEST(ImportAccess, DescribesAnAccessFileWithoutWritingBesideIt) {
    qtest::ScopedHome home;
    const TDescriptionAccess d = DecrireAccess(Fixture(QStringLiteral("v20090501.mdb")));
    ASSERT_TRUE(d.lisible) << d.raison.toStdString();
    EXPECT_EQ(d.version, QStringLiteral("QORDA-2009-05-01"));
    EXPECT_EQ(d.gestion, QStringLiteral("2008"));
    EXPECT_TRUE(d.versionConnue);
    const TDescriptionAccess a = DecrireAccess(Fixture(QStringLiteral("autre.mdb")));
    EXPECT_FALSE(a.lisible);
    EXPECT_TRUE(a.raison.contains(QStringLiteral("autre application")));
}

// The same fixture is treated differently by the two entry points: import keeps an incomplete
// target and says so, while conversion in place refuses, since it would replace the only file the
// user works with.
TEST(ImportAccess, ARowTheManagementFileRefusesIsCountedNotLostSilently) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString cible = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    const TImportAccess r =
        ImporterAccess(Fixture(QStringLiteral("doublons.mdb")), cible, Options());
    EXPECT_EQ(r.code, impIncomplet) << r.raison.toStdString();
    QStringList bilan;
    for (const TBilanTable& t : r.tables) {
        bilan << QStringLiteral("%1 %2/%3").arg(t.nom).arg(t.lues).arg(t.ecrites);
    }
    // "users 2/1" means two rows read and one written. The other tables are complete, so this
    // single row is what turns the result into impIncomplet.
    EXPECT_EQ(bilan.join(u','), QStringLiteral("version 1/1,options 1/1,users 2/1,ARTICLES 1/1"));
    // The count in the file itself must agree with the number reported as written.
    EXPECT_EQ(Valeur(cible, QStringLiteral("select count(*) from users")), QStringLiteral("1"));

    // In place, the Access file would be put aside with a row missing: nothing is done.
    const QString fichier = dir.filePath(QStringLiteral("DOS2_2009.MDB"));
    const QByteArray jet = qtest::fileBytes(Fixture(QStringLiteral("doublons.mdb")));
    qtest::writeFile(fichier, jet);
    const TImportAccess c = ConvertirAccess(fichier, Options());
    EXPECT_EQ(c.code, impRefuse);
    EXPECT_TRUE(c.raison.contains(QStringLiteral("fichier laissé tel quel")));
    EXPECT_EQ(qtest::fileBytes(fichier), jet);
    // DOS1_2009.MDB is left from the import above. The refused conversion adds neither a .bak.1
    // nor a half-made file.
    EXPECT_EQ(Contenu(dir.path()),
              (QStringList{QStringLiteral("DOS1_2009.MDB"), QStringLiteral("DOS2_2009.MDB")}));
}
