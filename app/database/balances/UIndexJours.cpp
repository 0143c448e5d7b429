#include "UIndexJours.h"

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "UCodes.h"
#include "UCodesStock.h"
#include "UDB.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The rows the index needs in the order of the covering index STOCK_ARTICLE_JOUR (foodstuff,
// stored day): one pass over the index, no sort, no table page read. Entries (10) and exits
// (20 and above) only; SQL keeps its own rules for a missing quantity or price (the value is
// then NULL) and for a nature that is not a number (above every number, read as 0: the
// entries' side), as the grouped query did.
const QString kSqlTous =
    QStringLiteral("select code_art, date_op, nat_op, quantite, quantite*pu from stock"
                   " where nat_op=10 or nat_op>=20 order by code_art, date_op");
const QString kSqlUn =
    QStringLiteral("select code_art, date_op, nat_op, quantite, quantite*pu from stock"
                   " where code_art=?1 and (nat_op=10 or nat_op>=20) order by code_art, date_op");

// The pass up to a day, code by code through the same index. A stored day in the ISO form
// sorts as its date, so the days up to the bound are the texts below ?2 (the next day's
// ISO text); the short form dd/mm/yyyy does not, and a code that has one at or past the bound
// ('21/' to '9' for the years 2000-2099) is read whole. Past the bound, the first readable
// day is still read: it closes the last day as the whole pass would.
const char* const kSqlAvantBorne =
    "select code_art, date_op, nat_op, quantite, quantite*pu from stock where code_art is ?1"
    " and date_op < ?2 and (nat_op=10 or nat_op>=20) order by code_art, date_op";
const char* const kSqlApresBorne =
    "select code_art, date_op, nat_op, quantite, quantite*pu from stock where code_art is ?1"
    " and date_op >= ?2 and (nat_op=10 or nat_op>=20) order by code_art, date_op";
const char* const kSqlFormeCourte =
    "select 1 from stock where code_art is ?1 and date_op >= '21/' and date_op < ':'"
    " and (nat_op=10 or nat_op>=20) limit 1";
const char* const kSqlCode =
    "select code_art, date_op, nat_op, quantite, quantite*pu from stock where code_art is ?1"
    " and (nat_op=10 or nat_op>=20) order by code_art, date_op";

// One nature's sums over one foodstuff's day, taken in the file's order as SQL's sum() takes
// them; the natures are then added in their numeric order, as the grouped query did.
struct SommeNature {
    int nature = 0;
    double quantite = 0;
    double valeur = 0;
};

bool jourAvant(const TIndexJours::Jour& a, const TIndexJours::Jour& b) {
    return a.cle < b.cle;
}

// Days that came out of order (a day stored in two forms, a code stored as text) are put in
// order and merged.
void ordonner(std::vector<TIndexJours::Jour>& jours) {
    const bool strict =
        std::adjacent_find(jours.begin(), jours.end(), [](const auto& a, const auto& b) {
            return a.cle >= b.cle;
        }) == jours.end();
    if (strict) {
        return;
    }
    std::stable_sort(jours.begin(), jours.end(), jourAvant);
    std::size_t n = 0;
    for (std::size_t i = 0; i < jours.size(); ++i) {
        if (n > 0 && jours[n - 1].cle == jours[i].cle) {
            auto& d = jours[n - 1];
            const auto& j = jours[i];
            for (int s = 0; s < 2; ++s) {
                d.quantite[s] += j.quantite[s];
                d.valeur[s] += j.valeur[s];
            }
            for (int r = 0; r < 4; ++r) {
                d.repas[r] += j.repas[r];
            }
        } else {
            jours[n++] = jours[i];
        }
    }
    jours.resize(n);
}

// The bounded pass (kSqlAvantBorne): `ligne` takes one row and tells whether it counted,
// `tout` takes every row of a statement.
template <typename Ligne, typename Tout>
bool lireJusquA(const TDatabase& db, const QByteArray& apres, Ligne&& ligne, Tout&& tout) {
    SqliteStatement avant, apresBorne, courte, entier;
    try {
        avant = db.Preparer(QString::fromLatin1(kSqlAvantBorne));
        apresBorne = db.Preparer(QString::fromLatin1(kSqlApresBorne));
        courte = db.Preparer(QString::fromLatin1(kSqlFormeCourte));
        entier = db.Preparer(QString::fromLatin1(kSqlCode));
    } catch (const EDatabaseError&) {
        return false;
    }
    const auto lier = [](sqlite3_stmt* st, const sqlite3_value* code) {
        sqlite3_reset(st);
        sqlite3_bind_value(st, 1, code);
        return st;
    };
    bool lu = true;
    const auto unCode = [&](sqlite3_value* code) {
        int rc = sqlite3_step(lier(courte.get(), code));
        if (rc == SQLITE_ROW) {
            lu = tout(lier(entier.get(), code));
            return lu;
        }
        if (rc != SQLITE_DONE) {
            return lu = false;
        }
        sqlite3_stmt* a = lier(avant.get(), code);
        sqlite3_bind_text(a, 2, apres.constData(), int(apres.size()), SQLITE_STATIC);
        if (!tout(a)) {
            return lu = false;
        }
        sqlite3_stmt* p = lier(apresBorne.get(), code);
        sqlite3_bind_text(p, 2, apres.constData(), int(apres.size()), SQLITE_STATIC);
        while ((rc = sqlite3_step(p)) == SQLITE_ROW && !ligne(p)) {
        }
        sqlite3_reset(p);
        return lu = rc == SQLITE_ROW || rc == SQLITE_DONE;
    };
    return ParcourirCodesStock(db, unCode) && lu;
}

} // namespace

