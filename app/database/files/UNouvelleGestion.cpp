#include "UNouvelleGestion.h"
#include "URegistre.h"

#include <QJsonObject>

#include "EDatabaseError.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TSession.h"
#include "UCVMontant.h"
#include "UCVTexte.h"
#include "UChamps.h"
#include "UCopieBase.h"
#include "UEtatFichier.h"
#include "UFichiersVoisins.h"
#include "UPreparation.h"

#include <QFile>
#include <QFileInfo>

// The search runs on the upper-cased file name only, so digits in the folder are left alone and
// the folder keeps its case: DOS1_2009.MDB with 2009 and 2010 gives DOS1_2010.MDB.
QString ProposerNomGestion(const QString& chemin, int gestion, int nouvelle) {
    const QFileInfo info(chemin.trimmed().toUpper());
    const QString nom = info.fileName();
    const QString remplace = Remplacer(nom, QString::number(gestion), QString::number(nouvelle));
    if (remplace != nom) {
        return QFileInfo(chemin.trimmed()).absolutePath() + u'/' + remplace;
    }
    return NomFichierParDefaut(QFileInfo(chemin.trimmed()).absolutePath(),
                               QString::number(nouvelle));
}

void ReporterGestion(TDatabase& base, int nouvelle) {
    // Every statement and read is checked: a failure anywhere leaves the copy as it was, since
    // a year carried forward from a part of the movements is a wrong year, not a smaller one.
    TSavepoint report(base);
    base.ExecSQL(QStringLiteral("update articles set QT31DEC=0 where QT31DEC is null;"));
    base.ExecSQL(QStringLiteral("update articles set PU31DEC=0 where PU31DEC is null;"));
    base.ExecSQL(QStringLiteral("update articles set VAL31DEC=QT31DEC*PU31DEC;"));
    struct Cumul {
        qint64 code;
        double qt;
        double val;
    };
    QVector<Cumul> cumuls;
    {
        TQuery q;
        q.SetDatabase(&base);
        q.SetSQL(QStringLiteral(
            " select code_art, sum(iif(nat_op<20,1,-1)*quantite) as tot_qt, "
            "sum(iif(nat_op<20,1,-1)*quantite*pu) as tot_val from stock group by code_art "
            "order by code_art;"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            Cumul c{0, 0, 0};
            // A movement without article or figures carries nothing; empty sums count as 0.
            if (!LireEntier(q, QStringLiteral("code_art"), c.code) || c.code <= 0) {
                continue;
            }
            LireReel(q, QStringLiteral("tot_qt"), c.qt);
            LireReel(q, QStringLiteral("tot_val"), c.val);
            cumuls << c;
        }
        q.Close();
    }
    for (const Cumul& c : cumuls) {
        base.ExecSQL(QStringLiteral("update articles set qt31dec=qt31dec+") +
                     FormatMontantBrut(c.qt) + QStringLiteral(",val31dec=val31dec+") +
                     FormatMontantBrut(c.val) + QStringLiteral(" where code_art=") +
                     QString::number(c.code));
    }
    base.ExecSQL(QStringLiteral("update articles set PU31DEC=iif(QT31DEC<>0,VAL31DEC/QT31DEC,0);"));
    base.ExecSQL(QStringLiteral("update articles set VAL31DEC=QT31DEC*PU31DEC;"));
    for (const char* t :
         {"stock", "etat_mensuel", "factures", "menu_effect", "menu_menu", "menu_liste"}) {
        base.ExecSQL(QStringLiteral("delete from ") + QString::fromLatin1(t));
    }
    base.ExecSQL(QStringLiteral("update options set gestion=") + QString::number(nouvelle));
    if (base.RowsAffected() == 0) {
        throw EDatabaseError(QStringLiteral("the file has no options row (no management year)"));
    }
    // The closings and the journal are the old year's and stay in its file; the new year's
    // journal starts with its creation.
    Registre::AssurerTables(base);
    for (const char* t : {"clotures", "journal", "registre"}) {
        base.ExecSQL(QStringLiteral("delete from ") + QString::fromLatin1(t));
    }
    Registre::Journaliser(base, QString(), QStringLiteral("nouvelle-annee"),
                          QStringLiteral("options"),
                          QStringLiteral("gestion=") + QString::number(nouvelle), std::nullopt,
                          QJsonObject{{QStringLiteral("gestion"), nouvelle}});
    report.Valider();
}

TResultatNouvelleGestion CreerNouvelleGestion(sqlite3* source, const QString& cible, int nouvelle) {
    const QStringList dommages = VerifierPages(source, VerificationPages::Rapide);
    if (!dommages.isEmpty()) {
        return {TResultatNouvelleGestion::Endommage, dommages.join(u'\n')};
    }
    // The carry-forward is done on a copy beside the target, which replaces it only when done.
    const QString temp = NomTemporaireNouvelleGestion(cible);
    // What a killed run for the same target left.
    QFile::remove(temp + QStringLiteral("-journal"));
    CauseEchec cause = CauseEchec::Autre;
    if (!CopierBaseOuverte(source, temp, &cause)) {
        return {TResultatNouvelleGestion::Ecriture, {}, cause};
    }
    TResultatNouvelleGestion r;
    {
        TSession s;
        TDatabase db(&s);
        db.SetDatabaseName(temp);
        try {
            db.Open();
            ReporterGestion(db, nouvelle);
        } catch (const EDatabaseError& e) {
            // The copy is written on the target's disk: a full disk there is not the source's
            // fault.
            if (CauseEcriture(e.Cause())) {
                r = {TResultatNouvelleGestion::Ecriture, e.Message(), e.Cause()};
            } else {
                r = {EtatDeCodeSqlite(e.Code()) == EtatFichier::Utilisable
                         ? TResultatNouvelleGestion::Illisible
                         : TResultatNouvelleGestion::Endommage,
                     e.Message()};
            }
        }
        db.Close();
    }
    if (r.resultat == TResultatNouvelleGestion::Fait && !RemplacerFichier(temp, cible, &cause)) {
        r = {TResultatNouvelleGestion::Ecriture, {}, cause};
    }
    if (r.resultat != TResultatNouvelleGestion::Fait) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    }
    return r;
}

QString NomTemporaireNouvelleGestion(const QString& cible) {
    return NomVoisin(cible, QStringLiteral(".newyear"));
}
