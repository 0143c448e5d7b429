/*
 * Gives the day's menu editors their common ground: meal names, the day's condition for SQL, the
 * day filter on the open datasets, and the limits on menu texts. The dataset helpers work on the
 * shared fdb and turn exceptions into a plain result, so a caller needs no handler of its own.
 */
#include "UMenusCommun.h"

#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UDB.h"

QString NomRepas(int repas) {
    static const char* const noms[] = {"PETIT DEJEUNER", "DEJEUNER", "GOUTER", "DINER"};
    return repas >= 1 && repas <= 4 ? QString::fromLatin1(noms[repas - 1]) : QString();
}

QString ConditionJourMenu(const QDate& jour) {
    return QStringLiteral("year(date_menu)=%1 and month(date_menu)=%2 and day(date_menu)=%3")
        .arg(jour.year())
        .arg(jour.month())
        .arg(jour.day());
}

void FiltrerMenusDuJour(const QDate& jour) {
    if (!fdb) {
        return;
    }
    const QString filtre = QStringLiteral("date_menu='") + DateCourte(jour) + u'\'';
    for (TTable* t : {&fdb->db_menu_menu, &fdb->db_menu_effect, &fdb->db_menu_liste}) {
        if (!t->Active()) {
            continue;
        }
        // Each table has its own try, so one that refuses the filter does not keep the others from
        // getting theirs.
        try {
            t->SetFilter(filtre);
            t->SetFiltered(true);
        } catch (const std::exception&) {
            // A pending edit cannot be left: the dataset keeps its rows.
        }
    }
}

bool VerifierLongueurMenus(const QList<QPair<QString, QString>>& textes, int taille,
                           QWidget* parent) {
    QString trop;
    for (const auto& [titre, texte] : textes) {
        // A text exactly as long as the column passes: with a size of 250, 251 is the first length
        // reported. The loop goes on so that one message names every long text.
        if (texte.size() > taille) {
            trop += QStringLiteral("\n- %1 : %2 caractères").arg(titre).arg(texte.size());
        }
    }
    if (trop.isEmpty()) {
        return true;
    }
    AfficherErreur(
        QStringLiteral("Un menu ne peut dépasser %1 caractères ; raccourcissez :").arg(taille) +
            trop,
        QStringLiteral("Menu du Jour"), parent);
    return false;
}

int TailleMenu() {
    if (fdb && fdb->db_menu_menu.Active()) {
        // menu1 stands for the four menu columns; a missing field or a size of 0 falls back to the
        // default below.
        if (const TField* f = fdb->db_menu_menu.FindField(QStringLiteral("menu1"));
            f && f->Size() > 0) {
            return f->Size();
        }
    }
    return 250;
}

bool TrouverMenuJour(TTable& menus, const QDate& jour) {
    try {
        return menus.FindKey({jour});
    } catch (const std::exception&) {
        return false;
    }
}