void TIndexJours::Vider() {
    m_jours.clear();
    m_construit = false;
    m_borne = kSansBorne;
}

bool TIndexJours::Construire() {
    return ConstruireJusquA(kSansBorne);
}

bool TIndexJours::ConstruireJusquA(int cle) {
    Vider();
    m_borne = cle;
    m_construit = Lire(-1, cle);
    if (!m_construit) {
        m_jours.clear();
    }
    return m_construit;
}

bool TIndexJours::Reconstruire(int code) {
    if (!m_construit) {
        return ConstruireJusquA(m_borne);
    }
    m_jours.erase(code);
    return Lire(code);
}

bool TIndexJours::Lire(int code, int borne) {
    if (!fdb || !fdb->Database1.Connected()) {
        return false;
    }
    // The ISO text of the day after the bound, for the years the bounded pass knows.
    QByteArray apres;
    if (code < 0 && borne != kSansBorne) {
        const QDate suivant = QDate(borne / 10000, borne / 100 % 100, borne % 100).addDays(1);
        if (suivant.isValid() && suivant.year() >= 2000 && suivant.year() <= 2099) {
            apres = suivant.toString(Qt::ISODate).toLatin1();
        }
    }
    SqliteStatement st;
    try {
        st = fdb->Database1.Preparer(code >= 0 ? kSqlUn : kSqlTous);
    } catch (const EDatabaseError&) {
        return false;
    }
    if (code >= 0) {
        sqlite3_bind_int(st.get(), 1, code);
    }

    // The foodstuff being read, its days so far (copied out at its last row, without the
    // spare room of a growing vector) and the day being read, nature by nature.
    bool enCours = false;
    int codeCourant = 0;
    int cleCourante = 0;
    std::vector<Jour> jours;
    std::vector<SommeNature> natures;

    const auto finirJour = [&] {
        if (natures.empty()) {
            return;
        }
        std::sort(natures.begin(), natures.end(),
                  [](const SommeNature& a, const SommeNature& b) { return a.nature < b.nature; });
        if (jours.empty() || jours.back().cle != cleCourante) {
            jours.push_back(Jour{});
            jours.back().cle = cleCourante;
        }
        Jour& j = jours.back();
        for (const SommeNature& n : natures) {
            const int s = EstSortie(n.nature) ? 1 : 0;
            j.quantite[s] += n.quantite;
            j.valeur[s] += n.valeur;
            if (const int r = RepasDeSortie(n.nature); r >= 1 && r <= 4) {
                j.repas[r - 1] += n.valeur;
            }
        }
        natures.clear();
    };
    const auto finirArticle = [&] {
        finirJour();
        if (jours.empty()) {
            return;
        }
        std::vector<Jour>& cible = m_jours[codeCourant];
        if (cible.empty()) {
            cible.assign(jours.begin(), jours.end());
        } else {
            cible.insert(cible.end(), jours.begin(), jours.end());
        }
        ordonner(cible);
        jours.clear();
    };

    // Consecutive rows mostly share their foodstuff and their stored day: each is checked and
    // read once. A foodstuff or a day that cannot be read never counts, as in the day query.
    char jourLu[32];
    int tailleLue = -1;
    int cleLue = 0;
    bool codeLu = false;
    qint64 codeBrut = 0;
    int codeArt = 0;
    // One row of the pass; true when it counted (its foodstuff and day could be read).
    const auto ligne = [&](sqlite3_stmt* l) {
        const qint64 c = sqlite3_column_int64(l, 0);
        if (!codeLu || c != codeBrut) {
            const int type = sqlite3_column_type(l, 0);
            codeLu = true;
            codeBrut = c;
            cleLue = -1;
            double v = 0;
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                codeArt = static_cast<int>(sqlite3_column_double(l, 0));
            } else if (type == SQLITE_TEXT) {
                bool ok = false;
                v = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(l, 0)))
                        .trimmed()
                        .toDouble(&ok);
                codeLu = false; // text codes are rare: read each
                if (!ok) {
                    return false;
                }
                codeArt = static_cast<int>(v);
            } else {
                codeLu = false;
                return false;
            }
        }
        const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(l, 1));
        const int taille = sqlite3_column_bytes(l, 1);
        if (cleLue < 0 || taille != tailleLue ||
            std::memcmp(texte, jourLu, std::size_t(taille)) != 0) {
            // A day longer than the buffer is read on every row.
            tailleLue = taille < int(sizeof jourLu) ? taille : -1;
            if (tailleLue > 0) {
                std::memcpy(jourLu, texte, std::size_t(taille));
            }
            cleLue = sqlite3_column_type(l, 1) == SQLITE_TEXT ? CleJourSQL(texte, taille) : 0;
            if (cleLue == 0) {
                cleLue = -1; // read again next row
                return false;
            }
        }
        const int cle = cleLue;
        const int nature = sqlite3_column_int(l, 2);
        if (!enCours || codeArt != codeCourant) {
            finirArticle();
            enCours = true;
            codeCourant = codeArt;
            cleCourante = cle;
        } else if (cle != cleCourante) {
            finirJour();
            cleCourante = cle;
        }
        auto it = std::find_if(natures.begin(), natures.end(),
                               [nature](const SommeNature& n) { return n.nature == nature; });
        if (it == natures.end()) {
            natures.push_back(SommeNature{nature});
            it = natures.end() - 1;
        }
        it->quantite += sqlite3_column_double(l, 3);
        it->valeur += sqlite3_column_double(l, 4);
        return true;
    };
    const auto tout = [&](sqlite3_stmt* l) {
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(l)) == SQLITE_ROW) {
            ligne(l);
        }
        return rc == SQLITE_DONE;
    };
    const bool lu =
        apres.isEmpty() ? tout(st.get()) : lireJusquA(fdb->Database1, apres, ligne, tout);
    if (enCours) {
        finirArticle();
    }
    if (!lu) {
        return false;
    }
    for (auto& [c, js] : m_jours) {
        if (code < 0 || c == code) {
            Cumuler(js);
        }
    }
    return true;
}

