// The data module's dataset events: defaults of new rows, the price update before a movement is
// posted, the recomputations after a change, record filters and computed fields.

#include "EDatabaseError.h"
#include "UCVDates.h"
#include "UCVMontant.h"
#include "UChamps.h"
#include "UCodes.h"
#include "UDB.h"
#include "UStockSuivi.h"

namespace {
// Both masks keep two decimals and at least one digit before the point. Only the display mask has
// spaces between groups of three digits, so the editor works on a plain number.
const QString kAffichage = QStringLiteral("### ### ### ##0.00");
const QString kSaisie = QStringLiteral("###########0.00");

// Columns are looked up by name and a missing one is skipped, so a table without one of them still
// gets the masks of the others.
void masquer(TDataSet& ds, std::initializer_list<const char*> champs) {
    for (const char* c : champs) {
        if (TField* f = ds.FindField(QString::fromLatin1(c))) {
            f->SetDisplayFormat(kAffichage);
            f->SetEditFormat(kSaisie);
        }
    }
}

// Assigns QString() to each named field of a new row; like masquer, it passes over names the
// dataset does not have.
void vider(TDataSet& ds, std::initializer_list<const char*> champs) {
    for (const char* c : champs) {
        if (TField* f = ds.FindField(QString::fromLatin1(c))) {
            f->SetValue(QString());
        }
    }
}

// Sets one field of the row, or does nothing when the dataset lacks it. A misspelt column name
// therefore raises no error: the default is simply not set.
void mettre(TDataSet& ds, const char* champ, const QVariant& v) {
    if (TField* f = ds.FindField(QString::fromLatin1(champ))) {
        f->SetValue(v);
    }
}
} // namespace

// The table is recognised by its address, so this works on the module's own datasets only. It runs
// from each table's AfterOpen; a table without a branch here gets no mask.
void Tfdb::definirMasques(TDataSet& table) {
    if (&table == &db_ARTICLES) {
        masquer(table, {"PU", "QT31DEC", "PU31DEC", "VAL31DEC"});
    } else if (&table == &db_STOCK) {
        masquer(table, {"QUANTITE", "PU"});
    } else if (&table == &db_fournisseur) {
        masquer(table, {"montant_max"});
    } else if (&table == &db_etat_mensuel) {
        masquer(table, {"dep_mois", "credit_aut_mois", "valeur_31dec", "depense_enreg", "creance",
                        "total_depense"});
    }
}

