/*
 * Builds the XMP metadata of a PDF/A-1b document and keeps it in step with what the PDF writer
 * puts in the file. PreparerEcrivainPdf sets up the writer and gives it the packet made by
 * XmpPdfA; AccorderDatesPdf works on the finished PDF and copies the creation date of its
 * information dictionary over the two XMP dates. That last step relies on DateXmp's format and on
 * the exact attribute spelling in XmpPdfA, so the three must change together.
 */
#include "UPdfArchive.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

// The result goes into element text and into double-quoted attributes; toHtmlEscaped suits both,
// as it replaces double quotes as well as angle brackets and ampersands.
QString Echapper(const QString& texte) {
    return texte.toHtmlEscaped();
}

// "2009-03-15T10:20:30Z" or "…+01:00", as the writer dates its own XMP.
QString DateXmp(const QDateTime& date) {
    const int decalage = date.offsetFromUtc();
    QString zone = QStringLiteral("Z");
    if (decalage != 0) {
        // The sign is set apart before dividing: -12600 seconds gives 210 minutes, hence -03:30.
        const int minutes = std::abs(decalage) / 60;
        zone = QStringLiteral("%1%2:%3")
                   .arg(decalage < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                   .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                   .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    return date.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) + zone;
}

// One property of our extension schema.
QString ProprieteSchema(const char* nom, const char* description) {
    // PDF/A asks that properties outside its predefined schemas be described in the file, so the
    // names passed here must match the qorda: attributes written by XmpPdfA.
    return QStringLiteral("            <rdf:li rdf:parseType=\"Resource\">\n"
                          "              <pdfaProperty:name>%1</pdfaProperty:name>\n"
                          "              <pdfaProperty:valueType>Text</pdfaProperty:valueType>\n"
                          "              <pdfaProperty:category>external</pdfaProperty:category>\n"
                          "              <pdfaProperty:description>%2</pdfaProperty:description>\n"
                          "            </rdf:li>\n")
        .arg(QLatin1String(nom), QLatin1String(description));
}

} // namespace

void TMetaDonneesPdf::Completer(const TMetaDonneesPdf& autre) {
    // Pointer pairs let the loop assign the members themselves. A value already present wins; a
    // new text field must be added to this list to be completed.
    for (auto [ici, la] :
         {std::pair{&titre, &autre.titre}, std::pair{&etablissement, &autre.etablissement},
          std::pair{&typeDocument, &autre.typeDocument}, std::pair{&periode, &autre.periode},
          std::pair{&empreinte, &autre.empreinte}}) {
        if (ici->isEmpty()) {
            *ici = *la;
        }
    }
}

QByteArray XmpPdfA(const TMetaDonneesPdf& meta, const QDateTime& date) {
    const QString quand = DateXmp(date);
    // Title "Bilan", no etablissement and periode "2009" give "Bilan — 2009"; the separator is
    // left out while nothing precedes it.
    QString description = meta.titre;
    for (const QString& s : {meta.etablissement, meta.periode}) {
        if (!s.isEmpty()) {
            description += (description.isEmpty() ? QString() : QStringLiteral(" — ")) + s;
        }
    }
    QString x;
    x += QStringLiteral("<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n");
    // Both values go through one arg() call, so a %2 inside a title is kept as text and not
    // replaced.
    x += QStringLiteral("    <rdf:Description rdf:about=\"\" "
                        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                        "      <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li>"
                        "</rdf:Alt></dc:title>\n"
                        "      <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li>"
                        "</rdf:Alt></dc:description>\n"
                        "    </rdf:Description>\n")
             .arg(Echapper(meta.titre), Echapper(description));
    // AccorderDatesPdf searches for these attribute names up to the opening quote: another
    // spelling, or single quotes, would make it return false.
    x += QStringLiteral(
             "    <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\""
             " xmp:CreatorTool=\"Qorda\" xmp:CreateDate=\"%1\" xmp:ModifyDate=\"%1\"/>\n")
             .arg(quand);
    x += QStringLiteral(
             "    <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\""
             " pdf:Producer=\"Qt %1\"/>\n")
             .arg(QLatin1String(qVersion()));
    // Must agree with PdfVersion_A1b in PreparerEcrivainPdf: part 1, level B.
    x += QStringLiteral("    <rdf:Description rdf:about=\"\" "
                        "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" pdfaid:part=\"1\" "
                        "pdfaid:conformance=\"B\"/>\n");
    x += QStringLiteral(
             "    <rdf:Description rdf:about=\"\" xmlns:qorda=\"http://qorda.dz/ns/document/1.0/\""
             " qorda:etablissement=\"%1\" qorda:typeDocument=\"%2\" qorda:periode=\"%3\""
             " qorda:empreinte=\"%4\"/>\n")
             .arg(Echapper(meta.etablissement), Echapper(meta.typeDocument), Echapper(meta.periode),
                  Echapper(meta.empreinte));
    x += QStringLiteral(
        "    <rdf:Description rdf:about=\"\""
        " xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\""
        " xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\""
        " xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">\n"
        "      <pdfaExtension:schemas>\n"
        "        <rdf:Bag>\n"
        "          <rdf:li rdf:parseType=\"Resource\">\n"
        "            <pdfaSchema:schema>Qorda document</pdfaSchema:schema>\n"
        "            "
        "<pdfaSchema:namespaceURI>http://qorda.dz/ns/document/1.0/</pdfaSchema:namespaceURI>\n"
        "            <pdfaSchema:prefix>qorda</pdfaSchema:prefix>\n"
        "            <pdfaSchema:property>\n"
        "              <rdf:Seq>\n");
    x += ProprieteSchema("etablissement", "Establishment the document belongs to");
    x += ProprieteSchema("typeDocument", "Print-menu number of the document");
    x += ProprieteSchema("periode", "Day, month or span of days the document covers");
    x += ProprieteSchema("empreinte", "Fingerprint of the closed month");
    x += QStringLiteral("              </rdf:Seq>\n"
                        "            </pdfaSchema:property>\n"
                        "          </rdf:li>\n"
                        "        </rdf:Bag>\n"
                        "      </pdfaExtension:schemas>\n"
                        "    </rdf:Description>\n"
                        "  </rdf:RDF>\n"
                        "</x:xmpmeta>\n"
                        "<?xpacket end='w'?>");
    return x.toUtf8();
}

