/*
 * Compares counted quantities with the book stock of a day and turns the differences into stock
 * movements. Preparer builds one line per article from the balances it is given; counts are then
 * typed in or reloaded by Reprendre, and Enregistrer keeps them as a draft without touching the
 * stock. Valider posts losses and surpluses, stores the totals and the counted lines, and deletes
 * the draft, all in one write. DeclarerPerte sends a single loss through the same posting routine,
 * so both obey the same closed-month, stock and journal rules.
 */
#include "UInventaire.h"

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "SqliteValeurs.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UCodes.h"
#include "UControleStock.h"
#include "UDB.h"
#include "UListeDenrees.h"
#include "URegistre.h"
#include "UStockSuivi.h"

#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {
const QString kQuoiInventaire = QStringLiteral("un inventaire ne peut pas y être enregistré.");
}

// A line not counted has no difference, unlike a line counted as zero: with 12.5 in the books, no
// count gives 0 and a count of 0 gives -12.5.
double TLigneInventaire::Ecart() const {
    return compte ? Arrondi2(*compte - livre) : 0.0;
}

double TLigneInventaire::ValeurEcart() const {
    return Arrondi2(Ecart() * pu);
}

// Not the count times the price, which can drift by cents: 3 units worth 10.00 have a price of
// 3.33, so a count of 2 gives 10.00 - 3.33 = 6.67, not 6.66.
double TLigneInventaire::ValeurComptee() const {
    // The book value moved by the difference: after the post the store is worth exactly this.
    return Arrondi2(valeurLivre + ValeurEcart());
}

// Blank text returns with neither a quantity nor an error, which means "not counted". Any other
// text gives either a quantity or a message in both languages.
TQuantiteLue LireQuantiteComptee(const QString& texte) {
    TQuantiteLue r;
    const QString t = texte.trimmed();
    if (t.isEmpty()) {
        return r;
    }
    static const QRegularExpression nombre(QStringLiteral("^-?[0-9]+(\\.[0-9]*)?$"));
    const QString cite = QStringLiteral("« ") + t + QStringLiteral(" »");
    if (t.contains(u',')) {
        r.erreur = cite + QStringLiteral(" : le séparateur décimal est le point (") +
                   QString(t).replace(u',', u'.') + QStringLiteral(").");
        r.error = QStringLiteral("\"") + t + QStringLiteral("\": the decimal separator is a dot");
    } else if (t.contains(u' ') || t.contains(QChar(0xA0))) {
        r.erreur = cite + QStringLiteral(" : une quantité s'écrit sans espace.");
        r.error = QStringLiteral("\"") + t + QStringLiteral("\": a quantity has no blanks");
    } else if (!nombre.match(t).hasMatch()) {
        r.erreur = cite + QStringLiteral(" n'est pas une quantité.");
        r.error = QStringLiteral("\"") + t + QStringLiteral("\" is not a quantity");
    } else if (t.startsWith(u'-') && t.toDouble() != 0) {
        r.erreur = cite + QStringLiteral(" : une quantité comptée ne peut pas être négative.");
        r.error =
            QStringLiteral("\"") + t + QStringLiteral("\": a counted quantity is not negative");
    } else if (t.toDouble() > kBorneValeur) {
        r.erreur = cite + QStringLiteral(" : la quantité doit être au plus ") +
                   FormatMontant(kBorneValeur) + u'.';
        r.error = QStringLiteral("\"") + t + QStringLiteral("\": at most 999999999.99");
    } else {
        // "-0" gets past the negative test because it equals zero; abs drops its sign.
        r.quantite = Arrondi2(std::abs(t.toDouble()));
    }
    return r;
}

