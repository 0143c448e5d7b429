#include "MensuelsFixture.h"

#include "EDatabaseError.h"
#include "UDemo.h"
#include "UIdentiteOrganisme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace qtest {

namespace {

class ProgressionTest final : public IProgressionDocument {
public:
    explicit ProgressionTest(bool annuler) : m_annuler(annuler) {}
    void Init(int, const QString&) override {}
    void Avancer(int) override {}
    bool Annule() const override { return m_annuler; }

private:
    bool m_annuler;
};

QString JourSql(const QDate& d) {
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

} // namespace

std::unique_ptr<IProgressionDocument> ContexteTest::Progression() {
    return std::make_unique<ProgressionTest>(m_annuler);
}

FichierMensuel::FichierMensuel(int gestion, int organisme, const QString& categorie)
    : FichierMensuel(gestion, organisme, categorie, false) {}

FichierMensuel::FichierMensuel(int gestion, int organisme, const QString& categorie, bool demo) {
    TIdentiteOrganisme id;
    id.ministere = {QStringLiteral("Ministère de l'Education Nationale"),
                    QStringLiteral("وزارة التربية الوطنية")};
    id.direction = {QStringLiteral("Direction de l'Education"), QStringLiteral("مديرية التربية")};
    id.etablissement = {QStringLiteral("Lycée Ibn Khaldoun"), QStringLiteral("ثانوية ابن خلدون")};
    id.wilaya = {QStringLiteral("Tlemcen"), QStringLiteral("تلمسان")};
    id.ville = QStringLiteral("Tlemcen");
    id.categorie = categorie;
    id.ligneTutelleAR = QStringLiteral("الديوان الوطني للخدمات الجامعية");
    EXPECT_TRUE(EnregistrerIdentiteOrganisme(id));

    m_chemin = m_dir.filePath(QStringLiteral("DOS1_%1.MDB").arg(gestion));
    const QString modele = QDir(binDir()).filePath(QStringLiteral("fc.new"));
    if (demo) {
        ParametresDemo p;
        p.annee = gestion;
        p.mouvements = 3000;
        const QString erreur = CreerDossierDemo(m_chemin, p, modele);
        EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
        ouvrir();
        return;
    }
    if (!QFile::copy(modele, m_chemin)) {
        ADD_FAILURE() << "cannot copy the template " << modele.toStdString();
    }
    QFile::setPermissions(m_chemin, QFile::ReadOwner | QFile::WriteOwner);
    ouvrir();
    sql(QStringLiteral("insert into options (organisme, gestion, langue, faita, regime)"
                       " values (%1, %2, 'FR', 'TEST', 2)")
            .arg(organisme)
            .arg(gestion));
    sql(QStringLiteral("insert into categories (code_categ, lib_fr, lib_ar) values"
                       " (1, 'Internes', ''), (2, 'Demi-pensionnaires', ''),"
                       " (3, 'Enseignants', ''), (4, 'Adjoint d''éducation', ''),"
                       " (5, 'Personnel de service', ''), (6, 'Personnel hospitalisé', ''),"
                       " (7, 'Invités', '')"));
    m_module->LoadOptions();
    m_module->CreerListeCategories();
}

std::unique_ptr<FichierMensuel> FichierMensuel::Demo(int annee) {
    return std::unique_ptr<FichierMensuel>(new FichierMensuel(annee, 2, QStringLiteral("3"), true));
}

FichierMensuel::~FichierMensuel() {
    m_module.reset();
}

void FichierMensuel::ouvrir() {
    m_module = std::make_unique<Tfdb>();
    try {
        const QString rapport = m_module->Connecter(m_chemin);
        EXPECT_TRUE(rapport.isEmpty()) << rapport.toStdString();
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << "cannot open " << m_chemin.toStdString() << ": "
                      << e.Message().toStdString();
    }
    m_module->LoadOptions();
    m_module->CreerListeCategories();
}

void FichierMensuel::sql(const QString& statements) {
    try {
        m_module->Database1.ExecSQL(statements);
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << statements.toStdString() << ": " << e.Message().toStdString();
    }
}

QString FichierMensuel::lire(const QString& sql) {
    QStringList lignes;
    TQuery* q = m_module->GetQuery(sql);
    if (!q) {
        ADD_FAILURE() << "query refused: " << sql.toStdString();
        return {};
    }
    for (q->First(); !q->Eof(); q->Next()) {
        lignes << q->Fields().front()->AsString();
    }
    m_module->FreeQuery(q);
    return lignes.join('|');
}

void FichierMensuel::effectif(const QDate& jour, int categ, int m1, int m2, int m3, int m4) {
    sql(QStringLiteral("insert into menu_effect (date_menu, code_categ, m1, m2, m3, m4) values"
                       " (%1, %2, %3, %4, %5, %6)")
            .arg(JourSql(jour))
            .arg(categ)
            .arg(m1)
            .arg(m2)
            .arg(m3)
            .arg(m4));
}

void FichierMensuel::sortie(int num, int code, int nat, const QDate& jour, double quantite,
                            double pu) {
    sql(QStringLiteral("insert into stock (num_mvt, code_art, nat_op, date_op, quantite, pu)"
                       " values (%1, %2, %3, %4, %5, %6)")
            .arg(num)
            .arg(code)
            .arg(nat)
            .arg(JourSql(jour))
            .arg(quantite, 0, 'f', 2)
            .arg(pu, 0, 'f', 2));
}

QString FichierMensuel::imprimer(const DocumentMensuel& document, const QDate& jour,
                                 bool interactif, bool annuler) {
    const QString pdf = m_dir.filePath(QStringLiteral("doc%1.pdf").arg(++m_pdf));
    TListeDenrees liste(nullptr, jour);
    ContexteTest ctx(liste, pdf, interactif, annuler);
    if (!document(jour, ctx)) {
        return {};
    }
    return pdf;
}

QString TexteEnLignes(const QString& pdf, int page) {
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0) {
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    }
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
        return {};
    }
    QString texte =
        QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // pdftotext marks the direction of each run; the tests compare the letters only.
    texte.remove(QRegularExpression(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    QStringList lignes = texte.split('\n');
    for (QString& l : lignes) {
        l = l.simplified();
    }
    return lignes.join('\n');
}

QList<int> Jours(const QString& texte, const QString& motif) {
    QList<int> jours;
    const QRegularExpression re(motif);
    for (const QString& l : texte.split('\n')) {
        const auto m = re.match(l);
        if (m.hasMatch()) {
            jours << m.captured(1).toInt();
        }
    }
    return jours;
}

QString LigneDuJour(const QString& texte, const QString& motif, int jour) {
    const QRegularExpression re(motif);
    for (const QString& l : texte.split('\n')) {
        const auto m = re.match(l);
        if (m.hasMatch() && m.captured(1).toInt() == jour) {
            return l;
        }
    }
    return {};
}

bool Activer(QWidget& fenetre) {
    fenetre.show();
    QApplication::setActiveWindow(&fenetre);
    fenetre.activateWindow();
    return QTest::qWaitForWindowActive(&fenetre);
}

} // namespace qtest
