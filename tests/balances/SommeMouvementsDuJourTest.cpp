// A day's movements of one nature summed through the index: the sum the scan of the year
// gives, to the last bit, whether SQLite scans the table (a file of the first layout) or the
// covering index (a table with the later columns, wider than the index).

#include "FichierGestion.h"
#include "UCodesStock.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <cstring>

using qtest::FichierGestion;
using qtest::J;

namespace {

// The first column of the statement's one row; NaN when NULL.
double valeur(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
        << sql.toStdString();
    double v = std::nan("");
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        v = sqlite3_column_double(st, 0);
    }
    sqlite3_finalize(st);
    return v;
}

TEST(SommeMouvementsDuJour, EqualsTheScanOfTheYear) {
    // Losses whose sum depends on the order of the additions, under codes stored as numbers,
    // as a real, as text and without a code; rows of other days, other natures, a missing
    // value and a day with a time, which the day's equality leaves out in both cases.
    const QString lignes =
        QStringLiteral("insert into stock (num_mvt, code_art, nat_op, date_op, quantite, pu) values"
                       " (1, 3, 29, '2009-03-05', 0.1, 1), (2, 1, 29, '2009-03-05', 0.2, 1),"
                       " (3, null, 29, '2009-03-05', 0.3, 1), (4, 2.5, 29, '2009-03-05', 1e16, 1),"
                       " (5, 'x', 29, '2009-03-05', -1e16, 1), (6, 1, 29, '2009-03-05', 0.7, 1.1),"
                       " (7, 1, 21, '2009-03-05', 5, 1), (8, 1, 29, '2009-03-06', 5, 1),"
                       " (9, 2, 29, '2009-03-05 00:00', 5, 1), (10, 3, 29, '2009-03-05', 0.3, 3),"
                       " (11, 1, 29, '2009-03-05', null, 2), (12, 2, 10, '2009-03-05', 9, 9)");
    FichierGestion f;
    f.sql(lignes);
    sqlite3* db = f.module().Database1.Handle();
    // The same rows in a table of the first layout, which SQLite scans in its own order.
    ASSERT_EQ(sqlite3_exec(db,
                           "create table premier as select num_mvt, code_art, nat_op, date_op,"
                           " quantite, pu, code_four, num_bc, date_bc, num_bl, date_bl, obs"
                           " from stock order by num_mvt;"
                           "alter table stock rename to plus_large;"
                           "alter table premier rename to stock;"
                           "create index premier_article_jour on stock (code_art, date_op,"
                           " num_mvt, nat_op, quantite, pu, code_four, num_bc, date_bc, num_bl,"
                           " date_bl, obs)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    for (const bool premier : {true, false}) {
        SCOPED_TRACE(premier ? "first layout" : "later layout");
        for (const QDate& jour : {J(5, 3), J(6, 3), J(7, 3)}) {
            SCOPED_TRACE(jour.toString().toStdString());
            const auto sql = SommeMouvementsDuJour(f.module().Database1, jour, 29);
            ASSERT_TRUE(sql.has_value());
            const double scan = valeur(db, QStringLiteral("select sum(quantite*pu) from stock"
                                                          " where nat_op=29 and date_op='%1'")
                                               .arg(jour.toString(Qt::ISODate)));
            const double index = valeur(db, *sql);
            EXPECT_EQ(std::isnan(scan), std::isnan(index));
            if (!std::isnan(scan)) {
                EXPECT_EQ(std::memcmp(&scan, &index, sizeof scan), 0) << scan << " and " << index;
            }
        }
        if (premier) {
            ASSERT_EQ(sqlite3_exec(db,
                                   "alter table stock rename to premier;"
                                   "alter table plus_large rename to stock",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(db);
        }
    }
}

} // namespace
