#pragma once

// The data module `fdb`: the one owner of the session, the connection and every dataset of the
// open management file, and the services the forms and reports call.
//
//   Tfdb module;                      // one per program (main) or per test; sets `fdb`
//   fdb->Connecter(path);             // opens the file and every table dataset
//   fdb->LoadOptions();               // organisme, gestion, langue, faita, regime
//   fdb->CreerListeCategories();      // fdb->ListeCategories
//   fdb->SetListeDenrees(...);        // the daily balances (sheet's day, recomputations)
//   fdb->SetActif(true);              // computed balance columns and record filters on
//   TQuery* q = fdb->GetQuery(sql);   // ad-hoc query (nullptr after showing the error)
//   fdb->FreeQuery(q);
//   fdb->db_STOCK.Append(); ...; fdb->SaveDataSet(fdb->db_STOCK, accepted);
//   fdb->Deconnecter();
//
// Datasets: db_ARTICLES (by CODE_ART), db_STOCK (detail of db_ARTICLES on CODE_ART, by
// CODE_ART;NUM_MVT), db_fournisseur, db_FACTURES (detail of db_fournisseur on code_four),
// db_etat_mensuel, db_categories, db_menu_menu, db_menu_effect, db_menu_liste; QPrint for the
// reports. New rows get their defaults from the module; a movement's price updates its article.

#include "EDatabaseError.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TSession.h"
#include "TTable.h"
#include "UListeCategories.h"

#include <QDate>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>

// What the data module needs from the foodstuff list (the daily balances): the sheet's day,
// the recomputations after a change, the sheet's figures and one foodstuff's quantities.
class IListeDenrees {
public:
    virtual ~IListeDenrees() = default;
    virtual QDate WorkingDate() const = 0;
    // code -1: every foodstuff.
    virtual void Recompute(int code) = 0;
    virtual void ShowSheetFigures() = 0;
    // The day's quantities of a foodstuff: store of the previous day, entries, exits; false when
    // it has no balance record.
    virtual bool QuantitesJour(int code, double& veille, double& entree, double& sortie) const = 0;
};

// The filter controls of the main window that the record filters read.
class IFiltresPrincipaux {
public:
    virtual ~IFiltresPrincipaux() = default;
    virtual QString FiltreArticles() const = 0;
    // The check box "Entrées/Sorties de la Journée".
    virtual bool EntreesSortiesJournee() const = 0;
    virtual QString FiltreFournisseurs() const = 0;
};

// A post or delete refused because an article's stock would go below zero on a day from the
// movement's day to the year's end; the message names the first such day.
class EStockNegatif : public EDatabaseError {
public:
    EStockNegatif(qint64 codeArticle, const QDate& jour, double stock);
    qint64 CodeArticle() const { return m_code; }
    const QDate& Jour() const { return m_jour; }
    double Stock() const { return m_stock; }

private:
    qint64 m_code;
    QDate m_jour;
    double m_stock;
};

// The next number of a key would pass the largest integer the file holds: nothing can be added
// to that table. Its message is the French text shown to the user.
class ENumerosEpuises : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The largest quantity or price a row may hold: what the documents print in their columns,
// with room for a year's totals.
inline constexpr double kBorneValeur = 999999999.99;

class Tfdb {
public:
    // `aujourdhui` gives today's date (tests set another clock); empty: the system clock.
    explicit Tfdb(std::function<QDate()> aujourdhui = {});
    ~Tfdb();
    Tfdb(const Tfdb&) = delete;
    Tfdb& operator=(const Tfdb&) = delete;

    TSession Session1;
    TDatabase Database1;
    TTable db_ARTICLES;
    TTable db_STOCK;
    TTable db_fournisseur;
    TTable db_FACTURES;
    TTable db_etat_mensuel;
    TTable db_categories;
    TTable db_menu_menu;
    TTable db_menu_effect;
    TTable db_menu_liste;
    TQuery QPrint;

