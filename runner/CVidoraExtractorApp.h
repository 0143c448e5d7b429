#pragma once

#include "IRunnerUi.h"

// The program: runs the progress dialog once on the own program file, then ends.
class CVidoraExtractorApp {
public:
    // The exit status: 0 when the player ran or the user cancelled, 1 otherwise.
    int Run();

private:
    QtRunnerUi m_ui;
};
