/*
 * Keeps two kinds of tamper evidence in the open SQLite file: a journal whose entries are chained
 * by SHA-256, and a fingerprint of each month's rows to hold against the one stored in clotures.
 * Journal writes go through Journaliser, which hashes the previous entry's hash with the new
 * entry's text and stores the chain's end in registre, and VerifierChaine replays that. For
 * months, LireLignes turns table rows into text lines, which are sorted, put after a header and
 * hashed or returned whole, and Comparer tells two such texts apart. Refus and its variants answer
 * whether a date falls in a closed month. Both hashes rest on exact bytes, so a change to the
 * escaping, the number formats or kSortes makes stored hashes stop matching.
 */
#include "URegistre.h"

#include "SqlDialecte.h"
#include "SqliteValeurs.h"
#include "TDatabase.h"
#include "TSession.h"
#include "UCVLocale.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <string_view>

namespace Registre {

namespace {

// Stands in for the previous hash where there is none, for the first journal entry and for a month
// with no previous fingerprint. It is as long as a SHA-256 in hexadecimal, so the hashed text
// keeps one shape.
const QString kZeros(64, u'0');

bool TableExiste(TDatabase& db, const char* nom) {
    SqliteStatement st =
        db.Preparer(QStringLiteral("select 1 from sqlite_master where type='table' and "
                                   "name=? collate nocase"));
    sqlite3_bind_text(st.get(), 1, nom, -1, SQLITE_STATIC);
    // Finding one row is enough. The other methods ask this before they prepare a statement on a
    // table that an opened file may not have.
    return sqlite3_step(st.get()) == SQLITE_ROW;
}

// A NULL gives a null QString. The byte count is read after the text, once SQLite has the value as
// UTF-8, so accented text is taken whole.
QString Texte(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

// The escapes of both canonical forms: a journal entry's (QByteArray) and a month's (std::string).
template <typename Sortie>
void Echapper(Sortie& out, const char* p, int n) {
    // The backslash is escaped as well, so a text holding \N comes out as \\N and can't pass for
    // the NULL mark. With bars and line ends escaped too, a|b becomes a\|b, and a bare bar or
    // newline can only be a separator.
    for (int i = 0; i < n; ++i) {
        switch (p[i]) {
        case '\\':
            out += "\\\\";
            break;
        case '|':
            out += "\\|";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += p[i];
        }
    }
}

// One stored value as the canonical form writes it: by SQLite's storage class. Reals go through
// to_chars, which rounds as printf("%.6f") does, for a year's million values.
void Valeur(std::string& out, sqlite3_stmt* st, int i) {
    // Room enough for the longest double in this format: a sign, 309 digits, the point and 6
    // decimals.
    char tampon[400];
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        // Written without going through Echapper, which is what keeps NULL apart from both an
        // empty text and a text reading \N.
        out += "\\N";
        break;
    case SQLITE_INTEGER: {
        const auto r = std::to_chars(tampon, tampon + sizeof tampon, sqlite3_column_int64(st, i));
        out.append(tampon, r.ptr);
        break;
    }
    case SQLITE_FLOAT: {
        // The storage class shows in the result: an integer 2 gives 2, a real 2 gives 2.000000. A
        // value stored again under another class therefore changes the fingerprint, even if it is
        // numerically equal.
        const auto r = std::to_chars(tampon, tampon + sizeof tampon, sqlite3_column_double(st, i),
                                     std::chars_format::fixed, 6);
        if (r.ec == std::errc()) {
            out.append(tampon, r.ptr);
        } else {
            std::snprintf(tampon, sizeof tampon, "%.6f", sqlite3_column_double(st, i));
            out += tampon;
        }
        break;
    }
    case SQLITE_BLOB: {
        // Hexadecimal digits need no escaping.
        const QByteArray h = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                        sqlite3_column_bytes(st, i))
                                 .toHex();
        out.append(h.constData(), std::size_t(h.size()));
        break;
    }
    default:
        Echapper(out, reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                 sqlite3_column_bytes(st, i));
    }
}

// One kind of line of the canonical form: its table, its columns, the column giving its month
// (none: every row) and how many leading fields make its key.
struct TSorte {
    const char* nom;
    const char* table;
    const char* colonnes;
    // Must follow any change in the order of colonnes: for mvt, 3 is date_op, counting from 0.
    int colonneMois; // index in colonnes, -1: not by month
    // Used by CleLigne to pair an old and a new line in Comparer. It plays no part in the
    // fingerprint.
    int champsCle;
    // Looked at only when colonneMois is -1.
    bool janvierSeulement;
};

// The order of the entries is the order of the kinds in a month's text, and the names and columns
// are written into it. Reordering or adding anything here changes the fingerprints computed for
// months already closed.
const TSorte kSortes[] = {
    {"org", "organisation", "cle,valeur", -1, 1, false},
    {"ouverture", "articles", "code_art,qt31dec,pu31dec,val31dec", -1, 1, true},
    {"mvt", "stock",
     "num_mvt,code_art,nat_op,date_op,quantite,pu,code_four,num_bc,date_bc,num_bl,date_bl,obs", 3,
     1, false},
    {"effectif", "menu_effect", "date_menu,code_categ,m1,m2,m3,m4", 0, 2, false},
    {"menu", "menu_menu", "date_menu,menu1,menu2,menu3,menu4", 0, 1, false},
    {"hospitalise", "menu_liste", "date_menu,code_categ,num_ord,nom,m1,m2,m3,m4", 0, 3, false},
    {"facture", "factures", "code_four,num_facture,date_facture,periode_du,periode_au,obs", 2, 2,
     false},
};

// Returns nothing for the header lines and for the empty piece left after the last newline, which
// is how Comparer passes over them.
const TSorte* SorteDe(const QByteArray& ligne) {
    for (const TSorte& s : kSortes) {
        const int n = int(qstrlen(s.nom));
        // The size test comes first so that ligne[n] exists. The space makes the whole word match,
        // not just its beginning.
        if (ligne.size() > n && ligne.startsWith(s.nom) && ligne[n] == ' ') {
            return &s;
        }
    }
    return nullptr;
}

// The key of a canonical line: its kind and its first key fields (escaped bars skipped).
QByteArray CleLigne(const QByteArray& ligne) {
    // For effectif, with two key fields, "effectif 2009-03-05|2|10|12|8|0" gives "effectif
    // 2009-03-05|2". A line of no known kind, or with too few bars, is its own key.
    const TSorte* s = SorteDe(ligne);
    if (!s) {
        return ligne;
    }
    int champs = 0;
    for (int i = int(qstrlen(s->nom)) + 1; i < ligne.size(); ++i) {
        if (ligne[i] == '\\') {
            // Steps over the escaped character, so the bar of \| isn't counted as the end of a
            // field.
            ++i;
        } else if (ligne[i] == '|' && ++champs == s->champsCle) {
            return ligne.left(i);
        }
    }
    return ligne;
}

// The previous month's fingerprint is part of the hashed text, so each month's fingerprint depends
// on the one it is given. An empty one is written as kZeros.
QByteArray Entete(int annee, int mois, const QString& precedente) {
    QByteArray out = "QORDA-MOIS 1\n";
    out += "mois " + QString::asprintf("%04d-%02d", annee, mois).toLatin1() + "\n";
    out += "precedente " + (precedente.isEmpty() ? kZeros : precedente).toLatin1() + "\n";
    return out;
}

QString Maintenant() {
    // Local time to the second, such as 2009-03-05T14:30:00. LireJournal relies on the first ten
    // characters being the date.
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

QString TexteJson(const std::optional<QJsonObject>& o) {
    // An absent object gives a null string. Callers pass its absence separately, since the text
    // alone would not tell it from an empty one.
    return o ? QString::fromUtf8(QJsonDocument(*o).toJson(QJsonDocument::Compact)) : QString();
}

std::optional<QJsonObject> LireJson(sqlite3_stmt* st, int i) {
    if (sqlite3_column_type(st, i) == SQLITE_NULL) {
        return std::nullopt;
    }
    // A text that doesn't parse as a JSON object comes back as an empty object, not as an absent
    // one.
    return QJsonDocument::fromJson(Texte(st, i).toUtf8()).object();
}

QByteArray FormeBrute(qint64 num, const QString& quand, const QString& utilisateur,
                      const QString& action, const QString& table, const QString& cle,
                      const QString& avant, bool avantNul, const QString& apres, bool apresNul) {
    // Fields are joined by bars in a fixed order, number first. The five middle texts come out the
    // same whether null or empty, while avant and apres carry their own flag and write \N for
    // NULL.
    QByteArray out = QByteArray::number(num);
    for (const QString& t : {quand, utilisateur, action, table, cle}) {
        out += '|';
        const QByteArray u = t.toUtf8();
        Echapper(out, u.constData(), int(u.size()));
    }
    for (const auto& [t, nul] : {std::pair{avant, avantNul}, std::pair{apres, apresNul}}) {
        out += '|';
        if (nul) {
            out += "\\N";
        } else {
            const QByteArray u = t.toUtf8();
            Echapper(out, u.constData(), int(u.size()));
        }
    }
    return out;
}

QString Chainer(const QString& precedent, const QByteArray& forme) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    // The newline sets the previous hash apart from the entry's text. The result is 64 lower-case
    // hexadecimal digits, the form that is stored and fed to the next entry.
    h.addData(precedent.toLatin1());
    h.addData("\n");
    h.addData(forme);
    return QString::fromLatin1(h.result().toHex());
}

QString LireReglage(TDatabase& db, const char* cle) {
    // A missing table and a missing key both give an empty string, which VerifierChaine expects
    // for a journal without entries.
    if (!TableExiste(db, "registre")) {
        return {};
    }
    SqliteStatement st = db.Preparer(QStringLiteral("select valeur from registre where cle=?"));
    sqlite3_bind_text(st.get(), 1, cle, -1, SQLITE_STATIC);
    return sqlite3_step(st.get()) == SQLITE_ROW ? Texte(st.get(), 0) : QString();
}

} // namespace

