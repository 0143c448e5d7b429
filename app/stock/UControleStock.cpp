/*
 * Splits one article's stock by unit price and lays the movement being typed over the result. The
 * constructor runs one query that gives, for each price, the stock before the day and the day's
 * entries and exits, then closes the list with an empty level. AppliquerMouvement takes back what
 * it applied last time before adding the new figures, so it can run on every keystroke.
 * AfficherLignes, Epuise and ChoisirLigne read the levels it leaves, so they must follow it to
 * reflect what is typed.
 */
#include "UControleStock.h"

#include "EDatabaseError.h"
#include "TDataSet.h"
#include "UCVFormulaires.h"
#include "UCVMontant.h"
#include "UChamps.h"
#include "UDB.h"

#include <QHeaderView>
#include <QTableWidget>

#include <cmath>

double Arrondi2(double x) {
    // Halves go away from zero. 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which becomes an exact 0, so
    // callers can compare results with 0 directly.
    const double r = std::round(x * 100.0) / 100.0;
    return r == 0 ? 0.0 : r; // no "-0.00"
}

namespace {
// Builds one row per price from two sources: the movements up to the day, and the article's
// opening balance counted as stock before the day. The outer query adds both and sorts by price,
// dropping price 0.
QString requeteNiveaux(int code, const QDate& jour, int numMvtExclu) {
    const QString c = QString::number(code);
    // Codes under 20 add and the others subtract. An entry of 10 yesterday and an exit of 4 today
    // at one price give qt_stock 10, qt_entree 0, qt_sortie 4.
    QString inner =
        QStringLiteral(" select pu, sum(iif($YYMMJJ<#YYMMJJ,iif(nat_op<20,quantite,-quantite),0))"
                       " AS qt_stock, sum(iif($YYMMJJ=#YYMMJJ,iif(nat_op<20,quantite,0),0)) AS "
                       "qt_entree, sum(iif($YYMMJJ=#YYMMJJ,iif(nat_op>=20,quantite,0),0)) AS "
                       "qt_sortie from stock where code_art=") +
        c + QStringLiteral(" and $YYMMJJ<=#YYMMJJ");
    if (numMvtExclu > 0) {
        inner += QStringLiteral(" and num_mvt<>") + QString::number(numMvtExclu);
    }
    inner += QStringLiteral(" group by pu") + QStringLiteral(" union ") +
             QStringLiteral(" select pu31dec as pu,qt31dec as qt_stock,0 as qt_entree,0 as "
                            "qt_sortie") +
             QStringLiteral(" from articles") + QStringLiteral(" where code_art=") + c +
             QStringLiteral(" and pu31dec<>0 and qt31dec<>0");
    // The two markers are replaced only now, once the text is joined. A date becomes one whole
    // number, 5 March being year*10000 + 305, so < and = compare days with no date literal and no
    // time of day.
    inner.replace(QStringLiteral("$YYMMJJ"),
                  QStringLiteral("(year(date_op)*10000+month(date_op)*100+day(date_op))"));
    inner.replace(QStringLiteral("#YYMMJJ"),
                  QString::number(jour.year() * 10000 + jour.month() * 100 + jour.day()));
    return QStringLiteral(" select pu,sum(qt_stock) as xqt_stock,sum(qt_entree) as "
                          "xqt_entree,sum(qt_sortie) as xqt_sortie from (") +
           inner + QStringLiteral(")") +
           QStringLiteral(" where pu<>0 and (qt_stock<>0 or qt_entree<>0 or qt_sortie<>0)") +
           QStringLiteral(" group by pu") + QStringLiteral(" order by pu;");
}
} // namespace

TControleStock::TControleStock(int codeArticle, const QDate& jour, int numMvtExclu) {
    if (fdb) {
        if (TQuery* q = fdb->GetQuery(requeteNiveaux(codeArticle, jour, numMvtExclu))) {
            for (q->First(); !q->Eof(); q->Next()) {
                TLignePrix l;
                LireReel(*q, QStringLiteral("pu"), l.pu);
                LireReel(*q, QStringLiteral("xqt_stock"), l.qt_stock);
                LireReel(*q, QStringLiteral("xqt_entree"), l.qt_entree);
                LireReel(*q, QStringLiteral("xqt_sortie"), l.qt_sortie);
                l.pu = Arrondi2(l.pu);
                l.qt_stock = Arrondi2(l.qt_stock);
                l.qt_entree = Arrondi2(l.qt_entree);
                l.qt_sortie = Arrondi2(l.qt_sortie);
                l.qt_reste = Arrondi2(l.qt_stock + l.qt_entree - l.qt_sortie);
                // A price with nothing left at the end of the day gets no level, even if goods
                // moved at it that day.
                if (l.qt_reste != 0) {
                    m_lignes.push_back(l);
                }
            }
            fdb->FreeQuery(q);
        }
    }
    // Added even without a database or a query result, so the list is never empty and its last
    // level is free for a price not yet listed.
    m_lignes.push_back(TLignePrix{});
}

