/*
 * Works out which best-before dates the stock on hand carries. Construire loads entries and
 * spoilt-goods losses into two maps by foodstuff code; Lots and Examiner pass them, with a stock
 * figure from the caller, to RepartirStock, which splits the stock without reading the database.
 * Reconstruire renews one foodstuff's share of the maps. The last functions word the warning, take
 * a unit out of a designation and keep the setting for the number of days.
 */
#include "UPeremption.h"

#include "SqlDialecte.h"
#include "TDatabase.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UCVReglages.h"
#include "UCodes.h"
#include "UStockSuivi.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Integer order is date order: 15 January 2027 gives 20270115. RepartirStock turns the key back
// into a date.
int clePeremption(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}
// Rounding at each subtraction keeps tiny remainders of double arithmetic from passing for stock.
// The test on 0 also turns a negative zero, as from -0.001, into plain 0.
double centimesPeremption(double x) {
    const double r = std::round(x * 100.0) / 100.0;
    return r == 0 ? 0.0 : r;
}
const QString kCleJours = QStringLiteral("peremption/jours");
} // namespace

// Example: an older entry of 8 dated 1 June, a newer one of 6 dated 1 March, a loss of 5 on 5
// March, stock 9. Putting the loss back gives 14, covered by 6 from March and 8 from June. The
// loss then takes 5 from March, leaving 1 and 8. Without this step the result would be 6 and 3.
std::vector<TLotPeremption> RepartirStock(double stock, const std::vector<TEntreeDatee>& entrees,
                                          int cle, const std::vector<TPertePerimee>& perimees) {
    // The spoilt goods were on hand until their loss: put them back, then take them out of
    // what was past its date.
    double aRetirer = 0;
    for (const TPertePerimee& p : perimees) {
        if (p.cle <= cle) {
            aRetirer += p.quantite;
        }
    }
    std::map<int, double> dates; // yyyymmdd of the best-before date -> quantity
    double sansDate = 0;
    double reste = centimesPeremption(stock + aRetirer);
    // Walking backwards relies on the entries being in arrival order. The last entry used may be
    // taken only in part.
    for (auto it = entrees.rbegin(); it != entrees.rend() && reste > 0; ++it) {
        if (it->cle > cle || it->quantite <= 0) {
            continue;
        }
        const double part = std::min(reste, it->quantite);
        reste = centimesPeremption(reste - part);
        if (it->peremption.isValid()) {
            dates[clePeremption(it->peremption)] += part;
        } else {
            sansDate += part;
        }
    }
    // More on hand than the entries explain (older data): that part has no known date.
    sansDate += reste;
    for (const TPertePerimee& p : perimees) {
        if (p.cle > cle) {
            continue;
        }
        double q = p.quantite;
        // What was past its date on the loss's day first, then the earliest dates, then the
        // undated stock.
        for (int passe = 0; passe < 2 && q > 0; ++passe) {
            // The map runs in key order, so the earliest date is used first. The first pass takes
            // only dates before the loss's day: for a loss on 20270115, a lot of 20270114
            // qualifies, one of 20270115 waits for the second pass. An emptied lot stays in the
            // map at 0 and is dropped when the result is built.
            for (auto& [k, lot] : dates) {
                if (q <= 0 || (passe == 0 && k >= p.cle)) {
                    continue;
                }
                const double part = std::min(q, lot);
                lot = centimesPeremption(lot - part);
                q = centimesPeremption(q - part);
            }
        }
        sansDate = centimesPeremption(sansDate - std::min(q, sansDate));
    }
    std::vector<TLotPeremption> lots;
    for (const auto& [k, q] : dates) {
        if (centimesPeremption(q) > 0) {
            lots.push_back({QDate(k / 10000, k / 100 % 100, k % 100), centimesPeremption(q)});
        }
    }
    // With a stock of zero or less and no losses, the undated part is not positive either, so the
    // result is empty.
    if (centimesPeremption(sansDate) > 0) {
        lots.push_back({QDate(), centimesPeremption(sansDate)});
    }
    return lots;
}

bool TIndexPeremptions::Reconstruire(const TDatabase& db, int code) {
    // A separate index is needed because Construire clears the maps it fills; run on this one, it
    // would lose the other foodstuffs. If the reading fails, the old entries are gone all the same
    // and the foodstuff counts as undated.
    TIndexPeremptions un;
    const bool lu = un.Construire(db, code);
    m_entrees.erase(code);
    m_perimees.erase(code);
    for (auto& [c, e] : un.m_entrees) {
        m_entrees[c] = std::move(e);
    }
    for (auto& [c, p] : un.m_perimees) {
        m_perimees[c] = std::move(p);
    }
    return lu;
}