void AssurerTables(TDatabase& db) {
    // Each statement does nothing when its table exists, so this can run before every write. The
    // primary key of clotures allows one closing per month, which Cloture relies on when it stops
    // at the first match.
    static const char* const kTables[] = {
        "create table if not exists clotures (annee integer, mois integer, quand text, "
        "utilisateur text, entrees double, sorties double, depense double, nourris integer, "
        "valeur double, empreinte text, contenu blob, primary key (annee, mois))",
        "create table if not exists journal (num integer primary key, quand text, utilisateur "
        "text, action text, nom_table text, cle text, avant text, apres text, empreinte text)",
        "create table if not exists organisation (cle text primary key, valeur text)",
        "create table if not exists registre (cle text primary key, valeur text)",
    };
    for (const char* sql : kTables) {
        if (sqlite3_exec(db.Handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            db.Erreur();
        }
    }
}

std::vector<TCloture> Clotures(TDatabase& db) {
    std::vector<TCloture> out;
    if (!db.Connected() || !TableExiste(db, "clotures")) {
        return out;
    }
    // The contenu column is left out, so listing the closings doesn't load each month's stored
    // text. ContenuCloture reads that for one month.
    SqliteStatement st = db.Preparer(
        QStringLiteral("select annee, mois, quand, utilisateur, entrees, sorties, depense, "
                       "nourris, valeur, empreinte from clotures order by annee, mois"));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        TCloture c;
        c.annee = sqlite3_column_int(st.get(), 0);
        c.mois = sqlite3_column_int(st.get(), 1);
        c.quand = QDateTime::fromString(Texte(st.get(), 2), Qt::ISODate);
        c.utilisateur = Texte(st.get(), 3);
        c.entrees = sqlite3_column_double(st.get(), 4);
        c.sorties = sqlite3_column_double(st.get(), 5);
        c.depense = sqlite3_column_double(st.get(), 6);
        c.nourris = sqlite3_column_int64(st.get(), 7);
        c.valeur = sqlite3_column_double(st.get(), 8);
        c.empreinte = Texte(st.get(), 9);
        out.push_back(c);
    }
    // The loop stops on anything other than a row. Only SQLITE_DONE means the list is complete.
    if (rc != SQLITE_DONE) {
        db.Erreur();
    }
    return out;
}

