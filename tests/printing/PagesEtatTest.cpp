/*
 * Checks prepared report pages from saving to output. A sample report is prepared into a
 * TPagesEtat, which is written with Enregistrer, read back with Charger, printed through Imprimer
 * or exported to PDF. The refusal tests take the bytes of a good file, alter them or build others
 * by hand, and expect Charger to return false with a telling message and leave its target as it
 * was. A file is accepted under the home it was written in, so a ScopedHome has to span both the
 * save and the load.
 */
#include "EchantillonEtat.h"
#include "EtatOutils.h"
#include "TestDirs.h"
#include "UPagesEtat.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The sample report: 160 lines in articles of 9, a few pages.
struct Echantillon {
    // Declared before etat, so it is built first and destroyed last: the report is built on a
    // reference to this table.
    std::unique_ptr<TSourceTable> source = SourceEchantillon(160, 9);
    TEtat etat;
    TPagesEtat pages;
    Echantillon() {
        ConstruireEchantillon(etat, *source);
        etat.Preparer(pages);
    }
};

// Draws page n, counted from 1, into a 50 dpi image so that two pages can be compared pixel by
// pixel. At that resolution an A4 page takes about 413 by 585 pixels, which fits in 420 by 594.
// The white fill is needed because a new QImage holds undefined pixels, and two renderings of the
// same page could then differ.
QImage Rendu(const TPagesEtat& pages, int n) {
    QImage img(QSize(420, 594), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(50 / 0.0254));
    img.setDotsPerMeterY(qRound(50 / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    pages.DessinerPage(p, n);
    return img;
}

TEST(PagesEtat, DesPagesEnregistreesPuisRelues_DonnentLesMemesPages) {
    qtest::ScopedHome home;
    Echantillon e;
    // Several pages are needed for the page-by-page comparison and for the check further down that
    // pages 1 and 2 differ.
    ASSERT_GE(e.pages.NombrePages(), 3);
    QTemporaryDir dir;
    const QString fichier = dir.filePath("etat.QRP");
    QString erreur;
    ASSERT_TRUE(e.pages.Enregistrer(fichier, &erreur)) << erreur.toStdString();
    EXPECT_TRUE(qtest::fileBytes(fichier).startsWith("QORDAQRP"));

    TPagesEtat relues;
    ASSERT_TRUE(relues.Charger(fichier, &erreur)) << erreur.toStdString();
    EXPECT_EQ(relues.NombrePages(), e.pages.NombrePages());
    // The title, the page size and the finished state must come back from the file, since relues
    // was never prepared from a report.
    EXPECT_EQ(relues.titre, "STOCK PAR ARTICLE");
    EXPECT_EQ(relues.TailleMm(), e.pages.TailleMm());
    EXPECT_TRUE(relues.Termine());
    for (int n = 1; n <= e.pages.NombrePages(); ++n) {
        EXPECT_EQ(Rendu(relues, n), Rendu(e.pages, n)) << "page " << n;
    }
    // Guards the loop above: if nothing were drawn, blank images would compare equal and the test
    // would pass for the wrong reason. Pixel (5, 5) lies about 2.5 mm from the corner, inside the
    // blank margin.
    EXPECT_NE(Rendu(e.pages, 1), Rendu(e.pages, 2)) << "pages differ from one another";
    EXPECT_EQ(Rendu(e.pages, 1).pixel(5, 5), qRgb(255, 255, 255));
}

TEST(PagesEtat, UnFichierEndommageOuEtrangerEstRefuseAvecUnMessageClair) {
    qtest::ScopedHome home;
    Echantillon e;
    QTemporaryDir dir;
    const QString bon = dir.filePath("bon.QRP");
    ASSERT_TRUE(e.pages.Enregistrer(bon));
    const QByteArray octets = qtest::fileBytes(bon);

    QByteArray versionFuture = octets;
    // The version follows the 8 signature bytes as a big-endian 16-bit number, so byte 9 is its
    // low byte and the file now claims version 3, the number quoted in the expected message.
    versionFuture[9] = 3;
    QByteArray retourne = octets;
    // One flipped bit in the middle keeps the length right, so the damage can't be noticed from
    // the size.
    retourne[octets.size() / 2] = char(retourne[octets.size() / 2] ^ 0x20);
    QByteArray empreinteFausse = octets;
    // The file ends with its digest, so this spoils the digest and leaves the contents intact.
    empreinteFausse[octets.size() - 1] = char(empreinteFausse[octets.size() - 1] ^ 1);
    // Each case gives a file and a fragment of the expected message. Without a complete header the
    // file is not recognised at all, even when it consists of the 8 signature bytes. The length
    // must match exactly: one byte less and one byte more ("prolongé") are both refused.
    const struct {
        const char* nom;
        QByteArray contenu;
        const char* raison;
    } cas[] = {
        {"vide", QByteArray(), "pas un fichier de pages préparées"},
        {"texte", "Bonjour, ceci n'est pas un état.\n", "pas un fichier de pages préparées"},
        {"pdf", "%PDF-1.4\n%âãÏÓ\n1 0 obj\n", "pas un fichier de pages préparées"},
        {"signature seule", "QORDAQRP", "pas un fichier de pages préparées"},
        {"version", versionFuture, "version de format (3)"},
        {"coupé au milieu", octets.left(octets.size() / 2), "incomplet ou endommagé"},
        {"coupé à la fin", octets.left(octets.size() - 1), "incomplet ou endommagé"},
        {"prolongé", octets + "x", "incomplet ou endommagé"},
        {"octet changé", retourne, "endommagé"},
        {"empreinte", empreinteFausse, "endommagé"},
    };
    for (const auto& c : cas) {
        const QString chemin = dir.filePath(QString::fromUtf8(c.nom) + ".QRP");
        qtest::writeFile(chemin, c.contenu);
        TPagesEtat pages;
        pages.titre = "avant";
        // Fills the target before the load: if it started empty, a failed load that cleared it
        // would look the same as one that left it alone.
        e.etat.Preparer(pages);
        const int avant = pages.NombrePages();
        QString erreur;
        EXPECT_FALSE(pages.Charger(chemin, &erreur)) << c.nom;
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(c.raison)))
            << c.nom << ": " << erreur.toStdString();
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(c.nom))) << "names the file";
        EXPECT_EQ(pages.NombrePages(), avant) << c.nom << ": a refused file changes nothing";
    }
    TPagesEtat pages;
    QString erreur;
    EXPECT_FALSE(pages.Charger(dir.filePath("absent.QRP"), &erreur));
    EXPECT_FALSE(erreur.isEmpty());
}

