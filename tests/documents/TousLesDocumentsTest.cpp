#include "EtatOutils.h"
#include "UDocument.h"
#include "UEtat.h"
#include "UIdentiteOrganisme.h"
#include "UListeDenrees.h"
#include "UPagesEtat.h"
#include "URemplirCatalogue.h"
#include "mensuels/MensuelsFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>

using qtest::FichierMensuel;

namespace {

// Runs a document as the command line does (pages prepared, then a PDF), and keeps what the
// pages drew: the texts wider than their frames and every text drawn.
class ContexteArchive final : public TContexteDocument {
public:
    ContexteArchive(const TListeDenrees& liste, QString pdf, QString sortie)
        : m_liste(liste), m_pdf(std::move(pdf)), m_sortie(std::move(sortie)) {}
    const TListeDenrees& Liste() const override { return m_liste; }
    bool Montrer(TEtat& etat) override {
        etat.metadonnees.Completer(metadonnees);
        TPagesEtat pages;
        etat.Preparer(pages);
        for (int n = 1; n <= pages.NombrePages(); ++n) {
            coupes << qtest::TextesCoupes(*pages.Page(n));
            dessines << qtest::TextesDessines(*pages.Page(n));
        }
        QString erreur;
        pdf = pages.ExporterPdf(m_pdf, &erreur);
        EXPECT_TRUE(pdf) << erreur.toStdString();
        return pdf;
    }
    bool Interactif() const override { return false; }
    QWidget* Parent() const override { return nullptr; }
    std::unique_ptr<IProgressionDocument> Progression() override {
        return std::make_unique<TProgressionMuette>();
    }
    QString FichierSortie() const override { return m_sortie; }
    bool EnregistrerCalculs() const override { return false; }

    QStringList coupes;
    QStringList dessines;
    bool pdf = false;

private:
    const TListeDenrees& m_liste;
    QString m_pdf;
    QString m_sortie;
};

QString Sortie(const QString& programme, const QStringList& args) {
    QProcess p;
    p.start(programme, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << programme.toStdString() << " failed";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Champ(const QString& texte, const QString& motif) {
    return QRegularExpression(motif, QRegularExpression::MultilineOption).match(texte).captured(1);
}

// What can be checked here of PDF/A-1b: identification and metadata, dates that agree, fonts
// embedded, no encryption, an output intent, nothing transparent.
void VerifierPdfA(const QString& pdf, int type) {
    const QString info = Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), pdf});
    EXPECT_EQ(Champ(info, QStringLiteral("^Encrypted:\\s+(\\S+)")), QStringLiteral("no"));
    EXPECT_EQ(Champ(info, QStringLiteral("^PDF version:\\s+(\\S+)")), QStringLiteral("1.4"));
    EXPECT_FALSE(Champ(info, QStringLiteral("^Title:\\s+(.+)$")).isEmpty()) << info.toStdString();
    const QString creation = Champ(info, QStringLiteral("^CreationDate:\\s+(\\S+)"));

