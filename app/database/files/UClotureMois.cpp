/*
 * Closes, reopens and checks months of the management file. Closing gathers the month's figures
 * from the stock, the articles and the monthly summary, builds a canonical form of the month, and
 * stores figures, form and fingerprint in the clotures table. Within a year a month is chained to
 * the fingerprint of the month before it, so months close in order and a reopening takes the later
 * ones with it. The refusal functions only return a text; the two writing functions call them
 * inside their own savepoint, throw ERefus when the text is not empty, and validate after the
 * journal entry.
 */
#include "UClotureMois.h"

#include "TDatabase.h"
#include "UCVDates.h"
#include "UCVLocale.h"
#include "UDB.h"
#include "UDepenseMensuelle.h"

#include <QJsonObject>

#include <algorithm>
#include <map>

namespace {

// Zero-padded so that it equals the first seven characters of a stored day and sorts as text in
// date order: 2024 and 3 give "2024-03".
QString Mois(int annee, int mois) {
    return QString::asprintf("%04d-%02d", annee, mois);
}

// Runs a query that must give one row with one number, with the text bound to ?1. The callers use
// total(), which gives 0.0 and not null when no row matches, so a missing row can only be an
// error.
double Somme(TDatabase& db, const QString& sql, const QString& parametre) {
    SqliteStatement st = db.Preparer(sql);
    const QByteArray p = parametre.toUtf8();
    sqlite3_bind_text(st.get(), 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        db.Erreur();
    }
    return sqlite3_column_double(st.get(), 0);
}

QJsonObject EnJson(const Registre::TCloture& c) {
    return {{QStringLiteral("mois"), Mois(c.annee, c.mois)}, {QStringLiteral("entrees"), c.entrees},
            {QStringLiteral("sorties"), c.sorties},          {QStringLiteral("depense"), c.depense},
            {QStringLiteral("nourris"), c.nourris},          {QStringLiteral("valeur"), c.valeur},
            {QStringLiteral("empreinte"), c.empreinte}};
}

// Empty for January, so the chain starts afresh each year, and empty too when the month before is
// not closed.
QString Precedente(TDatabase& db, int annee, int mois) {
    if (mois <= 1) {
        return {};
    }
    const auto c = Registre::Cloture(db, annee, mois - 1);
    return c ? c->empreinte : QString();
}

} // namespace

TChiffresMois ChiffresMois(Tfdb& base, int annee, int mois) {
    TDatabase& db = base.Database1;
    const QString m = Mois(annee, mois);
    TChiffresMois c;
    c.entrees = Somme(db,
                      QStringLiteral("select total(quantite*pu) from stock where nat_op=10 and "
                                     "substr(date_op,1,7)=?"),
                      m);
    c.sorties = Somme(db,
                      QStringLiteral("select total(quantite*pu) from stock where nat_op>=20 and "
                                     "substr(date_op,1,7)=?"),
                      m);
    // The store's value: the opening stock and every movement up to the month's last day.
    const double ouverture =
        Somme(db, QStringLiteral("select total(qt31dec*pu31dec) from articles where ?1=?1"), m);
    // Operation 10 adds to the store, 20 and above take from it, and others count for nothing. An
    // opening stock of 1000, entries of 300 and exits of 120 up to the month give 1180. The year
    // test keeps out earlier movements, which the "<=" on the month alone would let in.
    const double mouvements = Somme(
        db,
        QStringLiteral("select total(iif(nat_op=10,quantite*pu,iif(nat_op>=20,-quantite*pu,"
                       "0))) from stock where substr(date_op,1,7)<=? and substr(date_op,1,4)='") +
            QString::number(annee) + u'\'',
        m);
    c.valeur = ouverture + mouvements;
    const TDepense_Mensuelle resume(QDate(annee, mois, 1));
    c.depense = resume.MoisEnCours().valeurTotale;
    c.nourris = resume.MoisEnCours().personnesNourries;
    return c;
}

