/*
 * Writes the SQLite files that tests need as starting points: small databases in several older
 * layouts, a year with thousands of movements, and a file with one page destroyed. The version
 * string given to CreerAncienneBase decides which tables exist and which movement codes they hold,
 * while TableMenus supplies the meal tables common to all of them. RemplirAnnee only inserts rows,
 * so its tables must exist beforehand. EndommagerMouvements needs a movement table that spreads
 * over at least six leaf pages, so it has to come after a large fill.
 */
#include "AnciennesBases.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Builds the wide layout, with one headcount column for each meal and category: 4 x 7 = 28
// columns, from PN11 to PN47.
QString TableMenus() {
    QString s = QStringLiteral("CREATE TABLE menus (date_menu DATE, menu1 TEXT(250), menu2 "
                               "TEXT(250), menu3 TEXT(250), menu4 TEXT(250)");
    for (int m = 1; m <= 4; ++m) {
        for (int c = 1; c <= 7; ++c) {
            s += QStringLiteral(", PN%1%2 INTEGER").arg(m).arg(c);
        }
    }
    s += QStringLiteral(");");
    // Headcount of meal m, category c on day d: d*100 + m*10 + c.
    for (int d = 1; d <= 2; ++d) {
        s += QStringLiteral("INSERT INTO menus VALUES('2008-03-0%1','LAIT %1','COUSCOUS %1',"
                            "'GOUTER %1','SOUPE %1'")
                 .arg(d);
        for (int m = 1; m <= 4; ++m) {
            for (int c = 1; c <= 7; ++c) {
                // Every cell is different, so a value read from the wrong column or day shows at
                // once. Day 2, meal 3, category 5 gives 200 + 30 + 5 = 235, in column PN35.
                s += QStringLiteral(",%1").arg(d * 100 + m * 10 + c);
            }
        }
        s += QStringLiteral(");");
    }
    s += QStringLiteral(
        "CREATE TABLE menu_hospitalise (date_menu DATE, num_ord INTEGER, nom TEXT(50), m1 "
        "INTEGER, m2 INTEGER, m3 INTEGER);"
        "INSERT INTO menu_hospitalise VALUES('2008-03-01',1,'BENALI',1,1,1);"
        "INSERT INTO menu_hospitalise VALUES('2008-03-02',1,'SAIDI',0,1,1);");
    return s;
}

} // namespace