// The balances must be those of the same day, since they become the book figures the count is
// compared with. Without an open data module the result is an empty inventory.
TInventaire TInventaire::Preparer(const QDate& jour, const std::vector<TBilanDenree>& bilans) {
    std::vector<TLigneInventaire> lignes;
    if (!fdb) {
        return {};
    }
    // Holds pointers into the caller's balances, used only during this call.
    QHash<int, const TBilanDenree*> parCode;
    for (const TBilanDenree& b : bilans) {
        parCode.insert(b.CODE_ART, &b);
    }
    // Articles without a balance get a line too, so goods found on the shelf but absent from the
    // books can be counted as a surplus.
    SqliteStatement st = fdb->Database1.Preparer(
        QStringLiteral("select code_art, designation, pu, pu31dec, code_four from articles where "
                       "code_art>0 order by code_art"));
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        TLigneInventaire l;
        l.code = sqlite3_column_int(st.get(), 0);
        l.designation = LireColonne(st.get(), 1).toString();
        l.codeFour = sqlite3_column_int(st.get(), 4);
        // A new movement's price: an unknown one counts as 1.00, as in the movement editor.
        const auto prix = [&](int c) {
            return sqlite3_column_type(st.get(), c) == SQLITE_NULL
                       ? 1.0
                       : sqlite3_column_double(st.get(), c);
        };
        // The higher of the two prices wins, after an unknown one has become 1.00: 0 and 2.50 give
        // 2.50, but unknown and 0.40 give 1.00.
        const double prixArticle = std::max(prix(2), prix(3));
        if (const TBilanDenree* b = parCode.value(l.code)) {
            l.livre = Arrondi2(b->QuantiteRestes());
            l.valeurLivre = Arrondi2(b->ValeurRestes());
        }
        // What is on hand is worth its average price; with nothing on hand, the article's.
        l.pu = l.livre > 0 && l.valeurLivre > 0 ? Arrondi2(l.valeurLivre / l.livre)
                                                : Arrondi2(prixArticle);
        // Catches an article whose prices are both zero, and an average that rounds to nothing: 10
        // units worth 0.01 would give 0.00.
        if (!(l.pu > 0)) {
            l.pu = 1.0;
        }
        lignes.push_back(std::move(l));
    }
    return TInventaire(jour, std::move(lignes));
}

// Null when the article has no line. The pointer leads into the inventory's own list, so it must
// not outlive it.
TLigneInventaire* TInventaire::Ligne(int code) {
    const auto it = std::find_if(m_lignes.begin(), m_lignes.end(),
                                 [code](const TLigneInventaire& l) { return l.code == code; });
    return it == m_lignes.end() ? nullptr : &*it;
}

TInventaire::TTotaux TInventaire::Totaux() const {
    TTotaux t;
    for (const TLigneInventaire& l : m_lignes) {
        t.valeurLivre += l.valeurLivre;
        t.valeurComptee += l.ValeurComptee();
        const double v = l.ValeurEcart();
        // Tests the quantity, not the value, so a difference too cheap to show in money still
        // counts in `ecarts`.
        if (l.Ecart() < 0) {
            // The value is negative here, so subtracting it keeps the losses as a positive total:
            // -2 units at 3.00 add 6.00.
            t.pertes -= v;
            ++t.ecarts;
        } else if (l.Ecart() > 0) {
            t.excedents += v;
            ++t.ecarts;
        }
    }
    // The sums of rounded amounts can still pick up binary residue, so they are rounded once more.
    for (double* x : {&t.valeurLivre, &t.valeurComptee, &t.pertes, &t.excedents}) {
        *x = Arrondi2(*x);
    }
    return t;
}

QString RefusMoisClos(Tfdb& module, const QDate& jour) {
    return Registre::Refus(module.Database1, jour, kQuoiInventaire);
}

namespace {

// A negative-stock refusal keeps its own message; other database errors are worded by the module.
QString messageEcritureInventaire(Tfdb& module, const EDatabaseError& e) {
    if (dynamic_cast<const EStockNegatif*>(&e)) {
        return e.Message();
    }
    return module.MessageEcriture(e);
}

// Empty when the day may be written. When the module has no management year, only the validity of
// the date and the closed month are checked.
QString refusJour(Tfdb& module, const QDate& jour) {
    if (!jour.isValid() || (module.gestion > 0 && jour.year() != module.gestion)) {
        return QStringLiteral("Le %1 n'est pas un jour de la gestion %2.")
            .arg(DateCourte(jour))
            .arg(module.gestion);
    }
    return RefusMoisClos(module, jour);
}

} // namespace

