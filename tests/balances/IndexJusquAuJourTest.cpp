// The day index built up to one day against the whole index: the same figures to the last
// bit for every day up to its bound, whatever the stored forms of the days and codes, and a
// one-day list that moves to a later day reads the file again; a list built at first use gives
// the same figures through every way in.

#include "FichierGestion.h"
#include "UIndexJours.h"
#include "UListeDenrees.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using qtest::FichierGestion;
using qtest::J;

namespace {

bool memesBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void comparer(const TIndexJours& entier, const TIndexJours& borne, int cle) {
    for (int code = 1; code <= 5; ++code) {
        TBilanDenree a, b;
        a.CODE_ART = b.CODE_ART = code;
        entier.Appliquer(a, cle);
        borne.Appliquer(b, cle);
        for (int i = 0; i < TBilanDenree::NombreValeurs; ++i) {
            EXPECT_TRUE(memesBits(a[i], b[i])) << "article " << code << " day " << cle << " value "
                                               << i + 1 << ": " << a[i] << " and " << b[i];
        }
    }
    const auto ra = entier.SortiesParRepas(cle);
    const auto rb = borne.SortiesParRepas(cle);
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_TRUE(memesBits(ra[r], rb[r])) << "day " << cle << " meal " << r;
    }
}

TEST(IndexJusquAuJour, GivesTheWholeIndexFiguresUpToItsBound) {
    FichierGestion f;
    for (int a = 1; a <= 5; ++a) {
        f.article(a, QStringLiteral("ART %1").arg(a), 1000, 2);
    }
    // Amounts whose sums depend on the order of the additions (0.1 + 0.2 + 0.3). Article 1:
    // ISO days, with a time, the short form before and past the bound in text order ('05/03'
    // and '25/03' beside '2009-03-10'), other years, unreadable days. Article 2 is stored
    // both as 2 and as 2.5 (read as 2): the second part's first day is the first part's last
    // day before the bound, with a later day between them. Article 3 has short forms below
    // '21/' only; article 4 nothing past any bound; article 5 no movement.
    f.sql(QStringLiteral(
        "insert into stock (num_mvt, code_art, nat_op, date_op, quantite, pu) values"
        " (1, 1, 10, '2009-03-02', 0.1, 1), (2, 1, 21, '2009-03-02', 0.2, 1),"
        " (3, 1, 10, '2009-03-02 08:00', 0.3, 1), (4, 1, 22, '05/03/2009', 0.1, 1),"
        " (5, 1, 10, '25/03/2009', 0.2, 1), (6, 1, 23, '2009-03-10', 0.3, 1),"
        " (7, 1, 10, '2008-12-31', 0.7, 1), (8, 1, 10, '2010-01-01', 0.9, 1),"
        " (9, 1, 10, 'le 3 mars', 5, 1), (10, 1, 10, null, 5, 1), (11, 1, 10, 20090303, 5, 1),"
        " (12, 1, 24, '2009-03-05T10:00', 0.3, 1), (13, 1, 20, '2009-03-20', 0.1, 1),"
        " (20, 2, 10, '2009-03-02', 0.1, 1), (21, 2, 10, '2009-03-05', 0.1, 1),"
        " (22, 2, 21, '2009-03-09', 0.3, 1), (23, 2.5, 10, '2009-03-05', 0.2, 1),"
        " (24, 2.5, 22, '2009-03-05', 0.1, 1), (25, 2.5, 10, '2009-03-06', 0.2, 1),"
        " (26, 2, 10, '2009-03-04', 0.3, 1), (27, 2.5, 10, '2009-03-05', 0.3, 1),"
        " (30, 3, 10, '02/03/2009', 0.1, 1), (31, 3, 21, '2009-03-02', 0.2, 1),"
        " (32, 3, 10, '20/03/2009', 0.3, 1), (33, 3, 22, '2009-03-04', 0.1, 1),"
        " (40, 4, 10, '2009-03-01', 0.1, 1), (41, 4, 23, '2009-03-01', 0.2, 1)"));
    TIndexJours entier;
    ASSERT_TRUE(entier.Construire());
    EXPECT_EQ(entier.Borne(), 99991231);
    const QDate jours[] = {J(1, 3), J(2, 3),  J(4, 3),   J(5, 3),  J(6, 3),  J(8, 3),
                           J(9, 3), J(10, 3), J(20, 3),  J(24, 3), J(25, 3), J(31, 12),
                           J(1, 1), J(28, 2), J(30, 11), J(3, 3),  J(7, 3),  J(21, 3)};
    for (const QDate& jour : jours) {
        const int borne = TIndexJours::Cle(jour);
        SCOPED_TRACE(borne);
        TIndexJours index;
        ASSERT_TRUE(index.ConstruireJusquA(borne));
        EXPECT_EQ(index.Borne(), borne);
        for (QDate d = J(1, 1); d <= jour; d = d.addDays(1)) {
            comparer(entier, index, TIndexJours::Cle(d));
        }
    }
}