// The callbacks that capture `this` look at the active flag, the balances and the category list
// when they are called, so those lists can be created, replaced or freed later without registering
// the fields again.
void Tfdb::definirChampsCalcules() {
    // Balance columns of the sheet's day.
    const auto colonne = [this](int quoi) {
        // `quoi` is copied into the returned function, which outlives this call; it must stay
        // between 0 and 3, the indexes of `valeurs` below.
        return [this, quoi](TDataSet& ds) -> QString {
            // While the module is inactive or the table is empty the cell is blank, which differs
            // from the zero shown for an article without balances.
            if (!Actif() || ds.IsEmpty()) {
                return {};
            }
            int code = 0;
            double veille = 0, entree = 0, sortie = 0;
            // An unreadable code, no balance list or no balance record all give a formatted zero.
            // The null test must come before the QuantitesJour call.
            if (!LireEntier(ds, QStringLiteral("CODE_ART"), code) || !m_listeDenrees ||
                !m_listeDenrees->QuantitesJour(code, veille, entree, sortie)) {
                return FormatMontant(0);
            }
            // With 10 in store the day before, 5 entered and 3 issued, index 3 gives 10 + 5 - 3 =
            // 12 for RESTES.
            const double valeurs[] = {veille, entree, sortie, veille + entree - sortie};
            return FormatMontant(valeurs[quoi]);
        };
    };
    db_ARTICLES.AddCalcField(QStringLiteral("VEILLE"), colonne(0));
    db_ARTICLES.AddCalcField(QStringLiteral("ENTREE"), colonne(1));
    db_ARTICLES.AddCalcField(QStringLiteral("SORTIE"), colonne(2));
    db_ARTICLES.AddCalcField(QStringLiteral("RESTES"), colonne(3));
    db_ARTICLES.AddCalcField(QStringLiteral("ART_LIB"), [](TDataSet& ds) -> QString {
        int code = 0;
        if (!LireEntier(ds, QStringLiteral("CODE_ART"), code)) {
            return {};
        }
        QString designation;
        // Code 12 with the designation "Riz" gives "12 - Riz"; when the designation cannot be read
        // the code stands alone, as "12".
        if (!LireTexte(ds, QStringLiteral("DESIGNATION"), designation)) {
            return QString::number(code);
        }
        return QString::number(code) + QStringLiteral(" - ") + designation;
    });

    TField& valeur = db_STOCK.AddCalcField(QStringLiteral("VALEUR"), [](TDataSet& ds) {
        double q = 0, pu = 0;
        // Both factors are needed: if either cannot be read the value shown is "0.00", not a
        // blank. A quantity of 2.5 at 4.00 counts for 10.
        if (!LireReel(ds, QStringLiteral("QUANTITE"), q) ||
            !LireReel(ds, QStringLiteral("PU"), pu)) {
            return QStringLiteral("0.00");
        }
        return FormatMontant(q * pu);
    });
    valeur.SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    db_STOCK.AddCalcField(QStringLiteral("LNature"), [](TDataSet& ds) -> QString {
        int nature = 0;
        if (ds.IsEmpty() || !LireEntier(ds, QStringLiteral("NAT_OP"), nature)) {
            return {};
        }
        // The label follows NAT_OP, and a code without a case gives a blank. A new nature needs
        // its case here to be shown in the list.
        switch (nature) {
        case 10: {
            QString motif;
            // The reason is read only if the column exists, so a table without MOTIF shows its
            // rows of nature 10 as "Entrée".
            if (ds.FindField(QStringLiteral("MOTIF")) &&
                LireTexte(ds, QStringLiteral("MOTIF"), motif) && motif == MOTIF_EXCEDENT) {
                return QStringLiteral("Excédent");
            }
            return QStringLiteral("Entrée");
        }
        case NAT_PERTE:
            return QStringLiteral("Perte");
        case 20:
            return QStringLiteral("Sortie");
        case 21:
            return QStringLiteral("Sortie Pet.Déjeuner");
        case 22:
            return QStringLiteral("Sortie Déjeuner");
        case 23:
            return QStringLiteral("Sortie Gouter");
        case 24:
            return QStringLiteral("Sortie Diner");
        default:
            return {};
        }
    });

    db_fournisseur.AddCalcField(QStringLiteral("rib"), [](TDataSet& ds) -> QString {
        if (ds.IsEmpty()) {
            return {};
        }
        QString rib;
        // The parts are joined in this order and the result is shown only if it has exactly 20
        // characters, for example 3 + 5 + 10 + 2. A part that cannot be read adds nothing, so the
        // total falls short and "..." appears. Only the length is checked, not the digits or the
        // key.
        for (const char* c : {"code_banque", "code_agence", "num_compte", "cle_controle"}) {
            QString part;
            LireTexte(ds, QString::fromLatin1(c), part);
            rib += part;
        }
        return rib.size() == 20 ? rib : QStringLiteral("...");
    });

    // One query per invoice and period, not per painted cell.
    db_FACTURES.AddCalcField(QStringLiteral("total"),
                             [this](TDataSet& ds) -> QString { return totalFacture(ds); });
    // Reloaded invoice rows may carry other periods or suppliers, so the kept totals are dropped
    // and computed again on demand.
    QObject::connect(&db_FACTURES, &TDataSet::RowsReset, [this] { OublierTotauxFactures(); });

    db_menu_effect.AddCalcField(QStringLiteral("lib"), [this](TDataSet& ds) -> QString {
        int code = 0;
        // The list is tested at each call because it is null before CreerListeCategories and after
        // LibererListeCategories; an unknown category also gives a blank.
        if (!ListeCategories || !LireEntier(ds, QStringLiteral("code_categ"), code)) {
            return {};
        }
        const TCategorie* c = ListeCategories->ParCode(code);
        return c ? c->lib_fr : QString();
    });
}

