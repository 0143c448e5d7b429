/*
 * Prepares a management file for the monthly documents, prints one of them to a PDF and reads the
 * pages back as text. The identity is stored before the file is opened; imprimer then makes a
 * foodstuff list and a ContexteTest for each run and returns the PDF's path. CellulesDesLignes and
 * TexteEnLignes take that path and share one pdftotext call. Jours and LigneDuJour search such
 * text line by line, with a pattern whose first capture must be the day.
 */
#include "MensuelsFixture.h"

#include "UDemo.h"
#include "UIdentiteOrganisme.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace qtest {

namespace {

// Gives the same answer to each cancel query, so a run is cancelled the first time the document
// asks, or not at all.
class ProgressionTest final : public IProgressionDocument {
public:
    explicit ProgressionTest(bool annuler) : m_annuler(annuler) {}
    void Init(int, const QString&) override {}
    void Avancer(int) override {}
    bool Annule() const override { return m_annuler; }

private:
    bool m_annuler;
};

} // namespace

std::unique_ptr<IProgressionDocument> ContexteTest::Progression() {
    return std::make_unique<ProgressionTest>(m_annuler);
}

IdentiteMensuelle::IdentiteMensuelle(const QString& categorie) {
    TIdentiteOrganisme id;
    id.ministere = {QStringLiteral("Ministère de l'Education Nationale"),
                    QStringLiteral("وزارة التربية الوطنية")};
    id.direction = {QStringLiteral("Direction de l'Education"), QStringLiteral("مديرية التربية")};
    id.etablissement = {QStringLiteral("Lycée Ibn Khaldoun"), QStringLiteral("ثانوية ابن خلدون")};
    id.wilaya = {QStringLiteral("Tlemcen"), QStringLiteral("تلمسان")};
    id.ville = QStringLiteral("Tlemcen");
    id.categorie = categorie;
    id.ligneTutelleAR = QStringLiteral("الديوان الوطني للخدمات الجامعية");
    // An ASSERT cannot be used in a constructor; a failed save is recorded and construction goes
    // on.
    EXPECT_TRUE(EnregistrerIdentiteOrganisme(id));
}

// The bases are built in the order of the class declaration, identity first, so the private home
// is in place when FichierGestion opens its file.
FichierMensuel::FichierMensuel(int gestion, int organisme, const QString& categorie)
    : IdentiteMensuelle(categorie), FichierGestion(gestion, true, organisme) {}

FichierMensuel::FichierMensuel(const Createur& creer, int gestion)
    : IdentiteMensuelle(QStringLiteral("3")), FichierGestion(creer, gestion) {}

std::unique_ptr<FichierMensuel> FichierMensuel::Demo(int annee) {
    const auto creer = [annee](const QString& chemin) {
        ParametresDemo p;
        p.annee = annee;
        p.mouvements = 3000;
        return CreerDossierDemo(chemin, p, templateFile());
    };
    // The constructor is private, out of make_unique's reach.
    return std::unique_ptr<FichierMensuel>(new FichierMensuel(creer, annee));
}

QString FichierMensuel::imprimer(const DocumentMensuel& document, const QDate& jour,
                                 bool interactif, bool annuler) {
    // The counter moves on at each run, doc1.pdf then doc2.pdf, so a later print does not
    // overwrite an earlier one.
    const QString pdf = QDir(dossier()).filePath(QStringLiteral("doc%1.pdf").arg(++m_pdf));
    TListeDenrees liste(nullptr, jour);
    ContexteTest ctx(liste, pdf, interactif, annuler);
    if (!document(jour, ctx)) {
        return {};
    }
    return pdf;
}
namespace {

// pdftotext -layout of `pdf`, NFKC, without the marks of direction it adds to each run.
QString TexteMisEnPageMensuel(const QString& pdf, int page) {
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // Page 0 passes no range and so reads the whole PDF; page 2 gives -f 2 -l 2.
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
    return texte;
}

} // namespace

QList<QStringList> CellulesDesLignes(const QString& pdf, int page) {
    QList<QStringList> lignes;
    // A line such as "4   1 312   80" splits into "4", "1 312" and "80".
    const QRegularExpression separateur(QStringLiteral("\\s{2,}"));
    for (const QString& l : TexteMisEnPageMensuel(pdf, page).split('\n')) {
        const QStringList cellules = l.trimmed().split(separateur, Qt::SkipEmptyParts);
        if (!cellules.isEmpty()) {
            lignes << cellules;
        }
    }
    return lignes;
}

QString TexteEnLignes(const QString& pdf, int page) {
    QStringList lignes = TexteMisEnPageMensuel(pdf, page).split('\n');
    for (QString& l : lignes) {
        // Blanks are collapsed after the split, since simplified() would also turn the line breaks
        // into blanks.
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
        // Compared as numbers, so a printed "04" answers to day 4.
        if (m.hasMatch() && m.captured(1).toInt() == jour) {
            return l;
        }
    }
    return {};
}

} // namespace qtest