std::optional<TCloture> Cloture(TDatabase& db, int annee, int mois) {
    // Reads the whole list again at each call, so the answer follows what the table holds now.
    for (const TCloture& c : Clotures(db)) {
        if (c.annee == annee && c.mois == mois) {
            return c;
        }
    }
    return std::nullopt;
}

QString NomMois(int annee, int mois) {
    return NomMoisLong(mois).toLower() + u' ' + QString::number(annee);
}

QString Refus(TDatabase& db, const QDate& jour, const QString& quoi) {
    // An empty result means the change is allowed. A missing date belongs to no month and so
    // refuses nothing.
    if (!jour.isValid()) {
        return {};
    }
    const std::optional<TCloture> c = Cloture(db, jour.year(), jour.month());
    if (!c) {
        return {};
    }
    QString texte = QStringLiteral("Le mois de ") + NomMois(c->annee, c->mois) +
                    QStringLiteral(" est clôturé depuis le ") + DateCourte(c->quand.date());
    if (!c->utilisateur.isEmpty()) {
        texte += QStringLiteral(" (") + c->utilisateur + u')';
    }
    return texte + QStringLiteral(" : ") + quoi;
}

QString RefusDeplacement(TDatabase& db, const QDate& avant, const QDate& apres,
                         const QString& quoi) {
    // Moving a row alters both the month it leaves and the month it enters, so both must be open.
    // The old date is tried first, and if both are closed its message is the one given.
    const QString r = Refus(db, avant, quoi);
    return r.isEmpty() ? Refus(db, apres, quoi) : r;
}

