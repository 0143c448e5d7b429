/*
 * Asks for a zoom through seven radio buttons and returns it as a TChoixZoom. The constructor
 * joins the buttons in one group and checks the preset equal to the current zoom; Choix reads the
 * checked button after the dialog was accepted. A fit is returned as a kind only, and the caller
 * works out its percentage.
 */
#include "UFZoom.h"

#include "ui_UFZoom.h"

#include "UCVDialogs.h"

#include <QButtonGroup>

TFZoom::TFZoom(int zoomActuel, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFZoom>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // One choice over both groups: choosing in one clears the other.
    m_groupe = new QButtonGroup(this);
    for (QRadioButton* b : {ui->RB200, ui->RB100, ui->RBPersonnalise, ui->RB75, ui->RB50,
                            ui->RBLargeurPage, ui->RBPageEntiere}) {
        m_groupe->addButton(b);
    }
    // toggled passes the new state, so the field opens with its button and closes when another one
    // is chosen.
    connect(ui->RBPersonnalise, &QRadioButton::toggled, ui->EPourcentage, &QWidget::setEnabled);
    connect(ui->BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // A zoom without a preset, such as 125, checks nothing here.
    switch (zoomActuel) {
    case 200:
        ui->RB200->setChecked(true);
        break;
    case 100:
        ui->RB100->setChecked(true);
        break;
    case 75:
        ui->RB75->setChecked(true);
        break;
    case 50:
        ui->RB50->setChecked(true);
        break;
    default:
        break;
    }
}

TFZoom::~TFZoom() = default;

// The group lets at most one button be checked, so the order of the tests does not matter.
std::optional<TChoixZoom> TFZoom::Choix() const {
    if (ui->RB200->isChecked()) {
        return TChoixZoom{TChoixZoom::Pourcentage, 200};
    }
    if (ui->RB100->isChecked()) {
        return TChoixZoom{TChoixZoom::Pourcentage, 100};
    }
    if (ui->RB75->isChecked()) {
        return TChoixZoom{TChoixZoom::Pourcentage, 75};
    }
    if (ui->RB50->isChecked()) {
        return TChoixZoom{TChoixZoom::Pourcentage, 50};
    }
    if (ui->RBPersonnalise->isChecked()) {
        bool ok = false;
        const int z = ui->EPourcentage->text().trimmed().toInt(&ok);
        // 1 and 300 are accepted; 0, 301 and an empty text give no choice.
        if (ok && z > 0 && z <= 300) {
            return TChoixZoom{TChoixZoom::Pourcentage, z};
        }
        return std::nullopt;
    }
    if (ui->RBLargeurPage->isChecked()) {
        // The 0 is only a filler: `genre` must be looked at before `zoom`.
        return TChoixZoom{TChoixZoom::LargeurPage, 0};
    }
    if (ui->RBPageEntiere->isChecked()) {
        return TChoixZoom{TChoixZoom::PageEntiere, 0};
    }
    return std::nullopt;
}

std::optional<TChoixZoom> DialogueZoom(int zoomActuel, QWidget* parent) {
    TFZoom f(zoomActuel, parent);
    if (Dialogs().execForm(f) != QDialog::Accepted) {
        return std::nullopt;
    }
    // A refused percentage and a cancelled dialog both come back as nothing; the caller cannot
    // tell them apart.
    return f.Choix();
}

#include "moc_UFZoom.cpp"
