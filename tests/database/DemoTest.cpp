// The sample management year: determinism, coherent stock and bank keys, the command line.

#include "CliProcess.h"
#include "FichierTest.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TTable.h"
#include "UCleRIB.h"
#include "UDemo.h"

#include <QCryptographicHash>
#include <QMap>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Every row of the tables a demo fills, as one digest.
QByteArray empreinte(const QString& chemin) {
    // Rows are hashed as text, table by table in rowid order, so the digest depends on the content
    // and its order and not on how SQLite lays out its pages.
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char* t : {"ARTICLES", "STOCK", "fournisseur", "FACTURES", "menu_menu",
                          "menu_effect", "menu_liste", "options", "categories"}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, (std::string("select * from ") + t + " order by rowid").c_str(), -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* v = sqlite3_column_text(st, i);
                // SQLite returns a null pointer for NULL; the marker keeps it apart from an empty
                // text.
                h.addData(QByteArray(v ? reinterpret_cast<const char*>(v) : "<null>"));
                // The separator keeps column limits in the digest: without it "ab","c" and
                // "a","bc" would hash alike.
                h.addData("|");
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return h.result();
}

// Generates sample files from chosen parameters and checks what they contain. A test fills in
// ParametresDemo, has the file written in a temporary folder of its own, then mostly reads it back
// with plain sqlite3, so that the checks do not lean on the program's own engine. Stock checks
// replay the movements from the opening quantities instead of trusting a stored total. One test
// goes through TDatabase and TTable because the read plan is its subject, and the last runs the
// command line as a separate process.
class DemoFichier : public ::testing::Test {
protected:
    QString creer(const ParametresDemo& p, const QString& nom = "DEMO.MDB") {
        const QString chemin = dir.filePath(nom);
        const QString erreur = CreerDossierDemo(chemin, p, CheminModele());
        // An empty message means success. An EXPECT is used because gtest's ASSERT macros cannot
        // return from a function that has a result.
        EXPECT_EQ(erreur.toStdString(), "");
        return chemin;
    }
    QTemporaryDir dir;
};

TEST_F(DemoFichier, SameSeedSameFileOtherSeedOtherFile) {
    ParametresDemo p;
    p.annee = 2009;
    p.mouvements = 800;
    const QByteArray a = empreinte(creer(p, "A.MDB"));
    EXPECT_EQ(empreinte(creer(p, "B.MDB")), a);
    // Only the seed changes between B and C, so a different digest can come from nothing else.
    p.graine = 2;
    EXPECT_NE(empreinte(creer(p, "C.MDB")), a);
}