void CreerAncienneBase(const QString& chemin, const QString& version) {
    // A file left from an earlier run would make the CREATE TABLE statements fail.
    QFile::remove(chemin);
    // Only this exact string gives the latest layout; any other is treated as an older one and is
    // still written to the version table as given.
    const bool derniere = version == QLatin1String("QORDA-2009-06-06");
    const bool codesAnciens = !derniere;
    // %1 is the version, %2 the code of the entries and %3 the other movement code: 1 and 2 in the
    // older layouts, 10 and 22 in the latest. RIZ and HUILE have a quantity and a value at 31
    // December but a null price, which works out at 20 / 10 = 2 and 18 / 4 = 4.5. SUCRE has zero
    // for all three, so no price can be derived from it.
    QString s =
        QStringLiteral(
            "CREATE TABLE version (version TEXT(50));"
            "INSERT INTO version VALUES('%1');"
            "CREATE TABLE users (username TEXT(30), password TEXT(8), priorite TEXT(1));"
            "INSERT INTO users VALUES('ADMIN','SECRET','A');"
            "INSERT INTO users VALUES('MAGASINIER','','C');"
            "CREATE TABLE articles (CODE_ART INTEGER, DESIGNATION TEXT(50), PU DOUBLE, CODE_FOUR "
            "INTEGER, QT31DEC DOUBLE, PU31DEC DOUBLE, VAL31DEC DOUBLE);"
            "INSERT INTO articles VALUES(1,'RIZ',2.5,1,10,NULL,20);"
            "INSERT INTO articles VALUES(2,'SUCRE',1.5,2,0,0,0);"
            "INSERT INTO articles VALUES(3,'HUILE',4,1,4,NULL,18);"
            "CREATE TABLE stock (NUM_MVT INTEGER, CODE_ART INTEGER, NAT_OP SMALLINT, DATE_OP DATE, "
            "QUANTITE DOUBLE, PU DOUBLE, CODE_FOUR INTEGER, OBS TEXT(50));"
            "INSERT INTO stock VALUES(1,1,%2,'2008-03-01',5,3,1,'ENTREE');"
            "INSERT INTO stock VALUES(2,1,%3,'2008-03-02',4,2,1,'');"
            "INSERT INTO stock VALUES(3,2,%2,'2008-03-01',8,1.5,2,'');"
            "INSERT INTO stock VALUES(4,3,%3,'2008-03-02',1,4,1,'');"
            "CREATE TABLE fournisseur (code_four INTEGER, nom_prenom TEXT(50), adresse TEXT(40), "
            "rsociale TEXT(30));"
            "INSERT INTO fournisseur VALUES(1,'SARL EL BARAKA','RUE 1','SARL');"
            "INSERT INTO fournisseur VALUES(2,'HAMIDI','RUE 2','');"
            "CREATE TABLE factures (CODE_FOUR INTEGER, NUM_FACTURE INTEGER, DATE_FACTURE DATE, "
            "PERIODE_DU DATE, PERIODE_AU DATE, OBS TEXT(40));"
            "INSERT INTO factures VALUES(1,1,'2008-03-31','2008-03-01','2008-03-31','MARS');")
            .arg(version)
            .arg(codesAnciens ? 1 : 10)
            .arg(codesAnciens ? 2 : 22);
    s += TableMenus();
    // The 2008-11-01 layout has neither monthly statements nor options; all other versions get
    // both.
    if (version != QLatin1String("QORDA-2008-11-01")) {
        s += QStringLiteral(
                 "CREATE TABLE etat_mensuel (mois SMALLINT, dep_mois DOUBLE, nbr_mois INTEGER, "
                 "credit_aut_mois DOUBLE, nbr_aut_mois INTEGER, valeur_31dec DOUBLE, depense_enreg "
                 "DOUBLE, creance DOUBLE, total_depense DOUBLE);"
                 "INSERT INTO etat_mensuel VALUES(3,100,10,5,10,20,30,40,50);"
                 "CREATE TABLE options (organisme INTEGER, gestion INTEGER, langue TEXT(50), faita "
                 "TEXT(50));"
                 "INSERT INTO options VALUES(%1,2008,'FR','BATNA');")
                 .arg(derniere ? 2 : 0);
    }
    if (derniere) {
        // The latest layout stores headcounts by rows, one for each day and category, next to the
        // wide table. Its rows are dated 5 March and those of the wide tables 1 and 2 March, so
        // the two sets never share a day. The third meal is empty in the menu and 0 in the counts,
        // which covers a day without it.
        s += QStringLiteral(
            "CREATE TABLE categories (code_categ INTEGER, lib_fr TEXT(50), lib_ar TEXT(50));"
            "INSERT INTO categories VALUES(1,'Internes','');"
            "INSERT INTO categories VALUES(6,'Personnel hospitalisé','');"
            "CREATE TABLE menu_menu (date_menu DATE, menu1 TEXT(250), menu2 TEXT(250), menu3 "
            "TEXT(250), menu4 TEXT(250));"
            "INSERT INTO menu_menu VALUES('2008-03-05','CAFE','RIZ','','SOUPE');"
            "CREATE TABLE menu_effect (date_menu DATE, code_categ INTEGER, m1 INTEGER, m2 "
            "INTEGER, m3 INTEGER, m4 INTEGER);"
            "INSERT INTO menu_effect VALUES('2008-03-05',1,50,60,0,55);"
            "CREATE TABLE menu_liste (date_menu DATE, code_categ INTEGER, num_ord INTEGER, nom "
            "TEXT(50), m1 INTEGER, m2 INTEGER, m3 INTEGER, m4 INTEGER);"
            "INSERT INTO menu_liste VALUES('2008-03-05',6,1,'BENALI',1,1,0,1);"
            "CREATE TABLE menu_liste_defaut (code_categ INTEGER, num_ord INTEGER, nom TEXT(50), "
            "m1 INTEGER, m2 INTEGER, m3 INTEGER, m4 INTEGER);"
            "INSERT INTO menu_liste_defaut VALUES(6,1,'BENALI',1,1,0,1);");
    }
    ExecuterSur(chemin, s);
}

void RemplirAnnee(const QString& chemin) {
    // The recursive query counts from 1 to 3000 and makes one movement for each number, all on
    // article 1 and the same day. Such a volume spreads the table over many pages. The options row
    // has five values, so the older four-column table would refuse it.
    ExecuterSur(chemin, "insert into options values(2,2009,'FR','',2);"
                        "insert into articles values(1,'RIZ',2,0,10,2,20);"
                        "with recursive n(i) as (select 1 union all select i+1 from n where "
                        "i<3000) insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) "
                        "select i,1,10,'2009-06-01',1,2 from n");
}

void EndommagerMouvements(const QString& chemin) {
    // dbstat lists the pages of the file, and offset 5 takes the sixth leaf of the table. The
    // comparison is case-sensitive, so the table must have been created as STOCK.
    const int page = ValeurDe(chemin, "select pageno from dbstat where name='STOCK' and "
                                      "pagetype='leaf' limit 1 offset 5")
                         .toInt();
    const int taille = ValeurDe(chemin, "pragma page_size").toInt();
    // Page 1 holds the file header and the schema; overwriting it would spoil the whole file and
    // not just the movements. A query that finds no page ends here too, as its value converts to
    // 0.
    ASSERT_GT(page, 1);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page 8 of 4096 bytes starts at 7 x 4096 = 28672. The qint64
    // keeps the product from overflowing an int.
    ASSERT_TRUE(f.seek(qint64(page - 1) * taille));
    // 0xff is not a valid type for a b-tree page, so SQLite reports corruption when it reads this
    // page, while the others stay intact.
    f.write(QByteArray(taille, char(0xff)));
}
