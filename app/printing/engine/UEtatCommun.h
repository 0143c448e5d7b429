#pragma once

// Included by every header of the report engine.

// The engine's own sources are built with QORDA_ETAT_ENGINE; Qt Widgets reaching them through
// any linked library defines QT_WIDGETS_LIB.
#if defined(QORDA_ETAT_ENGINE) && defined(QT_WIDGETS_LIB)
#error "The report engine draws with Qt Gui alone; it must not link Qt Widgets."
#endif

#include <QtGlobal>

namespace etat {

constexpr double kMmParPouce = 25.4;

// Millimetres to device units at a resolution in dots per inch, and back.
inline double MmVersPoints(double mm, double dpi) {
    return mm * dpi / kMmParPouce;
}
inline double PointsVersMm(double points, double dpi) {
    return points * kMmParPouce / dpi;
}

} // namespace etat
