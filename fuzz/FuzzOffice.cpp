// libFuzzer target: office templates through the package reader and the cell writer over it.
//
// The first byte chooses how the rest is read and which writer works on it:
//   bit 0: 0 = the rest is the template file itself (a zip as found on disk);
//          1 = the rest is a list of parts, zipped here first, so that mutations reach the XML
//              and the writer instead of dying at the zip's checksums. A part is one byte
//              choosing its name among those of real templates (or a name of its own), two bytes
//              of length (little-endian), then its bytes.
//   bit 1: 0 = a workbook (TMSExcel: the invoice's and the sheets' operations);
//          1 = a word-processor document (TMSWinWord: table cells).
// A refused template must say why; what is written must be a package the reader takes back.

#include "FuzzCommun.h"
#include "UMSExcel.h"
#include "UMSWinWord.h"
#include "UPaquetOOXML.h"

#include <QBuffer>

#include <quazip.h>
#include <quazipfile.h>

namespace {

const char* const kNoms[] = {
    "[Content_Types].xml",
    "_rels/.rels",
    "xl/workbook.xml",
    "xl/_rels/workbook.xml.rels",
    "xl/worksheets/sheet1.xml",
    "xl/worksheets/sheet2.xml",
    "xl/sharedStrings.xml",
    "xl/styles.xml",
    "docProps/core.xml",
    "word/document.xml",
    "word/_rels/document.xml.rels",
    "word/styles.xml",
};

QByteArray Zipper(const QByteArray& liste) {
    QByteArray zip;
    {
        QBuffer tampon(&zip);
        QuaZip archive(&tampon);
        if (!archive.open(QuaZip::mdCreate)) {
            return {};
        }
        qsizetype i = 0;
        int autre = 0;
        while (i + 3 <= liste.size()) {
            const auto choix = static_cast<unsigned char>(liste[i]);
            const qsizetype longueur = static_cast<unsigned char>(liste[i + 1]) |
                                       (static_cast<unsigned char>(liste[i + 2]) << 8);
            i += 3;
            const QByteArray octets = liste.mid(i, longueur);
            i += octets.size();
            const QString nom = choix < std::size(kNoms)
                                    ? QString::fromLatin1(kNoms[choix])
                                    : QStringLiteral("xl/autre%1.xml").arg(autre++);
            QuaZipFile f(&archive);
            if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(nom))) {
                return {};
            }
            f.write(octets);
            f.close();
        }
        archive.close();
    }
    return zip;
}

void Classeur(const QString& modele, const QString& sortie) {
    TMSExcel xl;
    if (!xl.OuvrirModele(modele)) {
        if (xl.Erreur().isEmpty()) {
            Constat("template refused without a message");
        }
        return;
    }
    for (const char* feuille : {"PAGE01", "FACTURE", "PAGE1", "Feuil1", "Sheet1"}) {
        if (xl.ChoisirFeuille(QString::fromLatin1(feuille))) {
            break;
        }
    }
    xl.TitreFenetre(QStringLiteral("FEUILLE CONSOMMATION JOURNALIERE"));
    xl.EcrireCellule(QStringLiteral("A1"), QStringLiteral("Lycée – ثانوية"));
    xl.EcrireCellule(QStringLiteral("B7"), 12.5, 3);
    xl.EcrireCellule(QStringLiteral("AB12"), 7);
    xl.Cellule(25, 22, 0.17);
    xl.CopierLignes(QStringLiteral("23:23"), 34);
    xl.CopierLignes(QStringLiteral("24:33"), 36);
    xl.SelectionnerCellule(35, 1);
    xl.SautDePage();
    xl.SupprimerLignes(QStringLiteral("23:33"));
    xl.SupprimerLignes(QStringLiteral("20:21"));
    xl.ZoneImpression(QStringLiteral("$A$1:$AB$40"));
    xl.LireCellule(QStringLiteral("A1"));
    xl.LireCellule(QStringLiteral("C5"));
    if (xl.Enregistrer(sortie)) {
        TPaquetOOXML relu;
        if (!relu.Charger(sortie)) {
            Constat("a written workbook is not read back");
        }
    }
}

void Document(const QString& modele, const QString& sortie) {
    TMSWinWord word;
    if (!word.OuvrirDocument(modele)) {
        if (word.Erreur().isEmpty()) {
            Constat("template refused without a message");
        }
        return;
    }
    word.TitreFenetre(QStringLiteral("MENU HEBDOMADAIRE"));
    word.EcrireCelluleTableau(1, 1, QStringLiteral("وزارة التربية الوطنية"), 1);
    word.EcrireCelluleTableau(2, 1, QStringLiteral("01/03/2009"), 2);
    word.EcrireCelluleTableau(3, 8, QStringLiteral("Couscous\nPain"), 4);
    word.LireCelluleTableau(1, 1, 1);
    if (word.Enregistrer(sortie)) {
        TPaquetOOXML relu;
        if (!relu.Charger(sortie)) {
            Constat("a written document is not read back");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const QByteArray reste = Octets(data + 1, size - 1);
    const QByteArray fichier = (data[0] & 1) ? Zipper(reste) : reste;
    const QString modele = EcrireFichierFuzz(QStringLiteral("modele.zip"), fichier);
    const QString sortie = DossierFuzz() + QStringLiteral("/sortie.zip");
    if (data[0] & 2) {
        Document(modele, sortie);
    } else {
        Classeur(modele, sortie);
    }
    return 0;
}
