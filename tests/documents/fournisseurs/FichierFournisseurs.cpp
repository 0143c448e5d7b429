/*
 * Builds a throwaway management file in a temporary folder, opens it through Tfdb, and gives tests
 * the means to insert rows, run a document and read its PDF. Database errors are reported as test
 * failures and not passed on, so a test continues after one. produire() rewrites a single PDF and
 * the page count; the reading and copying helpers work on that same file, so their answers change
 * with each run.
 */
#include "FichierFournisseurs.h"

#include "EDatabaseError.h"
#include "EtatOutils.h"
#include "UContextesDocument.h"
#include "UDemo.h"
#include "UIdentiteOrganisme.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace qtest {

// The order matters: the file has to exist before the connection, and the options row before
// LoadOptions() reads it.
FichierFournisseurs::FichierFournisseurs(int demo) {
    const QString chemin = m_dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    const QString modele = QDir(binDir()).filePath(QStringLiteral("fc.new"));
    if (demo > 0) {
        ParametresDemo p;
        p.annee = 2009;
        p.articles = 25;
        p.mouvements = demo;
        const QString erreur = CreerDossierDemo(chemin, p, modele);
        EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    } else {
        EXPECT_TRUE(QFile::copy(modele, chemin)) << modele.toStdString();
        // QFile::copy() carries the template's permissions over, so a read-only template would
        // give a file that refuses the inserts.
        QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    }
    // A fixed day, also given to the list below, keeps results independent of the date the tests
    // run on.
    m_module = std::make_unique<Tfdb>([] { return QDate(2009, 6, 15); });
    try {
        m_module->Connecter(chemin);
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << e.Message().toStdString();
    }
    // Only the copied template gets this row; a demo year is used as generated.
    if (demo == 0) {
        sql(QStringLiteral("insert into options (organisme, gestion, langue, faita, regime)"
                           " values (1, 2009, 'FR', 'MEDEA', 2)"));
    }
    m_module->LoadOptions();
    m_liste = std::make_unique<TListeDenrees>(nullptr, QDate(2009, 6, 15));

    TIdentiteOrganisme id;
    id.ministere = {QStringLiteral("Ministère de l'Education Nationale"), QString()};
    id.direction = {QStringLiteral("Direction de l'Education"), QString()};
    id.etablissement = {QStringLiteral("Lycée El Feth"), QString()};
    // The establishment and this town form the line in kLigneEtablissement, so they have to change
    // together.
    id.wilaya = {kVille, QString()};
    id.ville = kVille;
    EXPECT_TRUE(EnregistrerIdentiteOrganisme(id));
    m_pdf = m_dir.filePath(QStringLiteral("document.pdf"));
}

// Releases the list, then the module, before m_dir removes the folder holding the database.
FichierFournisseurs::~FichierFournisseurs() {
    m_liste.reset();
    m_module.reset();
}

void FichierFournisseurs::sql(const QString& statement, const QVariantList& params) {
    try {
        m_module->Database1.ExecSQL(statement, params);
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << statement.toStdString() << ": " << e.Message().toStdString();
    }
}

// A failed query and an empty result both return an invalid value, but only the first adds a test
// failure.
QVariant FichierFournisseurs::valeur(const QString& sql, const QVariantList& params) {
    TQuery q;
    q.SetDatabase(&m_module->Database1);
    q.SetSQL(sql);
    q.SetParams(params);
    try {
        q.Open();
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.Message().toStdString();
        return {};
    }
    return q.IsEmpty() ? QVariant() : q.Fields().front()->Value();
}

// Telephone, register and tax numbers are the same for every supplier; the bank values are
// variants, so a null can be bound.
void FichierFournisseurs::fournisseur(int code, const QString& nom, const QString& adresse,
                                      const QVariant& banque, const QVariant& agence,
                                      const QVariant& compte, const QVariant& cle) {
    sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom, adresse, tel, n_regc,"
                       " codefisc, code_banque, code_agence, num_compte, cle_controle)"
                       " values (?, ?, ?, '025 11 22 33', '09/00-1234567 B 01', '099926000123',"
                       " ?, ?, ?, ?)"),
        {code, nom, adresse, banque, agence, compte, cle});
}

void FichierFournisseurs::facture(int codeFour, int numero, const QDate& le, const QDate& du,
                                  const QDate& au) {
    // No column list, so the values depend on the order of the table's columns.
    sql(QStringLiteral("insert into factures values (?, ?, ?, ?, ?, '')"),
        {codeFour, numero, le, du, au});
}

// Every article is tied to supplier 1 with zero price and quantities; what an invoice test varies
// comes from the movements.
void FichierFournisseurs::article(int code, const QString& designation) {
    sql(QStringLiteral("insert into ARTICLES (CODE_ART, DESIGNATION, PU, CODE_FOUR, QT31DEC,"
                       " PU31DEC, VAL31DEC) values (?, ?, 0, 1, 0, 0, 0)"),
        {code, designation});
}

// The day is bound three times, as operation, order and delivery date.
void FichierFournisseurs::mouvement(int num, int codeArt, int nat, const QDate& jour,
                                    double quantite, double pu, int codeFour) {
    sql(QStringLiteral("insert into STOCK (NUM_MVT, CODE_ART, NAT_OP, DATE_OP, QUANTITE, PU,"
                       " CODE_FOUR, NUM_BC, DATE_BC, NUM_BL, DATE_BL, OBS)"
                       " values (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, '')"),
        {num, codeArt, nat, jour, quantite, pu, codeFour, jour, jour});
}

bool FichierFournisseurs::produire(const TFonctionDocument& document, const TParametresEdition& p) {
    // Removing the previous PDF first lets the existence check below speak for this run alone, and
    // leaves no old text to read when nothing is produced.
    QFile::remove(m_pdf);
    TContexteFichier ctx(*m_liste, m_pdf);
    const bool produit = document(p, ctx);
    EXPECT_TRUE(ctx.Erreur().isEmpty()) << ctx.Erreur().toStdString();
    m_pages = ctx.NombrePages();
    EXPECT_EQ(produit, QFile::exists(m_pdf));
    return produit;
}

QString FichierFournisseurs::texte(int page) const {
    return TextePdf(m_pdf, page);
}

// Needs the pdftotext program on the path; one that can't start, runs over a minute or exits with
// an error gives a test failure and an empty list.
QStringList FichierFournisseurs::lignes() const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), m_pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << m_pdf.toStdString();
        return {};
    }
    QStringList resultat;
    // Compatibility normalization turns no-break spaces into plain ones and ligatures into
    // letters, so expected texts can be typed plainly.
    const QString tout =
        QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    for (const QString& l : tout.split(u'\n')) {
        const QString simple = l.simplified();
        // Blank lines are dropped, so positions in the list show order, not place on the page.
        if (!simple.isEmpty()) {
            resultat << simple;
        }
    }
    return resultat;
}

void FichierFournisseurs::garder(const QString& nom) const {
    const QString dossier = qEnvironmentVariable("QORDA_APERCU_FOURNISSEURS");
    if (!dossier.isEmpty()) {
        QDir().mkpath(dossier);
        const QString cible = QDir(dossier).filePath(nom + QStringLiteral(".pdf"));
        // QFile::copy() doesn't overwrite, so an earlier copy would otherwise stay.
        QFile::remove(cible);
        QFile::copy(m_pdf, cible);
    }
}

// Matches a case-sensitive part of the line, and runs pdftotext again on each call.
QStringList FichierFournisseurs::lignesAvec(const QString& mot) const {
    return lignes().filter(mot);
}

} // namespace qtest
