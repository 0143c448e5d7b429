/*
 * Brings a management file up to the layout needed for loss reasons, best-before dates and stock
 * counts, and builds the reason texts. The upgrade tests for each column and table before adding
 * it, so it can run at every opening. It reports no failure: code that depends on the additions
 * asks the two presence functions, which read the actual layout again.
 */
#include "UStockSuivi.h"

#include "EDatabaseError.h"
#include "TDatabase.h"

namespace {
bool aColonne(const TDatabase& db, const QString& table, const QString& colonne) {
    return db.FieldNames(table).contains(colonne, Qt::CaseInsensitive);
}
// Each statement is tried on its own, so one that fails does not prevent the following ones.
void essayer(TDatabase& db, const QString& sql) {
    try {
        db.ExecSQL(sql);
    } catch (const EDatabaseError&) {
    }
}
} // namespace

void AjouterColonnesSuivi(TDatabase& db) {
    if (db.ReadOnly() || !db.Connected()) {
        return;
    }
    if (!db.TableNames().contains(QStringLiteral("STOCK"), Qt::CaseInsensitive)) {
        return; // not a management file: its opening reports that
    }
    // SQLite has no "if not exists" for an added column, hence the test on the field names, which
    // ignores case.
    if (!aColonne(db, QStringLiteral("STOCK"), QStringLiteral("PEREMPTION"))) {
        essayer(db, QStringLiteral("alter table STOCK add column PEREMPTION DATE"));
    }
    if (!aColonne(db, QStringLiteral("STOCK"), QStringLiteral("MOTIF"))) {
        essayer(db, QStringLiteral("alter table STOCK add column MOTIF TEXT(50)"));
    }
    if (!db.TableNames().contains(QStringLiteral("inventaire_compte"), Qt::CaseInsensitive)) {
        essayer(db, QStringLiteral("create table inventaire_compte (date_inv DATE, code_art "
                                   "INTEGER, compte DOUBLE, primary key (date_inv, code_art))"));
    }
    if (!db.TableNames().contains(QStringLiteral("inventaire_ligne"), Qt::CaseInsensitive)) {
        essayer(db,
                QStringLiteral("create table inventaire_ligne (date_inv DATE, code_art INTEGER, "
                               "livre DOUBLE, valeur_livre DOUBLE, compte DOUBLE, pu DOUBLE, "
                               "primary key (date_inv, code_art))"));
    }
    if (!db.TableNames().contains(QStringLiteral("inventaire_valide"), Qt::CaseInsensitive)) {
        essayer(db, QStringLiteral("create table inventaire_valide (date_inv DATE primary key, "
                                   "valeur_livre DOUBLE, valeur_comptee DOUBLE, utilisateur "
                                   "TEXT(30))"));
    }
}

bool ColonnesSuiviPresentes(const TDatabase& db) {
    const QStringList c = db.FieldNames(QStringLiteral("STOCK"));
    return c.contains(QStringLiteral("PEREMPTION"), Qt::CaseInsensitive) &&
           c.contains(QStringLiteral("MOTIF"), Qt::CaseInsensitive);
}

// The three tables are created by separate statements, so one may exist without the others; all of
// them are required here.
bool TableComptesPresente(const TDatabase& db) {
    const QStringList t = db.TableNames();
    return t.contains(QStringLiteral("inventaire_compte"), Qt::CaseInsensitive) &&
           t.contains(QStringLiteral("inventaire_ligne"), Qt::CaseInsensitive) &&
           t.contains(QStringLiteral("inventaire_valide"), Qt::CaseInsensitive);
}

QStringList MotifsPerte() {
    // The free-text reason must stay last, as callers are told to expect.
    return {MOTIF_PERIME, QStringLiteral("Avarié"), MOTIF_ECART, MOTIF_AUTRE};
}

QString TexteMotif(const QString& motif, const QString& precision) {
    // "Autre" with " pot cassé " gives "Autre : POT CASSÉ", and a blank text gives "Autre" alone.
    // The prefix takes 8 of the 50 characters, leaving 42 for the typed text.
    if (motif == MOTIF_AUTRE && !precision.trimmed().isEmpty()) {
        return MOTIF_AUTRE + QStringLiteral(" : ") + precision.trimmed().toUpper();
    }
    return motif;
}
