/*
 * Carries out the actions on the working day's list of hospitalised staff: deleting a person,
 * saving the list as the default or loading it back, carrying summed meals into a menu_effect row,
 * and removing the whole day's menu. Each action first checks the connection, then filters the
 * menu tables on the working date, so that table access and SQL concern the same day. Loading the
 * default and removing the day run as SQL under a savepoint, then refresh the tables, which do not
 * see such changes by themselves.
 */
#include "UListeHospitalises.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UDB.h"
#include "UMenusCommun.h"
#include "URegistre.h"

namespace {

// Filters the tables as well as returning the date, so it must come before any use of their
// current row. It needs a non-null fdb, which its callers check.
QDate jourTravail() {
    const QDate jour = fdb->DateTravail();
    FiltrerMenusDuJour(jour);
    return jour;
}

// A failed refresh is ignored: it follows a write that is already done and must not turn its
// result into a failure.
void rafraichir(TTable& t) {
    try {
        t.Refresh();
    } catch (const std::exception&) {
    }
}

} // namespace

// Deletes the current row of the filtered list, after confirmation. False covers an empty list, a
// refusal by the user and a failed delete; a database error is also shown.
bool Action_ph_supprimer(QWidget* parent) {
    if (!fdb || !fdb->Connecte()) {
        return false;
    }
    jourTravail();
    TTable& t = fdb->db_menu_liste;
    if (t.IsEmpty()) {
        return false;
    }
    // If the name cannot be read, the question is still asked with this general wording.
    QString quoi = QStringLiteral("de l'enregistrement");
    try {
        quoi += QStringLiteral(" Nom : ") + t.FieldByName(QStringLiteral("nom")).AsString();
    } catch (const std::exception&) {
    }
    if (!ConfirmerSuppression(quoi, parent)) {
        return false;
    }
    try {
        t.Delete();
    } catch (const EDatabaseError& e) {
        AfficherErreur(fdb->MessageEcriture(e), QString(), parent);
        return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Replaces the default list whole with the day's rows. The date is left out, which makes the
// default usable for any day. The insert names no target columns, so the order of the select must
// match that of menu_liste_defaut.
bool Action_ph_save_default() {
    if (!fdb || !fdb->Connecte()) {
        return false;
    }
    const QDate jour = jourTravail();
    fdb->ExecuterSQL(QStringLiteral(" delete from menu_liste_defaut"));
    fdb->ExecuterSQL(QStringLiteral(" insert into menu_liste_defaut select code_categ,num_ord,nom,"
                                    "m1,m2,m3,m4 from menu_liste where ") +
                     ConditionJourMenu(jour) + QStringLiteral(" order by code_categ,num_ord;"));
    return true;
}

bool Action_ph_load_default() {
    if (!fdb || !fdb->Connecte()) {
        return false;
    }
    const QDate jour = jourTravail();
    const QString quoi =
        QStringLiteral("la liste des hospitalisés de ses journées ne peut plus être modifiée.");
    // One write: the day's list replaced whole, its rows journaled, or nothing (a closed month).
    try {
        // The steps go in this order: refuse a closed month, journal the rows, delete them, insert
        // the default. Valider is reached only when none of them threw.
        TSavepoint ecriture(fdb->Database1);
        Registre::RefuserSiClos(fdb->Database1, jour, quoi);
        const QString w = QStringLiteral(" where ") + ConditionJourMenu(jour);
        // Must precede the delete, while the rows it describes still exist; both use the same
        // condition w.
        fdb->JournaliserSuppressions(
            QStringLiteral("menu_liste"), w,
            {QStringLiteral("date_menu"), QStringLiteral("code_categ"), QStringLiteral("num_ord")},
            QStringLiteral("date_menu"), quoi);
        fdb->Database1.ExecSQL(QStringLiteral(" delete from menu_liste") + w);
        // Days are stored as ISO text; a quoted short date would be kept as typed.
        fdb->Database1.ExecSQL(
            QStringLiteral(" insert into menu_liste select '") + jour.toString(Qt::ISODate) +
            QStringLiteral("' as date_menu,x.code_categ as code_categ,x.num_ord as"
                           " num_ord,x.nom as nom,x.m1 as m1,x.m2 as m2,x.m3 as m3,"
                           "x.m4 as m4 from menu_liste_defaut x;"));
        ecriture.Valider();
    } catch (const EDatabaseError& e) {
        AfficherErreur(fdb->MessageEcriture(e));
        return false;
    }
    rafraichir(fdb->db_menu_liste);
    return true;
}

// Writes summed meals of the day's list into menu_effect, editing the row for that date and
// category or appending it. True only once the row is posted.
bool Action_ph_actualiser() {
    if (!fdb || !fdb->Connecte()) {
        return false;
    }
    const QDate jour = jourTravail();
    TQuery* q =
        fdb->GetQuery(QStringLiteral(" select code_categ,sum(m1) as tm1,sum(m2) as tm2,"
                                     "sum(m3) as tm3,sum(m4) as tm4 from menu_liste where ") +
                      ConditionJourMenu(jour) + QStringLiteral(" group by code_categ"));
    if (!q) {
        return false;
    }
    bool fait = false;
    try {
        if (!q->IsEmpty()) {
            q->First();
            const int code = q->FieldByName(QStringLiteral("code_categ")).AsInteger();
            if (code > 0) {
                TTable& e = fdb->db_menu_effect;
                if (e.FindKey({jour, code})) {
                    e.Edit();
                } else {
                    e.Append();
                    e.FieldByName(QStringLiteral("date_menu")).SetValue(jour);
                    e.FieldByName(QStringLiteral("code_categ")).SetValue(code);
                }
                // Column tm1 feeds m1, and so on to tm4. SQL gives NULL for a sum over nothing but
                // NULLs; it is stored as 0.
                for (int m = 1; m <= 4; ++m) {
                    const TField& s = q->FieldByName(QStringLiteral("tm%1").arg(m));
                    e.FieldByName(QStringLiteral("m%1").arg(m))
                        .SetValue(s.IsNull() ? 0 : s.AsInteger());
                }
                e.Post();
                fait = true;
            }
        }
    } catch (const std::exception&) {
        // Drops a half-filled row so that the table does not stay in edit or insert state.
        try {
            fdb->db_menu_effect.Cancel();
        } catch (const std::exception&) {
        }
    }
    // Reached after a caught exception too, so the query is released on both paths.
    fdb->FreeQuery(q);
    return fait;
}

bool SupprimerMenuJour(QWidget* parent) {
    if (!fdb || !fdb->Connecte()) {
        return false;
    }
    const QDate jour = jourTravail();
    if (!ConfirmerSuppression(QStringLiteral("du Menu de la journée du ") + DateCourte(jour),
                              parent)) {
        return false;
    }
    const QString w = QStringLiteral(" where ") + ConditionJourMenu(jour);
    // One write: the day's menu goes whole, journaled, or not at all (a closed month).
    try {
        TSavepoint suppression(fdb->Database1);
        // Each table comes with the columns that identify its rows in the journal. All three have
        // date_menu, which lets one condition serve them all.
        const struct {
            const char* table;
            QStringList cle;
        } tables[] = {
            {"menu_menu", {QStringLiteral("date_menu")}},
            {"menu_effect", {QStringLiteral("date_menu"), QStringLiteral("code_categ")}},
            {"menu_liste",
             {QStringLiteral("date_menu"), QStringLiteral("code_categ"),
              QStringLiteral("num_ord")}},
        };
        for (const auto& t : tables) {
            // Journaled before its own delete, table by table; an exception at any point skips
            // Valider below.
            fdb->JournaliserSuppressions(QLatin1String(t.table), w, t.cle,
                                         QStringLiteral("date_menu"),
                                         QStringLiteral("le menu de ses journées ne peut plus être "
                                                        "supprimé."));
            fdb->Database1.ExecSQL(QStringLiteral("delete from ") + QLatin1String(t.table) + w);
        }
        suppression.Valider();
    } catch (const EDatabaseError& e) {
        AfficherErreur(fdb->MessageEcriture(e), QString(), parent);
        return false;
    }
    // Refreshed only after Valider, so the tables reload the final state.
    for (TTable* t : {&fdb->db_menu_menu, &fdb->db_menu_effect, &fdb->db_menu_liste}) {
        rafraichir(*t);
    }
    return true;
}

// Tells which list actions can be offered. Modifying and deleting need at least one row, while the
// other four stay available on an empty list. Asking also refilters the tables on the working
// date.
EtatActionsListe EtatListeHospitalises() {
    EtatActionsListe e;
    if (!fdb || !fdb->Connecte()) {
        return e;
    }
    FiltrerMenusDuJour(fdb->DateTravail());
    const bool lignes = fdb->db_menu_liste.Active() && !fdb->db_menu_liste.IsEmpty();
    e.ajouter = e.sauver = e.restaurer = e.actualiser = true;
    e.modifier = e.supprimer = lignes;
    return e;
}
