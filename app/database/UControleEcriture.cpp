// The checks done inside the write of a movement: the article's stock never below zero on any
// day from the movement's day to the year's end, and a movement number nobody else took. Both
// run on what the file holds under the write lock, so a window showing older figures (another
// program wrote since) can never store a negative stock or a duplicate number.

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "SqliteValeurs.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UChamps.h"
#include "UDB.h"

#include <cmath>
#include <limits>
#include <map>

namespace {

// Rounds to hundredths so that floating-point residue is not taken for a shortage: -0.004 rounds
// to -0.0, which is returned as plain 0.0 and is not below zero.
double Centimes(double x) {
    const double r = std::round(x * 100.0) / 100.0;
    return r == 0 ? 0.0 : r;
}

// What a movement adds to its article's stock: entries add, exits take, other codes nothing.
double Apport(int nature, double quantite) {
    if (nature == 10) {
        return quantite;
    }
    return nature >= 20 ? -quantite : 0;
}

// 26 July 2009 becomes 20090726, so integer order is date order. StockParJour builds the same key
// in SQL, and VerifierStock compares the two.
int CleJour(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

QDate JourDeCle(int cle) {
    return QDate(cle / 10000, cle / 100 % 100, cle % 100);
}

} // namespace

EStockNegatif::EStockNegatif(qint64 codeArticle, const QDate& jour, double stock)
    : EDatabaseError(QStringLiteral("Stock insuffisant : le stock de l'article %1 deviendrait "
                                    "négatif le %2 (%3).")
                         .arg(codeArticle)
                         .arg(DateCourte(jour), FormatMontant(stock))),
      m_code(codeArticle), m_jour(jour), m_stock(stock) {}

void Tfdb::NoterApport(qint64 code, const QDate& jour, double apport) {
    if (jour.isValid() && apport != 0) {
        m_effets.push_back({code, CleJour(jour), apport});
    }
}

// Records the write as up to two effects: the stored row taken back, then the new values added. An
// exit of 5 changed to 8 on one day leaves +5 and -8, a net of -3; if the article or the day
// changes, each side counts where it belongs.
void Tfdb::noterMouvement(TDataSet& ds, bool suppression) {
    m_effets.clear();
    // The stored row (modified or deleted) stops counting on its day.
    if (ds.state() != TDataSet::dsInsert) {
        // Read from the table rather than from ds, whose fields may already hold the edited
        // values.
        SqliteStatement st = Database1.Preparer(
            QStringLiteral("select code_art, date_op, nat_op, quantite from stock where rowid=?"));
        sqlite3_bind_int64(st.get(), 1, ds.CurrentRowid());
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW) {
            const QDate jour = LireDateSQL(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))));
            const double apport =
                Apport(sqlite3_column_int(st.get(), 2), sqlite3_column_double(st.get(), 3));
            if (jour.isValid() && apport != 0) {
                m_effets.push_back({sqlite3_column_int64(st.get(), 0), CleJour(jour), -apport});
            }
        } else if (rc != SQLITE_DONE) {
            Database1.Erreur();
        }
    }
    if (suppression) {
        return;
    }
    qint64 code = 0;
    int nature = 0;
    double quantite = 0;
    QDate jour;
    // A field that cannot be read keeps its default; without a nature the effect is 0 and nothing
    // is noted.
    LireEntier(ds, QStringLiteral("CODE_ART"), code);
    LireEntier(ds, QStringLiteral("NAT_OP"), nature);
    LireReel(ds, QStringLiteral("QUANTITE"), quantite);
    LireDate(ds, QStringLiteral("DATE_OP"), jour);
    const double apport = Apport(nature, quantite);
    if (jour.isValid() && apport != 0) {
        m_effets.push_back({code, CleJour(jour), apport});
    }
}

// The balances come from the table and are tested without adding the noted effects, so the
// movement must already be written when this runs.
void Tfdb::VerifierStock() {
    std::map<qint64, std::map<int, double>> parArticle;
    for (const TEffet& e : m_effets) {
        parArticle[e.code][e.jour] += e.apport;
    }
    // Emptied before the checks, so a refusal leaves no effects behind for the next write.
    m_effets.clear();
    for (const auto& [code, apports] : parArticle) {
        // Only a change that lowers the stock can be refused: a day already below zero before
        // it (older data) does not stop an entry.
        bool baisse = false;
        for (const auto& [jour, a] : apports) {
            baisse = baisse || Centimes(a) < 0;
        }
        if (!baisse) {
            continue;
        }
        const int depuis = apports.begin()->first;
        const TStockJours jours = StockParJour(code);
        double cumulApports = 0;
        auto a = apports.begin();
        for (const auto& [jour, stock] : jours.fin) {
            // Opening stock 10, a stored exit of 8 on 5 March, a new exit of 4 on 1 March: the
            // balances are 6 then -2, the running change is -4 on both days, and 5 March is
            // refused. An effect on a day with no movement left is picked up at the next day that
            // has one.
            while (a != apports.end() && a->first <= jour) {
                cumulApports += a->second;
                ++a;
            }
            // The running change must itself be negative: an exit of 5 moved from the 10th to the
            // 3rd weighs -5 up to the 9th and 0 from the 10th, so later days cannot refuse it.
            if (jour >= depuis && Centimes(stock) < 0 && Centimes(cumulApports) < 0) {
                throw EStockNegatif(code, JourDeCle(jour), Centimes(stock));
            }
        }
    }
}

