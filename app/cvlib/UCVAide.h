#pragma once

#include <QString>

class QWidget;

// The user guide in the program's own help window (a text browser), open at the page of the
// window `devant` (the window in front): its "aide" property when it has one, else the page of
// its kind of window. One help window at a time; it follows the window in front so that a
// modal editor does not block it. The guide is read from the program folder.
void AfficherAide(QWidget* devant);

// The page of the guide for a window, by its object name ("TFSTOCK3": "mouvements").
QString PageAide(const QWidget* fenetre);

// The guide's file in the program folder.
QString FichierGuide();