TEST(IndexJusquAuJour, AOneDayListMovedToALaterDayReadsTheFileAgain) {
    FichierGestion f;
    f.article(1, QStringLiteral("RIZ"), 100, 2);
    f.mouvement(1, 1, 10, J(2, 3), 10, 2);
    f.mouvement(2, 1, 21, J(9, 3), 4, 2);
    TListeDenrees annee(nullptr, J(2, 3));
    TListeDenrees jour(nullptr, J(2, 3), TListeDenrees::Portee::JusquAuJour);
    std::array<double, 4> repas{};
    // The index of the one-day list does not know the exits of the 9th.
    EXPECT_TRUE(jour.SortiesParRepas(J(2, 3), repas));
    EXPECT_FALSE(jour.SortiesParRepas(J(9, 3), repas));
    for (const QDate& d : {J(9, 3), J(1, 3), J(31, 12)}) {
        annee.SetWorkingDate(d);
        jour.SetWorkingDate(d);
        SCOPED_TRACE(d.toString().toStdString());
        for (int i = 0; i < TBilanDenree::NombreValeurs; ++i) {
            EXPECT_EQ(jour.Total(i), annee.Total(i)) << "value " << i + 1;
        }
        EXPECT_TRUE(jour.SortiesParRepas(d, repas));
    }
    EXPECT_EQ(jour.Total(TBilanDenree::QteSortieVeille), 4);
}

TEST(IndexJusquAuJour, AListBuiltAtFirstUseGivesTheSameFiguresThroughEveryWayIn) {
    FichierGestion f;
    f.article(1, QStringLiteral("RIZ"), 100, 2);
    f.article(2, QStringLiteral("SUCRE"), 50, 3);
    f.mouvement(1, 1, 10, J(2, 3), 10, 2);
    f.mouvement(2, 1, 21, J(9, 3), 4, 2);
    f.mouvement(3, 2, 22, J(9, 3), 5, 3);
    f.mouvement(4, 2, 10, J(10, 3), 7, 3);
    using P = TListeDenrees::Portee;
    const TListeDenrees reference(nullptr, J(9, 3), P::JusquAuJour);
    // Each way in is the first reading of a new list.
    const struct {
        const char* nom;
        std::function<double(TListeDenrees&)> lire;
    } entrees[] = {
        {"Total", [](TListeDenrees& l) { return l.Total(TBilanDenree::ValSortieJour); }},
        {"Totals", [](TListeDenrees& l) { return l.Totals()[TBilanDenree::QteSortieJour]; }},
        {"Records", [](TListeDenrees& l) { return double(l.Records().size()); }},
        {"FindArticle",
         [](TListeDenrees& l) {
             const TBilanDenree* b = l.FindArticle(2);
             return b ? (*b)[TBilanDenree::QteSortieJour] : -1;
         }},
        {"ValeurMagasinFinJournee", [](TListeDenrees& l) { return l.ValeurMagasinFinJournee(); }},
        {"QuantitesJour",
         [](TListeDenrees& l) {
             double v = -1, e = -1, s = -1;
             return l.QuantitesJour(1, v, e, s) ? v * 100 + s : -1;
         }},
        {"SortiesParRepas",
         [](TListeDenrees& l) {
             std::array<double, 4> r{};
             return l.SortiesParRepas(J(9, 3), r) ? r[0] + r[1] * 10 + r[2] * 100 : -1;
         }},
        // Recomputing one foodstuff first must still read them all.
        {"Recompute",
         [](TListeDenrees& l) {
             l.Recompute(1);
             return l.Total(TBilanDenree::QteSortieJour);
         }},
    };
    for (const auto& e : entrees) {
        SCOPED_TRACE(e.nom);
        TListeDenrees immediate(nullptr, J(9, 3), P::JusquAuJour);
        TListeDenrees auBesoin(nullptr, J(9, 3), P::JusquAuJourAuBesoin);
        EXPECT_EQ(auBesoin.WorkingDate(), J(9, 3));
        EXPECT_EQ(e.lire(auBesoin), e.lire(immediate));
        for (int i = 0; i < TBilanDenree::NombreValeurs; ++i) {
            EXPECT_EQ(auBesoin.Total(i), reference.Total(i)) << "value " << i + 1;
        }
    }
    // The day may move before anything is read; it is clamped into the year as always.
    TListeDenrees auBesoin(nullptr, J(9, 3), P::JusquAuJourAuBesoin);
    auBesoin.SetWorkingDate(J(10, 3));
    const TListeDenrees dix(nullptr, J(10, 3), P::JusquAuJour);
    EXPECT_EQ(auBesoin.WorkingDate(), J(10, 3));
    EXPECT_EQ(auBesoin.Total(TBilanDenree::QteEntreeJour), dix.Total(TBilanDenree::QteEntreeJour));
    EXPECT_EQ(auBesoin.Total(TBilanDenree::QteEntreeJour), 7);
    const TListeDenrees horsAnnee(nullptr, QDate(2011, 5, 1), P::JusquAuJourAuBesoin);
    EXPECT_EQ(horsAnnee.WorkingDate(), TListeDenrees(nullptr, QDate(2011, 5, 1)).WorkingDate());
}

} // namespace
