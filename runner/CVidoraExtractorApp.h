#pragma once

#include "IRunnerUi.h"

#include <QStringList>

// The program: runs the progress dialog once on the package, then ends.
class CVidoraExtractorApp {
public:
    // `arguments` (after the program name) may name a package file to run, as the desktop's
    // "open with" does; without one the package is the own program file. The exit status: 0 when
    // the player ran or the user cancelled, 1 otherwise.
    int Run(const QStringList& arguments);

private:
    QtRunnerUi m_ui;
};
