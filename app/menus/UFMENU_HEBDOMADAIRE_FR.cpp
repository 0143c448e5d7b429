/*
 * Builds the "FR" weekly menu form: its widgets are created first, then the inherited Initialiser
 * completes the form.
 */
#include "UFMENU_HEBDOMADAIRE_FR.h"

#include "ui_UFMENU_HEBDOMADAIRE_FR.h"

TFMENU_HEBDOMADAIRE_FR::TFMENU_HEBDOMADAIRE_FR(QWidget* parent)
    : TFMenuHebdomadaire(QStringLiteral("FR"), parent),
      ui(std::make_unique<Ui::FMENU_HEBDOMADAIRE_FR>()) {
    ui->setupUi(this);
    Initialiser();
}

TFMENU_HEBDOMADAIRE_FR::~TFMENU_HEBDOMADAIRE_FR() = default;

#include "moc_UFMENU_HEBDOMADAIRE_FR.cpp"