// The first rule that fails gives the text. The month's range is tested before the month is used
// to look up closings or to build a date.
QString RefusCloture(Tfdb& base, int annee, int mois, const QDate& aujourdhui) {
    TDatabase& db = base.Database1;
    const QString nom = Registre::NomMois(annee, mois);
    if (mois < 1 || mois > 12) {
        return QStringLiteral("Le mois %1 n'existe pas.").arg(mois);
    }
    // A management year of 0 or less sets no limit on the year.
    if (base.gestion > 0 && annee != base.gestion) {
        return QStringLiteral("Le mois de %1 n'est pas de l'année de gestion %2.")
            .arg(nom)
            .arg(base.gestion);
    }
    if (const auto c = Registre::Cloture(db, annee, mois)) {
        return QStringLiteral("Le mois de %1 est déjà clôturé depuis le %2.")
            .arg(nom, DateCourte(c->quand.date()));
    }
    // January has no predecessor to wait for; March is refused until February is closed.
    if (mois > 1 && !Registre::Cloture(db, annee, mois - 1)) {
        return QStringLiteral("Le mois de %1 doit être clôturé avant celui de %2.")
            .arg(Registre::NomMois(annee, mois - 1), nom);
    }
    const QDate dernier = DernierJourMois(QDate(annee, mois, 1));
    // Strictly after: a month ending on the 31st can be closed from the 1st of the next month, not
    // on the 31st itself.
    if (!(aujourdhui > dernier)) {
        return QStringLiteral("Le mois de %1 ne peut être clôturé qu'après son dernier jour (%2).")
            .arg(nom, DateCourte(dernier));
    }
    return {};
}

Registre::TCloture CloturerMois(Tfdb& base, int annee, int mois) {
    TDatabase& db = base.Database1;
    TSavepoint ecriture(db);
    // Checked again under the write lock: another program may have closed it meanwhile.
    const QString refus =
        RefusCloture(base, annee, mois, base.Aujourdhui ? base.Aujourdhui() : QDate::currentDate());
    if (!refus.isEmpty()) {
        throw ERefus(refus);
    }
    Registre::AssurerTables(db);
    // The form is built over the previous month's stored fingerprint, which ties this closing to
    // the one before it.
    const QByteArray forme = Registre::FormeCanonique(db, annee, mois, Precedente(db, annee, mois));
    const TChiffresMois chiffres = ChiffresMois(base, annee, mois);
    Registre::TCloture c;
    c.annee = annee;
    c.mois = mois;
    c.quand = QDateTime::currentDateTime();
    // Drops the milliseconds, which Qt::ISODate does not write, so that the returned closing
    // equals the stored one: 14:05:09.730 becomes 14:05:09.
    c.quand.setTime(QTime(c.quand.time().hour(), c.quand.time().minute(), c.quand.time().second()));
    c.utilisateur = base.NomUtilisateur;
    c.entrees = chiffres.entrees;
    c.sorties = chiffres.sorties;
    c.depense = chiffres.depense;
    c.nourris = chiffres.nourris;
    c.valeur = chiffres.valeur;
    c.empreinte = Registre::Empreinte(forme);
    db.ExecSQL(QStringLiteral("insert into clotures (annee, mois, quand, utilisateur, entrees, "
                              "sorties, depense, nourris, valeur, empreinte) values "
                              "(?,?,?,?,?,?,?,?,?,?)"),
               {annee, mois, c.quand.toString(Qt::ISODate), c.utilisateur, c.entrees, c.sorties,
                c.depense, c.nourris, c.valeur, c.empreinte});
    {
        // Kept to tell, later, which rows changed since the closing.
        const QByteArray contenu = qCompress(forme);
        SqliteStatement st =
            db.Preparer(QStringLiteral("update clotures set contenu=? where annee=? and mois=?"));
        // The bytes are compressed by qCompress, so a reader needs qUncompress. SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        sqlite3_bind_blob(st.get(), 1, contenu.constData(), int(contenu.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st.get(), 2, annee);
        sqlite3_bind_int(st.get(), 3, mois);
        if (sqlite3_step(st.get()) != SQLITE_DONE) {
            db.Erreur();
        }
    }
    // There is no earlier state to record, hence the nullopt; the entry carries the same time text
    // as the closing's row.
    Registre::Journaliser(db, base.NomUtilisateur, QStringLiteral("cloture"),
                          QStringLiteral("clotures"), QStringLiteral("mois=") + Mois(annee, mois),
                          std::nullopt, EnJson(c), c.quand.toString(Qt::ISODate));
    ecriture.Valider();
    return c;
}

