/*
 * Opens a management file and gives the rest of the program its tables, queries, writes and
 * invoice figures. The constructor binds the tables to one database; Connecter opens them and
 * Deconnecter drops what depends on the open file. GetQuery hands out queries that this object
 * keeps until FreeQuery, while Requete gives them to the caller and fails silently. Edits go from
 * EditerFiche through the form to SaveDataSet, which posts or cancels and then rereads. Actualiser
 * notices writes by other programs, and invoice totals are cached by supplier and period.
 */
#include "UDB.h"
#include "URegistre.h"

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "UCVDialogs.h"
#include "UCVMontant.h"
#include "UChamps.h"
#include "UStockSuivi.h"

#include <limits>

// Points to the object built last; the destructor clears it only if it still points to the one
// being destroyed.
Tfdb* fdb = nullptr;

namespace {

QString nombre(int n) {
    return QString::number(n);
}
} // namespace

Tfdb::Tfdb(std::function<QDate()> aujourdhui) : Database1(&Session1) {
    // Must precede the first use of Aujourdhui just below. A caller can supply its own clock; an
    // empty function means the system date.
    Aujourdhui = aujourdhui ? std::move(aujourdhui) : [] { return QDate::currentDate(); };
    langue = QStringLiteral("FR");
    gestion = Aujourdhui().year();
    Database1.SetAliasName(QStringLiteral("DBQORDA2009"));
    Database1.Params() << QStringLiteral("USER NAME=admin");
    definirTables();
    definirChampsCalcules();
    definirEvenements();
    fdb = this;
}

Tfdb::~Tfdb() {
    Tag = 0;
    m_queries.clear();
    Database1.Close();
    if (fdb == this) {
        fdb = nullptr;
    }
}

// Connecter and Actualiser walk this list in order, so a table left out is neither opened nor
// reread there.
QVector<TTable*> Tfdb::Tables() {
    return {&db_ARTICLES,   &db_STOCK,     &db_fournisseur, &db_FACTURES,  &db_etat_mensuel,
            &db_categories, &db_menu_menu, &db_menu_effect, &db_menu_liste};
}

void Tfdb::definirTables() {
    struct Def {
        TTable* table;
        const char* name;
        const char* order;
    };
    const Def defs[] = {
        {&db_ARTICLES, "ARTICLES", "CODE_ART"},
        {&db_STOCK, "STOCK", "CODE_ART;NUM_MVT"},
        {&db_fournisseur, "fournisseur", "code_four"},
        {&db_FACTURES, "FACTURES", "CODE_FOUR;NUM_FACTURE"},
        {&db_etat_mensuel, "etat_mensuel", "mois"},
        {&db_categories, "categories", "code_categ"},
        {&db_menu_menu, "menu_menu", "date_menu"},
        {&db_menu_effect, "menu_effect", "date_menu;code_categ"},
        {&db_menu_liste, "menu_liste", "date_menu;code_categ;num_ord"},
    };
    for (const Def& d : defs) {
        d.table->setObjectName(QStringLiteral("db_") + QString::fromLatin1(d.name));
        d.table->SetDatabase(&Database1);
        d.table->SetTableName(QString::fromLatin1(d.name));
        d.table->SetIndexFieldNames(QString::fromLatin1(d.order));
    }
    // Ties the movements to the current article, and the invoices to the current supplier, through
    // the shared code.
    db_STOCK.SetMasterSource(&db_ARTICLES, QStringLiteral("CODE_ART"));
    db_FACTURES.SetMasterSource(&db_fournisseur, QStringLiteral("code_four"));
    QPrint.setObjectName(QStringLiteral("QPrint"));
    QPrint.SetDatabase(&Database1);
}

