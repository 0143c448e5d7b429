#pragma once

#include <QString>

// The templates of the office documents, in the "modeles" folder of the program folder.
//
// Documents name their templates in the older binary formats ("\modeles\FC_A3.XLS",
// "\modeles\menuh.rtf"); the installation holds them as .xlsx and .docx under the same base name
// (case ignored). A user's own template goes into the "modeles" folder of the data folder, where
// it wins over the installed one. A template kept in an older format (.xls, .xlt, .doc, .dot,
// .rtf) or in LibreOffice's own (.ods, .ots, .odt, .ott), in either folder, wins over both: it
// is converted once with LibreOffice into "modeles/convertis" of the data folder, and converted
// again only when it changes.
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

// The message naming a template that cannot be used, and why ("la partie « … » manque").
QString MessageModeleInutilisable(const QString& fichier, const QString& raison);
