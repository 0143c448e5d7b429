#include "UFMENU_HEBDOMADAIRE_AR.h"

#include "ui_UFMENU_HEBDOMADAIRE_AR.h"

TFMENU_HEBDOMADAIRE_AR::TFMENU_HEBDOMADAIRE_AR(QWidget* parent)
    : TFMenuHebdomadaire(QStringLiteral("AR"), parent),
      ui(std::make_unique<Ui::FMENU_HEBDOMADAIRE_AR>()) {
    ui->setupUi(this);
    Initialiser();
}

TFMENU_HEBDOMADAIRE_AR::~TFMENU_HEBDOMADAIRE_AR() = default;
