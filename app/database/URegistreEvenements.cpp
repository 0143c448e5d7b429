// The closed-month checks and the journal of corrections on every table dataset of the data
// module. Both run inside the write's savepoint: a refused change writes nothing, and a change
// is never stored without its journal entry.

#include "SqlDialecte.h"
#include "SqliteValeurs.h"
#include "UChamps.h"
#include "UDB.h"
#include "URegistre.h"

#include <QJsonDocument>

namespace {

// One rule per watched table. `nom` is the table read back and named in the journal, `cle` gives
// the key columns in the order they are written, and `quoi` ends the refusal message. ARTICLES and
// fournisseur leave the last two empty: their protection comes from the article and supplier
// checks further down.
struct TRegle {
    TTable* table;
    QString nom;
    QStringList cle;
    QString colonneJour; // empty: the rows have no day
    QString quoi;
};

// The monthly statement's rows carry a month number of the management year, not a day.
const QString kColonneMois = QStringLiteral("mois");

// Takes the day from a stored row. For the monthly statement, mois 3 with gestion 2009 gives
// 2009-03-01, while mois 13 or a gestion of 0 gives an invalid date, which the closing checks
// treat as open.
QDate JourDe(const QJsonObject& ligne, const QString& colonne, int gestion) {
    if (colonne == kColonneMois) {
        const int m = ligne.value(colonne).toInt();
        return gestion > 0 && m >= 1 && m <= 12 ? QDate(gestion, m, 1) : QDate();
    }
    return colonne.isEmpty() ? QDate() : LireDateSQL(ligne.value(colonne).toString());
}

// Reverse of EnTexte: an empty text means that there was no row, which is not the same as a row
// without columns.
std::optional<QJsonObject> DeTexte(const QString& t) {
    if (t.isEmpty()) {
        return std::nullopt;
    }
    return QJsonDocument::fromJson(t.toUtf8()).object();
}

// No row gives an empty text, whereas an empty object still gives "{}", so DeTexte can tell the
// two apart.
QString EnTexte(const std::optional<QJsonObject>& o) {
    return o ? QString::fromUtf8(QJsonDocument(*o).toJson(QJsonDocument::Compact)) : QString();
}

// End of the refusal shared by edits of the opening figures and by the deletion of an article that
// has an opening quantity.
const QString kOuverture = QStringLiteral("le stock initial ne peut plus être modifié.");

} // namespace

