/*
 * Reads articles, hospitalised persons and stock movements from the open file into plain
 * structures. The three readers differ in their statement and in how they copy a row; opening,
 * walking and closing the query is left to ParcourirQPrint. They share one query object, so a row
 * handler must not start another of these reads: that would close the query being walked. Without
 * an open file the result is empty.
 */
#include "UDocumentsJourneeSql.h"

#include "EDatabaseError.h"
#include "UChamps.h"
#include "UDB.h"

#include <functional>

namespace {

// Opens the shared print query on `sql`, hands each row to `ligne` and closes it again, also
// when the file refuses the statement.
void ParcourirQPrint(const QString& sql, const QVariantList& params,
                     const std::function<void(const TQuery&)>& ligne) {
    if (!fdb) {
        return;
    }
    TQuery& q = fdb->QPrint;
    // Closing in a destructor covers the normal end, a refused statement and an exception of
    // another type thrown by a row handler.
    struct Fermeture {
        TQuery& q;
        ~Fermeture() { q.Close(); }
    } fermeture{q};
    try {
        // The query is shared and may still be open from an earlier use, so it is closed before
        // its statement changes.
        q.Close();
        q.SetSQL(sql);
        q.SetParams(params);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            ligne(q);
        }
    } catch (const EDatabaseError&) {
        // The rows read so far are printed; the document is still produced.
    }
}

// Keeps a stored 0 apart from a value that could not be read, which a plain int could not do.
std::optional<int> EntierOuRien(const TQuery& q, const QString& champ) {
    int v = 0;
    return LireEntier(q, champ, v) ? std::optional<int>(v) : std::nullopt;
}

std::optional<double> ReelOuRien(const TQuery& q, const QString& champ) {
    double v = 0;
    return LireReel(q, champ, v) ? std::optional<double>(v) : std::nullopt;
}

// The order follows the question marks of the statements: year, month, day.
QVariantList JourEnParametres(const QDate& jour) {
    return {jour.year(), jour.month(), jour.day()};
}

} // namespace

std::vector<std::pair<int, QString>> LireArticlesImpression() {
    std::vector<std::pair<int, QString>> articles;
    ParcourirQPrint(QStringLiteral("select * from articles order by code_art"), {},
                    [&](const TQuery& q) {
                        int code = 0;
                        // A row without a readable code is dropped, since the code is the key for
                        // finding the article's balance.
                        if (!LireEntier(q, QStringLiteral("code_art"), code)) {
                            return;
                        }
                        QString designation;
                        LireTexte(q, QStringLiteral("designation"), designation);
                        articles.emplace_back(code, designation);
                    });
    return articles;
}

std::vector<THospitaliseJour> LireHospitalisesJour(const QDate& jour) {
    std::vector<THospitaliseJour> personnes;
    ParcourirQPrint(QStringLiteral(" select * from menu_liste where year(date_menu)=?"
                                   "   and month(date_menu)=?   and day(date_menu)=?"
                                   "  and code_categ=6 order by num_ord"),
                    JourEnParametres(jour), [&](const TQuery& q) {
                        THospitaliseJour p;
                        LireTexte(q, QStringLiteral("nom"), p.nom);
                        p.m1 = EntierOuRien(q, QStringLiteral("m1"));
                        p.m2 = EntierOuRien(q, QStringLiteral("m2"));
                        p.m4 = EntierOuRien(q, QStringLiteral("m4"));
                        personnes.push_back(std::move(p));
                    });
    return personnes;
}

// The join on code_art leaves out a movement whose article is not in the articles table. Kinds of
// operation are not filtered here; the report sorts them by nat_op. Several movements of one
// article stay separate rows, in no set order among themselves.
std::vector<TMouvementJour> LireMouvementsJour(const QDate& jour) {
    std::vector<TMouvementJour> mouvements;
    ParcourirQPrint(
        QStringLiteral(" select s.code_art,s.nat_op,s.quantite,s.pu,a.designation"
                       " from stock s,articles a where s.code_art=a.code_art"
                       " and year(s.date_op)=? and month(s.date_op)=? and day(s.date_op)=?"
                       " order by s.code_art"),
        JourEnParametres(jour), [&](const TQuery& q) {
            TMouvementJour m;
            LireEntier(q, QStringLiteral("code_art"), m.code_art);
            LireEntier(q, QStringLiteral("nat_op"), m.nat_op);
            m.quantite = ReelOuRien(q, QStringLiteral("quantite"));
            m.pu = ReelOuRien(q, QStringLiteral("pu"));
            LireTexte(q, QStringLiteral("designation"), m.designation);
            mouvements.push_back(std::move(m));
        });
    return mouvements;
}
