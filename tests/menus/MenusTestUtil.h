#pragma once

#include "FichierGestion.h"

#include <QString>
#include <QStringList>

#include <ostream>

class QWidget;

namespace qtest {

// A management file whose sheet day is 4 March 2009.
class FichierMenus : public FichierGestion {
public:
    FichierMenus();
    // The first column of each row, as text ("" for NULL), rows joined by "|".
    QString lire(const QString& sql);
    // The data module's datasets show the sheet day again (as after an editor).
    void rafraichir();
};

// Shows the window and makes it active, so that focus changes really happen.
bool Activer(QWidget& fenetre);
// Types a text into a widget: ASCII through key clicks, other characters (Arabic, accents) as
// key events carrying the text, line breaks as Return.
void Taper(QWidget* w, const QString& texte);
// The widget that has the keyboard focus, by object name ("" when none).
QString Focus();

} // namespace qtest

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
