/*
 * Writes the sample report's rows as semicolon-separated text, moving one source row by row and
 * computing each amount.
 */
#include "TableurEchantillon.h"

#include "EchantillonEtat.h"

#include <QDate>
#include <QFile>

bool EcrireTableurEchantillon(const QString& chemin, int lignes) {
    auto source = SourceEchantillon(lignes, lignes);
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    f.write("ORD;DATE;Désignation;Quantités;P.U.;Valeurs\n");
    for (int i = 0; i < source->NombreLignes(); ++i) {
        source->Positionner(i);
        const double q = source->Valeur("quantite").toDouble();
        const double pu = source->Valeur("pu").toDouble();
        // Each arg() fills the lowest markers left, so call order fixes the columns. The amount
        // multiplies unrounded values: 2.5 at 3.1 gives 7.75.
        f.write(QStringLiteral("%1;%2;%3;%4;%5;%6\n")
                    .arg(i + 1)
                    .arg(source->Valeur("date_op").toDate().toString("dd/MM/yyyy"),
                         source->Valeur("designation").toString())
                    .arg(q, 0, 'f', 2)
                    .arg(pu, 0, 'f', 2)
                    .arg(q * pu, 0, 'f', 2)
                    .toUtf8());
    }
    // Flushing here lets a failed buffered write reach the result; the destructor's close could
    // not report it.
    return f.flush();
}
