#include "UCodesStock.h"

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "TDatabase.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

bool ParcourirCodesStock(const TDatabase& db, const std::function<bool(sqlite3_value*)>& code) {
    SqliteStatement premier, suivant;
    try {
        premier = db.Preparer(QStringLiteral("select code_art from stock where code_art is not"
                                             " null order by code_art limit 1"));
        suivant = db.Preparer(QStringLiteral(
            "select code_art from stock where code_art > ?1 order by code_art limit 1"));
    } catch (const EDatabaseError&) {
        return false;
    }
    std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)> valeur(nullptr,
                                                                         &sqlite3_value_free);
    sqlite3_stmt* st = premier.get();
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) {
            return true;
        }
        if (rc != SQLITE_ROW) {
            return false;
        }
        valeur.reset(sqlite3_value_dup(sqlite3_column_value(st, 0)));
        sqlite3_reset(st);
        if (!valeur) {
            return false;
        }
        if (!code(valeur.get())) {
            return true;
        }
        st = suivant.get();
        sqlite3_reset(st);
        sqlite3_bind_value(st, 1, valeur.get());
    }
}

std::optional<QString> SommeMouvementsDuJour(const TDatabase& db, const QDate& jour, int nature) {
    const QString texte = EcrireDateSQL(jour);
    // Only the default ISO text is bound by the day's queries: another form is left to them.
    if (texte.isEmpty()) {
        return std::nullopt;
    }
    const QString simple = QStringLiteral("select sum(quantite*pu) as v from stock where "
                                          "nat_op=%1 and date_op='%2'")
                               .arg(nature)
                               .arg(texte);
    SqliteStatement plan, lignes;
    try {
        plan = db.Preparer(QStringLiteral("explain query plan ") + simple);
        lignes = db.Preparer(QStringLiteral(
            "select rowid from stock where code_art is ?1 and date_op=?2 and nat_op=?3"));
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
    // One step: a scan of the table (rowid order) or of the covering index (code by code).
    QStringList etapes;
    while (sqlite3_step(plan.get()) == SQLITE_ROW) {
        etapes << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(plan.get(), 3)));
    }
    const bool table = etapes == QStringList{QStringLiteral("SCAN stock")};
    const bool index =
        etapes == QStringList{QStringLiteral("SCAN stock USING COVERING INDEX STOCK_ARTICLE_JOUR")};
    if (!table && !index) {
        return std::nullopt;
    }
    const QByteArray jourTexte = texte.toUtf8();
    std::vector<qint64> ids;
    bool ok = true;
    // The rows of one code (NULL, which the index puts first, for the rows without one).
    const auto lire = [&](const sqlite3_value* code) {
        sqlite3_stmt* st = lignes.get();
        sqlite3_reset(st);
        if (code) {
            sqlite3_bind_value(st, 1, code);
        } else {
            sqlite3_bind_null(st, 1);
        }
        sqlite3_bind_text(st, 2, jourTexte.constData(), int(jourTexte.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 3, nature);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(st, 0));
        }
        ok = rc == SQLITE_DONE;
        return ok;
    };
    if (!lire(nullptr) || !ParcourirCodesStock(db, lire) || !ok) {
        return std::nullopt;
    }
    // SQLite's bound on the arms of one compound statement.
    if (ids.size() > 400) {
        return std::nullopt;
    }
    if (table) {
        std::sort(ids.begin(), ids.end());
    }
    // The arms of a compound run in their order, and an aggregate over it adds its rows so.
    QString bras = QStringLiteral("select 1 as v where 0");
    for (const qint64 id : ids) {
        bras += QStringLiteral(" union all select quantite*pu from stock where rowid=%1").arg(id);
    }
    return QStringLiteral("select sum(v) as v from (") + bras + u')';
}
