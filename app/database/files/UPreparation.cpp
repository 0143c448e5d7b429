/*
 * Chooses unused names for new files and backup copies, and fills a new file with the lists of one
 * organisation. The name functions only test for existence and create nothing, so a name is free
 * only until someone takes it. The filling replaces articles, categories and options in turn
 * through the data module.
 */
#include "UPreparation.h"

#include "EDatabaseError.h"
#include "UCVTexte.h"
#include "UDB.h"

#include <QDir>
#include <QFileInfo>

QString NomFichierParDefaut(const QString& dossier, const QString& annee) {
    const QDir d(dossier);
    // With DOS1_2010.MDB present and DOS2_2010.MDB absent, the loop stops at 2.
    for (int n = 1;; ++n) {
        const QString nom = QStringLiteral("DOS%1_%2.MDB").arg(n).arg(annee.trimmed());
        if (!QFileInfo::exists(d.filePath(nom))) {
            return d.filePath(nom);
        }
    }
}

QString NomCopieSecours(const QString& fichier) {
    for (int n = 1;; ++n) {
        const QString nom = fichier + QStringLiteral(".bak.") + QString::number(n);
        if (!QFileInfo::exists(nom)) {
            return nom;
        }
    }
}

void prepare_nouveau_dossier(Tfdb& module, int organisme, const QString& annee,
                             const QString& faita) {
    // The code and the year reach SQL as numbers only; the place name as a quoted text.
    const QString code = QString::number(organisme);
    bool anneeOk = false;
    const int an = annee.trimmed().toInt(&anneeOk);
    // The template's own rows go first, so that only the organisation's list remains.
    module.ExecuterSQL(QStringLiteral("delete from articles"));
    module.ExecuterSQL(QStringLiteral("insert into articles select * from articles_organisme_") +
                       code + QStringLiteral(" order by code_art"));
    module.ExecuterSQL(QStringLiteral("delete from categories"));
    module.ExecuterSQL(
        QStringLiteral("insert into categories select * from categories_organisme_") + code +
        QStringLiteral(" order by code_categ"));
    // The rows are already written; a failed refresh only concerns the open table's view of them.
    try {
        module.db_ARTICLES.Refresh();
    } catch (const EDatabaseError&) {
    }
    module.ExecuterSQL(QStringLiteral("delete from options"));
    // The file then has no options row, and ReporterGestion refuses such a file.
    if (!anneeOk) {
        return;
    }
    const int regime = organisme == 1 ? 1 : 2;
    // The values are positional and must follow the column order of options. Organisation 3 and
    // year 2010 give 3, 2010, 'FR', the place, 2.
    module.ExecuterSQL(QStringLiteral("insert into options values(") + code + u',' +
                       QString::number(an) + QStringLiteral(",'FR',") + QuoterSQL(faita) + u',' +
                       QString::number(regime) + u')');
}