QString RefusReouverture(Tfdb& base, int annee, int mois, const QString& motif) {
    if (!Registre::Cloture(base.Database1, annee, mois)) {
        return QStringLiteral("Le mois de %1 n'est pas clôturé.")
            .arg(Registre::NomMois(annee, mois));
    }
    // A reason made only of spaces counts as none.
    if (motif.trimmed().isEmpty()) {
        return QStringLiteral("Le motif de la réouverture est obligatoire.");
    }
    return {};
}

// Later months were fingerprinted over this one, so they cannot stay closed once it is open. All
// the deletions and their journal entries stand under one savepoint.
std::vector<Registre::TCloture> RouvrirMois(Tfdb& base, int annee, int mois, const QString& motif) {
    TDatabase& db = base.Database1;
    TSavepoint ecriture(db);
    const QString refus = RefusReouverture(base, annee, mois, motif);
    if (!refus.isEmpty()) {
        throw ERefus(refus);
    }
    std::vector<Registre::TCloture> rouverts;
    for (const Registre::TCloture& c : Registre::Clotures(db)) {
        // Year and month become one number that sorts by date, across years too: reopening 2023-11
        // (202311) also takes 2023-12 (202312) and 2024-01 (202401).
        if (c.annee * 100 + c.mois >= annee * 100 + mois) {
            rouverts.push_back(c);
        }
    }
    // The latest first, so that the journal reads as the chain being undone.
    std::reverse(rouverts.begin(), rouverts.end());
    for (auto it = rouverts.begin(); it != rouverts.end(); ++it) {
        db.ExecSQL(QStringLiteral("delete from clotures where annee=? and mois=?"),
                   {it->annee, it->mois});
        // The journal keeps the deleted closing's figures as the old state, and the reason as the
        // new one.
        Registre::Journaliser(db, base.NomUtilisateur, QStringLiteral("reouverture"),
                              QStringLiteral("clotures"),
                              QStringLiteral("mois=") + Mois(it->annee, it->mois), EnJson(*it),
                              QJsonObject{{QStringLiteral("motif"), motif.trimmed()}});
    }
    ecriture.Valider();
    return rouverts;
}

std::vector<TEtatCloture> VerifierClotures(TDatabase& db) {
    std::vector<TEtatCloture> out;
    const std::vector<Registre::TCloture> clotures = Registre::Clotures(db);
    // By year, each month chained over the fingerprint its predecessor was closed with.
    std::map<int, std::vector<const Registre::TCloture*>> parAnnee;
    for (const Registre::TCloture& c : clotures) {
        // The pointers stay valid because `clotures` is const and outlives the map.
        parAnnee[c.annee].push_back(&c);
    }
    for (const auto& [annee, liste] : parAnnee) {
        std::vector<int> mois;
        QStringList precedentes;
        for (const Registre::TCloture* c : liste) {
            mois.push_back(c->mois);
            // The predecessor's stored fingerprint is used, not its recomputed one, so a change in
            // February's rows shows on February and does not spread to March. The lists `mois`,
            // `precedentes` and `empreintes` share the order of `liste`, which lets one index read
            // them together.
            precedentes << Precedente(db, annee, c->mois);
        }
        const QStringList empreintes = Registre::EmpreintesMois(db, annee, mois, precedentes);
        for (std::size_t i = 0; i < liste.size(); ++i) {
            TEtatCloture e;
            e.cloture = *liste[i];
            e.empreinteActuelle = empreintes.value(int(i));
            e.conforme = e.empreinteActuelle == e.cloture.empreinte;
            out.push_back(e);
        }
    }
    return out;
}
