/*
 * Works out, for a given month's last day, the stock value to deduct and the value of the exits,
 * reading opening stock, entries and exits in one query.
 */
#include "UInventaireMois.h"

#include "UBalancesSql.h"
#include "UCVDates.h"
#include "UDB.h"
#include "UInventaire.h"

std::optional<double> ValeurInventaireComptee(const QDate& jour) {
    return fdb ? ValeurInventaire(*fdb, jour) : std::nullopt;
}

TInventaireMois InventaireDuMois(int annee, int mois) {
    TInventaireMois inv;
    inv.date = DernierJourMois(QDate(annee, mois, 1));
    if (!inv.date.isValid()) {
        return inv;
    }
    // The date becomes one sortable number, 29 February 2024 giving 20240229, to match the
    // expression built in SQL.
    const int cle = inv.date.year() * 10000 + inv.date.month() * 100 + inv.date.day();
    const QString jusquA =
        QStringLiteral("year(date_op)*10000+month(date_op)*100+day(date_op)<=%1").arg(cle);
    // Every exit nature counts: what left the store, whatever for, is no longer in it.
    const QString sql =
        QStringLiteral(" select (select sum(qt31dec*pu31dec) from articles) as ouverture,"
                       " (select sum(quantite*pu) from stock where nat_op=10 and %1) as entrees,"
                       " (select sum(quantite*pu) from stock where nat_op>=20 and %1) as sorties")
            .arg(jusquA);
    double magasin = 0;
    ParcourirRequete(sql, [&](const TLigneRequete& l) {
        inv.sortiesDepuisJanvier = l.NombreOu0("sorties");
        magasin = l.NombreOu0("ouverture") + l.NombreOu0("entrees") - inv.sortiesDepuisJanvier;
    });
    // A count replaces only the stock value; the query runs regardless because the exits come from
    // it alone.
    inv.valeur = ValeurInventaireComptee(inv.date).value_or(magasin);
    return inv;
}