namespace {

// Borrows its line, so the inventory it comes from must live until the posting is over.
struct TMouvementCompte {
    const TLigneInventaire* ligne;
    double apport; // + surplus, - loss
    QString motif;
};

// Posts the movements in one write with the stock check and the journal; `fin` runs last
// inside the write. "" or the French refusal, and then nothing is written.
QString posterMouvements(Tfdb& module, const QDate& jour,
                         const std::vector<TMouvementCompte>& mouvements,
                         const QString& utilisateur, const QString& obs,
                         const std::function<void()>& fin) {
    if (QString refus = refusJour(module, jour); !refus.isEmpty()) {
        return refus;
    }
    if (!ColonnesSuiviPresentes(module.Database1) || !TableComptesPresente(module.Database1)) {
        return QStringLiteral("Ce fichier est ouvert en lecture seule : rien ne peut y être "
                              "enregistré.");
    }
    // Starts from a clean slate, so the stock check below weighs only the contributions noted by
    // this write.
    module.OublierApports();
    try {
        TSavepoint ecriture(module.Database1);
        // Again under the write lock: a month closed since the window opened.
        Registre::RefuserSiClos(module.Database1, jour, kQuoiInventaire);
        // On an empty table max() returns one row holding null, which reads as 0, so the first
        // movement gets number 1. The number is read inside the write, and the inner block
        // releases the statement before the inserts begin.
        qint64 num = 0;
        {
            SqliteStatement st =
                module.Database1.Preparer(QStringLiteral("select max(num_mvt) from stock"));
            if (sqlite3_step(st.get()) == SQLITE_ROW) {
                num = sqlite3_column_int64(st.get(), 0);
            }
        }
        for (const TMouvementCompte& m : mouvements) {
            // Incrementing past the maximum would overflow. Throwing here abandons the movements
            // already inserted as well.
            if (num == std::numeric_limits<qint64>::max()) {
                throw EDatabaseError(QStringLiteral("No movement number left"));
            }
            const TLigneInventaire& l = *m.ligne;
            const bool perte = m.apport < 0;
            // The quantity is stored positive and the nature carries the direction: a contribution
            // of -2.5 becomes a loss of 2.5. Only a loss keeps the article's supplier; a surplus
            // is written with 0.
            module.Database1.ExecSQL(
                QStringLiteral("insert into stock (num_mvt, code_art, nat_op, date_op, quantite, "
                               "pu, code_four, num_bc, date_bc, num_bl, date_bl, obs, motif) "
                               "values (?,?,?,?,?,?,?,0,?,0,?,?,?)"),
                {++num, l.code, perte ? NAT_PERTE : NAT_ENTREE, jour, std::abs(m.apport), l.pu,
                 perte ? l.codeFour : 0, jour, jour, obs, m.motif});
            module.NoterApport(l.code, jour, m.apport);
            // The row is read back so that the journal records what was stored. Its rowid must be
            // taken before the journal is written, as another insert could change the last rowid.
            const std::optional<QJsonObject> ligne =
                Registre::LireLigne(module.Database1, QStringLiteral("STOCK"),
                                    sqlite3_last_insert_rowid(module.Database1.Handle()));
            Registre::Journaliser(
                module.Database1, utilisateur, QStringLiteral("ajout"), QStringLiteral("STOCK"),
                Registre::Cle(ligne.value_or(QJsonObject()), {QStringLiteral("NUM_MVT")}),
                std::nullopt, ligne);
        }
        // The same check as any movement: no later day of any foodstuff below zero.
        module.VerifierStock();
        // Runs before the commit, so a database error in it undoes the movements too.
        if (fin) {
            fin();
        }
        ecriture.Valider();
    } catch (const EDatabaseError& e) {
        // The noted contributions describe rows that no longer exist once the write is abandoned.
        module.OublierApports();
        return messageEcritureInventaire(module, e);
    }
    return {};
}

} // namespace

// Also succeeds when nothing differs: no movement is posted, but the inventory is still recorded
// as validated. `postes` receives the number of movements, and stays at 0 on a refusal.
QString TInventaire::Valider(Tfdb& module, const QString& utilisateur, int* postes) const {
    if (postes) {
        *postes = 0;
    }
    std::vector<TMouvementCompte> mouvements;
    for (const TLigneInventaire& l : m_lignes) {
        // Skips lines not counted and lines that match the books. The exact comparison with zero
        // works because the difference is already rounded.
        if (const double ecart = l.Ecart(); ecart != 0) {
            mouvements.push_back({&l, ecart, ecart < 0 ? MOTIF_ECART : MOTIF_EXCEDENT});
        }
    }
    const QString refus = posterMouvements(
        module, m_jour, mouvements, utilisateur,
        QStringLiteral("INVENTAIRE DU ") + DateCourte(m_jour), [&] {
            const TTotaux t = Totaux();
            module.Database1.ExecSQL(QStringLiteral("insert or replace into inventaire_valide "
                                                    "(date_inv, valeur_livre, valeur_comptee, "
                                                    "utilisateur) values (?,?,?,?)"),
                                     {m_jour, t.valeurLivre, t.valeurComptee, utilisateur});
            // The draft has served its purpose; once it is gone, InventaireEnCours answers false
            // for this day.
            module.Database1.ExecSQL(
                QStringLiteral("delete from inventaire_compte where date_inv=?"), {m_jour});
            // The lines as counted, for the report: later movements of the day do not change
            // what was found.
            module.Database1.ExecSQL(
                QStringLiteral("delete from inventaire_ligne where date_inv=?"), {m_jour});
            for (const TLigneInventaire& l : m_lignes) {
                module.Database1.ExecSQL(
                    QStringLiteral("insert into inventaire_ligne (date_inv, code_art, livre, "
                                   "valeur_livre, compte, pu) values (?,?,?,?,?,?)"),
                    {m_jour, l.code, l.livre, l.valeurLivre, l.Compte(), l.pu});
            }
        });
    if (refus.isEmpty() && postes) {
        *postes = static_cast<int>(mouvements.size());
    }
    return refus;
}

