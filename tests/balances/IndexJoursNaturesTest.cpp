// The day index against sums taken row by row on a small file: every nature, days stored in
// several forms, unreadable values, and one foodstuff read again after a change.

#include "FichierGestion.h"
#include "UIndexJours.h"

#include <gtest/gtest.h>

#include <map>
#include <sqlite3.h>

using qtest::FichierGestion;

namespace {

// The day key of a stored day as the file's date functions read it ("2009-03-02", optionally
// with a time, or "02/03/2009"); 0 when unreadable.
int cleDe(const QString& t) {
    QDate d;
    if (t.size() >= 10 && t[4] == u'-' && (t.size() == 10 || t[10] == u' ' || t[10] == u'T')) {
        d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    } else if (t.size() == 10 && t[2] == u'/') {
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    }
    return d.isValid() ? TIndexJours::Cle(d) : 0;
}

// One foodstuff's sums of one day, or of every day before it.
struct Sommes {
    double q[2] = {0, 0}, v[2] = {0, 0};
};

struct Attendu {
    std::map<int, std::map<int, Sommes>> parJour; // code -> day -> sums
    std::map<int, std::array<double, 4>> repas;   // day -> exits per meal
};

// Row by row, without grouping: 10 is an entry, every code from 20 an exit, 21/20+22/23/24 the
// four meals; anything else (1, 2, NULL) is left out.
Attendu calculer(const QString& chemin) {
    Attendu a;
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select code_art, date_op, nat_op, quantite, pu from stock", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const int cle = texte && sqlite3_column_type(st, 1) == SQLITE_TEXT ? cleDe(texte) : 0;
        const int nature = sqlite3_column_int(st, 2);
        if (cle == 0 || sqlite3_column_type(st, 2) == SQLITE_NULL ||
            (nature != 10 && nature < 20)) {
            continue;
        }
        const int s = nature >= 20 ? 1 : 0;
        const double q = sqlite3_column_double(st, 3);
        const double pu = sqlite3_column_double(st, 4);
        const bool valeur =
            sqlite3_column_type(st, 3) != SQLITE_NULL && sqlite3_column_type(st, 4) != SQLITE_NULL;
        Sommes& j = a.parJour[sqlite3_column_int(st, 0)][cle];
        j.q[s] += q;
        j.v[s] += valeur ? q * pu : 0;
        const int repas = nature == 21                   ? 0
                          : nature == 20 || nature == 22 ? 1
                          : nature == 23                 ? 2
                          : nature == 24                 ? 3
                                                         : -1;
        if (repas >= 0 && valeur) {
            a.repas[cle][std::size_t(repas)] += q * pu;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return a;
}

void comparer(const TIndexJours& index, const Attendu& a, const std::vector<int>& codes,
              const std::vector<int>& jours, const std::string& etape) {
    for (int code : codes) {
        for (int cle : jours) {
            SCOPED_TRACE(etape + " article " + std::to_string(code) + " day " +
                         std::to_string(cle));
            Sommes veille, jour;
            if (auto it = a.parJour.find(code); it != a.parJour.end()) {
                for (const auto& [k, s] : it->second) {
                    Sommes& cible = k < cle ? veille : jour;
                    if (k > cle) {
                        continue;
                    }
                    for (int i = 0; i < 2; ++i) {
                        cible.q[i] += s.q[i];
                        cible.v[i] += s.v[i];
                    }
                }
            }
            TBilanDenree b;
            b.CODE_ART = code;
            index.Appliquer(b, cle);
            using B = TBilanDenree;
            EXPECT_DOUBLE_EQ(b[B::QteEntreeVeille], veille.q[0]);
            EXPECT_DOUBLE_EQ(b[B::QteSortieVeille], veille.q[1]);
            EXPECT_DOUBLE_EQ(b[B::ValEntreeVeille], veille.v[0]);
            EXPECT_DOUBLE_EQ(b[B::ValSortieVeille], veille.v[1]);
            EXPECT_DOUBLE_EQ(b[B::QteEntreeJour], jour.q[0]);
            EXPECT_DOUBLE_EQ(b[B::QteSortieJour], jour.q[1]);
            EXPECT_DOUBLE_EQ(b[B::ValEntreeJour], jour.v[0]);
            EXPECT_DOUBLE_EQ(b[B::ValSortieJour], jour.v[1]);
            // The day's unit price is its value over its quantity.
            EXPECT_DOUBLE_EQ(b[B::PuMoyenEntree], jour.q[0] != 0 ? jour.v[0] / jour.q[0] : 0.0);
            EXPECT_DOUBLE_EQ(b[B::PuMoyenSortie], jour.q[1] != 0 ? jour.v[1] / jour.q[1] : 0.0);
        }
    }
    for (int cle : jours) {
        const auto it = a.repas.find(cle);
        const std::array<double, 4> attendu =
            it == a.repas.end() ? std::array<double, 4>{} : it->second;
        const std::array<double, 4> lu = index.SortiesParRepas(cle);
        for (std::size_t r = 0; r < 4; ++r) {
            EXPECT_DOUBLE_EQ(lu[r], attendu[r]) << etape << " day " << cle << " meal " << r;
        }
    }
}

TEST(IndexJoursNatures, EqualsRowByRowSumsOverEveryNatureAndDayForm) {
    FichierGestion f;
    for (int a = 1; a <= 3; ++a) {
        f.article(a, QStringLiteral("ART %1").arg(a), 1000, 2);
    }
    // Natures: an entry, the five meal exits, a later exit code that is no meal (27, 31),
    // the neither-nor codes of unconverted files (1, 2) and a missing one; days in ISO form,
    // with a time, in the short form, unreadable or missing; a missing quantity or price.
    f.sql(QStringLiteral(
        "insert into stock (num_mvt, code_art, nat_op, date_op, quantite, pu) values"
        " (1, 1, 10, '2009-03-02', 10, 2.5), (2, 1, 21, '2009-03-02', 1.5, 2.5),"
        " (3, 1, 22, '2009-03-02', 2, 2.25), (4, 1, 27, '2009-03-02', 0.75, 2.5),"
        " (5, 1, 20, '2009-03-03', 1, 3), (6, 1, 23, '02/03/2009', 0.5, 2.5),"
        " (7, 1, 24, '2009-03-03 00:00:00', 1.25, 3.1), (8, 1, 31, '2009-03-05', 2, 2.2),"
        " (9, 1, 1, '2009-03-02', 5, 1), (10, 1, 2, '2009-03-03', 5, 1),"
        " (11, 1, null, '2009-03-03', 5, 1), (12, 1, 10, 'le 3 mars', 5, 1),"
        " (13, 1, 10, null, 5, 1), (14, 1, 10, '2009-03-05', null, 2),"
        " (15, 1, 22, '2009-03-05', 1, null), (16, 2, 27, '2009-03-03', 3, 1.5),"
        " (17, 2, 10, '2009-03-01', 50, 1.5), (18, 2, 10, '03/03/2009', 2, 1.75),"
        " (19, 2, 22, '2009-03-03', 1, 1.5), (20, 3, 1, '2009-03-03', 9, 9)"));
    const std::vector<int> codes = {1, 2, 3, 4};
    const std::vector<int> jours = {20090228, 20090301, 20090302, 20090303,
                                    20090304, 20090305, 20090306};
    TIndexJours index;
    ASSERT_TRUE(index.Construire());
    ASSERT_NO_FATAL_FAILURE(comparer(index, calculer(f.chemin()), codes, jours, "built"));

    // One foodstuff's new movements (a non-meal exit among them) seen once it is read again.
    f.sql(QStringLiteral("insert into stock (num_mvt, code_art, nat_op, date_op, quantite, pu)"
                         " values (21, 2, 27, '2009-03-02', 4, 1.5),"
                         " (22, 2, 21, '2009-03-04', 1, 1.5), (23, 2, 10, '04/03/2009', 1, 2)"));
    ASSERT_TRUE(index.Reconstruire(2));
    ASSERT_NO_FATAL_FAILURE(comparer(index, calculer(f.chemin()), codes, jours, "reread"));
}

} // namespace
