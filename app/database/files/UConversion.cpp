/*
 * Converts a management file of an older layout to the current one. A fresh copy of the template
 * is filled from the old file, which is attached to the new connection as "ancien", and then takes
 * the old file's place. ConvertirAncienneBase tries the known layouts in turn; for each,
 * ConvertirBase does the file work and CopierTable the rows, while the TConversionA and
 * TConversionB objects adapt what the layouts hold differently. Those adaptations run once per
 * conversion, guarded by m_fait, either at the first OPTIONS row or in Fin, and they need the
 * other tables to be copied already.
 */
#include "UConversion.h"
#include "URegistre.h"

#include <QJsonObject>

#include "EDatabaseError.h"
#include "TDatabase.h"
#include "TSession.h"
#include "TTable.h"
#include "UCVFichiers.h"
#include "UCopieBase.h"
#include "UOuvrirBase.h"
#include "UPreparation.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Given to SQLite as a negative cache_size, which it reads as KiB and not as pages: 8192 is 8 MiB
// for each connection.
constexpr int kCacheConversionKio = 8192;

// For statements that may fail without harm to the conversion, such as one naming a column or
// table that this layout lacks. The failure is not reported, so a step that must succeed has to
// call ExecSQL itself.
void Executer(TDatabase& db, const QString& sql) {
    try {
        db.ExecSQL(sql);
    } catch (const EDatabaseError&) {
    }
}

// Order and delivery numbers and days of movements that have none: the older layouts had no
// such columns. Values a file already holds are kept.
void CompleterCommandes(TDatabase& base) {
    Executer(base, QStringLiteral(" update stock set num_bc=0 where num_bc is null"));
    Executer(base, QStringLiteral(" update stock set num_bl=0 where num_bl is null"));
    Executer(base, QStringLiteral(" update stock set date_bl=date_op where date_bl is null"));
    Executer(base, QStringLiteral(" update stock set date_bc=date_op where date_bc is null"));
}

// SQLite ignores case in table and column names, so the comparison does too.
bool Contient(const QStringList& noms, const QString& nom) {
    return noms.contains(nom, Qt::CaseInsensitive);
}