TEST(PagesEtat, DesOctetsAuHasardOuCoupesNImportentRien) {
    qtest::ScopedHome home;
    Echantillon e;
    QTemporaryDir dir;
    const QString bon = dir.filePath("bon.QRP");
    ASSERT_TRUE(e.pages.Enregistrer(bon));
    const QByteArray octets = qtest::fileBytes(bon);
    // The fixed seed gives the same 300 files on each run, so the case number printed on failure
    // is enough to reproduce it.
    QRandomGenerator hasard(14);
    const QString chemin = dir.filePath("essai.QRP");
    for (int i = 0; i < 300; ++i) {
        QByteArray essai;
        switch (i % 3) {
        case 0: // cut anywhere
            // The bound is exclusive, so the cut leaves 0 to size - 1 bytes and the file is always
            // shorter than the original.
            essai = octets.left(hasard.bounded(int(octets.size())));
            break;
        case 1: { // a few bytes changed
            essai = octets;
            // Changes 1 to 5 bytes: i = 10 gives one change, i = 4 gives five.
            for (int k = 0; k < 1 + i % 5; ++k) {
                const int pos = hasard.bounded(int(essai.size()));
                essai[pos] = char(hasard.bounded(256));
            }
            break;
        }
        default: // random bytes after the signature
            essai = QByteArray("QORDAQRP") + QByteArray(2, '\0');
            // Completes the two version bytes with the current version, so the random data gets
            // past the signature and version checks and puts the later ones to the test.
            essai[9] = char(TPagesEtat::kVersionFichier);
            for (int k = 0, n = hasard.bounded(2000); k < n; ++k) {
                essai += char(hasard.bounded(256));
            }
        }
        // A random byte can equal the one it replaces, which may leave the good file unchanged;
        // that file would rightly load.
        if (essai == octets) {
            continue;
        }
        qtest::writeFile(chemin, essai);
        TPagesEtat pages;
        QString erreur;
        EXPECT_FALSE(pages.Charger(chemin, &erreur)) << "case " << i;
        EXPECT_FALSE(erreur.isEmpty());
        EXPECT_EQ(pages.NombrePages(), 0);
    }
}