// Wraps three events of each listed table: BeforePost and BeforeDelete check and remember the old
// row, then AvantValidation writes the journal entry once the row is stored. A handler already
// present is kept and called from the wrapper, but one assigned afterwards would replace the
// wrapper and its checks.
void Tfdb::definirRegistre() {
    const TRegle regles[] = {
        {&db_STOCK,
         QStringLiteral("STOCK"),
         {QStringLiteral("NUM_MVT")},
         QStringLiteral("DATE_OP"),
         QStringLiteral("ses mouvements ne peuvent être ni ajoutés, ni modifiés, ni supprimés.")},
        {&db_ARTICLES, QStringLiteral("ARTICLES"), {QStringLiteral("CODE_ART")}, {}, {}},
        {&db_fournisseur, QStringLiteral("fournisseur"), {QStringLiteral("code_four")}, {}, {}},
        {&db_FACTURES,
         QStringLiteral("FACTURES"),
         {QStringLiteral("CODE_FOUR"), QStringLiteral("NUM_FACTURE")},
         QStringLiteral("DATE_FACTURE"),
         QStringLiteral("ses factures ne peuvent plus être ajoutées, modifiées ou supprimées.")},
        {&db_menu_menu,
         QStringLiteral("menu_menu"),
         {QStringLiteral("date_menu")},
         QStringLiteral("date_menu"),
         QStringLiteral("les menus de ses journées ne peuvent plus être modifiés.")},
        {&db_menu_effect,
         QStringLiteral("menu_effect"),
         {QStringLiteral("date_menu"), QStringLiteral("code_categ")},
         QStringLiteral("date_menu"),
         QStringLiteral("les effectifs de ses journées ne peuvent plus être modifiés.")},
        {&db_etat_mensuel,
         QStringLiteral("etat_mensuel"),
         {QStringLiteral("mois")},
         kColonneMois,
         QStringLiteral("les chiffres de son état mensuel ne peuvent plus être modifiés.")},
        {&db_menu_liste,
         QStringLiteral("menu_liste"),
         {QStringLiteral("date_menu"), QStringLiteral("code_categ"), QStringLiteral("num_ord")},
         QStringLiteral("date_menu"),
         QStringLiteral("la liste des hospitalisés de ses journées ne peut plus être modifiée.")},
    };
    // The rules are local to this function, so the handlers capture `r` by value; a captured
    // reference would dangle as soon as the function returns.
    for (const TRegle& r : regles) {
        TTable* t = r.table;
        const auto articles = t == &db_ARTICLES;
        const auto fournisseurs = t == &db_fournisseur;

        // The January closing freezes the opening stock.
        const auto ouvertureClose = [this] {
            // With a management year set, the January closing of that year counts. Without one
            // (gestion at 0 or below), the first January closing found is enough, whatever its
            // year.
            for (const Registre::TCloture& c : Registre::Clotures(Database1)) {
                if (c.mois == 1 && (gestion <= 0 || c.annee == gestion)) {
                    return Registre::Refus(Database1, QDate(c.annee, 1, 1), kOuverture);
                }
            }
            return QString();
        };
        // A foodstuff or supplier with movements in a closed month stays.
        const auto mouvementsClos = [this](const QString& colonne, const QJsonValue& code,
                                           const QString& quoi) {
            // Looks for one movement of the code in each closed month and raises EMoisClos for the
            // first month that has one. `colonne` goes into the SQL text as it is, so it must stay
            // a fixed column name, as in the two calls below.
            for (const Registre::TCloture& c : Registre::Clotures(Database1)) {
                SqliteStatement st =
                    Database1.Preparer(QStringLiteral("select 1 from stock where ") + colonne +
                                       QStringLiteral("=? and substr(date_op,1,7)=? limit 1"));
                sqlite3_bind_int64(st.get(), 1, code.toInteger());
                // The month is compared with the first seven characters of date_op, so March 2009
                // becomes "2009-03". This relies on the days being stored as year-month-day text.
                const QByteArray mois = QString::asprintf("%04d-%02d", c.annee, c.mois).toLatin1();
                sqlite3_bind_text(st.get(), 2, mois.constData(), int(mois.size()),
                                  SQLITE_TRANSIENT);
                if (sqlite3_step(st.get()) == SQLITE_ROW) {
                    Registre::RefuserSiClos(Database1, QDate(c.annee, c.mois, 1), quoi);
                }
            }
        };

        const TDataSet::Event avantPost = t->BeforePost;
        // The checks come before the old row is remembered and before the earlier handler, so a
        // refusal leaves by exception with neither of these done.
        t->BeforePost = [this, r, avantPost, articles, ouvertureClose](TDataSet& ds) {
            // With the record switched off, the write goes through with the earlier handler alone:
            // no closing check, and nothing remembered for the journal.
            if (!RegistreActif) {
                if (avantPost) {
                    avantPost(ds);
                }
                return;
            }
            std::optional<QJsonObject> avant;
            if (ds.state() == TDataSet::dsEdit) {
                // The old row must be read now, while the file still holds it; after the write its
                // former values could not be recovered. An insertion leaves `avant` empty.
                avant = Registre::LireLigne(Database1, r.nom, ds.CurrentRowid());
            }
            if (!r.colonneJour.isEmpty()) {
                // Moved out of a closed month, or into one.
                QDate jour;
                // The new day comes from the fields being posted, not from the file. A month
                // outside 1 to 12 leaves `jour` invalid, as JourDe does for the stored side.
                if (r.colonneJour == kColonneMois) {
                    int m = 0;
                    if (LireEntier(ds, r.colonneJour, m) && gestion > 0 && m >= 1 && m <= 12) {
                        jour = QDate(gestion, m, 1);
                    }
                } else {
                    LireDate(ds, r.colonneJour, jour);
                }
                // Both days are tested: with March closed, moving a movement from 15 March to 2
                // April is refused for the day it leaves, and the opposite move for the day it
                // reaches.
                const QString refus = Registre::RefusDeplacement(
                    Database1, avant ? JourDe(*avant, r.colonneJour, gestion) : QDate(), jour,
                    r.quoi);
                if (!refus.isEmpty()) {
                    throw EMoisClos(refus);
                }
            }
            if (articles) {
                bool change = false;
                // A new article is compared with zeros, so it can still be added after the January
                // closing if its opening figures are zero. Renaming an existing article passes as
                // well, since none of the three values changes.
                for (const char* c : {"QT31DEC", "PU31DEC", "VAL31DEC"}) {
                    const QString col = QString::fromLatin1(c);
                    double v = 0;
                    LireReel(ds, col, v);
                    const double ancien = avant ? avant->value(col).toDouble() : 0.0;
                    change = change || v != ancien;
                }
                if (change) {
                    const QString refus = ouvertureClose();
                    if (!refus.isEmpty()) {
                        throw EMoisClos(refus);
                    }
                }
            }
            // Leaves a note for AvantValidation under this dataset: a letter for the kind of
            // write, then the old row as JSON, for example E{"CODE_ART":5}. An insertion has the
            // letter alone.
            m_avantJournal.insert(&ds, ds.state() == TDataSet::dsInsert
                                           ? QStringLiteral("I")
                                           : QStringLiteral("E") + EnTexte(avant));
            if (avantPost) {
                avantPost(ds);
            }
        };

        const TDataSet::Event avantSuppression = t->BeforeDelete;
        // Refuses the deletion if the row's own day is closed, then applies the extra rules for
        // articles and suppliers. A row that cannot be read back skips these checks and is noted
        // as a bare "D".
        t->BeforeDelete = [this, r, avantSuppression, articles, fournisseurs, ouvertureClose,
                           mouvementsClos](TDataSet& ds) {
            if (!RegistreActif) {
                if (avantSuppression) {
                    avantSuppression(ds);
                }
                return;
            }
            const std::optional<QJsonObject> avant =
                Registre::LireLigne(Database1, r.nom, ds.CurrentRowid());
            if (avant) {
                Registre::RefuserSiClos(Database1, JourDe(*avant, r.colonneJour, gestion), r.quoi);
                if (articles) {
                    // Removing an article that has an opening quantity would change the opening
                    // stock, so it follows the same January rule as an edit of that quantity.
                    if (avant->value(QStringLiteral("QT31DEC")).toDouble() != 0) {
                        const QString refus = ouvertureClose();
                        if (!refus.isEmpty()) {
                            throw EMoisClos(refus);
                        }
                    }
                    mouvementsClos(QStringLiteral("code_art"),
                                   avant->value(QStringLiteral("CODE_ART")),
                                   QStringLiteral("cet article y a des mouvements, il ne peut pas "
                                                  "être supprimé."));
                }
                if (fournisseurs) {
                    mouvementsClos(QStringLiteral("code_four"),
                                   avant->value(QStringLiteral("code_four")),
                                   QStringLiteral("ce fournisseur y a des mouvements, il ne peut "
                                                  "pas être supprimé."));
                }
            }
            m_avantJournal.insert(&ds, QStringLiteral("D") + EnTexte(avant));
            if (avantSuppression) {
                avantSuppression(ds);
            }
        };

        const TDataSet::Event avantValidation = t->AvantValidation;
        // Runs after the row is written and before the write is confirmed, so the new row can be
        // read back and an exception here still cancels the change.
        t->AvantValidation = [this, r, avantValidation](TDataSet& ds) {
            if (avantValidation) {
                avantValidation(ds);
            }
            // Taking the note also removes it, so one write gives at most one entry. An empty note
            // means that the write was not followed by the record.
            const QString etat = m_avantJournal.take(&ds);
            if (etat.isEmpty()) {
                return;
            }
            const std::optional<QJsonObject> avant = DeTexte(etat.mid(1));
            std::optional<QJsonObject> apres;
            QString action;
            switch (etat.front().unicode()) {
            case 'I': {
                // A new row is found by the connection's last inserted rowid, so no other
                // insertion may run on this connection between the post and this line, including
                // in the earlier handler.
                apres = Registre::LireLigne(Database1, r.nom,
                                            sqlite3_last_insert_rowid(Database1.Handle()));
                // A movement typed after its day: the sheet already printed may disagree.
                const QDate jour = apres ? JourDe(*apres, r.colonneJour, gestion) : QDate();
                // Of the insertions, the journal keeps late stock movements alone: one dated 3
                // March and typed on 5 March gets an entry, one typed on 3 March does not. Without
                // a day or an Aujourdhui function there is no entry either.
                if (&ds != &db_STOCK || !jour.isValid() || !Aujourdhui || jour >= Aujourdhui()) {
                    return;
                }
                action = QStringLiteral("ajout");
                break;
            }
            case 'E':
                apres = Registre::LireLigne(Database1, r.nom, ds.CurrentRowid());
                // An edit posted without a real change leaves no entry, since the two rows compare
                // equal column by column.
                if (apres == avant) {
                    return;
                }
                action = QStringLiteral("modification");
                break;
            default:
                action = QStringLiteral("suppression");
            }
            // The key comes from the new row when there is one, so an invoice whose number was
            // changed is listed under its new number while `avant` still shows the old one. A
            // deletion uses the old row.
            Registre::Journaliser(
                Database1, NomUtilisateur, action, r.nom,
                Registre::Cle(apres ? *apres : avant.value_or(QJsonObject()), r.cle), avant, apres);
        };
    }
}