TEST_F(DemoFichier, StockNeverGoesBelowZeroAndEverythingIsThere) {
    for (int organisme : {1, 3}) {
        ParametresDemo p;
        p.annee = 2010;
        p.organisme = organisme;
        p.articles = 40;
        p.mouvements = 3000;
        // Both passes use the same file name, so the second writes over the file of the first,
        // whose handle is closed at the end of the loop.
        const QString chemin = creer(p);
        sqlite3* db = nullptr;
        sqlite3_open(chemin.toUtf8().constData(), &db);
        const auto valeur = [db](const char* sql) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            QString r;
            if (sqlite3_step(st) == SQLITE_ROW) {
                // The text is copied into the QString before the statement is finalized, since
                // SQLite's pointer dies with it.
                r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
            sqlite3_finalize(st);
            return r;
        };
        EXPECT_EQ(valeur("select count(*) from STOCK"), "3000");
        EXPECT_EQ(valeur("select count(*) from ARTICLES"), "40");
        EXPECT_EQ(valeur("select organisme||'/'||gestion||'/'||regime from options"),
                  QStringLiteral("%1/2010/%2").arg(organisme).arg(organisme == 1 ? 1 : 2));
        // Counts the offending rows, so one query covers the year, the signs and the link to the
        // articles, and 0 means none.
        EXPECT_EQ(valeur("select count(*) from STOCK where substr(DATE_OP,1,4)<>'2010' or "
                         "QUANTITE<=0 or PU<=0 or CODE_ART not in (select CODE_ART from ARTICLES)"),
                  "0");
        // 3000 distinct numbers with 3000 as the highest: numbering from 1, there is neither a gap
        // nor a duplicate.
        EXPECT_EQ(valeur("select count(distinct NUM_MVT)||'/'||max(NUM_MVT) from STOCK"),
                  "3000/3000");
        if (organisme == 1) {
            // The inner query sorts the kinds so that the list reads "10,22" and not the reverse.
            // 10 is the entry, as the replay below takes it, which leaves 22 as the only exit.
            EXPECT_EQ(
                valeur(
                    "select group_concat(n) from (select distinct NAT_OP n from STOCK order by n)"),
                "10,22")
                << "half board books one kind of exit";
        }
        EXPECT_GT(valeur("select count(*) from FACTURES").toInt(), 0);
        EXPECT_GT(valeur("select count(*) from menu_menu").toInt(), 300);
        EXPECT_EQ(valeur("select count(*) from menu_effect e where code_categ=6 and m2 <> "
                         "(select count(*) from menu_liste l where l.date_menu=e.date_menu and "
                         "l.m2=1)"),
                  "0")
            << "category 6 headcounts are the sums of the day's list";

        // Replaying the movements in order, in hundredths, no stock ever goes negative.
        QMap<int, qint64> stock;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select CODE_ART, QT31DEC from ARTICLES", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The replay starts from the opening quantity. Whole hundredths keep rounding noise
            // from passing for a shortage: in doubles 0.3-0.1-0.2 is slightly below zero, while
            // 30-10-20 is exactly 0.
            stock[sqlite3_column_int(st, 0)] = qRound64(sqlite3_column_double(st, 1) * 100);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "select CODE_ART, NAT_OP, QUANTITE from STOCK order by NUM_MVT", -1,
                           &st, nullptr);
        int negatifs = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            qint64& s = stock[sqlite3_column_int(st, 0)];
            const qint64 q = qRound64(sqlite3_column_double(st, 2) * 100);
            // Kind 10 adds to the stock and every other kind takes from it.
            s += sqlite3_column_int(st, 1) == 10 ? q : -q;
            // Counts each moment the stock is below zero, so a dip made good by a later entry is
            // still caught.
            negatifs += s < 0;
        }
        sqlite3_finalize(st);
        EXPECT_EQ(negatifs, 0);

        sqlite3_prepare_v2(db,
                           "select code_banque, code_agence, num_compte, cle_controle from "
                           "fournisseur",
                           -1, &st, nullptr);
        int fournisseurs = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++fournisseurs;
            const auto t = [st](int i) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            };
            // The sizes are those of the stored text, so a code that had lost its leading zeros
            // would fail here.
            EXPECT_EQ(t(0).size(), 3);
            EXPECT_EQ(t(1).size(), 5);
            EXPECT_EQ(t(2).size(), 10);
            // The key is computed again from the three other columns, so the stored one has to
            // agree with them.
            EXPECT_EQ(t(3), CleRIB(t(0), t(1), t(2)));
        }
        sqlite3_finalize(st);
        EXPECT_GE(fournisseurs, 5);
        sqlite3_close(db);
    }
}

// Exits are booked as a storekeeper books them: at a price the store holds, never more than
// that price level holds, so no level of any foodstuff is ever negative.
TEST_F(DemoFichier, ExitsComeFromTheStocksOwnPriceLevels) {
    ParametresDemo p;
    p.annee = 2009;
    p.articles = 30;
    p.mouvements = 4000;
    const QString chemin = creer(p);
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    QMap<QPair<int, qint64>, qint64> niveaux; // (article, centimes) -> hundredths
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select CODE_ART, PU31DEC, QT31DEC from ARTICLES", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Price is part of the key, so it must be a whole number of centimes: 0.29*100 is just
        // under 29 in doubles and has to be rounded, not cut, for the same price to find the same
        // level.
        niveaux[{sqlite3_column_int(st, 0), qRound64(sqlite3_column_double(st, 1) * 100)}] +=
            qRound64(sqlite3_column_double(st, 2) * 100);
    }
    sqlite3_finalize(st);
    // Replayed by day, then by number within the day, since an exit may only draw on what had come
    // in before it.
    sqlite3_prepare_v2(db,
                       "select CODE_ART, NAT_OP, QUANTITE, PU from STOCK order by DATE_OP, NUM_MVT",
                       -1, &st, nullptr);
    int sorties = 0, horsNiveau = 0, negatifs = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QPair<int, qint64> cle{sqlite3_column_int(st, 0),
                                     qRound64(sqlite3_column_double(st, 3) * 100)};
        const qint64 q = qRound64(sqlite3_column_double(st, 2) * 100);
        if (sqlite3_column_int(st, 1) == 10) {
            // An entry opens a level at its own price, or adds to the one already there.
            niveaux[cle] += q;
            continue;
        }
        ++sorties;
        // Must come before the subtraction, because operator[] creates a missing level and
        // contains would then find it. A level emptied to 0 stays in the map, so a further exit at
        // that price counts as negative and not as a price never held.
        horsNiveau += !niveaux.contains(cle);
        niveaux[cle] -= q;
        negatifs += niveaux[cle] < 0;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Without enough exits the two zero counts below would prove little.
    EXPECT_GT(sorties, 1000);
    EXPECT_EQ(horsNiveau, 0) << "exits at a price never held";
    EXPECT_EQ(negatifs, 0) << "exits beyond a price level";
}

