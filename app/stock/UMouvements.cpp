#include "UMouvements.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UChamps.h"
#include "UControleStock.h"
#include "UDB.h"
#include "UListeDenrees.h"

#include <map>

TStockAvant StockFinJournee(int codeArticle) {
    TStockAvant s;
    const auto* liste = fdb ? dynamic_cast<const TListeDenrees*>(fdb->ListeDenrees()) : nullptr;
    if (const TBilanDenree* b = liste ? liste->FindArticle(codeArticle) : nullptr) {
        s.quantite = b->QuantiteRestes();
        s.valeur = b->ValeurRestes();
    }
    return s;
}

bool StockDeviendraitNegatif(int codeArticle, const QDate& jour, double delta) {
    if (!fdb) {
        return false;
    }
    const QString c = QString::number(codeArticle);
    double stock = 0;
    if (TQuery* q =
            fdb->GetQuery(QStringLiteral("select qt31dec from articles where code_art=") + c)) {
        if (!q->IsEmpty()) {
            q->First();
            LireReel(*q, QStringLiteral("qt31dec"), stock);
        }
        fdb->FreeQuery(q);
    }
    // Day by day: the stock must stay >= 0 from `jour` on, once `delta` is counted.
    std::map<int, double> jours;
    const QString cle = QStringLiteral("(year(date_op)*10000+month(date_op)*100+day(date_op))");
    if (TQuery* q = fdb->GetQuery(
            QStringLiteral("select ") + cle +
            QStringLiteral(" as jour, sum(iif(nat_op=10,quantite,iif(nat_op>=20,-quantite,0)))"
                           " as q from stock where code_art=") +
            c + QStringLiteral(" group by ") + cle)) {
        for (q->First(); !q->Eof(); q->Next()) {
            int j = 0;
            double v = 0;
            LireEntier(*q, QStringLiteral("jour"), j);
            LireReel(*q, QStringLiteral("q"), v);
            jours[j] += v;
        }
        fdb->FreeQuery(q);
    }
    const int n = jour.year() * 10000 + jour.month() * 100 + jour.day();
    jours[n] += delta;
    for (const auto& [j, v] : jours) {
        stock += v;
        if (j >= n && Arrondi2(stock) < 0) {
            return true;
        }
    }
    return false;
}

QString MessageStockNegatif() {
    return QStringLiteral("Suppression impossible : le stock de l'article deviendrait négatif.");
}

bool Action_supprimer_mvt(QWidget* parent) {
    if (!fdb || fdb->db_STOCK.IsEmpty()) {
        return false;
    }
    TDataSet& st = fdb->db_STOCK;
    int num = 0;
    QString quoi = QStringLiteral("du Mouvement");
    if (LireEntier(st, QStringLiteral("NUM_MVT"), num)) {
        quoi += QStringLiteral(" Numéro ~ ") + QString::number(num);
    }
    if (!ConfirmerSuppression(quoi, parent)) {
        return false;
    }
    int nature = 0, code = 0;
    double quantite = 0;
    QDate jour;
    LireEntier(st, QStringLiteral("NAT_OP"), nature);
    LireEntier(st, QStringLiteral("CODE_ART"), code);
    LireReel(st, QStringLiteral("QUANTITE"), quantite);
    LireDate(st, QStringLiteral("DATE_OP"), jour);
    // Taking an entry away must not leave the store owing goods it already gave out.
    if (nature == 10 && jour.isValid() && StockDeviendraitNegatif(code, jour, -quantite)) {
        AfficherErreur(MessageStockNegatif(), QString(), parent);
        return false;
    }
    try {
        st.Delete();
    } catch (const EDatabaseError&) {
        return false;
    }
    return true;
}

bool Action_supprimertous_mvt(QWidget* parent) {
    if (!fdb) {
        return false;
    }
    if (!ConfirmerSuppression(QStringLiteral("de tous les Mouvements"), parent)) {
        return false;
    }
    int code = 0;
    LireEntier(fdb->db_ARTICLES, QStringLiteral("CODE_ART"), code);
    const QDate jour = fdb->DateTravail();
    const QString condition =
        QStringLiteral(" where code_art=") + QString::number(code) +
        QStringLiteral("   and year(date_op)=") + QString::number(jour.year()) +
        QStringLiteral("   and month(date_op)=") + QString::number(jour.month()) +
        QStringLiteral("   and day(date_op)=") + QString::number(jour.day());
    // What the day's movements add to the stock; removing them must not make it negative later.
    double net = 0;
    if (TQuery* q = fdb->GetQuery(
            QStringLiteral("select sum(iif(nat_op=10,quantite,iif(nat_op>=20,-quantite,0))) as q"
                           " from stock") +
            condition)) {
        if (!q->IsEmpty()) {
            q->First();
            LireReel(*q, QStringLiteral("q"), net);
        }
        fdb->FreeQuery(q);
    }
    if (Arrondi2(net) > 0 && StockDeviendraitNegatif(code, jour, -net)) {
        AfficherErreur(MessageStockNegatif(), QString(), parent);
        return false;
    }
    fdb->ExecuterSQL(QStringLiteral("delete from stock ") + condition);
    try {
        fdb->db_STOCK.Refresh();
    } catch (const EDatabaseError&) {
    }
    // The balances follow the delete, as after any change of a movement.
    if (IListeDenrees* l = fdb->ListeDenrees()) {
        l->Recompute(code);
        l->ShowSheetFigures();
    }
    try {
        fdb->db_ARTICLES.Refresh();
    } catch (const EDatabaseError&) {
    }
    return true;
}
