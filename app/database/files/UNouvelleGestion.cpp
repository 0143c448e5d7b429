#include "UNouvelleGestion.h"

#include "EDatabaseError.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "UCVMontant.h"
#include "UCVTexte.h"
#include "UChamps.h"
#include "UPreparation.h"

#include <QFileInfo>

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

namespace {

void Executer(TDatabase& db, const QString& sql) {
    try {
        db.ExecSQL(sql);
    } catch (const EDatabaseError&) {
    }
}

} // namespace

void ReporterGestion(TDatabase& base, int nouvelle) {
    try {
        base.StartTransaction();
    } catch (const EDatabaseError&) {
    }
    Executer(base, QStringLiteral("update articles set QT31DEC=0 where QT31DEC is null;"));
    Executer(base, QStringLiteral("update articles set PU31DEC=0 where PU31DEC is null;"));
    Executer(base, QStringLiteral("update articles set VAL31DEC=QT31DEC*PU31DEC;"));
    struct Cumul {
        int code;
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
        try {
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) {
                Cumul c{0, 0, 0};
                LireEntier(q, QStringLiteral("code_art"), c.code);
                LireReel(q, QStringLiteral("tot_qt"), c.qt);
                LireReel(q, QStringLiteral("tot_val"), c.val);
                if (c.code > 0) {
                    cumuls << c;
                }
            }
        } catch (const EDatabaseError&) {
        }
    }
    for (const Cumul& c : cumuls) {
        Executer(base, QStringLiteral("update articles set qt31dec=qt31dec+") +
                           FormatMontantBrut(c.qt) + QStringLiteral(",val31dec=val31dec+") +
                           FormatMontantBrut(c.val) + QStringLiteral(" where code_art=") +
                           QString::number(c.code));
    }
    Executer(base,
             QStringLiteral("update articles set PU31DEC=iif(QT31DEC<>0,VAL31DEC/QT31DEC,0);"));
    Executer(base, QStringLiteral("update articles set VAL31DEC=QT31DEC*PU31DEC;"));
    for (const char* t :
         {"stock", "etat_mensuel", "factures", "menu_effect", "menu_menu", "menu_liste"}) {
        Executer(base, QStringLiteral("delete from ") + QString::fromLatin1(t));
    }
    Executer(base, QStringLiteral("update options set gestion=") + QString::number(nouvelle));
    try {
        base.Commit();
    } catch (const EDatabaseError&) {
        base.Rollback();
    }
}