    // Settings of the open file (LoadOptions).
    int organisme = 0;
    int gestion = 0;
    QString langue;
    QString faita;
    int regime = -1;
    // Full path of the open file; empty while disconnected.
    QString CheminBase;
    // Since this file was opened, the user was told that a restore point could not be made
    // (shared, so that a message told later knows whether the module still lives).
    std::shared_ptr<bool> PointRestaurationAverti = std::make_shared<bool>(false);
    // The active flag: 0 until a file is fully opened, 1 while it is open.
    int Tag = 0;

    std::unique_ptr<TListeCategories> ListeCategories;

    // Today's date; tests set another clock.
    std::function<QDate()> Aujourdhui;

    // The table datasets in their opening order.
    QVector<TTable*> Tables();
    // Opens the file at `path` (raises EDatabaseError when it cannot be opened), applies the
    // layout change every opened file gets, and opens every table dataset. A table that cannot
    // be opened stays closed; the returned report lists their errors (empty: all open).
    QString Connecter(const QString& path, bool readOnly = false);
    // Active flag to 0, session closed (every dataset), lists freed.
    void Deconnecter();
    bool Connecte() const { return Database1.Connected(); }
    void SetActif(bool actif) { Tag = actif ? 1 : 0; }
    bool Actif() const { return Tag == 1; }

    // Creates, opens and returns a query owned by the module; on failure shows the engine's
    // message and returns nullptr. Queries not freed yet are freed by Deconnecter.
    TQuery* GetQuery(const QString& sql);
    // Closes and frees the query (errors ignored) and clears the reference.
    void FreeQuery(TQuery*& query);
    // An opened query owned by the caller, `params` bound to its "?" marks; nothing when it
    // fails, silently (computed fields, periods, documents that show what they have).
    std::unique_ptr<TQuery> Requete(const QString& sql, const QVariantList& params = {});
    // The end of every editor: posts when accepted, otherwise (or when the post fails) cancels;
    // returns whether the row was saved.
    bool SaveDataSet(TDataSet& table, bool accepted);
    // The French text shown when a post or delete fails: the stock refusal as it is, a locked
    // or replaced file told as such, anything else " --- :" + the engine's text.
    QString MessageEcriture(const EDatabaseError& e) const;
    // When another program changed the file since the last call (SQLite's data version), the
    // tables and the balances are read again; true then.
    bool Actualiser();
    // The editors' round: `table` in insert (ajout) or edit mode, `formulaire` run (true when
    // the user accepted), then the row stored or cancelled by SaveDataSet. False without a row
    // to edit.
    bool EditerFiche(TDataSet& table, bool ajout, const std::function<bool()>& formulaire);
    void LoadOptions();
    // `jour` clamped into the management year.
    QDate ValidateDate(const QDate& jour) const;
    // Runs one statement, ignoring its failure; true when it ran.
    bool ExecuterSQL(const QString& sql);
    // The users table of the current layout, when the file has none (errors ignored).
    void CreerTableUsers();

    void CreerListeCategories();
    void LibererListeCategories() { ListeCategories.reset(); }

    // The daily balances, owned by the module from the opening to the disconnection.
    void SetListeDenrees(std::unique_ptr<IListeDenrees> liste);
    IListeDenrees* ListeDenrees() const { return m_listeDenrees.get(); }
    void LibererListeDenrees() { m_listeDenrees.reset(); }
    // The sheet's day: the foodstuff list's working date, else today clamped into the year.
    QDate DateTravail() const;
    // The main window's filter controls (not owned; null: no filter text, box unchecked).
    void SetFiltres(IFiltresPrincipaux* filtres) { m_filtres = filtres; }
    // Once the opening is complete: moving in the article list redisplays the sheet figures.
    void AttacherDefilementArticles();

