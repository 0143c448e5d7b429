/*
 * Reads Office files as plain zip archives of XML parts so that tests can compare what was really
 * written, and runs LibreOffice for a second reading of such files. LireZip loads an archive into
 * a map from part name to bytes; the workbook and Word readers then parse parts with Charger,
 * follow relationships with Cible and gather text with Textes. EcrireZip goes the other way, and
 * EcrireClasseur builds a small two-sheet workbook on top of it. The LibreOffice functions start
 * external programs that leave their output in the caller's folder, then read that output back.
 * Failures show as empty results or false flags, not as exceptions.
 */
#include "LectureOffice.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <quazip.h>
#include <quazipfile.h>

#include <pugixml.hpp>

QMap<QString, QByteArray> LireZip(const QString& fichier) {
    QMap<QString, QByteArray> parties;
    QuaZip zip(fichier);
    if (!zip.open(QuaZip::mdUnzip)) {
        // An archive that cannot be opened looks the same as an empty one, so callers test the map
        // or the part they need.
        return parties;
    }
    for (bool encore = zip.goToFirstFile(); encore; encore = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        if (f.open(QIODevice::ReadOnly)) {
            // The map holds one value per name: when the archive has the same name twice, the
            // later entry replaces the earlier one.
            parties[zip.getCurrentFileName()] = f.readAll();
        }
    }
    return parties;
}

// Takes a list and not a map, so that the parts keep the order given and a name may appear twice,
// which ReferenceTest uses to build a faulty archive.
bool EcrireZip(const QString& fichier, const QList<QPair<QString, QByteArray>>& parties) {
    QuaZip zip(fichier);
    if (!zip.open(QuaZip::mdCreate)) {
        return false;
    }
    for (const auto& [nom, octets] : parties) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(nom)) || f.write(octets) != octets.size()) {
            return false;
        }
        // A zip is written one entry at a time, so this entry has to be finished before the next
        // one is opened on the same archive.
        f.close();
    }
    zip.close();
    // The zip's directory is written by the close above, so the error code is read only
    // afterwards; read earlier it would miss a failure there.
    return zip.getZipError() == 0;
}

// `feuille` and `noms` are pasted into the XML unescaped, so they must already be well-formed
// elements in the order the format wants. The order of the sheets and their relationship ids are
// crossed on purpose of lookup: "F" is second in the list but has rId1, so a reader that equates
// position with id finds the wrong part.
bool EcrireClasseur(const QString& fichier, const QByteArray& feuille, const QByteArray& noms) {
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/"
        ">"
        "<Override PartName=\"/xl/worksheets/autre.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/"
        ">"
        "</Types>";
    const QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    // "Autre" is the active tab here and carries tabSelected in its own part, so the file starts
    // with a sheet other than "F" selected.
    const QByteArray classeur =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<bookViews><workbookView activeTab=\"0\"/></bookViews>"
        "<sheets><sheet name=\"Autre\" sheetId=\"1\" r:id=\"rId2\"/>"
        "<sheet name=\"F\" sheetId=\"2\" r:id=\"rId1\"/></sheets>" +
        (noms.isEmpty() ? QByteArray() : "<definedNames>" + noms + "</definedNames>") +
        "</workbook>";
    // One target is relative to xl/ and the other starts from the package root; both forms are
    // valid, and Cible has to resolve both.
    const QByteArray relsClasseur =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"/xl/worksheets/autre.xml\"/></Relationships>";
    const QByteArray xmlFeuille =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
        feuille + "</worksheet>";
    const QByteArray autre =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
        "<sheetData/></worksheet>";
    return EcrireZip(fichier, {{QStringLiteral("[Content_Types].xml"), types},
                               {QStringLiteral("_rels/.rels"), rels},
                               {QStringLiteral("xl/workbook.xml"), classeur},
                               {QStringLiteral("xl/_rels/workbook.xml.rels"), relsClasseur},
                               {QStringLiteral("xl/worksheets/sheet1.xml"), xmlFeuille},
                               {QStringLiteral("xl/worksheets/autre.xml"), autre}});
}

