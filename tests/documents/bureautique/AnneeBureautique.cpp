/*
 * Builds the working year that the office document tests run on, and reads or changes its database
 * for them. The constructor writes a demo database into a temporary folder, saves a fixed
 * organisation identity, connects the data module, gives it an article list dated on the wanted
 * day, then installs the scripted dialogs. Tests adjust rows through Sql, fetch single figures
 * through Valeur and hand Liste to a document context.
 */
#include "AnneeBureautique.h"

#include "EDatabaseError.h"
#include "TQuery.h"
#include "UDemo.h"
#include "UIdentiteOrganisme.h"
#include "UListeDenrees.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

AnneeBureautique::AnneeBureautique(int organisme, const QDate& jour, int mouvements) {
    ParametresDemo p;
    p.annee = jour.year();
    p.organisme = organisme;
    p.articles = 30;
    p.mouvements = mouvements;
    const QString chemin = m_dir.filePath(QStringLiteral("DOS1_%1.MDB").arg(jour.year()));
    EXPECT_EQ(CreerDossierDemo(chemin, p, QDir(qtest::binDir()).filePath(QStringLiteral("fc.new"))),
              QString());
    TIdentiteOrganisme id;
    id.ministere = {QStringLiteral("Ministère de l'Education Nationale"),
                    QStringLiteral("وزارة التربية الوطنية")};
    id.direction = {QStringLiteral("Direction de l'Education"), QStringLiteral("مديرية التربية")};
    id.etablissement = {QStringLiteral("Lycée Ibn Khaldoun"), QStringLiteral("ثانوية ابن خلدون")};
    id.wilaya = {QStringLiteral(" Tlemcen "), QStringLiteral("تلمسان")};
    id.ville = QStringLiteral("Tlemcen");
    EXPECT_TRUE(EnregistrerIdentiteOrganisme(id));
    m_module = std::make_unique<Tfdb>();
    EXPECT_EQ(m_module->Connecter(chemin), QString());
    m_module->LoadOptions();
    m_module->CreerListeCategories();
    m_module->SetListeDenrees(std::make_unique<TListeDenrees>(nullptr, jour));
    m_module->SetActif(true);
    m_dialogues = std::make_unique<qtest::ScriptedDialogs>();
}

AnneeBureautique::~AnneeBureautique() {
    // The module goes before the member folders are destroyed, so the database file still exists
    // while the module is torn down.
    m_dialogues.reset();
    m_module.reset();
}

TListeDenrees& AnneeBureautique::Liste() {
    // The cast holds because the constructor installs a TListeDenrees in the module.
    return static_cast<TListeDenrees&>(*m_module->ListeDenrees());
}

void AnneeBureautique::Sql(const QString& statements) {
    try {
        m_module->Database1.ExecSQL(statements);
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << statements.toStdString() << ": " << e.Message().toStdString();
    }
}

QVariant AnneeBureautique::Valeur(const QString& sql) {
    TQuery q;
    q.SetDatabase(&m_module->Database1);
    q.SetSQL(sql);
    try {
        q.Open();
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.Message().toStdString();
        return {};
    }
    // Gives the first column of the first row. An empty result or a failed query gives an invalid
    // QVariant, which toInt() turns into 0.
    return q.IsEmpty() ? QVariant() : q.Fields().front()->Value();
}

const TListeDenrees& ContexteEssai::Liste() const {
    return m_liste;
}

void GarderDocument(const QString& fichier) {
    const QString dossier = qEnvironmentVariable("QORDA_GARDER_DOCUMENTS");
    if (dossier.isEmpty()) {
        return;
    }
    QDir().mkpath(dossier);
    const QString cible = QDir(dossier).filePath(QFileInfo(fichier).fileName());
    // QFile::copy refuses to overwrite, so the copy of an earlier run has to go first.
    QFile::remove(cible);
    QFile::copy(fichier, cible);
}