// Prepares a fresh inventory of the day only to get the article's book quantity, price and
// supplier. It must stay alive until the posting returns, because the movement points at its line.
QString DeclarerPerte(Tfdb& module, int code, const QDate& jour, double quantite,
                      const QString& motif, const QString& utilisateur) {
    TInventaire inv = TInventaire::Preparer(jour, CalculerBilansSQL(jour));
    const TLigneInventaire* l = inv.Ligne(code);
    const double q = Arrondi2(quantite);
    if (!l) {
        return QStringLiteral("L'article %1 n'existe pas.").arg(code);
    }
    // Tested after rounding, so a quantity such as 0.004 is refused instead of being posted as
    // zero.
    if (!(q > 0)) {
        return QStringLiteral("La quantité perdue doit être plus grande que zéro.");
    }
    // Looks at the given day only. With 8 on hand that day but 4 a week later, a loss of 5 passes
    // here and is stopped by the stock check of the posting.
    if (q > l->livre) {
        return QStringLiteral("Stock insuffisant : %1 disponible le %2, la perte est de %3.")
            .arg(FormatMontant(l->livre), DateCourte(jour), FormatMontant(q));
    }
    if (motif.trimmed().isEmpty() || motif.size() > kLongueurMotif) {
        return QStringLiteral("Le motif de la perte est obligatoire (%1 caractères au plus).")
            .arg(kLongueurMotif);
    }
    // No final step is passed, so a draft count of the same day is left as it is.
    return posterMouvements(module, jour, {{l, -q, motif}}, utilisateur, QString(), {});
}

// Keeps the counts as a draft: no movement is posted and the book stock does not change.
QString TInventaire::Enregistrer(Tfdb& module) const {
    if (QString refus = refusJour(module, m_jour); !refus.isEmpty()) {
        return refus;
    }
    if (!TableComptesPresente(module.Database1)) {
        return QStringLiteral("Ce fichier est ouvert en lecture seule : le comptage ne peut pas "
                              "y être enregistré.");
    }
    try {
        TSavepoint ecriture(module.Database1);
        // The whole draft is replaced, so a count erased since the last save disappears. A count
        // of zero is kept, since only lines without a count are left out below.
        module.Database1.ExecSQL(QStringLiteral("delete from inventaire_compte where date_inv=?"),
                                 {m_jour});
        for (const TLigneInventaire& l : m_lignes) {
            if (l.compte) {
                module.Database1.ExecSQL(QStringLiteral("insert into inventaire_compte (date_inv, "
                                                        "code_art, compte) values (?,?,?)"),
                                         {m_jour, l.code, *l.compte});
            }
        }
        ecriture.Valider();
    } catch (const EDatabaseError& e) {
        return messageEcritureInventaire(module, e);
    }
    return {};
}

// Call it on a prepared inventory, because it only fills existing lines. Differences then follow
// from the book figures of that preparation, not from those at the time of the save. Counts of
// articles that no longer have a line are ignored and left out of the returned number.
int TInventaire::Reprendre(Tfdb& module) {
    if (!TableComptesPresente(module.Database1)) {
        return 0;
    }
    int n = 0;
    SqliteStatement st = module.Database1.Preparer(
        QStringLiteral("select code_art, compte from inventaire_compte where date_inv=?"));
    LierValeur(st.get(), 1, m_jour);
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        if (TLigneInventaire* l = Ligne(sqlite3_column_int(st.get(), 0))) {
            l->compte = Arrondi2(sqlite3_column_double(st.get(), 1));
            ++n;
        }
    }
    return n;
}

// No value means that no validated inventory was found for the day, which differs from a store
// counted as worth 0.
std::optional<double> ValeurInventaire(Tfdb& module, const QDate& jour) {
    // Read-only readers (qorda-cli's documents) need the validated counts' table alone.
    if (!module.Connecte() || !module.Database1.TableNames().contains(
                                  QStringLiteral("inventaire_valide"), Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    SqliteStatement st = module.Database1.Preparer(
        QStringLiteral("select valeur_comptee from inventaire_valide where date_inv=?"));
    LierValeur(st.get(), 1, jour);
    if (sqlite3_step(st.get()) == SQLITE_ROW) {
        return sqlite3_column_double(st.get(), 0);
    }
    return std::nullopt;
}

// True once a draft holds at least one counted line; a draft saved with no count leaves no trace.
bool InventaireEnCours(Tfdb& module, const QDate& jour) {
    if (!module.Connecte() || !TableComptesPresente(module.Database1)) {
        return false;
    }
    SqliteStatement st = module.Database1.Preparer(
        QStringLiteral("select count(*) from inventaire_compte where date_inv=?"));
    LierValeur(st.get(), 1, jour);
    return sqlite3_step(st.get()) == SQLITE_ROW && sqlite3_column_int(st.get(), 0) > 0;
}
