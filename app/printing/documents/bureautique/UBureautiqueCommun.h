#pragma once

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

// A template table of rows premiere..derniere followed by a block (signatures, dates) down to
// `finBloc`, made to hold `lignes` rows: when they do not fit, the block moves down below the
// last one and the added rows take the table's last row's format. Returns how many rows the
// block moved; cells written below the table and the print area move by as much.
int AgrandirTableau(TMSExcel& xl, int premiere, int derniere, int finBloc, int lignes);
bool TerminerDocumentWord(TMSWinWord& word, TContexteDocument& ctx);