// A file in the page format with a digest anyone can compute: what a stranger can write.
QByteArray FichierForge(quint16 version, const QByteArray& page) {
    // The contents are built first because their length goes into the header before them. The
    // finished file holds 8 signature bytes, a 2-byte version, an 8-byte length, the contents and
    // a 32-byte SHA-256 digest.
    QByteArray contenu;
    {
        QDataStream s(&contenu, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_4);
        s << QStringLiteral("FORGE") << 210.0 << 297.0 << 96.0 << quint32(1) << page;
    }
    QByteArray fichier("QORDAQRP");
    // Append mode keeps the signature already in the array; plain WriteOnly would truncate it.
    QDataStream s(&fichier, QIODevice::WriteOnly | QIODevice::Append);
    s.setVersion(QDataStream::Qt_6_4);
    s << version << quint64(contenu.size());
    // Written raw because operator<< would put a 4-byte length before the array and shift what
    // follows.
    s.writeRawData(contenu.constData(), int(contenu.size()));
    const QByteArray empreinte = QCryptographicHash::hash(contenu, QCryptographicHash::Sha256);
    s.writeRawData(empreinte.constData(), int(empreinte.size()));
    return fichier;
}

// Pages are pictures replayed by a reader that trusts its input: only files written by this
// user's installation are ever turned into pages.
TEST(PagesEtat, SeulsLesFichiersEcritsParCetteInstallationSontRelus) {
    Echantillon e;
    QTemporaryDir dir;
    const QString ici = dir.filePath("ici.QRP");
    const QString ailleurs = dir.filePath("ailleurs.QRP");
    {
        // The inner block ends this home before the second one begins. Reading the file back
        // inside it shows the file is good, so the later refusal can only come from the change of
        // home.
        qtest::ScopedHome autreInstallation;
        ASSERT_TRUE(e.pages.Enregistrer(ailleurs));
        TPagesEtat relues;
        ASSERT_TRUE(relues.Charger(ailleurs)) << "the writer reads its own file";
    }
    qtest::ScopedHome home;
    ASSERT_TRUE(e.pages.Enregistrer(ici));

    // The head of a real picture followed by huge counts: never to reach the picture reader.
    const QByteArray vraie(e.pages.Page(1)->data(), qsizetype(e.pages.Page(1)->size()));
    const QByteArray hostile = vraie.left(32) + QByteArray(256, '\xff');
    // The third case holds a genuine page and a correct plain digest and is refused all the same:
    // what counts is where the file was written, not whether its contents make sense. Version 1
    // gets its own message about an earlier version.
    const struct {
        const char* nom;
        QByteArray octets;
        const char* raison;
    } cas[] = {
        {"autre installation", qtest::fileBytes(ailleurs), "pas été enregistré par Qorda"},
        {"forge", FichierForge(TPagesEtat::kVersionFichier, hostile),
         "pas été enregistré par Qorda"},
        {"forge sur une vraie page", FichierForge(TPagesEtat::kVersionFichier, vraie),
         "pas été enregistré par Qorda"},
        {"ancien format", FichierForge(1, hostile), "version antérieure"},
    };
    for (const auto& c : cas) {
        const QString chemin = dir.filePath(QString::fromUtf8(c.nom) + ".QRP");
        qtest::writeFile(chemin, c.octets);
        TPagesEtat pages;
        QString erreur;
        EXPECT_FALSE(pages.Charger(chemin, &erreur)) << c.nom;
        EXPECT_EQ(pages.NombrePages(), 0) << c.nom;
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(c.raison)))
            << c.nom << ": " << erreur.toStdString();
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(c.nom))) << "names the file";
    }
    // The counterpart of the refusals: the file saved under the current home still loads with its
    // full page count.
    TPagesEtat relues;
    EXPECT_TRUE(relues.Charger(ici));
    EXPECT_EQ(relues.NombrePages(), e.pages.NombrePages());
}

TEST(PagesEtat, UnFichierTropGrandEstRefuseSansEtreLu) {
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString chemin = dir.filePath("enorme.QRP");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // With a valid signature in place, the refusal has to come from the size, which is one byte
    // over the limit.
    f.write("QORDAQRP");
    ASSERT_TRUE(f.resize(TPagesEtat::kTailleMaxFichier + 1)); // sparse: costs no disk
    f.close();
    TPagesEtat pages;
    QString erreur;
    EXPECT_FALSE(pages.Charger(chemin, &erreur));
    EXPECT_TRUE(erreur.contains("trop grand")) << erreur.toStdString();
}