// Returns the messages of the tables that would not open, empty when all did. A failure to open
// the database itself is thrown to the caller, with CheminBase left empty by Deconnecter.
QString Tfdb::Connecter(const QString& path, bool readOnly) {
    Deconnecter();
    Database1.SetDatabaseName(path);
    Database1.SetReadOnly(readOnly);
    Database1.Open();
    CheminBase = path;
    db_fournisseur.Close();
    OublierTotauxFactures();
    // Files of the oldest layouts had a shorter company name. A file that cannot be changed
    // (read-only) keeps it.
    if (!readOnly) {
        try {
            Database1.ElargirColonne(QStringLiteral("fournisseur"), QStringLiteral("rsociale"), 50);
        } catch (const EDatabaseError&) {
        }
        AjouterColonnesSuivi(Database1);
        try {
            Registre::AssurerTables(Database1);
        } catch (const EDatabaseError&) {
        }
    }
    QString rapport;
    for (TTable* t : Tables()) {
        // One unreadable table does not stop the others from opening; the dashed rule goes only
        // between two messages.
        try {
            t->Open();
        } catch (const EDatabaseError& e) {
            t->Close();
            if (!rapport.isEmpty()) {
                rapport += QStringLiteral("\r\n------------");
            }
            rapport += QStringLiteral("\r\n") + e.Message();
        }
    }
    return rapport;
}

void Tfdb::Deconnecter() {
    Tag = 0;
    // -1 means no version known, so the next Actualiser takes a new reference instead of reporting
    // a change.
    m_versionDonnees = -1;
    db_ARTICLES.AfterScroll = nullptr;
    m_queries.clear();
    Session1.Close();
    CheminBase.clear();
    *PointRestaurationAverti = false;
    LibererListeCategories();
    LibererListeDenrees();
}

// The caller gets a pointer but not ownership: it stays valid until FreeQuery or Deconnecter. A
// failure is shown in a box and gives null.
TQuery* Tfdb::GetQuery(const QString& sql) {
    auto q = std::make_unique<TQuery>();
    q->SetDatabase(&Database1);
    q->SetSQL(sql);
    try {
        q->Open();
    } catch (const EDatabaseError& e) {
        Dialogs().message(nullptr, {QMessageBox::NoIcon, QString(), e.Message(), QMessageBox::Ok,
                                    QMessageBox::Ok});
        return nullptr;
    }
    m_queries.push_back(std::move(q));
    return m_queries.back().get();
}

void Tfdb::FreeQuery(TQuery*& query) {
    if (!query) {
        return;
    }
    for (auto it = m_queries.begin(); it != m_queries.end(); ++it) {
        if (it->get() == query) {
            try {
                (*it)->Close();
            } catch (const EDatabaseError&) {
            }
            m_queries.erase(it);
            break;
        }
    }
    query = nullptr;
}

// Unlike GetQuery, shows nothing on failure and returns null, so callers test the result before
// using it.
std::unique_ptr<TQuery> Tfdb::Requete(const QString& sql, const QVariantList& params) {
    auto q = std::make_unique<TQuery>();
    q->SetDatabase(&Database1);
    q->SetSQL(sql);
    q->SetParams(params);
    try {
        q->Open();
    } catch (const EDatabaseError&) {
        return nullptr;
    }
    return q;
}

