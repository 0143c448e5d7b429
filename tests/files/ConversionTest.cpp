/*
 * Builds management files in three older layouts, converts them in place and reads the result back
 * with SQL. The parameterised test runs once for a layout and branches on its version, because the
 * layouts held different tables and the expected figures differ. The two plain tests look at what
 * a conversion leaves beside the file: numbered backups when it succeeds, nothing when it refuses
 * the version. Each test works in its own temporary folder, so backup numbers start at 1 and no
 * run sees another's files.
 */
#include "AnciennesBases.h"
#include "TestDirs.h"
#include "UCVFichiers.h"
#include "UConversion.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Modele() {
    return qtest::binDir() + QStringLiteral("/fc.new");
}

// The parameter is the version text of the old layout. It goes to CreerAncienneBase to choose what
// to build, and decides which expectations apply.
class Conversion : public ::testing::TestWithParam<const char*> {};

// Every row of every table an older file had is in the converted file, in the current layout.
TEST_P(Conversion, EveryRowIsCarried) {
    const QString version = QString::fromLatin1(GetParam());
    // Two flags separate three layouts: QORDA-2009-05-01 sets neither, so it goes through the
    // whole body, while the oldest skips the last block and the newest returns early.
    const bool oldest = version == QLatin1String("QORDA-2008-11-01");
    const bool lastOld = version == QLatin1String("QORDA-2009-06-06");
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    CreerAncienneBase(chemin, version);
    ASSERT_TRUE(ConvertirAncienneBase(chemin, {}, Modele()));
    const auto v = [&](const char* sql) { return ValeurDe(chemin, QString::fromLatin1(sql)); };

    EXPECT_EQ(v("select version from version"), QStringLiteral("QORDA-2009-07-26"));
    EXPECT_EQ(v("select count(*) from articles"), QStringLiteral("3"));
    EXPECT_EQ(v("select count(*) from users"), QStringLiteral("2"));
    EXPECT_EQ(v("select password from users where username='ADMIN'"), QStringLiteral("SECRET"));
    EXPECT_EQ(v("select count(*) from fournisseur"), QStringLiteral("2"));
    EXPECT_EQ(v("select rsociale from fournisseur where code_four=1"), QStringLiteral("SARL"));
    EXPECT_EQ(v("select count(*) from factures"), QStringLiteral("1"));
    // Movements: codes 10 and 22 only, order and delivery columns filled from the day.
    EXPECT_EQ(v("select count(*) from stock"), QStringLiteral("4"));
    // group_concat takes rows as they arrive, so the inner select sorts them by movement number
    // first.
    EXPECT_EQ(v("select group_concat(nat_op) from (select nat_op from stock order by num_mvt)"),
              QStringLiteral("10,22,10,22"));
    // The four conditions are joined by "and": one row failing any of them brings the count down
    // to 3.
    EXPECT_EQ(v("select count(*) from stock where num_bc=0 and num_bl=0 and date_bc=date_op "
                "and date_bl=date_op"),
              QStringLiteral("4"));
    EXPECT_EQ(v("select obs from stock where num_mvt=1"), QStringLiteral("ENTREE"));
    // Only a non-zero value is asked for here, since the number itself depends on the layout: 2
    // for the newest, 1 for the two others.
    EXPECT_EQ(v("select count(*) from options where organisme<>0"), QStringLiteral("1"));
    if (lastOld) {
        EXPECT_EQ(v("select organisme from options"), QStringLiteral("2"));
        EXPECT_EQ(v("select count(*) from categories"), QStringLiteral("2"));
        EXPECT_EQ(v("select count(*) from menu_menu"), QStringLiteral("1"));
        EXPECT_EQ(v("select m4 from menu_effect"), QStringLiteral("55"));
        EXPECT_EQ(v("select nom from menu_liste"), QStringLiteral("BENALI"));
        EXPECT_EQ(v("select count(*) from menu_liste_defaut"), QStringLiteral("1"));
        return;
    }
    EXPECT_EQ(v("select organisme from options"), QStringLiteral("1"));
    EXPECT_EQ(v("select gestion from options"), QStringLiteral("2008"));
    // The opening price comes from the opening value.
    EXPECT_EQ(v("select pu31dec from articles where code_art=1"), QStringLiteral("2.0"));
    // Menus, the 28 headcounts and the hospitalised staff of the old tables.
    EXPECT_EQ(v("select count(*) from menu_menu"), QStringLiteral("2"));
    EXPECT_EQ(v("select menu2 from menu_menu where date_menu='2008-03-02'"),
              QStringLiteral("COUSCOUS 2"));
    // Two days of menus give 14 rows, seven a day, with the four headcounts of a row side by side
    // in m1 to m4.
    EXPECT_EQ(v("select count(*) from menu_effect"), QStringLiteral("14"));
    // The middle digit follows the column, 1 in m1 up to 4 in m4, so swapped columns would show at
    // once.
    EXPECT_EQ(v("select m1||','||m2||','||m3||','||m4 from menu_effect where "
                "date_menu='2008-03-02' and code_categ=7"),
              QStringLiteral("217,227,237,247"));
    EXPECT_EQ(v("select count(*) from menu_liste where code_categ=6"), QStringLiteral("2"));
    // A shift by one column would turn 0,1,0,1 into 1,0,1,0.
    EXPECT_EQ(v("select m1||','||m2||','||m3||','||m4 from menu_liste where nom='SAIDI'"),
              QStringLiteral("0,1,0,1"));
    // Only QORDA-2009-05-01 gets here: the newest layout has returned above and the oldest is
    // excluded.
    if (!oldest) {
        EXPECT_EQ(v("select total_depense from etat_mensuel"), QStringLiteral("50.0"));
        EXPECT_EQ(v("select faita from options"), QStringLiteral("BATNA"));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Conversion,
                         ::testing::Values("QORDA-2008-11-01", "QORDA-2009-05-01",
                                           "QORDA-2009-06-06"));

TEST(ConversionCopies, BackupNamesFollowEachOther) {
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    CreerAncienneBase(chemin, QStringLiteral("QORDA-2009-06-06"));
    ASSERT_TRUE(ConvertirAncienneBase(chemin, {}, Modele()));
    const QString bak1 = chemin + QStringLiteral(".bak.1");
    // The backup must still be in the old layout, which shows that it was taken from the file
    // before conversion and not after.
    EXPECT_EQ(ValeurDe(bak1, "select version from version"), QStringLiteral("QORDA-2009-06-06"));
    EXPECT_EQ(ValeurDe(bak1, "select group_concat(nat_op) from stock"),
              QStringLiteral("10,22,10,22"));
    EXPECT_EQ(ValeurDe(bak1, "pragma integrity_check"), QStringLiteral("ok"));

    // The old file is built again under the same name while .bak.1 is still there, so the second
    // conversion has to take the next free number instead of overwriting the first backup.
    CreerAncienneBase(chemin, QStringLiteral("QORDA-2009-06-06"));
    ASSERT_TRUE(ConvertirAncienneBase(chemin, {}, Modele()));
    EXPECT_TRUE(QFileInfo::exists(chemin + QStringLiteral(".bak.2")));
    EXPECT_EQ(ValeurDe(chemin + QStringLiteral(".bak.2"), "select version from version"),
              QStringLiteral("QORDA-2009-06-06"));
}

TEST(ConversionCopies, CurrentOrUnknownLayoutIsLeftAlone) {
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    CreerAncienneBase(chemin, QStringLiteral("QORDA-2007-01-01"));
    // Bytes are compared, not query results: a file that was rewritten with the same rows would
    // still answer the same SQL.
    const QByteArray avant = qtest::fileBytes(chemin);
    EXPECT_FALSE(ConvertirAncienneBase(chemin, {}, Modele()));
    EXPECT_EQ(qtest::fileBytes(chemin), avant);
    EXPECT_FALSE(QFileInfo::exists(chemin + QStringLiteral(".bak.1")));
    // NEW.MDB is the conversion's work file, made in the folder of the file being converted; a
    // refusal must not leave one.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("NEW.MDB"))));
}

} // namespace
