/*
 * Tests only the mouse's y, against a top and bottom band.
 */
#include "AutoHide.h"

bool InBarZone(const QPoint& mouse, const BarZone& zone) {
    if (mouse.y() < zone.stripHeight) {
        return true;
    }
    return zone.hasListBar && mouse.y() >= zone.listBarTop - zone.scrollBarRaise;
}