// End-of-day balances, in date order and only for days with movements: qt31dec (0 without an
// article row) plus the net of each day so far.
Tfdb::TStockJours Tfdb::StockParJour(qint64 code) {
    TStockJours r;
    double stock = 0;
    {
        SqliteStatement st =
            Database1.Preparer(QStringLiteral("select qt31dec from articles where code_art=?"));
        sqlite3_bind_int64(st.get(), 1, code);
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW) {
            stock = sqlite3_column_double(st.get(), 0);
        } else if (rc != SQLITE_DONE) {
            Database1.Erreur();
        }
    }
    // The signs here must match Apport, which weighs the change judged against these balances.
    SqliteStatement st = Database1.Preparer(
        QStringLiteral("select year(date_op)*10000+month(date_op)*100+day(date_op) as jour, "
                       "sum(iif(nat_op=10,quantite,iif(nat_op>=20,-quantite,0))) from stock "
                       "where code_art=? group by jour order by jour"));
    sqlite3_bind_int64(st.get(), 1, code);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        stock += sqlite3_column_double(st.get(), 1);
        r.fin.emplace_back(sqlite3_column_int(st.get(), 0), stock);
    }
    if (rc != SQLITE_DONE) {
        Database1.Erreur();
    }
    return r;
}

void Tfdb::numeroterMouvement(TDataSet& ds) {
    if (ds.state() != TDataSet::dsInsert) {
        return;
    }
    qint64 num = 0;
    LireEntier(ds, QStringLiteral("NUM_MVT"), num);
    SqliteStatement st = Database1.Preparer(
        QStringLiteral("select count(*), (select max(num_mvt) from stock) from stock where "
                       "num_mvt=?"));
    sqlite3_bind_int64(st.get(), 1, num);
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        Database1.Erreur();
    }
    // Another program took the number proposed when the row was started.
    if (num <= 0 || sqlite3_column_int64(st.get(), 0) > 0) {
        // max() is null on an empty table and reads as 0, which makes the first number 1.
        const qint64 max = sqlite3_column_int64(st.get(), 1);
        if (max == std::numeric_limits<qint64>::max()) {
            throw ENumerosEpuises(QStringLiteral("Le numéro du mouvement suivant dépasserait le "
                                                 "plus grand numéro possible : le mouvement n'a "
                                                 "pas été enregistré."));
        }
        ds.FieldByName(QStringLiteral("NUM_MVT")).SetValue(max + 1);
    }
}

// Refuses a key that another row already holds; quoi is a message whose %1 receives the first key
// value.
void Tfdb::verifierCle(TDataSet& ds, const QString& table, const QStringList& colonnes,
                       const QString& quoi) {
    QStringList conditions;
    QVariantList valeurs;
    for (const QString& c : colonnes) {
        const TField* f = ds.FindField(c);
        const QVariant v = f ? f->Value() : QVariant();
        if (v.isNull()) {
            return; // an empty key is refused elsewhere, or is not a key yet
        }
        conditions << c + QStringLiteral("=?");
        valeurs << v;
    }
    QString sql = QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                  conditions.join(QStringLiteral(" and "));
    // A row being edited would otherwise find itself and be refused as its own duplicate.
    if (ds.state() == TDataSet::dsEdit) {
        sql += QStringLiteral(" and rowid<>?");
        valeurs << ds.CurrentRowid();
    }
    SqliteStatement st = Database1.Preparer(sql);
    // Bound in the order the conditions were added, with the rowid last; SQLite numbers parameters
    // from 1.
    for (int i = 0; i < valeurs.size(); ++i) {
        LierValeur(st.get(), i + 1, valeurs[i]);
    }
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        Database1.Erreur();
    }
    if (sqlite3_column_int64(st.get(), 0) > 0) {
        throw EDatabaseError(quoi.arg(valeurs.first().toString()));
    }
}

// libelles holds one label per field, in the order of champs, separated by '|'.
void Tfdb::verifierBornes(TDataSet& ds, const QStringList& champs, const QString& libelles) {
    const QStringList noms = libelles.split(u'|');
    for (int i = 0; i < champs.size(); ++i) {
        double v = 0;
        if (!LireReel(ds, champs[i], v)) {
            continue;
        }
        // NaN fails both comparisons, so it needs the isfinite test.
        if (!std::isfinite(v) || v < 0 || v > kBorneValeur) {
            throw EDatabaseError(QStringLiteral("%1 doit être entre 0 et %2.")
                                     .arg(noms.value(i), FormatMontant(kBorneValeur)));
        }
    }
}