void PreparerEcrivainPdf(QPdfWriter& pdf, const QPageLayout& miseEnPage,
                         const TMetaDonneesPdf& meta) {
    pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    pdf.setTitle(meta.titre);
    pdf.setCreator(QStringLiteral("Qorda"));
    pdf.setResolution(600);
    pdf.setPageLayout(miseEnPage);
    // The time is read at this call, separately from the date the writer puts in its dictionary;
    // the two can differ by some seconds, which AccorderDatesPdf evens out.
    pdf.setDocumentXmpMetadata(XmpPdfA(meta, QDateTime::currentDateTime()));
}

bool AccorderDatesPdf(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadWrite) && AccorderDatesPdf(f);
}

bool AccorderDatesPdf(QIODevice& f) {
    // The content is read whole and rewritten from the start, which a sequential device cannot do.
    if (!f.isReadable() || !f.isWritable() || f.isSequential() || !f.seek(0)) {
        return false;
    }
    QByteArray tout = f.readAll();
    // The dictionary's date: D:YYYYMMDDHHmmSS then Z or ±HH'mm'.
    static const QRegularExpression info(
        QStringLiteral("/CreationDate \\(D:(\\d{4})(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)(\\d\\d)"
                       "(Z|[+-]\\d\\d'\\d\\d')"));
    // Latin-1 maps each byte to one character, so the binary parts of the PDF cannot break the
    // decoding.
    const auto m = info.match(QString::fromLatin1(tout));
    if (!m.hasMatch()) {
        return false;
    }
    QString zone = m.captured(7);
    if (zone != QLatin1String("Z")) {
        // +01'00' becomes +01:00: the first three characters, a colon, then the two digits after
        // the apostrophe.
        zone = zone.left(3) + QLatin1Char(':') + zone.mid(4, 2);
    }
    const QByteArray date = QStringLiteral("%1-%2-%3T%4:%5:%6%7")
                                .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4),
                                     m.captured(5), m.captured(6), zone)
                                .toLatin1();
    // Set once a date really differs; if both already agree, the device is not written.
    bool trouve = false;
    for (const char* nom : {"xmp:CreateDate=\"", "xmp:ModifyDate=\""}) {
        const QByteArray cle(nom);
        const qsizetype debut = tout.indexOf(cle);
        // Changes so far are only in `tout`, so leaving here keeps the device as it was.
        if (debut < 0) {
            return false;
        }
        const qsizetype valeur = debut + cle.size();
        // A date takes 20 bytes with Z and 25 with an offset, so a file mixing the two forms is
        // refused.
        const qsizetype fin = tout.indexOf('"', valeur);
        // Same length only: the file's cross-reference offsets must stay true.
        if (fin < 0 || fin - valeur != date.size()) {
            return false;
        }
        if (tout.mid(valeur, date.size()) != date) {
            tout.replace(valeur, date.size(), date);
            trouve = true;
        }
    }
    if (!trouve) {
        return true;
    }
    // The length has not changed, so writing over the old content leaves no old tail behind.
    return f.seek(0) && f.write(tout) == tout.size();
}