TEST(PagesEtat, LaPlageAImprimerResteDansLesPages) {
    Echantillon e;
    const int n = e.pages.NombrePages();
    // A last page of 0 means up to the end, and 99 is cut to n. A first page of -3 is raised to 1.
    // A reversed range such as 4 to 2, or one starting after page n, gives {0, 0}, which stands
    // for nothing to print.
    const struct {
        int premiere;
        int derniere;
        std::pair<int, int> plage;
    } cas[] = {{1, 0, {1, n}}, {3, 99, {3, n}},        {4, 2, {0, 0}},
               {2, 2, {2, 2}}, {n + 1, n + 5, {0, 0}}, {-3, 2, {1, 2}}};
    for (const auto& c : cas) {
        e.pages.premierePage = c.premiere;
        e.pages.dernierePage = c.derniere;
        EXPECT_EQ(e.pages.PlageEffective(), c.plage) << c.premiere << ".." << c.derniere;
    }
}

TEST(PagesEtat, ChaqueCopieEstUnTravailQuiNeContientQueLaPlage) {
    Echantillon e;
    ASSERT_GE(e.pages.NombrePages(), 5);
    QTemporaryDir dir;
    // Pages 3 to 99 in 3 copies give 3 jobs of n - 2 pages. An empty range or 0 copies gives no
    // job, and then the device factory must not be called.
    const struct {
        int premiere;
        int derniere;
        int copies;
        int travaux;
        int pagesParTravail;
    } cas[] = {{3, 99, 3, 3, e.pages.NombrePages() - 2},
               {4, 2, 3, 0, 0},
               {2, 2, 1, 1, 1},
               {1, 0, 0, 0, 0}};
    for (const auto& c : cas) {
        e.pages.premierePage = c.premiere;
        e.pages.dernierePage = c.derniere;
        e.pages.copies = c.copies;
        QStringList fichiers;
        // Imprimer calls this factory once per job and receives ownership of the device, so the
        // list of file names also counts the calls. Names are numbered from the list size before
        // the append: travail-0.pdf, travail-1.pdf and so on.
        const int travaux = e.pages.Imprimer([&]() -> std::unique_ptr<QPagedPaintDevice> {
            fichiers << dir.filePath(QStringLiteral("travail-%1.pdf").arg(fichiers.size()));
            auto w = std::make_unique<QPdfWriter>(fichiers.last());
            w->setPageLayout(e.pages.MiseEnPage());
            return w;
        });
        EXPECT_EQ(travaux, c.travaux);
        ASSERT_EQ(fichiers.size(), c.travaux);
        for (const QString& f : fichiers) {
            EXPECT_EQ(qtest::PagesPdf(f), c.pagesParTravail) << f.toStdString();
            // The first sheet of a job keeps the number it has in the report: a job starting at
            // page 3 shows "Page : 3", not 1.
            EXPECT_TRUE(
                qtest::TextePdf(f, 1).contains(QStringLiteral("Page : %1").arg(c.premiere)));
        }
    }
}

TEST(PagesEtat, LeDocumentPdfGardeSonTexteFrancaisEtArabeEtSesPolices) {
    Echantillon e;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("etat.pdf");
    ASSERT_TRUE(e.pages.ExporterPdf(pdf));
    EXPECT_EQ(qtest::PagesPdf(pdf), e.pages.NombrePages());
    const QString texte = qtest::TextePdf(pdf, 1);
    for (const char* attendu :
         {"REPUBLIQUE ALGERIENNE DEMOCRATIQUE ET POPULAIRE", "STOCK PAR ARTICLE", "Désignation",
          "Article : Riz", "Page : 1", "Période du 01/01/2009 au 31/12/2009", "الجمهورية",
          "الجزائرية", "الشعبية", "أرز",
          // blanks kept beside a character of another font in right-to-left text
          "التربية – المطعم"}) {
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu;
    }
    const QStringList polices = qtest::PolicesPdf(pdf);
    ASSERT_FALSE(polices.isEmpty());
    for (const QString& ligne : polices) {
        // The embedding column is counted from the end of the line, because a space inside an
        // earlier column would shift an index counted from the start.
        const QStringList champs = ligne.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(champs.size(), 6);
        EXPECT_EQ(champs[champs.size() - 5], "yes") << "embedded: " << ligne.toStdString();
    }
    QString erreur;
    // The folder "absent" does not exist, so the export must fail with a message instead of
    // claiming success.
    EXPECT_FALSE(e.pages.ExporterPdf(dir.filePath("absent/etat.pdf"), &erreur));
    EXPECT_TRUE(erreur.contains("ne peut pas être écrit"));
}

} // namespace
