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
bool TerminerDocumentWord(TMSWinWord& word, TContexteDocument& ctx);