void RefuserSiClos(TDatabase& db, const QDate& jour, const QString& quoi) {
    const QString r = Refus(db, jour, quoi);
    if (!r.isEmpty()) {
        // Same text as Refus, for callers that want the operation to stop rather than test a
        // string.
        throw EMoisClos(r);
    }
}

void Journaliser(TDatabase& db, const QString& utilisateur, const QString& action,
                 const QString& table, const QString& cle, const std::optional<QJsonObject>& avant,
                 const std::optional<QJsonObject>& apres, const QString& quand) {
    // Two rows are written below, the entry and the chain's end, and they must stand or fall
    // together or VerifierChaine will report a mismatch. This method opens no savepoint itself;
    // JournaliserOperation shows how to wrap it.
    AssurerTables(db);
    qint64 num = 1;
    QString precedent = kZeros;
    {
        SqliteStatement st = db.Preparer(
            QStringLiteral("select num, empreinte from journal order by num desc limit 1"));
        if (sqlite3_step(st.get()) == SQLITE_ROW) {
            // Numbers run from 1 without gaps, as VerifierChaine checks. If the last entry is 12,
            // the new one is 13 and is hashed after entry 12's empreinte.
            num = sqlite3_column_int64(st.get(), 0) + 1;
            precedent = Texte(st.get(), 1);
        }
    }
    // Taken once, since the same text must go into both the hash and the row; a second reading of
    // the clock could differ.
    const QString moment = quand.isEmpty() ? Maintenant() : quand;
    const QString a = TexteJson(avant), b = TexteJson(apres);
    const QString h = Chainer(
        precedent, FormeBrute(num, moment, utilisateur, action, table, cle, a, !avant, b, !apres));
    db.ExecSQL(QStringLiteral("insert into journal (num, quand, utilisateur, action, nom_table, "
                              "cle, avant, apres, empreinte) values (?,?,?,?,?,?,?,?,?)"),
               {num, moment, utilisateur, action, table, cle,
                avant ? QVariant(a) : QVariant(QMetaType(QMetaType::QString)),
                apres ? QVariant(b) : QVariant(QMetaType(QMetaType::QString)), h});
    // The chain's end, so that removing the last entries is found too.
    db.ExecSQL(QStringLiteral("insert or replace into registre (cle, valeur) values "
                              "('journal_fin', ?)"),
               {QString::number(num) + u' ' + h});
}

