// Files made or changed by another application: views in place of the program's tables,
// triggers on them, missing columns, and reads that never end. Each is refused quickly, named.

#include "AnciennesBases.h"
#include "CliProcess.h"
#include "Environnement.h"
#include "FichierTest.h"
#include "SqliteHandles.h"
#include "UBorneDuree.h"
#include "UEtatFichier.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct CasEtranger {
    const char* nom;
    const char* sql;
    const char* nomme; // what the refusal names
};

// The window test below takes the row at index 2, the trigger fois_dix, by its position: keep it
// there when adding rows. In the last row the index is dropped first, since SQLite refuses to drop
// a column that an index still uses.
const CasEtranger kEtrangers[] = {
    {"options as a view that never ends",
     "drop table options; create view options as with recursive n(i) as (select 1 union all "
     "select i+1 from n) select 2 as organisme, 2009 as gestion, 'FR' as langue, '' as faita, "
     "2 as regime from n",
     "view options"},
    {"STOCK as a view written through INSTEAD OF triggers",
     "alter table STOCK rename to STOCK_REEL; create view STOCK as select * from STOCK_REEL; "
     "create trigger garder instead of insert on STOCK begin select 1; end",
     "view STOCK"},
    {"a trigger that multiplies typed quantities",
     "create trigger fois_dix after insert on STOCK begin update STOCK set "
     "QUANTITE=QUANTITE*10 where rowid=new.rowid; end",
     "trigger fois_dix on STOCK"},
    {"STOCK without its quantity",
     "drop index STOCK_ARTICLE_JOUR; alter table STOCK drop column QUANTITE",
     "table STOCK without column QUANTITE"},
};

// Each row is tried three ways: the diagnosis called directly, then the check and newyear
// commands, both of which must end with code 3. A new file for each row keeps the alterations from
// adding up.
TEST(FichiersEtrangers, RefusesCommeLeFichierDUneAutreApplication) {
    for (const CasEtranger& c : kEtrangers) {
        SCOPED_TRACE(c.nom);
        FichierTest f;
        RemplirAnnee(f.chemin());
        ExecuterSur(f.chemin(), QString::fromLatin1(c.sql));
        const TDiagnosticFichier d = DiagnostiquerFichier(f.chemin());
        EXPECT_EQ(d.etat, EtatFichier::Etranger) << d.detail.toStdString();
        EXPECT_TRUE(d.detail.contains(QLatin1String(c.nomme))) << d.detail.toStdString();
        EXPECT_TRUE(MessageEtatFichier(d, f.chemin())
                        .contains(QStringLiteral("est le fichier d'une autre application")));

        // One limit of 20 seconds covers both commands. The first row's view yields rows without
        // end, so a command that read it through would never come back.
        QElapsedTimer t;
        t.start();
        const qtest::CliResult check = qtest::runCli({QStringLiteral("check"), f.chemin()});
        EXPECT_EQ(check.code, 3);
        EXPECT_TRUE(check.err.contains(QStringLiteral("another application's file")) &&
                    check.err.contains(QLatin1String(c.nomme)))
            << check.err.toStdString();
        const qtest::CliResult an =
            qtest::runCli({QStringLiteral("newyear"), f.chemin(),
                           f.dossier() + QStringLiteral("/DOS1_2010.MDB"), QStringLiteral("2010")});
        EXPECT_EQ(an.code, 3) << an.err.toStdString();
        // The refusal must come before the new year's file is created, so nothing may exist at the
        // target path.
        EXPECT_FALSE(QFileInfo::exists(f.dossier() + QStringLiteral("/DOS1_2010.MDB")));
        EXPECT_LT(t.elapsed(), 20000);
    }
}

// Files of an older layout lack columns until they are converted: they still open.
TEST(FichiersEtrangers, UneAncienneStructureNEstPasEtrangere) {
    // Only the foreign state is ruled out; which of the other states an older layout gets is not
    // settled here.
    FichierTest f;
    CreerAncienneBase(f.chemin(), QStringLiteral("QORDA-2009-06-06"));
    EXPECT_NE(DiagnostiquerFichier(f.chemin()).etat, EtatFichier::Etranger);
}

using EtrangersFenetres = EnvironnementFichiers;

// The same refusal seen from the window: one message naming the trigger and its table, and no
// connection left open.
TEST_F(EtrangersFenetres, LeProgrammeNOuvrePasUnFichierAuxDeclencheurs) {
    FichierTest f;
    RemplirAnnee(f.chemin());
    ExecuterSur(f.chemin(), QString::fromLatin1(kEtrangers[2].sql));
    qtest::ScriptedDialogs d;
    // Queued before the connection is tried, because the message box appears while
    // Action_connectExecute is still running.
    d.answer(QMessageBox::Ok);
    gestion->ProchainFichier = f.chemin();
    EXPECT_FALSE(gestion->Action_connectExecute());
    ASSERT_EQ(d.asked().size(), 1) << d.transcript().toStdString();
    EXPECT_TRUE(d.asked()[0].text.contains(
        QStringLiteral("autre application (déclencheur fois_dix sur STOCK) : il n'est pas ouvert")))
        << d.asked()[0].text.toStdString();
    EXPECT_FALSE(module.Connecte());
}

// Time spent inside the engine is bounded; time between two rows read is not counted.
TEST(BorneDuree, ArreteUneRequeteSansFinMaisPasUneLectureLente) {
    TBorneDuree borne(300);
    sqlite3* brut = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &brut), SQLITE_OK);
    SqliteDb db(brut);
    borne.Installer(brut);
    QElapsedTimer t;
    t.start();
    // The recursion has no stopping condition and count(*) gives its row only at the end, so this
    // call can return only by being stopped. SQLITE_INTERRUPT shows that it was stopped, not that
    // the query failed for another reason.
    const int rc = sqlite3_exec(brut,
                                "with recursive n(i) as (select 1 union all select i+1 from n) "
                                "select count(*) from n",
                                nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_INTERRUPT);
    EXPECT_TRUE(borne.Depasse());
    // Far above the limit of 300, to leave slack for a slow machine while still catching a bound
    // that does not act.
    EXPECT_LT(t.elapsed(), 5000);

    // The counterpart: 40 rows with 20 ms of sleep after each make 800 ms, well past 300. If the
    // time between two steps were counted, the reading would be cut before the 40th row.
    TBorneDuree lente(300);
    lente.Installer(brut);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(brut,
                                 "with recursive n(i) as (select 1 union all select i+1 from n "
                                 "where i<40) select i from n",
                                 -1, &st, nullptr),
              SQLITE_OK);
    SqliteStatement lecture(st);
    int lignes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++lignes;
        QThread::msleep(20); // 800 ms in all, outside the engine
    }
    EXPECT_EQ(lignes, 40);
    EXPECT_FALSE(lente.Depasse());
    // Done while `lente` still exists: declared after `db`, it is destroyed before it.
    TBorneDuree::Retirer(brut);
}

} // namespace
