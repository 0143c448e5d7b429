/*
 * Looks through a SQLite file's schema for objects that clash with the program's own tables and
 * returns one line of text per finding. A first pass over sqlite_master reports views named like a
 * program table and triggers set on one, and puts aside the tables it recognises. When columns are
 * to be checked, a second pass compares each table put aside with the built-in list. A program
 * table absent from the file, or a column beyond the list, is not reported.
 */
#include "UTablesProgramme.h"

#include "SqliteHandles.h"

#include <QHash>
#include <QString>

#include <sqlite3.h>

namespace {

// The column list is split on bare commas without trimming, so a space after a comma would make
// that column look missing.
struct TableProgramme {
    const char* nom;
    const char* colonnes; // those of the current layout, comma-separated
};

// The tables of the current layout (the template's schema).
const TableProgramme kTables[] = {
    {"ARTICLES", "CODE_ART,DESIGNATION,PU,CODE_FOUR,QT31DEC,PU31DEC,VAL31DEC"},
    {"STOCK", "NUM_MVT,CODE_ART,NAT_OP,DATE_OP,QUANTITE,PU,CODE_FOUR,NUM_BC,DATE_BC,NUM_BL,"
              "DATE_BL,OBS"},
    {"fournisseur", "code_four,groupe,nom_prenom,daten,villen,adresse,c_postal,ville,tel,fax,"
                    "n_regc,codefisc,n_impot,rsociale,specialite,centre,code_banque,code_agence,"
                    "num_compte,cle_controle,pi_nature,pi_numero,pi_dlv_le,pi_dlv_a,montant_max"},
    {"FACTURES", "CODE_FOUR,NUM_FACTURE,DATE_FACTURE,PERIODE_DU,PERIODE_AU,OBS"},
    {"etat_mensuel", "mois,dep_mois,nbr_mois,credit_aut_mois,nbr_aut_mois,valeur_31dec,"
                     "depense_enreg,creance,total_depense"},
    {"categories", "code_categ,lib_fr,lib_ar"},
    {"menu_menu", "date_menu,menu1,menu2,menu3,menu4"},
    {"menu_effect", "date_menu,code_categ,m1,m2,m3,m4"},
    {"menu_liste", "date_menu,code_categ,num_ord,nom,m1,m2,m3,m4"},
    {"menu_liste_defaut", "code_categ,num_ord,nom,m1,m2,m3,m4"},
    {"options", "organisme,gestion,langue,faita,regime"},
    {"users", "username,password,priorite"},
    {"version", "version"},
};

// A NULL column gives an empty string. The text is copied, as SQLite's buffer does not outlive the
// next step.
QString Texte(sqlite3_stmt* st, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? QString::fromUtf8(t) : QString();
}

} // namespace

QStringList ElementsEtrangers(sqlite3* db, bool colonnes) {
    QHash<QString, const TableProgramme*> programme;
    for (const TableProgramme& t : kTables) {
        // SQLite ignores ASCII case in names, so the keys are lower case: a view called Stock is
        // matched with STOCK. The pointers stay good because kTables is static.
        programme.insert(QString::fromLatin1(t.nom).toLower(), &t);
    }
    QStringList trouves;
    QStringList tables;
    {
        sqlite3_stmt* brut = nullptr;
        if (sqlite3_prepare_v2(db, "select type, name, tbl_name from sqlite_master order by rowid",
                               -1, &brut, nullptr) != SQLITE_OK) {
            // An engine error comes back as a finding, so a schema that cannot be read does not
            // pass for an acceptable one.
            return {QString::fromUtf8(sqlite3_errmsg(db))};
        }
        SqliteStatement st(brut);
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const QString type = Texte(st.get(), 0);
            const QString nom = Texte(st.get(), 1);
            const QString table = Texte(st.get(), 2);
            if (type == QLatin1String("view") && programme.contains(nom.toLower())) {
                trouves << QStringLiteral("view ") + nom;
            } else if (type == QLatin1String("trigger") && programme.contains(table.toLower())) {
                trouves << QStringLiteral("trigger %1 on %2").arg(nom, table);
            } else if (type == QLatin1String("table") && programme.contains(nom.toLower())) {
                tables << nom;
            }
        }
        // Any end but SQLITE_DONE means part of the schema went unread: the error then replaces
        // what was found so far.
        if (rc != SQLITE_DONE) {
            return {QString::fromUtf8(sqlite3_errmsg(db))};
        }
    }
    if (!colonnes) {
        return trouves;
    }
    for (const QString& table : std::as_const(tables)) {
        QStringList presentes;
        sqlite3_stmt* brut = nullptr;
        if (sqlite3_prepare_v2(db, "select lower(name) from pragma_table_info(?)", -1, &brut,
                               nullptr) != SQLITE_OK) {
            continue;
        }
        SqliteStatement st(brut);
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st.get(), 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            presentes << Texte(st.get(), 0);
        }
        // Not null: only names present in the map were put in the list of tables.
        const TableProgramme* p = programme.value(table.toLower());
        for (const QString& c : QString::fromLatin1(p->colonnes).split(u',')) {
            if (!presentes.contains(c.toLower())) {
                trouves << QStringLiteral("table %1 without column %2").arg(table, c);
            }
        }
    }
    return trouves;
}