bool JournaliserOperation(TDatabase& db, const QString& utilisateur, const QString& action,
                          const QJsonObject& apres) {
    // A journal that can't be written is reported by the return value, not by an exception, so the
    // caller decides whether that matters.
    if (!db.Connected() || db.ReadOnly()) {
        return false;
    }
    try {
        TSavepoint ecriture(db);
        Journaliser(db, utilisateur, action, QString(), QString(), std::nullopt, apres);
        // Reached only once both the entry and the chain's end are written. If either throws, the
        // savepoint is left without this call.
        ecriture.Valider();
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

bool JournaliserOperation(const QString& chemin, const QString& utilisateur, const QString& action,
                          const QJsonObject& apres) {
    // Declared before the database that keeps a pointer to it, so it is destroyed after it.
    TSession session;
    TDatabase db(&session);
    db.SetDatabaseName(chemin);
    try {
        db.Open();
    } catch (const EDatabaseError&) {
        return false;
    }
    const bool fait = JournaliserOperation(db, utilisateur, action, apres);
    db.Close();
    return fait;
}

std::vector<TEntree> LireJournal(TDatabase& db, const QDate& du, const QDate& au) {
    std::vector<TEntree> out;
    if (!db.Connected() || !TableExiste(db, "journal")) {
        return out;
    }
    // Each bound is used twice but bound once, thanks to the numbered parameters. A NULL bound
    // leaves that side open, and both end days are included, since only the date part of quand is
    // compared.
    SqliteStatement st = db.Preparer(
        QStringLiteral("select num, quand, utilisateur, action, nom_table, cle, avant, apres, "
                       "empreinte from journal where (?1 is null or substr(quand,1,10)>=?1) and "
                       "(?2 is null or substr(quand,1,10)<=?2) order by num"));
    // An invalid date becomes NULL, which the query reads as no limit.
    LierValeur(st.get(), 1, du.isValid() ? QVariant(EcrireDateSQL(du)) : QVariant());
    LierValeur(st.get(), 2, au.isValid() ? QVariant(EcrireDateSQL(au)) : QVariant());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        TEntree e;
        e.num = sqlite3_column_int64(st.get(), 0);
        e.quand = Texte(st.get(), 1);
        e.utilisateur = Texte(st.get(), 2);
        e.action = Texte(st.get(), 3);
        e.table = Texte(st.get(), 4);
        e.cle = Texte(st.get(), 5);
        e.avant = LireJson(st.get(), 6);
        e.apres = LireJson(st.get(), 7);
        e.empreinte = Texte(st.get(), 8);
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
        db.Erreur();
    }
    return out;
}

QByteArray FormeEntree(const TEntree& e) {
    // Gives the bytes that Chainer hashes after the previous entry's hash. The JSON is written
    // again from the parsed objects, so it equals the hashed text only where the stored text has
    // the compact form TexteJson writes.
    return FormeBrute(e.num, e.quand, e.utilisateur, e.action, e.table, e.cle, TexteJson(e.avant),
                      !e.avant, TexteJson(e.apres), !e.apres);
}

QString VerifierChaine(TDatabase& db) {
    if (!db.Connected() || !TableExiste(db, "journal")) {
        return {};
    }
    // The stored texts are hashed as they are, not as read back and written again.
    SqliteStatement st = db.Preparer(
        QStringLiteral("select num, quand, utilisateur, action, nom_table, cle, avant, apres, "
                       "empreinte from journal order by num"));
    // Same starting values as Journaliser uses for an empty journal. From here each hash is
    // computed again from the row and carried on to the next.
    QString precedent = kZeros;
    qint64 attendu = 1;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const qint64 num = sqlite3_column_int64(st.get(), 0);
        // With entries 1, 2 and 4, the third row has 4 where 3 is expected, and entry 3 is
        // reported. Only the first trouble found is returned; an empty result means none.
        if (num != attendu) {
            return QStringLiteral("journal entry %1 is missing").arg(attendu);
        }
        const QString h =
            Chainer(precedent,
                    FormeBrute(num, Texte(st.get(), 1), Texte(st.get(), 2), Texte(st.get(), 3),
                               Texte(st.get(), 4), Texte(st.get(), 5), Texte(st.get(), 6),
                               sqlite3_column_type(st.get(), 6) == SQLITE_NULL, Texte(st.get(), 7),
                               sqlite3_column_type(st.get(), 7) == SQLITE_NULL));
        // Since the chain has matched up to here, a difference points to this row: its fields or
        // its stored hash.
        if (h != Texte(st.get(), 8)) {
            return QStringLiteral("journal entry %1 was changed").arg(num);
        }
        precedent = h;
        ++attendu;
    }
    if (rc != SQLITE_DONE) {
        db.Erreur();
    }
    const QString fin = LireReglage(db, "journal_fin");
    // After three good entries attendu is 4, so this is "3 " followed by the third hash. With no
    // entries it is empty, like a setting that was never written.
    const QString reel = attendu == 1 ? QString() : QString::number(attendu - 1) + u' ' + precedent;
    if (fin != reel) {
        const qint64 n = fin.section(u' ', 0, 0).toLongLong();
        // If the setting says 5 and the rows end at 3, entries after 3 were removed. A lower or
        // equal number, or a missing setting, which reads as 0, gives the general message.
        return n > attendu - 1
                   ? QStringLiteral("journal entries after %1 were removed").arg(attendu - 1)
                   : QStringLiteral("the end of the journal does not match");
    }
    return {};
}

