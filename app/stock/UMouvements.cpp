/*
 * Deletes stock movements on request and gives an article's closing balance. Both deletes ask for
 * confirmation first and report an EDatabaseError to the user, returning false. The single delete
 * goes through the db_STOCK dataset, while the day's delete runs its own SQL and therefore does
 * the noting, journaling, checking and refreshing itself, in that order. Everything works on the
 * global fdb.
 */
#include "UMouvements.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UChamps.h"
#include "UControleStock.h"
#include "UDB.h"
#include "UListeDenrees.h"
#include "UPointsOuverture.h"

TStockAvant StockFinJournee(int codeArticle) {
    TStockAvant s;
    // The cast gives null when there is no list or when it is another kind of list. Both figures
    // then stay 0, so a caller cannot tell that case from an article without a balance.
    const auto* liste = fdb ? dynamic_cast<const TListeDenrees*>(fdb->ListeDenrees()) : nullptr;
    if (const TBilanDenree* b = liste ? liste->FindArticle(codeArticle) : nullptr) {
        s.quantite = b->QuantiteRestes();
        s.valeur = b->ValeurRestes();
    }
    return s;
}

QString MessageStockNegatif(const QDate& jour) {
    return QStringLiteral("Suppression impossible : le stock de l'article deviendrait négatif "
                          "le ") +
           DateCourte(jour) + u'.';
}

namespace {

// A delete that failed: the stock refusal with its day, anything else as the module tells it.
void ExpliquerEchec(const EDatabaseError& e, QWidget* parent) {
    // EStockNegatif has to be looked for first, because it carries the day. The other branch uses
    // fdb without a test, so callers must have checked it.
    if (const auto* n = dynamic_cast<const EStockNegatif*>(&e)) {
        AfficherErreur(MessageStockNegatif(n->Jour()), QString(), parent);
    } else {
        AfficherErreur(fdb->MessageEcriture(e), QString(), parent);
    }
}

} // namespace

bool Action_supprimer_mvt(QWidget* parent) {
    if (!fdb || fdb->db_STOCK.IsEmpty()) {
        return false;
    }
    TDataSet& st = fdb->db_STOCK;
    int num = 0;
    QString quoi = QStringLiteral("du Mouvement");
    // When the number cannot be read, the question is still asked, only without it.
    if (LireEntier(st, QStringLiteral("NUM_MVT"), num)) {
        quoi += QStringLiteral(" Numéro ~ ") + QString::number(num);
    }
    if (!ConfirmerSuppression(quoi, parent)) {
        return false;
    }
    // Taking an entry away must not leave the store owing goods it already gave out: the data
    // module checks it inside the delete.
    try {
        st.Delete();
    } catch (const EDatabaseError& e) {
        ExpliquerEchec(e, parent);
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
    // The sum, the journal and the delete share this one condition, so they cover the same rows.
    // It starts with a space because it is appended directly to the SQL.
    const QString condition =
        QStringLiteral(" where code_art=") + QString::number(code) +
        QStringLiteral("   and year(date_op)=") + QString::number(jour.year()) +
        QStringLiteral("   and month(date_op)=") + QString::number(jour.month()) +
        QStringLiteral("   and day(date_op)=") + QString::number(jour.day());
    PointsRestauration::AvantOperation(
        *fdb, QStringLiteral("Suppression des mouvements du ") + DateCourte(jour), parent);
    // What the day's movements add to the stock; removing them must not make it negative later.
    try {
        // Valider is reached only when the journal, the delete and the stock check have all passed
        // without throwing.
        TSavepoint suppression(fdb->Database1);
        double net = 0;
        {
            // The sum must be read while the rows still exist, and the block ends the query before
            // the delete runs. Nature 10 counts as plus, 20 and above as minus, anything else as
            // 0: an entry of 50 and an exit of 20 give 30, so -30 is noted.
            TQuery q;
            q.SetDatabase(&fdb->Database1);
            q.SetSQL(QStringLiteral("select sum(iif(nat_op=10,quantite,iif(nat_op>=20,-quantite,"
                                    "0))) as q from stock") +
                     condition);
            q.Open();
            if (!q.IsEmpty()) {
                q.First();
                LireReel(q, QStringLiteral("q"), net);
            }
        }
        fdb->NoterApport(code, jour, -net);
        fdb->JournaliserSuppressions(QStringLiteral("STOCK"), condition,
                                     {QStringLiteral("NUM_MVT")}, QStringLiteral("DATE_OP"),
                                     QStringLiteral("ses mouvements ne peuvent être ni ajoutés, ni "
                                                    "modifiés, ni supprimés."));
        fdb->Database1.ExecSQL(QStringLiteral("delete from stock ") + condition);
        fdb->VerifierStock();
        suppression.Valider();
    } catch (const EDatabaseError& e) {
        ExpliquerEchec(e, parent);
        return false;
    }
    // The delete is already validated here, so a failed refresh is ignored and the function still
    // reports success.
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
