/*
 * A weekly menu form with its own layout, created as "AR"; the shared behaviour is in
 * TFMenuHebdomadaire.
 */
#pragma once

#include "UMenuHebdomadaire.h"

#include <memory>

namespace Ui {
class FMENU_HEBDOMADAIRE_AR;
}

class TFMENU_HEBDOMADAIRE_AR : public TFMenuHebdomadaire {
    Q_OBJECT
public:
    explicit TFMENU_HEBDOMADAIRE_AR(QWidget* parent = nullptr);
    ~TFMENU_HEBDOMADAIRE_AR() override;

private:
    std::unique_ptr<Ui::FMENU_HEBDOMADAIRE_AR> ui;
};
