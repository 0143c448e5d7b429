#pragma once

#include "UOuvrirBase.h"

class QWidget;

// The services of the file operations wired to the real login, rights check, preparation
// dialog, progress window and conversion window.
TServicesOuverture ServicesOuverture(QWidget* parent = nullptr);