std::optional<QJsonObject> LireLigne(TDatabase& db, const QString& table, qint64 rowid) {
    // A table name can't be bound as a parameter, so it is quoted into the text, while the rowid
    // is bound.
    SqliteStatement st = db.Preparer(QStringLiteral("select * from ") + IdentifiantSQL(table) +
                                     QStringLiteral(" where rowid=?"));
    sqlite3_bind_int64(st.get(), 1, rowid);
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) {
        // No such row is a normal answer, kept apart from an object whose fields are all null.
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        db.Erreur();
    }
    const bool users = table.compare(QLatin1String("users"), Qt::CaseInsensitive) == 0;
    QJsonObject o;
    for (int i = 0; i < sqlite3_column_count(st.get()); ++i) {
        const QString nom = QString::fromUtf8(sqlite3_column_name(st.get(), i));
        // The password column is left out of the object altogether, so it can't travel with the
        // row to wherever the object is written. The comparison ignores case because SQLite's
        // names do.
        if (users && nom.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0) {
            continue;
        }
        switch (sqlite3_column_type(st.get(), i)) {
        case SQLITE_NULL:
            o.insert(nom, QJsonValue::Null);
            break;
        case SQLITE_INTEGER:
            o.insert(nom, sqlite3_column_int64(st.get(), i));
            break;
        case SQLITE_FLOAT:
            o.insert(nom, sqlite3_column_double(st.get(), i));
            break;
        default:
            o.insert(nom, Texte(st.get(), i));
        }
    }
    return o;
}

QString Cle(const QJsonObject& ligne, const QStringList& colonnes) {
    QStringList parts;
    for (const QString& c : colonnes) {
        const QJsonValue v = ligne.value(c);
        // Gives such text as code_categ=2;num_ord=5. Fifteen significant digits keep whole numbers
        // of up to 15 digits free of an exponent. A null or missing column leaves nothing after
        // the equals sign.
        parts << c + u'=' + (v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString());
    }
    return parts.join(u';');
}

