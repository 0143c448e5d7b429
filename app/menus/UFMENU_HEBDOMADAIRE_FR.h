/*
 * A weekly menu form with its own layout, created as "FR"; the shared behaviour is in
 * TFMenuHebdomadaire.
 */
#pragma once

#include "UMenuHebdomadaire.h"

#include <memory>

namespace Ui {
class FMENU_HEBDOMADAIRE_FR;
}

class TFMENU_HEBDOMADAIRE_FR : public TFMenuHebdomadaire {
    Q_OBJECT
public:
    explicit TFMENU_HEBDOMADAIRE_FR(QWidget* parent = nullptr);
    ~TFMENU_HEBDOMADAIRE_FR() override;

private:
    std::unique_ptr<Ui::FMENU_HEBDOMADAIRE_FR> ui;
};
