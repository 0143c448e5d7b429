#pragma once

#include <initializer_list>

#include <QString>

class TContexteDocument;
class TMSExcel;
class TMSWinWord;

// What the office documents share: finding and opening their template, and handing the result
// over (a file given by the context, else the user's documents folder and the desktop).

// Opens the template named as the documents name it ("\modeles\FC_A3.XLS") on its sheet
// `feuille`. A message about an older template that could not be converted is shown first. False
// when it cannot be opened or has no such sheet, after a message naming the template and why.
bool OuvrirModeleClasseur(TMSExcel& xl, const QString& nomModele, const QString& feuille);
// The template file a document would use (for its messages).
QString CheminModele(const QString& nomModele);

bool TerminerClasseur(TMSExcel& xl, TContexteDocument& ctx);

// A heading the program expects in a template, where it writes beside it.
struct TAncre {
    const char* cellule; // "A5"
    const char* texte;   // "Code"
};
// The template's headings where the program expects them; when one has moved (a row or a column
// inserted above the table) the document is not made: the message names the template and the
// cell, and the template is let go.
bool VerifierAncres(TMSExcel& xl, std::initializer_list<TAncre> ancres);

// A template table of rows premiere..derniere followed by a block (signatures, dates) down to
// `finBloc`, made to hold `lignes` rows: when they do not fit, rows are inserted above the last
// one, in its format; everything below the table moves down with its formulas, and a formula
// over the table's rows takes the added ones in. Returns how many rows were added; cells
// written below the table and the print area move by as much.
int AgrandirTableau(TMSExcel& xl, int premiere, int derniere, int finBloc, int lignes);
bool TerminerDocumentWord(TMSWinWord& word, TContexteDocument& ctx);
