#include "UFMENU_HEBDOMADAIRE_AR.h"

#include "ui_UFMENU_HEBDOMADAIRE_AR.h"

TFMENU_HEBDOMADAIRE_AR::TFMENU_HEBDOMADAIRE_AR(QWidget* parent)
    : TFMenuHebdomadaire(QStringLiteral("AR"), parent),
      ui(std::make_unique<Ui::FMENU_HEBDOMADAIRE_AR>()) {
    ui->setupUi(this);
    // A Naskh face reads better than the fallback; digits and Latin come from DejaVu.
    QFont police = font();
    police.setFamilies({QStringLiteral("Noto Naskh Arabic"), QStringLiteral("DejaVu Sans")});
    police.setPointSizeF(police.pointSizeF() + 2);
    setFont(police);
    Initialiser();
}

TFMENU_HEBDOMADAIRE_AR::~TFMENU_HEBDOMADAIRE_AR() = default;

#include "moc_UFMENU_HEBDOMADAIRE_AR.cpp"