// Binding the path spares any quoting of it. The schema name "ancien" is written out in the SQL of
// CopierTable and TConversionA::Reprendre and must stay the same there. A failure is returned, not
// thrown.
bool Attacher(TDatabase& db, const QString& fichier) {
    SqliteStatement st = db.Preparer(QStringLiteral("attach database ?1 as ancien"));
    const QByteArray f = fichier.toUtf8();
    sqlite3_bind_text(st.get(), 1, f.constData(), int(f.size()), SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_DONE;
}

// Copies one table, row by row, in one transaction.
void CopierTable(TDatabase& dbNew, TDatabase& dbOld, const QString& nouvelle,
                 const QString& ancienne, IConversionLignes& lignes) {
    const QStringList champs = dbNew.FieldNames(nouvelle);
    const QStringList champsAnciens = dbOld.FieldNames(ancienne);
    // Tables that need no work on their rows are copied by SQLite itself; the others go through
    // the datasets below, so that Ligne sees each row.
    if (!lignes.Concerne(nouvelle)) {
        // The same columns, in the old order, in one statement; a row the new table refuses
        // is left out as a refused post would be.
        QStringList communs;
        // Only columns known to both sides are copied. With CODE, NOM, NUM_BC in the new table and
        // NOM, CODE, VIEUX in the old one, the list is "CODE","NOM": NUM_BC gets its default and
        // VIEUX is dropped.
        for (const QString& c : champs) {
            if (Contient(champsAnciens, c)) {
                communs << QStringLiteral("\"") + c + u'"';
            }
        }
        dbNew.StartTransaction();
        try {
            // Removes the rows that came with the template, in the same transaction as the copy.
            dbNew.ExecSQL(QStringLiteral("delete from ") + nouvelle);
            if (!communs.isEmpty()) {
                const QString cols = communs.join(u',');
                // "or ignore" skips rows that break a unique, not null or check constraint; other
                // errors still throw. The same list serves as target and source, so the columns
                // match by name whatever their order in each table.
                dbNew.ExecSQL(QStringLiteral("insert or ignore into \"%1\" (%2) select %2 from "
                                             "ancien.\"%3\" order by rowid")
                                  .arg(nouvelle, cols, ancienne));
            }
            dbNew.Commit();
        } catch (const EDatabaseError&) {
            dbNew.Rollback();
            // Passed on so that ConvertirBase gives up the whole conversion and not just this
            // table.
            throw;
        }
        return;
    }
    TTable tn, to;
    tn.SetDatabase(&dbNew);
    tn.SetTableName(nouvelle);
    to.SetDatabase(&dbOld);
    to.SetTableName(ancienne);
    dbNew.StartTransaction();
    try {
        dbNew.ExecSQL(QStringLiteral("delete from ") + nouvelle);
        tn.Open();
        to.Open();
        for (to.First(); !to.Eof(); to.Next()) {
            tn.Append();
            for (const QString& c : champs) {
                if (Contient(champsAnciens, c)) {
                    tn.FieldByName(c).SetValue(to.FieldByName(c).Value());
                }
            }
            // Called after the common columns are filled and before the post, so it can overwrite
            // copied values. What it writes elsewhere through dbNew belongs to this table's
            // transaction.
            lignes.Ligne(nouvelle, tn, to, dbNew);
            try {
                tn.Post();
            } catch (const EDatabaseError&) {
                // Drops only the refused row; the loop goes on with the next one.
                tn.Cancel();
            }
        }
        tn.Close();
        to.Close();
        dbNew.Commit();
    } catch (const EDatabaseError&) {
        // The datasets are closed before the rollback, so that neither is left reading while the
        // transaction is undone.
        tn.Close();
        to.Close();
        dbNew.Rollback();
        throw;
    }
}

// Keeps an index's own creation text, so that it can be dropped and made again exactly as the
// template had it.
struct TIndex {
    QString nom;
    QString sql;
    bool unique = false;
};

// The file's own indexes (not those SQLite makes for a key); with `toutes` false, only the
// unique ones.
QVector<TIndex> Index(TDatabase& db, bool toutes) {
    QVector<TIndex> r;
    // The third column is 1 or 0: SQLite's LIKE ignores the case of ASCII letters, so "CREATE
    // UNIQUE INDEX ..." matches.
    SqliteStatement st = db.Preparer(
        QStringLiteral("select name, sql, sql like 'create unique index%' from sqlite_master "
                       "where type='index' and sql is not null"));
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        TIndex i{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))),
                 QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))),
                 sqlite3_column_int(st.get(), 2) != 0};
        if (toutes || i.unique) {
            r << i;
        }
    }
    return r;
}

} // namespace

