#pragma once

#include "UEtat.h"

#include <QFont>
#include <QRectF>
#include <QString>

// The small pieces documents built in code share: a font of the document's families and a
// label placed in a band.
namespace construction {

inline QFont Police(const QString& famille, double points, bool gras = false) {
    QFont f(famille);
    f.setPointSizeF(points);
    f.setBold(gras);
    return f;
}

inline TLibelle& Libelle(TBande& b, QRectF r, const QString& texte, const QFont& f,
                         TAlignement a = TAlignement::Gauche, int bordures = BordAucun) {
    auto& l = b.Ajouter<TLibelle>(r, texte);
    l.police = f;
    l.alignement = a;
    l.bordures = bordures;
    return l;
}

} // namespace construction
