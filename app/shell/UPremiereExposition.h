#pragma once

#include <functional>

class QWidget;

// Runs `action` once from the event loop, right after `fenetre` is first exposed: its first
// frame is on screen by then, so work started there never delays it. A window that is already
// exposed, or never gets exposed within `delaiMax` milliseconds (hidden, minimised), runs it
// anyway.
void ApresPremiereExposition(QWidget* fenetre, std::function<void()> action, int delaiMax = 1000);