// Returns true to keep the row. The text and the check box add up: a row must pass both. While the
// module is inactive every row is kept, as the balances may not be ready yet.
bool Tfdb::filtreArticle(TDataSet& ds) {
    if (!Actif()) {
        return true;
    }
    const QString texte = m_filtres ? m_filtres->FiltreArticles().trimmed().toUpper() : QString();
    if (!texte.isEmpty()) {
        QString designation;
        LireTexte(ds, QStringLiteral("DESIGNATION"), designation);
        // The match is on the beginning of the name, without regard to case or outer spaces: "ri"
        // keeps "Riz" but not "Farine de riz".
        if (!designation.trimmed().toUpper().startsWith(texte)) {
            return false;
        }
    }
    if (m_filtres && m_filtres->EntreesSortiesJournee()) {
        int code = 0;
        double veille = 0, entree = 0, sortie = 0;
        // With the box checked, an article that has no balance record counts as having no movement
        // and is hidden.
        if (!LireEntier(ds, QStringLiteral("CODE_ART"), code) || !m_listeDenrees ||
            !m_listeDenrees->QuantitesJour(code, veille, entree, sortie)) {
            return false;
        }
        // Each quantity is tested by itself, not their difference: an article with 5 entered and 5
        // issued on the day must stay visible.
        return entree != 0 || sortie != 0;
    }
    return true;
}

// Same prefix rule as the article filter, on the supplier's name. A name that cannot be read stays
// empty and is hidden as soon as a filter text is typed.
bool Tfdb::filtreFournisseur(TDataSet& ds) {
    if (!Actif()) {
        return true;
    }
    const QString texte =
        m_filtres ? m_filtres->FiltreFournisseurs().trimmed().toUpper() : QString();
    if (texte.isEmpty()) {
        return true;
    }
    QString nom;
    LireTexte(ds, QStringLiteral("nom_prenom"), nom);
    return nom.trimmed().toUpper().startsWith(texte);
}

// The balances are recomputed before the figures are shown, and the articles are refreshed last:
// BeforePost of db_STOCK may have changed the price by SQL, which the open dataset has not seen.
// The movement is already posted here, so a failed refresh is ignored rather than reported as a
// failed write.
void Tfdb::apresMouvement() {
    int code = 0;
    if (m_listeDenrees && LireEntier(db_ARTICLES, QStringLiteral("CODE_ART"), code)) {
        m_listeDenrees->Recompute(code);
        m_listeDenrees->ShowSheetFigures();
    }
    try {
        db_ARTICLES.Refresh();
    } catch (const EDatabaseError&) {
    }
}

// Serves both posts and deletes. After a delete the current row is no longer the deleted article,
// so two codes may need recomputing: the one kept by BeforeDelete, then that of the current row.
void Tfdb::apresArticle() {
    int code = 0;
    // A deleted article must leave the totals too, not only the grid.
    if (m_listeDenrees && m_articleSupprime) {
        m_listeDenrees->Recompute(*m_articleSupprime);
    }
    // Cleared even when there is no balance list, so that a later post does not recompute the
    // deleted code again.
    m_articleSupprime.reset();
    if (m_listeDenrees && LireEntier(db_ARTICLES, QStringLiteral("CODE_ART"), code)) {
        m_listeDenrees->Recompute(code);
    }
    if (m_listeDenrees) {
        m_listeDenrees->ShowSheetFigures();
    }
}