bool Tfdb::ExecuterSQL(const QString& sql) {
    OublierTotauxFactures();
    try {
        Database1.ExecSQL(sql);
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

// When the table already exists the statement fails, ExecuterSQL swallows the error and the table
// is left as it is.
void Tfdb::CreerTableUsers() {
    ExecuterSQL(QStringLiteral("create table users (username text(30) collate nocase primary "
                               "key, password text(255), priorite text(1))"));
}

bool Tfdb::EditerFiche(TDataSet& table, bool ajout, const std::function<bool()>& formulaire) {
    if (!ajout && table.IsEmpty()) {
        return false;
    }
    try {
        if (ajout) {
            table.Append();
        } else {
            table.Edit();
        }
    } catch (const EDatabaseError&) {
        // The form still opens: SaveDataSet then has no row in edit to store.
    }
    // The form runs while the argument is evaluated, so before SaveDataSet starts; its answer
    // decides between Post and Cancel.
    return SaveDataSet(table, formulaire());
}

// Goes from the specific to the general: the refusals tested first already carry a message meant
// for the user, then come a locked file, a replaced file and a write failure, and the raw text is
// the last resort.
QString Tfdb::MessageEcriture(const EDatabaseError& e) const {
    if (dynamic_cast<const EStockNegatif*>(&e) || dynamic_cast<const ENumerosEpuises*>(&e) ||
        dynamic_cast<const ERefus*>(&e)) {
        return e.Message();
    }
    if (e.Verrouille()) {
        return QStringLiteral("Le fichier est utilisé par un autre programme : "
                              "l'enregistrement n'a pas été fait.");
    }
    if (e.FichierRemplace()) {
        return QStringLiteral("Le fichier ") + CheminBase +
               QStringLiteral(" a été remplacé ou déplacé par un autre programme pendant qu'il "
                              "était ouvert : l'enregistrement n'a pas été fait.");
    }
    if (CauseEcriture(e.Cause())) {
        return QStringLiteral("Le fichier ") + CheminBase +
               QStringLiteral(" n'a pas pu être écrit : ") +
               CauseFrancaise(e.Cause(), CheminBase, e.Message()) +
               QStringLiteral(". L'enregistrement n'a pas été fait.");
    }
    return QStringLiteral(" --- :") + e.Message();
}

bool Tfdb::Actualiser() {
    if (!Connecte()) {
        return false;
    }
    int version = -1;
    {
        sqlite3_stmt* st = nullptr;
        // data_version changes when another connection commits, not for this connection's own
        // writes, so the program's own edits do not trigger a reread.
        if (sqlite3_prepare_v2(Database1.Handle(), "PRAGMA data_version", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            version = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    // Both readings must be known: the first call after a connection only records the version, and
    // a failed read records -1, so the next call starts over.
    const bool change = m_versionDonnees >= 0 && version >= 0 && version != m_versionDonnees;
    m_versionDonnees = version;
    if (!change) {
        return false;
    }
    // Another program wrote: what is shown and what the editors start from is read again.
    for (TTable* t : Tables()) {
        // A table in edit or insert is skipped so that the entry in progress is not disturbed.
        if (t->Active() && !(t->state() == TDataSet::dsEdit || t->state() == TDataSet::dsInsert)) {
            try {
                t->Refresh();
            } catch (const EDatabaseError&) {
            }
        }
    }
    OublierTotauxFactures();
    if (m_listeDenrees) {
        m_listeDenrees->Recompute(-1);
        m_listeDenrees->ShowSheetFigures();
    }
    return true;
}

// Returns the form's answer, turned to false on a read-only file or when the row had to be
// cancelled.
bool Tfdb::SaveDataSet(TDataSet& table, bool accepted) {
    if (Database1.ReadOnly()) {
        return false;
    }
    bool result = accepted;
    const auto enSaisie = [&table] {
        return table.state() == TDataSet::dsEdit || table.state() == TDataSet::dsInsert;
    };
    if (accepted && enSaisie()) {
        try {
            table.Post();
        } catch (const EDatabaseError& e) {
            AfficherErreur(MessageEcriture(e));
        }
    }
    // Still in edit here means the form was refused or Post failed; both are cancelled, so no
    // half-finished row stays open.
    if (enSaisie()) {
        try {
            table.Cancel();
        } catch (const EDatabaseError&) {
        }
        result = false;
    }
    try {
        table.Refresh();
    } catch (const EDatabaseError&) {
    }
    return result;
}

void Tfdb::LoadOptions() {
    // Defaults come first because the Lire functions leave a value alone when its field is missing
    // or empty.
    organisme = 0;
    gestion = Aujourdhui().year();
    langue = QStringLiteral("FR");
    faita.clear();
    regime = -1;
    if (TQuery* q = GetQuery(QStringLiteral("select * from options"))) {
        if (!q->IsEmpty()) {
            q->First();
            LireEntier(*q, QStringLiteral("organisme"), organisme);
            LireEntier(*q, QStringLiteral("gestion"), gestion);
            LireTexte(*q, QStringLiteral("langue"), langue);
            LireTexte(*q, QStringLiteral("faita"), faita);
            LireEntier(*q, QStringLiteral("regime"), regime);
        }
        FreeQuery(q);
    }
    // Fails without notice when the column is there already. It must precede the update below,
    // which writes to it.
    ExecuterSQL(QStringLiteral("alter table options add column regime int;"));
    // -1 means no stored value: organisme 1 gives regime 1, any other non-zero one gives 2, and
    // the result is saved so that the next load reads it.
    if (organisme != 0 && regime == -1) {
        regime = organisme == 1 ? 1 : 2;
        ExecuterSQL(QStringLiteral("update options set regime=") + nombre(regime));
    }
}

// Brings a date into the management year: with gestion 2009, 3 February 2010 gives 31 December
// 2009 and any day of 2008 gives 1 January 2009. An invalid date comes back unchanged.
QDate Tfdb::ValidateDate(const QDate& jour) const {
    const QDate debut(gestion, 1, 1);
    const QDate fin(gestion, 12, 31);
    if (!jour.isValid() || !debut.isValid()) {
        return jour;
    }
    if (jour > fin) {
        return fin;
    }
    if (jour < debut) {
        return debut;
    }
    return jour;
}

void Tfdb::CreerListeCategories() {
    // The labels of older files are renamed once; read first, so that opening a file whose
    // labels are current writes nothing (and waits for nothing).
    bool anciens = true;
    try {
        SqliteStatement st = Database1.Preparer(QStringLiteral(
            "select count(*) from categories where (code_categ=3 and lib_fr='Maitres (1)') or"
            " (code_categ=4 and lib_fr='Maitres au pair')"));
        // If the check throws, anciens stays true and the updates are tried anyway; their where
        // clauses change only the old labels.
        anciens = sqlite3_step(st.get()) != SQLITE_ROW || sqlite3_column_int(st.get(), 0) > 0;
    } catch (const EDatabaseError&) {
    }
    if (anciens) {
        ExecuterSQL(QStringLiteral("update categories set lib_fr='Enseignants' where code_categ=3 "
                                   "and lib_fr='Maitres (1)'"));
        ExecuterSQL(QStringLiteral("update categories set lib_fr='Adjoint d''éducation' where "
                                   "code_categ=4 and lib_fr='Maitres au pair'"));
    }
    ListeCategories = std::make_unique<TListeCategories>();
    if (TQuery* q = GetQuery(QStringLiteral("select * from categories order by code_categ"))) {
        for (q->First(); !q->Eof(); q->Next()) {
            int code = 0;
            QString fr, ar;
            LireEntier(*q, QStringLiteral("code_categ"), code);
            LireTexte(*q, QStringLiteral("lib_fr"), fr);
            LireTexte(*q, QStringLiteral("lib_ar"), ar);
            ListeCategories->Ajouter(code, fr, ar);
        }
        FreeQuery(q);
    }
}

void Tfdb::SetListeDenrees(std::unique_ptr<IListeDenrees> liste) {
    m_listeDenrees = std::move(liste);
}

QDate Tfdb::DateTravail() const {
    if (m_listeDenrees) {
        return m_listeDenrees->WorkingDate();
    }
    return ValidateDate(Aujourdhui());
}

void Tfdb::AttacherDefilementArticles() {
    // Later changes by other programs are told apart from this state.
    m_versionDonnees = -1;
    // With the version just reset, this call rereads nothing and only records the current one.
    Actualiser();
    db_ARTICLES.AfterScroll = [this](TDataSet&) {
        if (Actif() && m_listeDenrees) {
            m_listeDenrees->ShowSheetFigures();
        }
    };
}

// The query must return its figure in a column called new: 41 gives 42, and an empty or null
// result gives 1. The largest value is refused because adding 1 would overflow.
qint64 Tfdb::Suivant(const QString& sql) {
    qint64 n = 0;
    bool lu = false;
    if (TQuery* q = GetQuery(sql)) {
        if (!q->IsEmpty()) {
            q->First();
            lu = LireEntier(*q, QStringLiteral("new"), n);
        }
        FreeQuery(q);
    }
    if (lu && n == std::numeric_limits<qint64>::max()) {
        throw ENumerosEpuises(QStringLiteral("Le numéro suivant dépasserait le plus grand numéro "
                                             "possible (") +
                              QString::number(n) +
                              QStringLiteral(") : rien ne peut être ajouté à ce fichier sans "
                                             "renuméroter ses fiches."));
    }
    return lu ? n + 1 : 1;
}

// The day after the last invoiced period ends, or an invalid date when the supplier has no
// invoice: max() then gives null, which LireDate refuses.
QDate Tfdb::finFactures(int codeFour) {
    QDate fin;
    if (auto q = Requete(
            QStringLiteral(" select max(periode_au) as xmax from factures where code_four=") +
            nombre(codeFour))) {
        if (q->RecordCount() == 1) {
            q->First();
            if (LireDate(*q, QStringLiteral("xmax"), fin)) {
                return fin.addDays(1);
            }
        }
    }
    return {};
}

bool Tfdb::NouvellePeriodeFacture(int codeFour, QDate& du, QDate& au) {
    return periodeFacture(codeFour, finFactures(codeFour), du, au);
}

// Movements from 5 January to 20 March with invoices up to 31 January (suivant is 1 February) give
// 1 February to 20 March. With invoices up to 20 March, suivant is 21 March and the answer is
// false, with du and au left invalid.
bool Tfdb::periodeFacture(int codeFour, const QDate& suivant, QDate& du, QDate& au) {
    du = QDate();
    au = QDate();
    QDate premier, dernier;
    if (auto q = Requete(
            QStringLiteral(" select min(date_op) as xmin,max(date_op) as xmax from stock where "
                           "code_four=") +
            nombre(codeFour))) {
        if (q->RecordCount() == 1) {
            q->First();
            LireDate(*q, QStringLiteral("xmin"), premier);
            LireDate(*q, QStringLiteral("xmax"), dernier);
        }
    }
    if (!premier.isValid() || !dernier.isValid()) {
        return false;
    }
    if (suivant.isValid() && suivant > dernier) {
        return false;
    }
    du = suivant.isValid() && suivant > premier ? suivant : premier;
    au = dernier;
    return true;
}

QString Tfdb::totalFacture(TDataSet& ds) {
    int code = 0;
    QDate du, au;
    if (!LireEntier(ds, QStringLiteral("CODE_FOUR"), code) ||
        !LireDate(ds, QStringLiteral("PERIODE_DU"), du) ||
        !LireDate(ds, QStringLiteral("PERIODE_AU"), au)) {
        return {};
    }
    // Supplier and both dates form the key, so an invoice whose period changes gets a fresh total.
    // An empty total is cached too.
    const QString cle = nombre(code) + u'/' + EcrireDateSQL(du) + u'/' + EcrireDateSQL(au);
    const auto it = m_totauxFactures.constFind(cle);
    if (it != m_totauxFactures.cend()) {
        return *it;
    }
    const QString total = MontantFacture(code, du, au);
    m_totauxFactures.insert(cle, total);
    return total;
}

// Sums quantity times price over the supplier's entries, both end days included. Without any,
// sum() is null and the result is empty rather than zero.
QString Tfdb::MontantFacture(int codeFour, const QDate& du, const QDate& au) {
    if (codeFour == 0 || !du.isValid() || !au.isValid()) {
        return {};
    }
    const auto jour = [](const QDate& d) {
        return nombre(d.year() * 10000 + d.month() * 100 + d.day());
    };
    const QString cle = QStringLiteral("(year(date_op)*10000+month(date_op)*100+day(date_op)");
    auto q = Requete(QStringLiteral(" select sum(quantite*pu) as valeur from stock where "
                                    "code_four=00") +
                     nombre(codeFour) + QStringLiteral(" and nat_op=10") + QStringLiteral(" and ") +
                     cle + QStringLiteral(">=") + jour(du) + QStringLiteral(")") +
                     QStringLiteral(" and ") + cle + QStringLiteral("<=") + jour(au) +
                     QStringLiteral(")"));
    double valeur = 0;
    if (!q || q->RecordCount() != 1) {
        return {};
    }
    q->First();
    if (!LireReel(*q, QStringLiteral("valeur"), valeur)) {
        return {};
    }
    return FormatMontant(valeur);
}