void TControleStock::AppliquerMouvement(int nature, double quantite, double pu) {
    // Nature 0 means nothing has been applied yet. The old movement is found by its price, which
    // also finds it on the last level.
    if (m_nature != 0) {
        for (TLignePrix& l : m_lignes) {
            if (l.pu == m_pu) {
                (m_nature >= 20 ? l.qt_sortie : l.qt_entree) -= m_quantite;
            }
        }
    }
    bool place = false;
    for (std::size_t i = 0; i < m_lignes.size(); ++i) {
        TLignePrix& l = m_lignes[i];
        const bool derniere = i + 1 == m_lignes.size();
        // The last level takes the movement only if no earlier price matched. An exit of 4 at an
        // unlisted price thus leaves -4 there, which Epuise reports.
        if (l.pu == pu || (derniere && !place)) {
            (nature >= 20 ? l.qt_sortie : l.qt_entree) += quantite;
            if (derniere) {
                l.pu = pu;
            }
            place = true;
        }
        l.qt_reste = l.qt_stock + l.qt_entree - l.qt_sortie;
        // Clears the price left on a level whose movement was taken back, so it no longer matches
        // that price.
        if (l.qt_stock == 0 && l.qt_entree == 0 && l.qt_sortie == 0) {
            l.pu = 0;
        }
    }
    m_nature = nature;
    m_pu = pu;
    m_quantite = quantite;
}

bool TControleStock::Epuise() const {
    for (const TLignePrix& l : m_lignes) {
        // Rounded first, so a remainder such as -0.0000001 from adding decimals does not count as
        // exhausted.
        if (Arrondi2(l.qt_reste) < 0) {
            return true;
        }
    }
    return false;
}

bool TControleStock::AfficherLignes(QTableWidget* grille) const {
    if (grille) {
        // Row 0 holds the titles, so level i stands on row i + 1. Two prices and the empty level
        // need 4 rows and get the minimum of 7.
        const int lignes = std::max(int(m_lignes.size()) + 1, 7);
        if (grille->rowCount() != lignes) {
            grille->setRowCount(lignes);
        }
        if (grille->columnCount() != 5) {
            grille->setColumnCount(5);
        }
        // Narrower columns leave room for the scroll bar.
        const int larges[] = {94, 91, 91, 91};
        const int etroites[] = {91, 85, 85, 88};
        for (int c = 0; c < 4; ++c) {
            grille->setColumnWidth(c, lignes <= 7 ? larges[c] : etroites[c]);
        }
        const QString titres[] = {QStringLiteral("Prix Unitaire"), QStringLiteral("Stock"),
                                  QStringLiteral("Entrée"), QStringLiteral("Sortie"),
                                  QStringLiteral("Reste")};
        for (int c = 0; c < 5; ++c) {
            MajCellule(grille, c, 0, titres[c]);
        }
        for (int r = 1; r < lignes; ++r) {
            const TLignePrix* l =
                r - 1 < int(m_lignes.size()) ? &m_lignes[std::size_t(r - 1)] : nullptr;
            const double v[] = {l ? l->pu : 0, l ? l->qt_stock : 0, l ? l->qt_entree : 0,
                                l ? l->qt_sortie : 0, l ? l->qt_reste : 0};
            // A level with only zeros, like a row past the end of the list, shows blank cells
            // rather than zeros.
            const bool plein = v[0] != 0 || v[1] != 0 || v[2] != 0 || v[3] != 0 || v[4] != 0;
            for (int c = 0; c < 5; ++c) {
                MajCellule(grille, c, r, plein ? FormatMontantBrut(Arrondi2(v[c])) : QString());
            }
        }
    }
    return Epuise();
}

bool TControleStock::ChoisirLigne(int index, TDataSet& mouvement) const {
    if (index < 0 || index >= int(m_lignes.size())) {
        return false;
    }
    const TLignePrix& l = m_lignes[std::size_t(index)];
    double reste = l.qt_reste;
    // qt_reste already includes the movement being typed, so its effect is undone first. With 10
    // in stock and an exit of 4 typed, qt_reste is 6 and the quantity offered is 10.
    if (m_nature != 0 && l.pu == m_pu) {
        reste += m_nature >= 20 ? m_quantite : -m_quantite;
    }
    reste = Arrondi2(reste);
    if (l.pu == 0 || reste == 0) {
        return false;
    }
    // The pairs copy both values before the first write. If writing PU makes the editor apply the
    // movement again, the level behind `l` changes but the quantity to write does not.
    for (const auto& [champ, valeur] :
         {std::pair{QStringLiteral("PU"), l.pu}, std::pair{QStringLiteral("QUANTITE"), reste}}) {
        try {
            mouvement.FieldByName(champ).SetValue(valeur);
        } catch (const EDatabaseError&) {
        }
    }
    return true;
}