// For rows deleted by a direct SQL statement, which the dataset events do not see. It deletes
// nothing itself and must run before the deletion, in the same transaction. `condition` is added
// as it is after the table name, so it must contain its own "where".
void Tfdb::JournaliserSuppressions(const QString& table, const QString& condition,
                                   const QStringList& cle, const QString& colonneJour,
                                   const QString& quoi) {
    std::vector<qint64> rowids;
    {
        // The rowids are collected first and the statement is closed before the journal is
        // written, so no query remains open on the table during those writes.
        SqliteStatement st = Database1.Preparer(QStringLiteral("select rowid from ") +
                                                IdentifiantSQL(table) + u' ' + condition);
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            rowids.push_back(sqlite3_column_int64(st.get(), 0));
        }
        // Stopping on anything but the normal end matters: with a partial list, some rows would be
        // deleted without an entry.
        if (rc != SQLITE_DONE) {
            Database1.Erreur();
        }
    }
    for (const qint64 id : rowids) {
        const std::optional<QJsonObject> avant = Registre::LireLigne(Database1, table, id);
        if (!avant) {
            continue;
        }
        // A closed row met halfway raises after entries were already written for the rows before
        // it; the caller's rollback must remove those.
        Registre::RefuserSiClos(Database1, JourDe(*avant, colonneJour, gestion), quoi);
        Registre::Journaliser(Database1, NomUtilisateur, QStringLiteral("suppression"), table,
                              Registre::Cle(*avant, cle), avant, std::nullopt);
    }
}
