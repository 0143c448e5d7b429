// qorda-cli reads the glyph outlines Qt takes at the em size without hinting. The documents
// it prints must be those the same code prints with FreeType's hinting left on (this test
// program): the same embedded fonts and the same pages, for every family the documents use
// (DejaVu Sans in its styles, DejaVu Sans Mono, Noto Sans and Noto Sans Arabic).

#include "CliImpression.h"
#include "CliProcess.h"
#include "UDocument.h"
#include "URemplirCatalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>

namespace {

// Every compressed stream of the file, inflated, in a sorted list: the fonts' programs and
// the pages' contents, whatever the order of the objects.
QList<QByteArray> Flux(const QString& chemin) {
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
    const QByteArray pdf = f.readAll();
    QList<QByteArray> flux;
    static const QRegularExpression debut(QStringLiteral("/FlateDecode[^>]*>>\\s*stream\\r?\\n"));
    for (auto it = debut.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        const qsizetype d = m.capturedEnd();
        const qsizetype f = pdf.indexOf("endstream", d);
        if (f < 0) {
            break;
        }
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.constData() + d));
        z.avail_in = uInt(f - d);
        QByteArray sortie;
        char tampon[65536];
        int rc = Z_OK;
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(tampon);
            z.avail_out = sizeof tampon;
            rc = inflate(&z, Z_NO_FLUSH);
            sortie.append(tampon, qsizetype(sizeof tampon - z.avail_out));
        }
        inflateEnd(&z);
        EXPECT_EQ(rc, Z_STREAM_END) << chemin.toStdString();
        flux << sortie;
    }
    std::sort(flux.begin(), flux.end());
    return flux;
}

TEST(ContoursGlyphes, UnhintedOutlinesAtTheEmPrintTheSameDocuments) {
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    const qtest::CliResult demo = qtest::runCli(
        {QStringLiteral("demo"), fichier, QStringLiteral("--year"), QStringLiteral("2009"),
         QStringLiteral("--movements"), QStringLiteral("2000")});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    TCatalogueDocuments catalogue;
    RemplirCatalogue(catalogue);
    // The A3 sheet (DejaVu Sans, bold, condensed, mono), the supplier's purchases (Noto Sans
    // and Noto Sans Arabic, bold) and the supplier's sheet (Arabic, mono).
    for (const char* type : {"5", "16", "18"}) {
        SCOPED_TRACE(type);
        const QStringList args = {fichier,           QLatin1String(type),
                                  "--journee",       "16/06/2009",
                                  "--fournisseur",   "1",
                                  "--facture",       "1",
                                  "--fait-le",       "16/06/2009",
                                  "--pdf"};
        const QString programme = dir.filePath(QStringLiteral("programme.pdf"));
        const qtest::CliResult s = qtest::runCli(QStringList{"print"} + args + QStringList{programme});
        ASSERT_EQ(s.code, 0) << s.err.toStdString();
        const QString ici = dir.filePath(QStringLiteral("ici.pdf"));
        QString out, err;
        QTextStream sOut(&out), sErr(&err);
        cli::Io io{sOut, sErr};
        ASSERT_EQ(cli::ImprimerDocument(args + QStringList{ici}, io, catalogue), 0)
            << err.toStdString();
        const QList<QByteArray> a = Flux(programme);
        const QList<QByteArray> b = Flux(ici);
        ASSERT_GT(a.size(), 2);
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b) << "the documents' streams differ";
    }
}

} // namespace