// Works in NEW.MDB beside the old file and replaces the old file only as the last step. Returns
// true only when that replacement succeeded.
bool ConvertirBase(const QString& motDePasse, const QString& ancien, const QString& modele,
                   IConversionLignes& lignes, const QStringList& tables,
                   const QString& versionAncienne, const QString& versionNouvelle,
                   const std::function<std::unique_ptr<IProgression>(const QString&)>& fenetre,
                   CauseEchec* cause) {
    CauseEchec pourquoi = CauseEchec::Aucune;
    // Keeps only causes that concern writing. A file that does not open as the expected version
    // leaves `pourquoi` at Aucune, which tells ConvertirAncienneBase that it may try the next
    // layout. A later cause of another kind does not erase one already noted.
    const auto noter = [&pourquoi](CauseEchec c) {
        if (CauseEcriture(c)) {
            pourquoi = c;
        }
    };
    const bool fait = [&]() -> bool {
        const QString nouveau =
            QFileInfo(ancien).absolutePath().trimmed() + QStringLiteral("/NEW.MDB");
        if (!QFileInfo(ancien).isFile() || !QFileInfo(modele).isFile()) {
            return false;
        }
        // What a killed conversion in this folder left: its journal would be played back into the
        // fresh copy.
        QFile::remove(nouveau + QStringLiteral("-journal"));
        CauseEchec c = CauseEchec::Aucune;
        if (!CopierBase(modele, nouveau, &c)) {
            noter(c);
            return false;
        }
        bool ok = false;
        // The copy of the old file kept by a conversion that did not finish is not kept.
        const QString secours = NomCopieSecours(ancien);
        bool secoursFait = false;
        {
            // The sessions are declared before the connections that point to them, so they are
            // destroyed after them.
            TSession sNew(QStringLiteral("session_new"));
            TSession sOld(QStringLiteral("session_old"));
            TDatabase dbNew(&sNew);
            TDatabase dbOld(&sOld);
            dbNew.Params() << QStringLiteral("PASSWORD=") + motDePasse;
            dbOld.Params() << QStringLiteral("PASSWORD=") + motDePasse;
            // The order of the three tests counts: the backup copy is made only once both files
            // have opened with their expected versions, so trying the wrong layout does not copy
            // the whole file.
            if (OuvrirBase({&sNew, &dbNew, {}}, QStringLiteral("DB_V_NEW"), nouveau, false, false,
                           versionNouvelle) == ouvOuvert &&
                OuvrirBase({&sOld, &dbOld, {}}, QStringLiteral("DB_V_OLD"), ancien, false, false,
                           versionAncienne) == ouvOuvert &&
                (secoursFait = CopierBase(ancien, secours, &c))) {
                try {
                    // The copy streams every row once: a large page cache would only hold
                    // pages already written, and it also sets how much the index sorts keep
                    // in memory before they spill to temporary files.
                    Executer(dbNew,
                             QStringLiteral("PRAGMA cache_size=-%1").arg(kCacheConversionKio));
                    Executer(dbOld,
                             QStringLiteral("PRAGMA cache_size=-%1").arg(kCacheConversionKio));
                    const QStringList tablesNew = dbNew.TableNames();
                    const QStringList tablesOld = dbOld.TableNames();
                    std::unique_ptr<IProgression> progres;
                    if (fenetre) {
                        progres = fenetre(ancien);
                    }
                    if (progres) {
                        // One step more than there are tables: seven tables give 8, so the count
                        // is not yet full while the final writes and indexes are done.
                        progres->Init(int(tables.size()) + 1, ancien);
                    }
                    if (!Attacher(dbNew, ancien)) {
                        throw EDatabaseError(QStringLiteral("attach"));
                    }
                    // Every row of the old file is kept, even two with one key: the keys' indexes
                    // are made again afterwards where the rows allow it (check names the rest).
                    // When every table is copied in one statement, no row is looked up during
                    // the copy, so the other indexes go too: built by one sort afterwards, they
                    // cost a fraction of keeping them up to date row by row in a small cache.
                    const bool enBloc =
                        std::none_of(tables.begin(), tables.end(), [&lignes](const QString& t) {
                            // An entry may read "NEW;OLD", and only the new name decides. A list
                            // without OPTIONS is copied wholly in bulk and drops every listed
                            // index; a list with it drops only the unique ones.
                            return lignes.Concerne(t.section(u';', 0, 0).trimmed().toUpper());
                        });
                    // Read before the drops, since a dropped index also loses its text in
                    // sqlite_master.
                    const QVector<TIndex> index = Index(dbNew, enBloc);
                    for (const TIndex& i : index) {
                        dbNew.ExecSQL(QStringLiteral("drop index \"%1\"").arg(i.nom));
                    }
                    for (const QString& entree : tables) {
                        const QString e = entree.trimmed().toUpper();
                        // Without a semicolon both sides have the same name: "stock" gives STOCK
                        // and STOCK, while "menus;repas" gives MENUS and REPAS.
                        const int pv = int(e.indexOf(u';'));
                        const QString tNew = pv >= 0 ? e.left(pv).trimmed() : e;
                        const QString tOld = pv >= 0 ? e.mid(pv + 1).trimmed() : e;
                        // A table missing on either side is passed over without failing the
                        // conversion, and the progress still advances.
                        if (Contient(tablesNew, tNew) && Contient(tablesOld, tOld)) {
                            CopierTable(dbNew, dbOld, tNew, tOld, lignes);
                        }
                        if (progres) {
                            progres->Avancer(1);
                        }
                    }
                    dbNew.StartTransaction();
                    // Runs after the last table, since it reads and updates copied rows, and
                    // shares one transaction with the journal entry.
                    lignes.Fin(dbNew);
                    Registre::Journaliser(dbNew, QString(), QStringLiteral("conversion"), QString(),
                                          QString(), std::nullopt,
                                          QJsonObject{{QStringLiteral("depuis"), ancien}});
                    dbNew.Commit();
                    for (const TIndex& i : index) {
                        // A unique index can fail on duplicate keys kept from the old file, and
                        // the file then goes without it. A plain index has no such reason to fail,
                        // so its error ends the conversion.
                        if (i.unique) {
                            Executer(dbNew, i.sql);
                        } else {
                            dbNew.ExecSQL(i.sql);
                        }
                    }
                    // Outside any transaction, because SQLite refuses to detach a database within
                    // one.
                    Executer(dbNew, QStringLiteral("detach database ancien"));
                    ok = true;
                } catch (const EDatabaseError& e) {
                    noter(e.Cause());
                    dbNew.Rollback();
                }
            }
            noter(c);
            // Both connections let go of their files before one is put in the place of the other.
            dbNew.Close();
            dbOld.Close();
        }
        if (ok) {
            ok = RemplacerFichier(nouveau, ancien, &c);
            noter(c);
        }
        // On failure the work file and its journal go, and the backup as well, but only if this
        // run made it. After a success the backup stays beside the converted file.
        if (!ok) {
            QFile::remove(nouveau);
            QFile::remove(nouveau + QStringLiteral("-journal"));
            if (secoursFait) {
                QFile::remove(secours);
            }
        }
        return ok;
    }();
    if (cause) {
        *cause = pourquoi;
    }
    return fait;
}

