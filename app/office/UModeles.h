#pragma once

#include <QString>

// The templates of the office documents, in the "modeles" folder of the program folder.
//
// Documents name their templates in the older binary formats ("\modeles\FC_A3.XLS",
// "\modeles\menuh.rtf"); the installation holds them as .xlsx and .docx under the same base name.
// A user who keeps an older template there (.xls, .xlt, .doc, .dot, .rtf) gets it converted once
// with LibreOffice into the data folder, and the converted copy is used from then on.
struct TModele {
    QString fichier; // the template to open; a path that does not exist when none was found
    QString message; // for the user when an older template could not be converted
};

TModele TrouverModele(const QString& nomDocument);

// The LibreOffice program, empty when none is installed.
QString ProgrammeLibreOffice();

// Converts `source` to `format` ("xlsx" or "docx") into the file `cible`; false when LibreOffice
// is missing or the conversion failed.
bool ConvertirAvecLibreOffice(const QString& source, const QString& format, const QString& cible);