bool TIndexPeremptions::Construire(const TDatabase& db, int code) {
    // Clearing comes before the checks, so a false return leaves an empty index rather than old
    // figures.
    m_entrees.clear();
    m_perimees.clear();
    if (!db.Connected() || !ColonnesSuiviPresentes(db)) {
        return false;
    }
    try {
        // Every entry of the foodstuffs that have a dated one, in the order they came in; the
        // opening stock needs no row: what the entries do not explain is undated.
        const QString un = code >= 0 ? QStringLiteral(" and code_art=%1").arg(code) : QString();
        // Undated entries of these foodstuffs are read too, since they cover part of the stock in
        // the split. The order by day and movement number is the one RepartirStock relies on.
        SqliteStatement st = db.Preparer(
            QStringLiteral("select code_art, date_op, quantite, peremption from stock where "
                           "nat_op=10%1 and code_art in (select code_art from stock where "
                           "nat_op=10%1 and peremption is not null and peremption<>'') order by "
                           "code_art, date_op, num_mvt")
                .arg(un));
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            const auto texte = [&](int c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), c));
                return t ? LireDateUtf8(t, sqlite3_column_bytes(st.get(), c)) : QDate();
            };
            const QDate jour = texte(1);
            if (!jour.isValid()) {
                continue;
            }
            m_entrees[sqlite3_column_int(st.get(), 0)].push_back(
                {clePeremption(jour), sqlite3_column_double(st.get(), 2), texte(3)});
        }
        SqliteStatement p = db.Preparer(
            QStringLiteral("select code_art, date_op, quantite from stock where nat_op=%1 and "
                           "motif=?%2")
                .arg(NAT_PERTE)
                .arg(un));
        const QByteArray motif = MOTIF_PERIME.toUtf8();
        sqlite3_bind_text(p.get(), 1, motif.constData(), int(motif.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(p.get()) == SQLITE_ROW) {
            const int c = sqlite3_column_int(p.get(), 0);
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p.get(), 1));
            const QDate jour = t ? LireDateUtf8(t, sqlite3_column_bytes(p.get(), 1)) : QDate();
            // Losses are kept only for foodstuffs already in m_entrees, so the entries must be
            // read first.
            if (jour.isValid() && m_entrees.count(c)) {
                m_perimees[c].push_back({clePeremption(jour), sqlite3_column_double(p.get(), 2)});
            }
        }
    } catch (const std::exception&) {
        m_entrees.clear();
        m_perimees.clear();
        return false;
    }
    return true;
}

std::vector<int> TIndexPeremptions::Codes() const {
    std::vector<int> codes;
    for (const auto& [c, e] : m_entrees) {
        codes.push_back(c);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<TLotPeremption> TIndexPeremptions::Lots(int code, double stock,
                                                    const QDate& jour) const {
    const auto it = m_entrees.find(code);
    if (it == m_entrees.end()) {
        // With no entries to draw on, a positive stock comes back as one undated lot.
        return RepartirStock(stock, {}, clePeremption(jour));
    }
    const auto p = m_perimees.find(code);
    return RepartirStock(stock, it->second, clePeremption(jour),
                         p == m_perimees.end() ? std::vector<TPertePerimee>{} : p->second);
}

TDenreeASurveiller TIndexPeremptions::Examiner(int code, double stock,
                                               const std::vector<TEntreeDatee>& entrees,
                                               const QDate& jour, int jours) const {
    TDenreeASurveiller d;
    d.code = code;
    d.stock = stock;
    // The limit is included: from 1 January with 15 days, a lot of 16 January still counts, as do
    // lots already past.
    const QDate limite = jour.addDays(jours);
    const auto p = m_perimees.find(code);
    for (const TLotPeremption& l :
         RepartirStock(stock, entrees, clePeremption(jour),
                       p == m_perimees.end() ? std::vector<TPertePerimee>{} : p->second)) {
        if (!l.peremption.isValid()) {
            continue;
        }
        d.lots.push_back(l);
        // Lots arrive in date order, so the first dated one is the earliest.
        if (!d.premiere.isValid()) {
            d.premiere = l.peremption;
            d.quantitePremiere = l.quantite;
        }
        if (l.peremption <= limite) {
            d.quantiteEchue = centimesPeremption(d.quantiteEchue + l.quantite);
        }
    }
    return d;
}

void TIndexPeremptions::Trier(std::vector<TDenreeASurveiller>& r) {
    // The code settles equal dates; the unordered map gives no order of its own.
    std::sort(r.begin(), r.end(), [](const TDenreeASurveiller& a, const TDenreeASurveiller& b) {
        return a.premiere != b.premiere ? a.premiere < b.premiere : a.code < b.code;
    });
}

QString AlertePeremption(const TDenreeASurveiller& d, const QString& unite) {
    if (!d.premiere.isValid()) {
        return {};
    }
    QString q = FormatMontant(d.quantitePremiere);
    if (!unite.isEmpty()) {
        q += u' ' + unite;
    }
    return QStringLiteral("Attention : %1 expirent le %2").arg(q, DateCourte(d.premiere));
}

QString UniteDeDesignation(const QString& designation) {
    const QString d = designation.trimmed();
    const qsizetype ouvre = d.lastIndexOf(u'(');
    // The difference is the length between the brackets: "RIZ (KG)" has 8 characters and its
    // bracket at 4, which gives 2. More than 8 characters is not taken as a unit.
    if (!d.endsWith(u')') || ouvre < 0 || d.size() - ouvre - 2 > 8) {
        return {};
    }
    return d.mid(ouvre + 1, d.size() - ouvre - 2).trimmed();
}

int JoursAvantPeremption() {
    bool ok = false;
    const int n = ReglagesCorvanta()->value(kCleJours, 15).toInt(&ok);
    // Text that is not a number, or a value outside 0 to 3660, gives 15. The writer does not check
    // the range, so such a value is stored but reads back as 15.
    return ok && n >= 0 && n <= 3660 ? n : 15;
}

void EcrireJoursAvantPeremption(int jours) {
    ReglagesCorvanta()->setValue(kCleJours, jours);
}