void Tfdb::definirEvenements() {
    for (TTable* t : Tables()) {
        t->AfterOpen = [this](TDataSet& table) { definirMasques(table); };
    }

    db_ARTICLES.OnNewRecord = [this](TDataSet& ds) {
        // Highest code plus one: 42 when the highest is 41, 1 in an empty table. The number is
        // only a proposal; BeforePost checks that it is still free.
        mettre(ds, "CODE_ART",
               Suivant(QStringLiteral("select max(code_art) as new from articles")));
        mettre(ds, "DESIGNATION", QString());
        for (const char* c : {"PU", "CODE_FOUR", "QT31DEC", "PU31DEC"}) {
            mettre(ds, c, 0);
        }
    };
    db_ARTICLES.AfterPost = [this](TDataSet&) { apresArticle(); };
    db_ARTICLES.BeforeDelete = [this](TDataSet& ds) {
        int code = 0;
        // The code must be kept now, since the row can no longer be read in AfterDelete.
        if (LireEntier(ds, QStringLiteral("CODE_ART"), code)) {
            m_articleSupprime = code;
        }
    };
    db_ARTICLES.AfterDelete = [this](TDataSet&) { apresArticle(); };
    db_ARTICLES.OnFilterRecord = [this](TDataSet& ds) { return filtreArticle(ds); };

    db_STOCK.OnNewRecord = [this](TDataSet& ds) {
        // A provisional number: numeroterMouvement takes it again at posting if another program
        // has used it meanwhile.
        mettre(ds, "NUM_MVT", Suivant(QStringLiteral("select max(num_mvt) as new from stock")));
        qint64 code = 0;
        // The movement takes the article and supplier of the current article row; what cannot be
        // read there is left unset.
        if (LireEntier(db_ARTICLES, QStringLiteral("CODE_ART"), code)) {
            mettre(ds, "CODE_ART", code);
        }
        int four = 0;
        if (LireEntier(db_ARTICLES, QStringLiteral("CODE_FOUR"), four)) {
            mettre(ds, "CODE_FOUR", four);
        }
        mettre(ds, "NAT_OP", 10);
        const QDate jour = DateTravail();
        mettre(ds, "DATE_OP", jour);
        mettre(ds, "DATE_BC", jour);
        mettre(ds, "DATE_BL", jour);
        mettre(ds, "QUANTITE", 0);
        mettre(ds, "OBS", QString());
        // An unknown price counts as 1.00 so a new movement never proposes a zero price.
        double pu = 1.0, pu31 = 1.0;
        LireReel(db_ARTICLES, QStringLiteral("PU"), pu);
        LireReel(db_ARTICLES, QStringLiteral("PU31DEC"), pu31);
        // Proposes the higher of the two prices: 120 for a current price of 120 and a 31 December
        // price of 100.
        mettre(ds, "PU", qMax(pu, pu31));
    };
    // Keys: a code already taken is refused inside the write, whatever the editor showed.
    db_ARTICLES.BeforePost = [this](TDataSet& ds) {
        QString designation;
        LireTexte(ds, QStringLiteral("DESIGNATION"), designation);
        // A designation made of spaces only is refused too. Throwing here stops the post before
        // anything is written.
        if (designation.trimmed().isEmpty()) {
            throw EDatabaseError(QStringLiteral("La désignation de l'article est obligatoire."));
        }
        // The labels are separated by "|" and must follow the order of the fields, or the message
        // would name the wrong value.
        verifierBornes(ds,
                       {QStringLiteral("PU"), QStringLiteral("QT31DEC"), QStringLiteral("PU31DEC")},
                       QStringLiteral("Le prix unitaire|La quantité au 31 décembre|Le prix au 31 "
                                      "décembre"));
        verifierCle(ds, QStringLiteral("articles"), {QStringLiteral("CODE_ART")},
                    QStringLiteral("Le code %1 est déjà celui d'un autre article."));
    };
    db_fournisseur.BeforePost = [this](TDataSet& ds) {
        verifierCle(ds, QStringLiteral("fournisseur"), {QStringLiteral("code_four")},
                    QStringLiteral("Le code %1 est déjà celui d'un autre fournisseur."));
    };
    db_FACTURES.BeforePost = [this](TDataSet& ds) {
        // The key is the number together with the supplier, because numbering runs separately for
        // each supplier: two suppliers may both have an invoice 1.
        verifierCle(ds, QStringLiteral("factures"),
                    {QStringLiteral("NUM_FACTURE"), QStringLiteral("CODE_FOUR")},
                    QStringLiteral("La facture numéro %1 de ce fournisseur existe déjà."));
    };
    // The number is settled before its uniqueness is checked, and the stock change is noted only
    // after the checks that may refuse the row. AvantValidation then verifies the stock, and
    // AfterPost brings the totals, balances and article grid up to date.
    db_STOCK.BeforePost = [this](TDataSet& ds) {
        verifierBornes(ds, {QStringLiteral("QUANTITE"), QStringLiteral("PU")},
                       QStringLiteral("La quantité|Le prix unitaire"));
        numeroterMouvement(ds);
        verifierCle(ds, QStringLiteral("stock"), {QStringLiteral("NUM_MVT")},
                    QStringLiteral("Le mouvement numéro %1 existe déjà."));
        noterMouvement(ds, false);
        double prix = 0, prixArticle = 0;
        qint64 code = 0;
        LireReel(ds, QStringLiteral("PU"), prix);
        LireReel(db_ARTICLES, QStringLiteral("PU"), prixArticle);
        // A zero price never replaces the article's price, and an equal one needs no update. With
        // an article at 100 and a movement at 120, the article goes to 120. The statement bypasses
        // db_ARTICLES, so none of its events run.
        if (prix != 0 && prix != prixArticle && LireEntier(ds, QStringLiteral("CODE_ART"), code)) {
            ExecuterSQL(QStringLiteral("update articles set pu=") + FormatMontantBrut(prix) +
                        QStringLiteral(" where code_art=") + QString::number(code));
        }
    };
    db_STOCK.BeforeDelete = [this](TDataSet& ds) { noterMouvement(ds, true); };
    // Runs for posts and deletes alike, once the row is written, because the check compares the
    // stock as the file then holds it. EStockNegatif raised here refuses the write.
    db_STOCK.AvantValidation = [this](TDataSet&) { VerifierStock(); };
    db_STOCK.AfterPost = [this](TDataSet&) {
        // Invoice totals are sums of movements, so they are dropped first: the redisplay that
        // follows must not show an old amount.
        OublierTotauxFactures();
        apresMouvement();
    };
    db_STOCK.AfterDelete = [this](TDataSet&) {
        OublierTotauxFactures();
        apresMouvement();
    };

    db_fournisseur.OnNewRecord = [this](TDataSet& ds) {
        mettre(ds, "code_four",
               Suivant(QStringLiteral("select max(code_four) as new from fournisseur")));
        vider(ds, {"groupe",      "nom_prenom", "villen",       "adresse",   "c_postal",
                   "ville",       "tel",        "fax",          "n_regc",    "codefisc",
                   "n_impot",     "rsociale",   "specialite",   "centre",    "code_banque",
                   "code_agence", "num_compte", "cle_controle", "pi_nature", "pi_numero",
                   "pi_dlv_a"});
        mettre(ds, "montant_max", 0);
    };
    db_fournisseur.OnFilterRecord = [this](TDataSet& ds) { return filtreFournisseur(ds); };

    db_FACTURES.OnNewRecord = [this](TDataSet& ds) {
        int code = 0;
        LireEntier(db_fournisseur, QStringLiteral("code_four"), code);
        mettre(ds, "CODE_FOUR", code);
        // The last invoiced day is read once for both the period and its fallback.
        const QDate suivant = finFactures(code);
        QDate du, au;
        // When no period is left to invoice, the row still gets one: from the day after the last
        // invoiced period, or the first of the current month if there is none, to the end of that
        // month. A last period ending on 15 March gives 16 to 31 March.
        if (!periodeFacture(code, suivant, du, au)) {
            du = suivant.isValid() ? suivant : PremierJourMois(Aujourdhui());
            au = DernierJourMois(du);
        }
        // Numbers restart at 1 for each supplier, in line with the two-column key checked in
        // BeforePost.
        mettre(ds, "NUM_FACTURE",
               Suivant(QStringLiteral("select max(num_facture) as new from factures where "
                                      "code_four=") +
                       QString::number(code)));
        mettre(ds, "DATE_FACTURE", Aujourdhui());
        mettre(ds, "PERIODE_DU", du);
        mettre(ds, "PERIODE_AU", au);
        mettre(ds, "OBS", QString());
    };

    db_menu_menu.OnNewRecord = [this](TDataSet& ds) {
        // Menu rows are dated with the sheet's day, not today's date, so they belong to the day
        // being worked on.
        mettre(ds, "date_menu", DateTravail());
        vider(ds, {"menu1", "menu2", "menu3", "menu4"});
    };
    db_menu_effect.OnNewRecord = [this](TDataSet& ds) {
        mettre(ds, "date_menu", DateTravail());
        mettre(ds, "code_categ", 1);
        for (const char* c : {"m1", "m2", "m3", "m4"}) {
            mettre(ds, c, 0);
        }
    };
    db_menu_liste.OnNewRecord = [this](TDataSet& ds) {
        const QDate jour = DateTravail();
        mettre(ds, "date_menu", jour);
        mettre(ds, "code_categ", 6);
        // The order number restarts at 1 for each day within category 6. The category in this
        // query must stay the same as the one set just above, or the numbers would follow another
        // list.
        mettre(ds, "num_ord",
               Suivant(QStringLiteral(" select max(num_ord) as new from menu_liste where "
                                      "year(date_menu)=") +
                       QString::number(jour.year()) + QStringLiteral("   and month(date_menu)=") +
                       QString::number(jour.month()) + QStringLiteral("   and day(date_menu)=") +
                       QString::number(jour.day()) + QStringLiteral("   and code_categ=6")));
        mettre(ds, "nom", QString());
        for (const char* c : {"m1", "m2", "m3", "m4"}) {
            mettre(ds, c, 0);
        }
    };

    definirRegistre();
}