    // Inside a write (TSavepoint): a change of the article's stock by `apport` on `jour`, then
    // VerifierStock once the rows are written: raises EStockNegatif when the change leaves the
    // stock below zero on that day or a later one. Posts and deletes of db_STOCK do both.
    void NoterApport(qint64 code, const QDate& jour, double apport);
    void VerifierStock();
    // The changes noted by a write that failed before its check.
    void OublierApports() { m_effets.clear(); }

    // The next period to invoice for a supplier: false when nothing is left to invoice.
    bool NouvellePeriodeFacture(int codeFour, QDate& du, QDate& au);
    // The amount of a supplier's entries between two days, as shown ("" when none).
    QString MontantFacture(int codeFour, const QDate& du, const QDate& au);
    // The invoice totals shown keep their amounts until the invoices or the movements change;
    // code writing those tables by SQL calls this.
    void OublierTotauxFactures() { m_totauxFactures.clear(); }

    // Who the journal of corrections names for the changes made through this module.
    QString NomUtilisateur;
    // The closed-month checks and the journal on the table datasets; off only where a
    // benchmark sets the cost of the record against the write without it.
    bool RegistreActif = true;
    // Inside a write that deletes rows by SQL: refuses when one lies in a closed month (its day
    // in `colonneJour`, `quoi` the refusal's end), else journals each row as deleted.
    void JournaliserSuppressions(const QString& table, const QString& condition,
                                 const QStringList& cle, const QString& colonneJour,
                                 const QString& quoi);

private:
    void definirTables();
    void definirChampsCalcules();
    void definirEvenements();
    // The display and edit masks of one table's amount fields.
    void definirMasques(TDataSet& table);
    // Highest + 1 from a "select max(...) as new ..." query; 1 when empty or failed. Raises
    // EDatabaseError when the highest is the largest integer (no number left).
    qint64 Suivant(const QString& sql);
    // The day after the supplier's last invoiced period (invalid when none).
    QDate finFactures(int codeFour);
    bool periodeFacture(int codeFour, const QDate& finDerniere, QDate& du, QDate& au);
    QString totalFacture(TDataSet& ds);
    bool filtreArticle(TDataSet& ds);
    bool filtreFournisseur(TDataSet& ds);
    void apresMouvement();
    // The stock changes of the movement being posted or deleted (db_STOCK's events).
    void noterMouvement(TDataSet& ds, bool suppression);
    // A new movement's number, taken again when another program used it meanwhile.
    void numeroterMouvement(TDataSet& ds);
    struct TEffet {
        qint64 code;
        int jour; // yyyymmdd
        double apport;
    };
    std::vector<TEffet> m_effets;
    int m_versionDonnees = -1;
    // Refuses a row whose key (`colonnes`) another row of `table` already has; `quoi` is the
    // message, %1 the first key value.
    void verifierCle(TDataSet& ds, const QString& table, const QStringList& colonnes,
                     const QString& quoi);
    // Refuses a value of `champs` below 0 or above kBorneValeur; `libelles` names them ("|").
    void verifierBornes(TDataSet& ds, const QStringList& champs, const QString& libelles);
    // The article's stock at the end of each day that has movements, as the file holds it.
    struct TStockJours {
        std::vector<std::pair<int, double>> fin;
    };
    TStockJours StockParJour(qint64 code);
    void apresArticle();
    // The closed-month checks and the journal on every table dataset (URegistreEvenements).
    void definirRegistre();
    // Row before the change being written, by dataset (JSON text; empty: none).
    QHash<const TDataSet*, QString> m_avantJournal;
    std::optional<int> m_articleSupprime; // code of the article being deleted

    std::vector<std::unique_ptr<TQuery>> m_queries;
    // Invoice totals by supplier and period, for the painted invoice grid.
    QHash<QString, QString> m_totauxFactures;
    std::unique_ptr<IListeDenrees> m_listeDenrees;
    IFiltresPrincipaux* m_filtres = nullptr;
};

// The program's data module; null while none exists.
extern Tfdb* fdb;