void TIndexJours::Cumuler(std::vector<Jour>& jours) {
    double q[2] = {0, 0};
    double v[2] = {0, 0};
    for (Jour& j : jours) {
        for (int s = 0; s < 2; ++s) {
            q[s] += j.quantite[s];
            v[s] += j.valeur[s];
            j.cumulQuantite[s] = q[s];
            j.cumulValeur[s] = v[s];
        }
    }
}

void TIndexJours::Appliquer(TBilanDenree& b, int cle) const {
    for (int i :
         {TBilanDenree::QteEntreeVeille, TBilanDenree::QteSortieVeille, TBilanDenree::QteEntreeJour,
          TBilanDenree::QteSortieJour, TBilanDenree::ValEntreeVeille, TBilanDenree::ValSortieVeille,
          TBilanDenree::ValEntreeJour, TBilanDenree::ValSortieJour, TBilanDenree::PuMoyenEntree,
          TBilanDenree::PuMoyenSortie}) {
        b[i] = 0.0;
    }
    const auto it = m_jours.find(b.CODE_ART);
    if (it == m_jours.end() || it->second.empty()) {
        return;
    }
    const std::vector<Jour>& jours = it->second;
    const auto pos = std::lower_bound(jours.begin(), jours.end(), cle,
                                      [](const Jour& j, int k) { return j.cle < k; });
    if (pos != jours.begin()) {
        const Jour& veille = *(pos - 1);
        b[TBilanDenree::QteEntreeVeille] = veille.cumulQuantite[0];
        b[TBilanDenree::QteSortieVeille] = veille.cumulQuantite[1];
        b[TBilanDenree::ValEntreeVeille] = veille.cumulValeur[0];
        b[TBilanDenree::ValSortieVeille] = veille.cumulValeur[1];
    }
    if (pos != jours.end() && pos->cle == cle) {
        b[TBilanDenree::QteEntreeJour] = pos->quantite[0];
        b[TBilanDenree::QteSortieJour] = pos->quantite[1];
        b[TBilanDenree::ValEntreeJour] = pos->valeur[0];
        b[TBilanDenree::ValSortieJour] = pos->valeur[1];
        b[TBilanDenree::PuMoyenEntree] = TBilanDenree::PrixDuJour(pos->valeur[0], pos->quantite[0]);
        b[TBilanDenree::PuMoyenSortie] = TBilanDenree::PrixDuJour(pos->valeur[1], pos->quantite[1]);
    }
}

// Looks for the exact day in each list, so a day without movements adds nothing and the result may
// be all zero.
std::array<double, 4> TIndexJours::SortiesParRepas(int cle) const {
    std::array<double, 4> valeurs{};
    for (const auto& [code, jours] : m_jours) {
        const auto pos = std::lower_bound(jours.begin(), jours.end(), cle,
                                          [](const Jour& j, int k) { return j.cle < k; });
        if (pos != jours.end() && pos->cle == cle) {
            for (std::size_t r = 0; r < 4; ++r) {
                valeurs[r] += pos->repas[r];
            }
        }
    }
    return valeurs;
}