namespace {

// Gives false for empty bytes too, so a part missing from the map, which value() returns as empty,
// needs no separate test. The extra flag keeps text made only of spaces when it is an element's
// sole child; by default pugixml drops it and a cell holding "  " would read as empty.
bool Charger(pugi::xml_document& doc, const QByteArray& octets) {
    return bool(doc.load_buffer(octets.constData(), size_t(octets.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata_single));
}

// Joins all descendants with that tag in document order, because formatted text is split into
// runs: <si><r><t>ab</t></r><r><t>c</t></r></si> gives "abc". pugixml treats a prefix as part of
// the name, so "w:t" works without declaring a namespace.
QString Textes(pugi::xml_node n, const char* balise) {
    QString texte;
    for (const pugi::xpath_node& t : n.select_nodes(
             (QStringLiteral(".//") + QString::fromLatin1(balise)).toLatin1().constData())) {
        texte += QString::fromUtf8(t.node().text().get());
    }
    return texte;
}

// Turns a relationship id into the name of a zip entry, or an empty string when the part or the id
// is not found.
QString Cible(const QMap<QString, QByteArray>& parties, const QString& rels, const QString& id,
              const QString& dossier) {
    pugi::xml_document doc;
    if (!Charger(doc, parties.value(rels))) {
        return {};
    }
    for (pugi::xml_node r : doc.document_element().children("Relationship")) {
        if (QString::fromUtf8(r.attribute("Id").value()) == id) {
            const QString t = QString::fromUtf8(r.attribute("Target").value());
            // Entry names have no leading slash: "/xl/worksheets/autre.xml" only loses its first
            // character, while "worksheets/sheet1.xml" with the folder "xl/" becomes
            // "xl/worksheets/sheet1.xml". cleanPath also resolves "../" steps.
            return t.startsWith(QLatin1Char('/')) ? t.mid(1) : QDir::cleanPath(dossier + t);
        }
    }
    return {};
}

} // namespace

// The sheet name must match exactly, case included. `ok` stays false until the sheet's own part
// has been parsed, so check it before trusting an empty map; zoneImpression can already be filled
// when it is false.
TClasseurLu LireClasseur(const QString& fichier, const QString& feuille) {
    TClasseurLu lu;
    const QMap<QString, QByteArray> parties = LireZip(fichier);
    pugi::xml_document classeur;
    if (!Charger(classeur, parties.value(QStringLiteral("xl/workbook.xml")))) {
        return lu;
    }
    QString partie;
    int index = 0;
    // The position in the sheet list, from 0, is what localSheetId refers to, not the sheetId
    // attribute: in EcrireClasseur's file "F" has sheetId 2 but position 1. The start value -1 is
    // no sheet's position.
    int trouve = -1;
    for (pugi::xml_node s : classeur.document_element().child("sheets").children("sheet")) {
        if (QString::fromUtf8(s.attribute("name").value()) == feuille) {
            partie = Cible(parties, QStringLiteral("xl/_rels/workbook.xml.rels"),
                           QString::fromUtf8(s.attribute("r:id").value()), QStringLiteral("xl/"));
            trouve = index;
        }
        ++index;
    }
    for (pugi::xml_node n : classeur.document_element().child("definedNames").children()) {
        if (QString::fromUtf8(n.attribute("name").value()) == QStringLiteral("_xlnm.Print_Area") &&
            n.attribute("localSheetId").as_int() == trouve) {
            lu.zoneImpression = QString::fromUtf8(n.text().get());
        }
    }
    QStringList partages;
    pugi::xml_document ss;
    // A workbook with only inline strings and numbers may have no shared strings part, so failing
    // to load it is not an error.
    if (Charger(ss, parties.value(QStringLiteral("xl/sharedStrings.xml")))) {
        for (pugi::xml_node si : ss.document_element().children("si")) {
            // Cells refer to these entries by position, so an empty one must still be added or the
            // later indexes would shift.
            partages << Textes(si, "t");
        }
    }
    pugi::xml_document doc;
    if (partie.isEmpty() || !Charger(doc, parties.value(partie))) {
        return lu;
    }
    pugi::xml_node racine = doc.document_element();
    for (pugi::xml_node r : racine.child("sheetData").children("row")) {
        // Only rows that state a height get an entry; the others are absent from the map, not
        // zero.
        if (r.attribute("ht")) {
            lu.hauteurs[r.attribute("r").as_int()] = QString::fromUtf8(r.attribute("ht").value());
        }
        for (pugi::xml_node c : r.children("c")) {
            const QString ref = QString::fromUtf8(c.attribute("r").value());
            const QString type = QString::fromUtf8(c.attribute("t").value());
            // Recorded before looking at the content, so a cell that has a style but no value
            // appears in `styles` and not in `cellules`.
            lu.styles[ref] = QString::fromUtf8(c.attribute("s").value());
            if (c.child("f")) {
                // A cell that merely follows a shared formula has an element without text, and so
                // gets an empty string here.
                lu.formules[ref] = QString::fromUtf8(c.child("f").text().get());
            }
            // The type says where the text is: inside the cell for inlineStr, at an index of the
            // shared list for s, and otherwise in <v> as written. So <v>2</v> means the third
            // shared string with type s, and the number 2 with no type.
            if (type == QStringLiteral("inlineStr")) {
                lu.cellules[ref] = Textes(c.child("is"), "t");
            } else if (type == QStringLiteral("s")) {
                lu.cellules[ref] = partages.value(c.child("v").text().as_int());
            } else if (c.child("v")) {
                lu.cellules[ref] = QString::fromUtf8(c.child("v").text().get());
            }
        }
    }
    for (pugi::xml_node m : racine.child("mergeCells").children("mergeCell")) {
        lu.fusions << QString::fromUtf8(m.attribute("ref").value());
    }
    for (pugi::xml_node b : racine.child("rowBreaks").children("brk")) {
        lu.sauts << b.attribute("id").as_int();
    }
    // pugixml returns null nodes for missing children and empty values from them, so these chains
    // need no test at each step.
    lu.dimension = QString::fromUtf8(racine.child("dimension").attribute("ref").value());
    lu.celluleActive = QString::fromUtf8(racine.child("sheetViews")
                                             .child("sheetView")
                                             .child("selection")
                                             .attribute("activeCell")
                                             .value());
    pugi::xml_document core;
    if (Charger(core, parties.value(QStringLiteral("docProps/core.xml")))) {
        lu.titre = QString::fromUtf8(core.document_element().child("dc:title").text().get());
    }
    lu.ok = true;
    return lu;
}

// Positions count from 1, as in XPath: (1, 2, 3) gives
// "/w:document/w:body/w:tbl[1]/w:tr[2]/w:tc[3]", and 0 selects nothing. Only tables directly in
// the body are counted, and a column is the rank of the cell element in its row, so a cell merged
// across columns counts once.
TCelluleWord LireCelluleWord(const QString& fichier, int tableau, int ligne, int colonne) {
    TCelluleWord cel;
    pugi::xml_document doc;
    if (!Charger(doc, LireZip(fichier).value(QStringLiteral("word/document.xml")))) {
        return cel;
    }
    const QString chemin = QStringLiteral("/w:document/w:body/w:tbl[%1]/w:tr[%2]/w:tc[%3]")
                               .arg(tableau)
                               .arg(ligne)
                               .arg(colonne);
    const pugi::xpath_node tc = doc.select_node(chemin.toUtf8().constData());
    if (!tc) {
        return cel;
    }
    cel.existe = true;
    QStringList paragraphes;
    for (pugi::xml_node p : tc.node().children("w:p")) {
        paragraphes << Textes(p, "w:t");
        // One paragraph marked right-to-left is enough to set the flag for the cell, and the same
        // goes for one run below. The element's presence decides; its value is not read.
        cel.bidi = cel.bidi || p.child("w:pPr").child("w:bidi");
        cel.rtl = cel.rtl || p.select_node(".//w:r/w:rPr/w:rtl");
    }
    cel.texte = paragraphes.join(QLatin1Char('\n'));
    return cel;
}

bool LibreOfficePresent() {
    // Both programs are needed: the first makes the PDF and the second extracts its text.
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString TexteViaLibreOffice(const QString& fichier, const QString& dossier) {
    return TextesViaLibreOffice({fichier}, dossier).value(fichier);
}

// Results are keyed by the paths exactly as passed. The PDFs are named after the base name alone,
// so two inputs called a.xlsx in different folders would share one a.pdf; the names in a call must
// differ. A timeout of LibreOffice returns an empty map, whereas a single file that fails has an
// entry with empty text.
QMap<QString, QString> TextesViaLibreOffice(const QStringList& fichiers, const QString& dossier,
                                            bool png) {
    QMap<QString, QString> textes;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || fichiers.isEmpty()) {
        return textes;
    }
    // The test run may name one profile for all conversions (made once, warm afterwards); one
    // LibreOffice at a time uses it.
    const QString partage = qEnvironmentVariable("QORDA_TEST_LO_PROFILE");
    const QString profil = partage.isEmpty() ? dossier + QStringLiteral("/profil") : partage;
    QLockFile verrou(profil + QStringLiteral(".lock"));
    // Zero turns off expiry by age. A conversion may hold the lock for minutes, and with the
    // default of 30 seconds a waiting process could take it over while LibreOffice still uses the
    // profile.
    verrou.setStaleLockTime(0);
    if (!partage.isEmpty()) {
        // The lock file sits beside the profile, so the folder above must exist first. The lock is
        // held until the function returns, which covers the text extraction as well.
        QDir().mkpath(QFileInfo(profil).absolutePath());
        verrou.lock();
    }
    // A fresh profile's first start sometimes ends without converting (LibreOffice restarts
    // itself to finish the profile): the files it left out are converted once more.
    QStringList restants = fichiers;
    for (int essai = 0; essai < 2 && !restants.isEmpty(); ++essai) {
        QProcess lo;
        lo.setProcessChannelMode(QProcess::MergedChannels);
        lo.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=") +
                                          QUrl::fromLocalFile(profil).toString(),
                                      QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                      QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                      QStringLiteral("--outdir"), dossier} +
                              restants);
        // Ten minutes for the whole batch. After a kill the second wait lets the process end
        // before its QProcess is destroyed.
        if (!lo.waitForFinished(600000)) {
            lo.kill();
            lo.waitForFinished();
            return textes;
        }
        QStringList manquants;
        // Success is judged by the PDF being there, not by the exit code, so a PDF left in
        // `dossier` by an earlier run counts as converted.
        for (const QString& fichier : restants) {
            if (!QFileInfo::exists(dossier + QLatin1Char('/') +
                                   QFileInfo(fichier).completeBaseName() +
                                   QStringLiteral(".pdf"))) {
                manquants << fichier;
            }
        }
        restants = manquants;
    }
    for (const QString& fichier : fichiers) {
        const QString pdf = dossier + QLatin1Char('/') + QFileInfo(fichier).completeBaseName() +
                            QStringLiteral(".pdf");
        QProcess texte;
        texte.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!texte.waitForFinished(60000) || texte.exitCode() != 0) {
            textes[fichier] = QString();
            continue;
        }
        // Compatibility normalization turns the Arabic presentation forms, ligatures and no-break
        // spaces that a PDF may hold into ordinary letters and spaces, so that tests can search
        // for plain text.
        textes[fichier] = QString::fromUtf8(texte.readAllStandardOutput())
                              .normalized(QString::NormalizationForm_KC);
        if (png) {
            QProcess image;
            // Removing ".pdf" leaves the prefix for the image names. The outcome is ignored: a
            // failed rendering does not change the text already stored.
            image.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                     QStringLiteral("60"), pdf, pdf.chopped(4)});
            image.waitForFinished(60000);
        }
    }
    return textes;
}