namespace {

// The lines of one kind for one month: their text end to end, and where each starts.
struct TLignes {
    std::string texte;
    // Start and length rather than pointers, because texte may move in memory as it grows.
    std::vector<std::pair<std::size_t, std::size_t>> places;
    // Sorting by bytes makes the result independent of the order in which SQLite returns the rows.
    // The views point into texte, so they hold only while this object lives and stays unchanged.
    std::vector<std::string_view> Triees() const {
        std::vector<std::string_view> v;
        v.reserve(places.size());
        for (const auto& [debut, taille] : places) {
            v.emplace_back(texte.data() + debut, taille);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
};

// Every month's lines, kind by kind (kSortes' order), from one pass over each table.
std::vector<std::vector<TLignes>> LireLignes(TDatabase& db, int annee,
                                             const std::vector<int>& mois) {
    const std::size_t n = mois.size();
    // First index the month's position in mois, second the kind's position in kSortes. Every month
    // has a place for each kind, even if it stays empty.
    std::vector<std::vector<TLignes>> parMois(n, std::vector<TLignes>(std::size(kSortes)));
    QHash<QByteArray, int> indexMois; // "2009-03" -> position
    for (std::size_t i = 0; i < n; ++i) {
        indexMois.insert(QString::asprintf("%04d-%02d", annee, mois[i]).toLatin1(), int(i));
    }
    std::string l;
    for (std::size_t k = 0; k < std::size(kSortes); ++k) {
        const TSorte& s = kSortes[k];
        // A file without this table simply has no lines of that kind.
        if (!TableExiste(db, s.table)) {
            continue;
        }
        // Counts columns by their commas, so an entry of colonnes can't itself contain one.
        const int nb = int(QString::fromLatin1(s.colonnes).split(u',').size());
        SqliteStatement st =
            db.Preparer(QStringLiteral("select ") + QString::fromLatin1(s.colonnes) +
                        QStringLiteral(" from ") + QString::fromLatin1(s.table));
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            // The row's month first: most rows of a year belong to no month asked for.
            int cible = -1;
            if (s.colonneMois >= 0) {
                const auto* jour =
                    reinterpret_cast<const char*>(sqlite3_column_text(st.get(), s.colonneMois));
                // A row whose date is NULL or shorter than "2009-03" can be put in no month and is
                // passed over.
                if (!jour || sqlite3_column_bytes(st.get(), s.colonneMois) < 7) {
                    continue;
                }
                // The first seven bytes of "2009-03-05" are the lookup key. They are not copied,
                // which is fine because the key is used only before the statement moves on.
                const auto it = indexMois.constFind(QByteArray::fromRawData(jour, 7));
                if (it == indexMois.constEnd()) {
                    continue;
                }
                cible = *it;
            }
            l.assign(s.nom);
            l += ' ';
            for (int c = 0; c < nb; ++c) {
                if (c > 0) {
                    l += '|';
                }
                Valeur(l, st.get(), c);
            }
            l += '\n';
            for (std::size_t i = 0; i < n; ++i) {
                // A dated row goes to its own month only. An undated one goes to each month asked
                // for, unless it is for January only: with months 1, 2 and 3, an org line is added
                // three times and an ouverture line once.
                if (cible >= 0 ? int(i) != cible : (s.janvierSeulement && mois[i] != 1)) {
                    continue;
                }
                TLignes& d = parMois[i][k];
                // The start is the size before the line is added, so this must come before the
                // append.
                d.places.emplace_back(d.texte.size(), l.size());
                d.texte += l;
            }
        }
        if (rc != SQLITE_DONE) {
            db.Erreur();
        }
    }
    return parMois;
}

} // namespace

std::vector<QByteArray> FormesCanoniques(TDatabase& db, int annee, const std::vector<int>& mois,
                                         const QStringList& precedentes) {
    const std::vector<std::vector<TLignes>> lignes = LireLignes(db, annee, mois);
    std::vector<QByteArray> out;
    for (std::size_t i = 0; i < mois.size(); ++i) {
        // If precedentes is shorter than mois, value() gives an empty string and the header gets
        // the zeros. Months are not linked to one another here: the caller supplies each previous
        // fingerprint.
        QByteArray f = Entete(annee, mois[i], precedentes.value(int(i)));
        for (const TLignes& l : lignes[i]) {
            for (const std::string_view v : l.Triees()) {
                f.append(v.data(), qsizetype(v.size()));
            }
        }
        out.push_back(std::move(f));
    }
    return out;
}

QStringList EmpreintesMois(TDatabase& db, int annee, const std::vector<int>& mois,
                           const QStringList& precedentes) {
    // All database reading ends here, before the threads start. They share these lines, the months
    // and the previous fingerprints, and only read them.
    const std::vector<std::vector<TLignes>> lignes = LireLignes(db, annee, mois);
    // Each month sorted and hashed on its own thread: a year of closed months is checked in the
    // time of one pass over the tables.
    std::vector<std::future<QString>> calculs;
    for (std::size_t i = 0; i < mois.size(); ++i) {
        calculs.push_back(std::async(std::launch::async, [&, i] {
            QCryptographicHash h(QCryptographicHash::Sha256);
            // Must feed the same bytes in the same order as FormesCanoniques builds, so that the
            // result equals Empreinte of that month's text. Change both together.
            h.addData(Entete(annee, mois[i], precedentes.value(int(i))));
            for (const TLignes& l : lignes[i]) {
                for (const std::string_view v : l.Triees()) {
                    h.addData(QByteArrayView(v.data(), qsizetype(v.size())));
                }
            }
            return QString::fromLatin1(h.result().toHex());
        }));
    }
    QStringList out;
    for (auto& c : calculs) {
        // Waits for the months in the order asked for, whichever thread ends first.
        out << c.get();
    }
    return out;
}

QByteArray FormeCanonique(TDatabase& db, int annee, int mois, const QString& precedente) {
    // One month in gives exactly one text out, so front() has something to return.
    return FormesCanoniques(db, annee, {mois}, {precedente}).front();
}

QString Empreinte(const QByteArray& forme) {
    return QString::fromLatin1(QCryptographicHash::hash(forme, QCryptographicHash::Sha256).toHex());
}

QString EmpreinteCourte(const QString& empreinte) {
    // Keeps the first 16 of the 64 digits: 0123456789abcdef and so on becomes 0123-4567-89AB-CDEF.
    // LireEmpreinte turns that back into 16 plain lower-case digits.
    const QString h = empreinte.left(16).toUpper();
    return h.mid(0, 4) + u'-' + h.mid(4, 4) + u'-' + h.mid(8, 4) + u'-' + h.mid(12, 4);
}

QString LireEmpreinte(const QString& texte) {
    QString h = texte.trimmed().toLower();
    h.remove(u'-');
    // Takes either the short form or the whole hash. Anything else, including a wrong digit, gives
    // an empty string, so the caller must compare according to the length it gets back.
    if (h.size() != 16 && h.size() != 64) {
        return {};
    }
    for (const QChar c : h) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) {
            return {};
        }
    }
    return h;
}

