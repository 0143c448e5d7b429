/*
 * Edits one person's row of the day's list. EditerPersonne filters the list on the working date,
 * asks the table for a new or an edited row, and runs the form, whose fields are bound to that
 * row; SaveDataSet then receives the outcome.
 */
#include "UFPersonne.h"

#include "ui_UFPersonne.h"

#include "UCVDialogs.h"
#include "UDB.h"
#include "UFicheEdition.h"
#include "UMenusCommun.h"

#include <QIntValidator>
#include <QLineEdit>

TFPersonne::TFPersonne(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FPersonne>()) {
    ui->setupUi(this);
    // Limits each meal count to 0..99; the validator belongs to its line edit and goes with it.
    for (QLineEdit* repas : {ui->DBEM1, ui->DBEM2, ui->DBEM3, ui->DBEM4}) {
        repas->setValidator(new QIntValidator(0, 99, repas));
    }
    new TFicheEdition(this, &fdb->db_menu_liste,
                      {{ui->DBENom, "nom"},
                       {ui->DBEM1, "m1"},
                       {ui->DBEM2, "m2"},
                       {ui->DBEM3, "m3"},
                       {ui->DBEM4, "m4"}},
                      ui->BOk, ui->BAnnuler,
                      [this] { return fdb->EnregistrerFiche(fdb->db_menu_liste, this); });
    // The snack is not taken at the common table.
    ui->DBEM3->setEnabled(false);
}

TFPersonne::~TFPersonne() = default;

bool EditerPersonne(bool ajout, QWidget* parent) {
    if (!fdb) {
        return false;
    }
    FiltrerMenusDuJour(fdb->DateTravail());
    TTable& t = fdb->db_menu_liste;
    // Modifying needs a current row, while adding works on an empty list.
    if (!ajout && t.IsEmpty()) {
        return false;
    }
    try {
        if (ajout) {
            t.Append();
        } else {
            t.Edit();
        }
    } catch (const std::exception&) {
    }
    // Read inside the block, because the form is destroyed at its end, before SaveDataSet runs.
    bool accepte = false;
    {
        TFPersonne f(parent);
        Dialogs().execForm(f);
        // What the form itself ended with.
        accepte = f.result() == QDialog::Accepted;
    }
    return fdb->SaveDataSet(t, accepte);
}

#include "moc_UFPersonne.cpp"
