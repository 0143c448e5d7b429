/*
 * Checks the metadata and dates of archived PDF files. One test parses the XMP packet in memory;
 * the other draws a real file and compares its two creation dates before and after
 * AccorderDatesPdf. For the file, Sortie runs pdfinfo and Champ cuts one value out of its text, so
 * a field that is not found comes back as an empty string.
 */
#include "EtatOutils.h"
#include "UPdfArchive.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// A timeout after 60 s is recorded as a failure but does not stop the test: the caller still gets
// whatever was printed to standard output.
QString Sortie(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// MultilineOption lets ^ match at the start of each line, not just of the whole text. The motif
// needs one capture group.
QString Champ(const QString& texte, const QString& motif) {
    return QRegularExpression(motif, QRegularExpression::MultilineOption).match(texte).captured(1);
}

// Our fields read back from the packet, whatever they hold.
TEST(PdfArchive, MetadataFieldsReadBackAsGiven) {
    // The <, & and quotes must be escaped in XML, and the accents and Arabic must survive the
    // encoding.
    const TMetaDonneesPdf meta{QStringLiteral("Etat <mensuel> & \"dépenses\""),
                               QStringLiteral("Lycée d'El Amel — ثانوية الأمل"),
                               QStringLiteral("14"), QStringLiteral("Mars 2009"),
                               QStringLiteral("a1b2c3")};
    QXmlStreamReader xml(XmpPdfA(meta, QDateTime(QDate(2009, 3, 31), QTime(10, 20, 30), Qt::UTC)));
    QMap<QString, QString> lus;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                // Keyed by prefixed name, so a property written as a child element would be
                // missed.
                lus[a.qualifiedName().toString()] = a.value().toString();
            }
        }
    }
    // A parse error also ends the loop above, so it must be ruled out before the fields are
    // trusted.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(lus.value("qorda:etablissement"), meta.etablissement);
    EXPECT_EQ(lus.value("qorda:typeDocument"), meta.typeDocument);
    EXPECT_EQ(lus.value("qorda:periode"), meta.periode);
    EXPECT_EQ(lus.value("qorda:empreinte"), meta.empreinte);
    EXPECT_EQ(lus.value("xmp:CreateDate"), QStringLiteral("2009-03-31T10:20:30Z"));
    EXPECT_EQ(lus.value("pdfaid:part"), QStringLiteral("1"));
    EXPECT_EQ(lus.value("pdfaid:conformance"), QStringLiteral("B"));
}

// The XMP is dated when the writer is set up, the information dictionary when drawing starts:
// a second may pass in between, and both dates must still be the same.
TEST(PdfArchive, DatesAgreeWhenASecondPassesBeforeDrawing) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lent.pdf"));
    {
        QPdfWriter w(pdf);
        PreparerEcrivainPdf(w, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}),
                            {QStringLiteral("Lent"), {}, QStringLiteral("1"), {}, {}});
        // Dates hold whole seconds: 30.95 s plus 1.1 s gives 32.05 s, so the second always
        // changes.
        QThread::msleep(1100);
        QPainter p(&w);
        p.drawText(100, 100, QStringLiteral("Lent"));
        p.end();
    }
    const auto dates = [&pdf] {
        const QString info = Sortie({QStringLiteral("-isodates"), pdf});
        const QString xmp = Sortie({QStringLiteral("-meta"), pdf});
        // Compared as text, so the zone suffix must match too.
        return std::pair{Champ(info, QStringLiteral("^CreationDate:\\s+(\\S+)")),
                         Champ(xmp, QStringLiteral("xmp:CreateDate=\"([^\"]*)\""))};
    };
    const auto avant = dates();
    ASSERT_FALSE(avant.first.isEmpty());
    // Were they already equal, the check after AccorderDatesPdf would prove nothing.
    EXPECT_NE(avant.first, avant.second) << "the writer no longer dates them apart";
    ASSERT_TRUE(AccorderDatesPdf(pdf));
    const auto apres = dates();
    EXPECT_EQ(apres.first, apres.second);
    // The information dictionary's date is the one kept; the XMP follows it.
    EXPECT_EQ(apres.first, avant.first);
    // Still a whole file: poppler reads its page and text.
    EXPECT_EQ(qtest::PagesPdf(pdf), 1);
    EXPECT_TRUE(qtest::TextePdf(pdf).contains(QStringLiteral("Lent")));
    // A file without the dates is refused, and left alone.
    const QString autre = dir.filePath(QStringLiteral("autre.pdf"));
    QFile f(autre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    EXPECT_FALSE(AccorderDatesPdf(autre));
}

} // namespace