QByteArray ContenuCloture(TDatabase& db, int annee, int mois) {
    if (!TableExiste(db, "clotures")) {
        return {};
    }
    SqliteStatement st =
        db.Preparer(QStringLiteral("select contenu from clotures where annee=? and mois=?"));
    sqlite3_bind_int(st.get(), 1, annee);
    sqlite3_bind_int(st.get(), 2, mois);
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        return {};
    }
    // Expects what qCompress produces, with its size in front. Data that can't be unpacked gives
    // an empty array, the same as a month that has no closing.
    return qUncompress(QByteArray(static_cast<const char*>(sqlite3_column_blob(st.get(), 0)),
                                  sqlite3_column_bytes(st.get(), 0)));
}

TDifferences Comparer(const QByteArray& avant, const QByteArray& apres) {
    const auto lire = [](const QByteArray& forme) {
        std::map<QByteArray, int> m;
        // Splitting on newlines is exact because those inside values are escaped. Lines are
        // counted, not just noted, as a table may hold identical rows.
        for (const QByteArray& l : forme.split('\n')) {
            if (SorteDe(l)) {
                ++m[l];
            }
        }
        return m;
    };
    const auto a = lire(avant), b = lire(apres);
    // Lines only in one side (as many times as they are in excess), then paired by key: a key
    // that lost a line and gained one was changed.
    std::multimap<QByteArray, QByteArray> parties, venues;
    for (const auto& [l, n] : a) {
        const auto it = b.find(l);
        // A line found 3 times before and once after leaves 2 in parties. When the other side has
        // as many or more, k starts at zero or below and nothing is added.
        for (int k = it == b.end() ? n : n - it->second; k > 0; --k) {
            parties.emplace(CleLigne(l), l);
        }
    }
    for (const auto& [l, n] : b) {
        const auto it = a.find(l);
        for (int k = it == a.end() ? n : n - it->second; k > 0; --k) {
            venues.emplace(CleLigne(l), l);
        }
    }
    TDifferences d;
    for (auto it = parties.begin(); it != parties.end(); ++it) {
        const auto v = venues.find(it->first);
        if (v != venues.end()) {
            // Only the new line is reported for a changed key. For a menu line whose menu1 went
            // from a to b, both share the key "menu 2009-03-05", and the line with b is listed.
            d.modifiees << QString::fromUtf8(v->second);
            // Removes the one line just paired, so that it serves only once. What is left in
            // venues afterwards has no partner and counts as added.
            venues.erase(v);
        } else {
            d.supprimees << QString::fromUtf8(it->second);
        }
    }
    for (const auto& [cle, l] : venues) {
        d.ajoutees << QString::fromUtf8(l);
    }
    return d;
}

QString Mention(TDatabase& db, int annee, int mois) {
    const auto c = Cloture(db, annee, mois);
    if (!c) {
        return QStringLiteral("Mois non clôturé");
    }
    QString texte = QStringLiteral("Mois clôturé le ") + DateCourte(c->quand.date());
    if (!c->utilisateur.isEmpty()) {
        texte += QStringLiteral(" par ") + c->utilisateur;
    }
    // Chained over the fingerprint the previous month was closed with, as at its closing.
    const auto precedent = mois > 1 ? Cloture(db, annee, mois - 1) : std::nullopt;
    const QString actuelle =
        EmpreintesMois(db, annee, {mois}, {precedent ? precedent->empreinte : QString()}).value(0);
    // The fingerprint is computed from the tables as they are now, so calling this reads them all
    // again.
    if (actuelle != c->empreinte) {
        return texte + QStringLiteral(" — empreinte non conforme");
    }
    return texte + QStringLiteral(" — empreinte ") + EmpreinteCourte(c->empreinte);
}

std::vector<std::pair<QString, QString>> Organisation(TDatabase& db) {
    std::vector<std::pair<QString, QString>> out;
    if (!db.Connected() || !TableExiste(db, "organisation")) {
        return out;
    }
    SqliteStatement st =
        db.Preparer(QStringLiteral("select cle, valeur from organisation order by cle"));
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        out.emplace_back(Texte(st.get(), 0), Texte(st.get(), 1));
    }
    return out;
}

void EcrireOrganisation(TDatabase& db, const std::vector<std::pair<QString, QString>>& valeurs) {
    AssurerTables(db);
    for (const auto& [cle, valeur] : valeurs) {
        // Replaces the keys given and leaves the others in place. If a key is given twice, the
        // last value stays.
        db.ExecSQL(QStringLiteral("insert or replace into organisation (cle, valeur) values (?,?)"),
                   {cle, valeur});
    }
}

} // namespace Registre