// Tries the layouts from the oldest to the latest, stopping at the first that converts or at a
// write failure. An empty `modele` means the template fc.new in the program's folder.
bool ConvertirAncienneBase(
    const QString& chemin,
    const std::function<std::unique_ptr<IProgression>(const QString&)>& fenetre,
    const QString& modele, CauseEchec* cause) {
    CauseEchec c = CauseEchec::Aucune;
    if (cause) {
        *cause = CauseEchec::Aucune;
    }
    // A write that failed says nothing of the layout: the next layouts are not tried.
    const auto arret = [&c, cause] {
        // Also hands the cause to the caller, so it has to be called after each failed attempt.
        if (cause) {
            *cause = c;
        }
        return c != CauseEchec::Aucune;
    };
    const QString gabarit =
        modele.isEmpty() ? DossierProgramme() + QStringLiteral("/fc.new") : modele;
    const QString nouvelle = QString::fromLatin1(kVersionCourante);
    const QString mdp = MotDePasseBase();
    {
        // This list has no OPTIONS, so Ligne is never called and Fin does all the adapting,
        // including the options row.
        TConversionA a;
        if (ConvertirBase(mdp, chemin, gabarit, a,
                          {"users", "articles", "factures", "fournisseur", "stock", "menus",
                           "menu_hospitalise"},
                          QStringLiteral("QORDA-2008-11-01"), nouvelle, fenetre, &c)) {
            return true;
        }
        if (arret()) {
            return false;
        }
    }
    {
        // A new object, since m_fait left true by an earlier attempt would skip the adaptation.
        // "options" must stay last in the list: its first row starts updates of articles and
        // stock, and a table copied after that would be emptied and filled again with unadapted
        // values.
        TConversionA a;
        if (ConvertirBase(mdp, chemin, gabarit, a,
                          {"users", "fournisseur", "factures", "etat_mensuel", "MENUS",
                           "MENU_HOSPITALISE", "articles", "stock", "options"},
                          QStringLiteral("QORDA-2009-05-01"), nouvelle, fenetre, &c)) {
            return true;
        }
        if (arret()) {
            return false;
        }
    }
    // The same order rule holds here, as the first OPTIONS row completes the stock table.
    TConversionB b;
    const bool ok =
        ConvertirBase(mdp, chemin, gabarit, b,
                      {"users", "categories", "fournisseur", "factures", "etat_mensuel", "menus",
                       "menu_hospitalise", "menu_effect", "menu_liste", "menu_liste_defaut",
                       "menu_menu", "articles", "stock", "options"},
                      QStringLiteral("QORDA-2009-06-06"), nouvelle, fenetre, &c);
    // Called only to pass the cause on; no layout is left to try, so its answer is not used.
    arret();
    return ok;
}

bool TConversionA::Concerne(const QString& table) const {
    return table.trimmed().toUpper() == QLatin1String("OPTIONS");
}

bool TConversionB::Concerne(const QString& table) const {
    return table.trimmed().toUpper() == QLatin1String("OPTIONS");
}

void TConversionA::Ligne(const QString& table, TDataSet& nouvelle, TDataSet&, TDatabase& base) {
    if (table.trimmed().toUpper() != QLatin1String("OPTIONS")) {
        return;
    }
    try {
        // Each copied option row is set to organisation 1; a table without that column is left as
        // it is.
        nouvelle.FieldByName(QStringLiteral("organisme")).SetValue(1);
    } catch (const EDatabaseError&) {
    }
    // Several option rows must not copy the menus twice.
    if (!m_fait) {
        Reprendre(base);
    }
}

