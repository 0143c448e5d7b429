#pragma once

#include "FichierGestion.h"
#include "QtPrinters.h"
#include "Saisie.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace qtest {

// A management file whose sheet day is 4 March 2009.
class FichierMenus : public FichierGestion {
public:
    FichierMenus();
    // The data module's datasets show the sheet day again (as after an editor).
    void rafraichir();
};

// Types a text into a widget: ASCII through key clicks, other characters (Arabic, accents) as
// key events carrying the text, line breaks as Return.
void Taper(QWidget* w, const QString& texte);
// The widget that has the keyboard focus, by object name ("" when none).
QString Focus();

} // namespace qtest