    const QString xmp = Sortie(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
    QXmlStreamReader xml(xmp.trimmed());
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(xmp.contains(QStringLiteral("pdfaid:part=\"1\""))) << xmp.toStdString();
    EXPECT_TRUE(xmp.contains(QStringLiteral("pdfaid:conformance=\"B\"")));
    EXPECT_EQ(Champ(xmp, QStringLiteral("xmp:CreateDate=\"([^\"]*)\"")), creation);
    EXPECT_EQ(Champ(xmp, QStringLiteral("qorda:typeDocument=\"([^\"]*)\"")), QString::number(type));
    EXPECT_FALSE(Champ(xmp, QStringLiteral("qorda:periode=\"([^\"]*)\"")).isEmpty());
    EXPECT_EQ(Champ(xmp, QStringLiteral("qorda:etablissement=\"([^\"]*)\"")),
              QStringLiteral("Lycée Ibn Khaldoun W. Tlemcen"));
    EXPECT_TRUE(xmp.contains(QStringLiteral("qorda:empreinte=\"")));

    const QStringList polices = qtest::PolicesPdf(pdf);
    EXPECT_FALSE(polices.isEmpty());
    for (const QString& p : polices) {
        // name type encoding emb sub uni object ID: emb is the fourth field from the right.
        const QStringList champs = p.simplified().split(QLatin1Char(' '));
        EXPECT_EQ(champs.value(champs.size() - 5), QStringLiteral("yes")) << p.toStdString();
    }

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString brut = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(brut.contains(QStringLiteral("/OutputIntents")));
    EXPECT_TRUE(brut.contains(QStringLiteral("/GTS_PDFA1")));
    EXPECT_FALSE(brut.contains(QStringLiteral("/Encrypt")));
    EXPECT_FALSE(brut.contains(QRegularExpression(QStringLiteral("/SMask\\s*(?!/None)[^\\s]"))));
    EXPECT_FALSE(brut.contains(QStringLiteral("/Transparency")));
    EXPECT_FALSE(
        brut.contains(QRegularExpression(QStringLiteral("/BM\\s*/(?!Normal|Compatible)"))));
    const QRegularExpression alpha(QStringLiteral("/(?:CA|ca)\\s+([0-9.]+)"));
    for (auto it = alpha.globalMatch(brut); it.hasNext();) {
        EXPECT_EQ(it.next().captured(1).toDouble(), 1.0) << "transparent drawing";
    }
}

// The Arabic words drawn, each to be found in the PDF's text layer.
QStringList MotsArabes(const QStringList& textes) {
    static const QRegularExpression lettre(QStringLiteral("[\\x{0621}-\\x{064A}]"));
    // The marks of direction the engine adds around runs are not letters.
    static const QRegularExpression marques(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    QStringList mots;
    for (const QString& t : textes) {
        const QString lettres =
            QString(t).remove(marques).normalized(QString::NormalizationForm_KC);
        for (const QString& mot : lettres.split(QRegularExpression(QStringLiteral("\\s+")))) {
            if (mot.contains(lettre)) {
                mots << mot;
            }
        }
    }
    mots.removeDuplicates();
    return mots;
}

} // namespace

// Every document of the print menu on a demo year: no text runs past its frame, the PDF is
// PDF/A-1b as far as can be checked here, and its Arabic can be found again in its text.
TEST(TousLesDocuments, WholeTextsArchivablePdfSearchableArabic) {
    auto f = FichierMensuel::Demo(2009);
    const QString facture = f->valeur(QStringLiteral(
        "select f.code_four || ' ' || f.num_facture from factures f where exists (select 1 from"
        " stock s where s.nat_op=10 and s.code_four=f.code_four and s.date_op between"
        " f.periode_du and f.periode_au) order by f.code_four, f.num_facture limit 1"));
    ASSERT_FALSE(facture.isEmpty());
    TParametresEdition p;
    p.journee = QDate(2009, 3, 15);
    p.periode_du = QDate(2009, 3, 1);
    p.periode_au = QDate(2009, 3, 31);
    p.fait_le = QDate(2009, 3, 31);
    p.code_four = facture.section(QLatin1Char(' '), 0, 0).toInt();
    p.num_facture = facture.section(QLatin1Char(' '), 1, 1).toInt();
    p.code_art = f->valeur(QStringLiteral("select min(code_art) from articles")).toInt();
    // An establishment and a supplier known by Arabic names with lam-alef ligatures (لا, لأ):
    // the Arabic headers and the supplier documents print them.
    TIdentiteOrganisme id = IdentiteOrganisme();
    id.etablissement[1] = QStringLiteral("ثانوية الاستقلال");
    ASSERT_TRUE(EnregistrerIdentiteOrganisme(id));
    f->sql(QStringLiteral("update fournisseur set rsociale='مؤسسة الأمل للتموين والاستيراد',"
                          " nom_prenom='عبد الله الاسم واللقب' where code_four=%1")
               .arg(p.code_four));

    TCatalogueDocuments catalogue;
    RemplirCatalogue(catalogue);
    const std::set<int> arabes = {10, 11, 12, 16, 18};
    std::set<int> enPdf;
    for (TTypeDocument type : kTypesDocument) {
        const int n = Numero(type);
        SCOPED_TRACE(testing::Message() << "type " << n);
        p.type = type;
        TListeDenrees liste(nullptr, p.journee);
        const QString pdf = QDir(f->dossier()).filePath(QStringLiteral("type%1.pdf").arg(n));
        ContexteArchive ctx(liste, pdf,
                            QDir(f->dossier()).filePath(QStringLiteral("type%1.xlsx").arg(n)));
        catalogue.Lancer(type, p, ctx);
        if (!ctx.pdf) {
            continue; // a spreadsheet or word-processor document, or one for another organisation
        }
        enPdf.insert(n);
        EXPECT_EQ(ctx.coupes, QStringList());
        VerifierPdfA(pdf, n);
        if (arabes.count(n) == 0) {
            continue;
        }
        QString texte = qtest::TexteEnLignes(pdf);
        texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QStringList mots = MotsArabes(ctx.dessines);
        EXPECT_FALSE(mots.isEmpty());
        for (const QString& mot : mots) {
            EXPECT_TRUE(texte.contains(mot)) << mot.toStdString();
        }
    }
    EXPECT_EQ(enPdf,
              (std::set<int>{1, 2, 3, 4, 5, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
}