// A long year on few foodstuffs: every entry's price stays in a band around the foodstuff's own
// price instead of drifting with the number of entries.
TEST_F(DemoFichier, EntryPricesStayNearTheFoodstuffsOwnPrice) {
    ParametresDemo p;
    p.annee = 2009;
    // Four foodstuffs share 30000 movements, so each gets a long run of entries in which a drift
    // would show.
    p.articles = 4;
    p.mouvements = 30000;
    const QString chemin = creer(p);
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    // A comparison is 0 or 1 in SQLite, so the sum counts the entries outside 0.8 to 1.25 times
    // the article's price. For an article at 70 the band is 56.00 to 87.50; the 0.001 absorbs
    // floating-point error at the rounded limits.
    sqlite3_prepare_v2(db,
                       "select count(*), sum(s.PU < round(a.PU*0.8,2)-0.001 or "
                       "s.PU > round(a.PU*1.25,2)+0.001), min(s.PU/a.PU), max(s.PU/a.PU) "
                       "from STOCK s join ARTICLES a using (CODE_ART) where s.NAT_OP=10",
                       -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int entrees = sqlite3_column_int(st, 0);
    const int horsBande = sqlite3_column_int(st, 1);
    const double bas = sqlite3_column_double(st, 2);
    const double haut = sqlite3_column_double(st, 3);
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_GT(entrees, 4000) << "enough entries per foodstuff to drift without a bound";
    EXPECT_EQ(horsBande, 0) << "lowest " << bas << ", highest " << haut;
    // The band is 1.25-0.8 = 0.45 wide, and the extra 0.01 leaves room for prices rounded to the
    // centime.
    EXPECT_LT(haut - bas, 0.46);
    EXPECT_GT(haut - bas, 0.1) << "prices still move";
}

TEST_F(DemoFichier, MovementsOfTheDayAreFoundWithoutScanningTheYear) {
    ParametresDemo p;
    p.annee = 2009;
    p.mouvements = 2000;
    const QString chemin = creer(p);
    TDatabase db;
    TTable articles, stock;
    LierArticlesMouvements(db, chemin, articles, stock);
    articles.Open();
    stock.Open();
    // Unfiltered, the detail table is searched by the current article's code alone.
    EXPECT_EQ(stock.PlanLecture().join('\n').toStdString(),
              "SEARCH STOCK USING INDEX STOCK_ARTICLE (CODE_ART=?)");
    // The filter gives the day as day/month/year while the file stores 2009-06-16. The date must
    // be converted before it reaches SQLite, or the index on article and day could not be searched
    // with it.
    stock.SetFilter("date_op='16/06/2009'");
    stock.SetFiltered(true);
    EXPECT_EQ(stock.PlanLecture().join('\n').toStdString(),
              "SEARCH STOCK USING COVERING INDEX STOCK_ARTICLE_JOUR (CODE_ART=? AND DATE_OP=?)");
    // The rows are the article's movements of that day, in movement order.
    int lignes = 0;
    // Moving the master rebinds the detail, so the inner loop sees one article's movements at a
    // time.
    for (articles.First(); !articles.Eof(); articles.Next()) {
        const int code = articles.FieldByName("CODE_ART").AsInteger();
        // Starts again for each article, because the numbers increase only within one article; the
        // strict comparison also rules out a row read twice.
        int precedent = 0;
        for (stock.First(); !stock.Eof(); stock.Next()) {
            ++lignes;
            EXPECT_EQ(stock.FieldByName("DATE_OP").AsDate(), QDate(2009, 6, 16));
            EXPECT_EQ(stock.FieldByName("CODE_ART").AsInteger(), code);
            EXPECT_GT(stock.FieldByName("NUM_MVT").AsInteger(), precedent);
            precedent = stock.FieldByName("NUM_MVT").AsInteger();
        }
    }
    TQuery jour;
    jour.SetDatabase(&db);
    // Counts the day's movements over all articles without the master link or the filter, so equal
    // totals mean that the nested walk missed none and repeated none.
    jour.SetSQL("select count(*) as n from STOCK where DATE_OP='2009-06-16'");
    jour.Open();
    EXPECT_GT(lignes, 0);
    EXPECT_EQ(lignes, jour.FieldByName("n").AsInteger());
}

TEST_F(DemoFichier, RefusedParametersLeaveNoFile) {
    struct Case {
        int organisme, articles;
    };
    // The first case is refused for organisation 99. The second uses organisation 3, which another
    // test generates without error, so its refusal comes from the -1.
    for (const Case& c : {Case{99, 0}, Case{3, -1}}) {
        ParametresDemo p;
        p.organisme = c.organisme;
        p.articles = c.articles;
        const QString chemin = dir.filePath("X.MDB");
        EXPECT_FALSE(CreerDossierDemo(chemin, p, CheminModele()).isEmpty());
        // A refusal must not leave a partly written file behind.
        EXPECT_FALSE(QFile::exists(chemin));
    }
    // The parameters are the defaults here; what fails is the template, whose path names a file
    // that is not in the folder.
    EXPECT_FALSE(CreerDossierDemo(dir.filePath("Y.MDB"), {}, dir.filePath("absent")).isEmpty());
}

// A store larger than the organisation's list: its foodstuffs again in other packagings, each
// designation distinct and within the column, every one of them moving.
TEST_F(DemoFichier, LargeStoresGoPastTheOrganisationsList) {
    ParametresDemo p;
    p.articles = 500;
    p.mouvements = 20000;
    const QString chemin = creer(p);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(chemin.toUtf8().constData(), &db), SQLITE_OK);
    const auto entier = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        // A query without a row gives -1, which none of the checks below accepts.
        const int r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return r;
    };
    EXPECT_EQ(entier("select count(*) from ARTICLES"), 500);
    EXPECT_EQ(entier("select count(distinct DESIGNATION) from ARTICLES"), 500);
    // Codes run from 1 to 500: 1*1000+500 = 1500.
    EXPECT_EQ(entier("select min(CODE_ART)*1000+max(CODE_ART) from ARTICLES"), 1500);
    EXPECT_EQ(entier("select count(*) from ARTICLES where length(DESIGNATION)>50 or "
                     "DESIGNATION<>upper(DESIGNATION) or PU<=0 or QT31DEC<=0"),
              0);
    // The 20000 movements must spread over the store: more than 450 of the 500 codes have to
    // appear in at least one.
    EXPECT_GT(entier("select count(distinct CODE_ART) from STOCK"), 450);
    sqlite3_close(db);
}

