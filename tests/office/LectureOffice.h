#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// What a produced spreadsheet or word-processor file holds, read straight from its zip and XML.

struct TClasseurLu {
    bool ok = false;
    QMap<QString, QString> cellules; // "B7" -> text or number as written in the file
    QMap<QString, QString> styles;   // "B7" -> style index
    QMap<int, QString> hauteurs;     // row -> height
    QStringList fusions;             // "A1:C1"
    QList<int> sauts;                // rows after which a page starts
    QString zoneImpression;          // the print area's text
    QString dimension;
    QString celluleActive;
    QString titre;
    QString formule(const QString& ref) const { return formules.value(ref); }
    QMap<QString, QString> formules;
};

// The sheet `feuille` of an .xlsx (shared and inline strings resolved).
TClasseurLu LireClasseur(const QString& fichier, const QString& feuille);

// The text of cell (ligne, colonne) of table `tableau` of a .docx (paragraphs joined by "\n"),
// and whether its paragraphs are right-to-left.
struct TCelluleWord {
    bool existe = false;
    QString texte;
    bool bidi = false;
    bool rtl = false;
};
TCelluleWord LireCelluleWord(const QString& fichier, int tableau, int ligne, int colonne);

// The parts of a zip file (empty when it cannot be read) and writing one.
QMap<QString, QByteArray> LireZip(const QString& fichier);
// A workbook with an empty sheet "Autre" then the sheet "F" whose children are `feuille`, and the
// workbook's definedNames children `noms`.
bool EcrireClasseur(const QString& fichier, const QByteArray& feuille,
                    const QByteArray& noms = QByteArray());
bool EcrireZip(const QString& fichier, const QList<QPair<QString, QByteArray>>& parties);

// The text LibreOffice gives for a file converted to PDF (empty when LibreOffice is missing or
// failed); the PDF is left beside in `dossier`.
QString TexteViaLibreOffice(const QString& fichier, const QString& dossier);
bool LibreOfficePresent();
// The same for several files in one LibreOffice run (file -> text; empty text when it failed).
// The PDF files stay in `dossier`; `png` also renders their first pages there as PNG images.
QMap<QString, QString> TextesViaLibreOffice(const QStringList& fichiers, const QString& dossier,
                                            bool png = false);

// The cells of the first sheet of a workbook as LibreOffice computes them when it opens the file
// ("L107" -> "469.65"; empty cells left out), through its CSV export; empty when LibreOffice is
// missing or failed. The CSV file stays in `dossier`.
QMap<QString, QString> ValeursViaLibreOffice(const QString& fichier, const QString& dossier);