QMap<QString, QString> ValeursViaLibreOffice(const QString& fichier, const QString& dossier) {
    QMap<QString, QString> valeurs;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        return valeurs;
    }
    const QString partage = qEnvironmentVariable("QORDA_TEST_LO_PROFILE");
    const QString profil = partage.isEmpty() ? dossier + QStringLiteral("/profil") : partage;
    // The lock name must stay the same as in TextesViaLibreOffice, since that is what keeps the
    // two functions from using a shared profile at once.
    QLockFile verrou(profil + QStringLiteral(".lock"));
    verrou.setStaleLockTime(0);
    if (!partage.isEmpty()) {
        QDir().mkpath(QFileInfo(profil).absolutePath());
        verrou.lock();
    }
    // The loop below starts LibreOffice only while this file is absent. A CSV of that name already
    // in `dossier` is therefore read as it is, so use a fresh folder after changing the workbook.
    const QString chemin =
        dossier + QLatin1Char('/') + QFileInfo(fichier).completeBaseName() + QStringLiteral(".csv");
    // As for the PDF: a fresh profile's first start may end without converting.
    for (int essai = 0; essai < 2 && !QFileInfo::exists(chemin); ++essai) {
        QProcess lo;
        lo.setProcessChannelMode(QProcess::MergedChannels);
        // Comma, double quotes, UTF-8, from the first line; the values, not as shown.
        lo.start(soffice,
                 {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--norestore"),
                  QStringLiteral("--convert-to"),
                  QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,"
                                 "false,false,false"),
                  QStringLiteral("--outdir"), dossier, fichier});
        if (!lo.waitForFinished(600000)) {
            lo.kill();
            lo.waitForFinished();
            return valeurs;
        }
    }
    QFile csv(chemin);
    if (!csv.open(QIODevice::ReadOnly)) {
        return valeurs;
    }
    const QString texte = QString::fromUtf8(csv.readAll());
    int ligne = 1, colonne = 1;
    QString champ;
    bool cite = false;
    // Stores the finished field under its cell name, skipping empty ones. Column letters have no
    // zero digit, hence the c - 1: for column 28, 27 % 26 = 1 gives B, then c = 27 / 26 = 1 gives
    // A in front, so "AB".
    auto garder = [&] {
        if (!champ.isEmpty()) {
            QString nom;
            for (int c = colonne; c > 0; c = (c - 1) / 26) {
                nom.prepend(QChar(u'A' + (c - 1) % 26));
            }
            valeurs[nom + QString::number(ligne)] = champ;
        }
        champ.clear();
    };
    // Reads one character at a time, since a quoted field may itself hold commas and line breaks;
    // splitting the text on them first would shift the cells that follow.
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (cite) {
            // A doubled quote must be tested before a closing one: "a ""b""" in the file reads as
            // a "b". The extra step skips the second quote of the pair.
            if (c == u'"' && i + 1 < texte.size() && texte[i + 1] == u'"') {
                champ += u'"';
                ++i;
            } else if (c == u'"') {
                cite = false;
            } else {
                champ += c;
            }
        } else if (c == u'"') {
            cite = true;
        } else if (c == u',') {
            garder();
            ++colonne;
        } else if (c == u'\n') {
            garder();
            ++ligne;
            colonne = 1;
        } else if (c != u'\r') {
            champ += c;
        }
    }
    // Keeps the last field when the text does not end with a line break; when it does, the field
    // is empty and nothing is added.
    garder();
    return valeurs;
}
