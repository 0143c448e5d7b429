#pragma once

#include "FichierGestion.h"
#include "QtPrinters.h"
#include "Saisie.h"
#include "UListeDenrees.h"

#include <QApplication>
#include <QDate>
#include <QTest>

namespace qtest {

// The balances of a day as the main window keeps them, with the movement list filtered to it.
inline TListeDenrees& feuilleDuJour(Tfdb& m, const QDate& jour) {
    m.SetListeDenrees(std::make_unique<TListeDenrees>(nullptr, jour));
    m.SetActif(true);
    m.db_STOCK.SetFilter(QStringLiteral("date_op='") + jour.toString(QStringLiteral("dd/MM/yyyy")) +
                         u'\'');
    m.db_STOCK.SetFiltered(true);
    return static_cast<TListeDenrees&>(*m.ListeDenrees());
}

} // namespace qtest