void TConversionA::Fin(TDatabase& base) {
    // Already true when an option row went through Ligne. An OPTIONS table without rows leaves it
    // false, like a missing one.
    if (m_fait) {
        return;
    }
    // The oldest layout has no options: its file is organisation 1, and its year is the one
    // of its movements, so that opening it never asks to prepare it from the templates.
    int annee = QDate::currentDate().year();
    {
        TTable t;
        t.SetDatabase(&base);
        t.SetTableName(QStringLiteral("STOCK"));
        t.Open();
        QDate derniere;
        // Looks for the latest valid day whatever the row order: movements on 2007-12-30 and
        // 2008-03-02 give 2008. Without any valid day the current year stands.
        for (t.First(); !t.Eof(); t.Next()) {
            const QDate d = t.FieldByName(QStringLiteral("DATE_OP")).AsDate();
            if (d.isValid() && (!derniere.isValid() || d > derniere)) {
                derniere = d;
            }
        }
        if (derniere.isValid()) {
            annee = derniere.year();
        }
    }
    // Clears the template's own rows first, so that the one inserted next is the only one.
    Executer(base, QStringLiteral("delete from options"));
    Executer(base, QStringLiteral("insert into options values(1,") + QString::number(annee) +
                       QStringLiteral(",'FR','',1)"));
    Reprendre(base);
}

void TConversionA::Reprendre(TDatabase& base) {
    m_fait = true;
    // The unit price is value over quantity: 60 over 20 gives 3. Rows with no quantity keep their
    // price, as there is nothing to divide by.
    Executer(base,
             QStringLiteral(" update articles set pu31dec=val31dec/qt31dec where qt31dec<>0"));
    // Moves the old codes to the ones the month's figures are built on, where 10 is an entry and
    // 20 or above an exit.
    Executer(base, QStringLiteral(" update stock set nat_op=10 where nat_op=1"));
    Executer(base, QStringLiteral(" update stock set nat_op=22 where nat_op=2"));
    CompleterCommandes(base);
    // The menus and headcounts come from the old file, attached as "ancien".
    QString u = QStringLiteral(" select m.date_menu as date_menu,1 as code_categ,m.PN11 as m1,"
                               "m.PN21 as m2,m.PN31 as m3,m.PN41 as m4 from ancien.menus m");
    // Turns one wide row per day into one row per category. The first digit of a PN column becomes
    // m1 to m4 and the second is the category: category 3 takes PN13, PN23, PN33 and PN43. The
    // first select above covers category 1.
    for (int c = 2; c <= 7; ++c) {
        const QString n = QString::number(c);
        u += QStringLiteral(" union select m.date_menu as date_menu,") + n +
             QStringLiteral(" as code_categ,m.PN1") + n + QStringLiteral(" as m1,m.PN2") + n +
             QStringLiteral(" as m2,m.PN3") + n + QStringLiteral(" as m3,m.PN4") + n +
             QStringLiteral(" as m4 from ancien.menus m");
    }
    // The insert goes by position, so the selected columns must keep the order of menu_effect's
    // own.
    Executer(base, QStringLiteral(" insert into menu_effect select * from (") + u + u')');
    Executer(base, QStringLiteral(" insert into menu_menu select m.date_menu AS date_menu,m.menu1 "
                                  "AS menu1,m.menu2 AS menu2,m.menu3 AS menu3,m.menu4 AS menu4 "
                                  "from ancien.menus m;"));
    // These rows all go under category 6. The old table has three marks for four places: m3 is set
    // to 0 and the old m3 goes to m4.
    Executer(base, QStringLiteral(" insert into menu_liste select m.date_menu as date_menu,6 as "
                                  "code_categ,m.num_ord as num_ord,m.nom as nom,m.m1 as m1,m.m2 "
                                  "as m2,0 as m3,m.m3 as m4 from ancien.MENU_HOSPITALISE m;"));
}

void TConversionB::Ligne(const QString& table, TDataSet&, TDataSet&, TDatabase& base) {
    // Later option rows find m_fait set and do nothing, so the stock is completed once.
    if (table.trimmed().toUpper() != QLatin1String("OPTIONS") || m_fait) {
        return;
    }
    m_fait = true;
    CompleterCommandes(base);
}

void TConversionB::Fin(TDatabase& base) {
    // Covers a file whose OPTIONS table is missing or empty, for which Ligne was never called.
    if (!m_fait) {
        m_fait = true;
        CompleterCommandes(base);
    }
}