TEST(DemoCommande, WritesTheFileAndRefusesBadInput) {
    QTemporaryDir dir;
    const QString fichier = dir.filePath("DOS1_2009.MDB");
    const qtest::CliResult r =
        qtest::runCli({"demo", fichier, "--year", "2009", "--movements", "20000"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    sqlite3* db = nullptr;
    sqlite3_open(fichier.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select count(*), min(date_op) from stock", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 20000);
    // Dates are stored year first, so the smallest text is also the earliest day.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "2009-01-01");
    sqlite3_finalize(st);
    sqlite3_close(db);

    EXPECT_EQ(qtest::runCli({"demo", fichier}).code, 1) << "an existing file is kept";
    // With --force the existing file is replaced, and the command succeeds again.
    EXPECT_EQ(qtest::runCli({"demo", fichier, "--force", "--movements", "10"}).code, 0);
    // One mistake per line: no file, an option without its value, a year that is no number, a
    // negative count, an unknown option, an extra argument.
    const QStringList mauvais[] = {{"demo"},
                                   {"demo", fichier, "--year"},
                                   {"demo", fichier, "--year", "deux"},
                                   {"demo", fichier, "--movements", "-5"},
                                   {"demo", fichier, "--couleur", "1"},
                                   {"demo", fichier, "autre"}};
    for (const QStringList& args : mauvais) {
        // Code 2 stands for a wrong command line and 1 for the refusal to overwrite. The file
        // exists by now, so getting 2 shows that the arguments are judged before the file is
        // looked at.
        EXPECT_EQ(qtest::runCli(args).code, 2) << args.join(' ').toStdString();
    }
}

} // namespace
