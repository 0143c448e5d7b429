#pragma once

#include <QDate>

class QWidget;

// The article's stock at the end of the working date, from its balance record (both 0 when it
// has none).
struct TStockAvant {
    double quantite = 0;
    double valeur = 0;
};
TStockAvant StockFinJournee(int codeArticle);

// The delete buttons of the movement list: the current movement, or every movement of the
// current article on the working date. True when something was deleted (the caller refreshes).
bool Action_supprimer_mvt(QWidget* parent = nullptr);
bool Action_supprimertous_mvt(QWidget* parent = nullptr);

// The text shown when a delete would leave a negative stock from `jour` on.
QString MessageStockNegatif(const QDate& jour);
