/*
 * Edits the menu text of a single meal in a small dialog bound to one column of the day's
 * menu_menu row. EditerMenuRepas filters the tables on the working date and looks for the day's
 * row, then EditerFiche runs the dialog; OK checks the length, stores the row and only then
 * accepts.
 */
#include "UFMenuRepas.h"

#include "ui_UFMenuRepas.h"

#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UDB.h"
#include "UDBControles.h"
#include "UMenusCommun.h"

TFMenuRepas::TFMenuRepas(int repas, const QDate& jour, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FMenuRepas>()), m_repas(repas) {
    ui->setupUi(this);
    ui->LabelMenu->setText(QStringLiteral("MENU :  ") + NomRepas(repas));
    ui->LabelJournee->setText(QStringLiteral("Journée du ") + DateCourte(jour));
    // The meal number picks the column: meal 2 edits menu2.
    new TDBMemo(ui->DBMemo1, &fdb->db_menu_menu, QStringLiteral("menu%1").arg(repas));
    ui->DBMemo1->selectAll();
    ui->DBMemo1->setFocus();
    connect(ui->BOk, &QPushButton::clicked, this, &TFMenuRepas::BOkClick);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

TFMenuRepas::~TFMenuRepas() = default;

void TFMenuRepas::BOkClick() {
    // A text too long for its column would be refused on post and lost: say so and stay open.
    if (!VerifierLongueurMenus({{NomRepas(m_repas), ui->DBMemo1->toPlainText()}}, TailleMenu(),
                               this)) {
        ui->DBMemo1->setFocus();
        return;
    }
    // When the row is not stored the dialog stays open, and m_accepte stays false.
    if (!fdb->EnregistrerFiche(fdb->db_menu_menu, this)) {
        return;
    }
    m_accepte = true;
    accept();
}

bool EditerMenuRepas(int repas, QWidget* parent) {
    // Outside 1..4 there would be no menu column to bind.
    if (!fdb || repas < 1 || repas > 4) {
        return false;
    }
    const QDate jour = fdb->DateTravail();
    FiltrerMenusDuJour(jour);
    TTable& t = fdb->db_menu_menu;
    return fdb->EditerFiche(t, !TrouverMenuJour(t, jour), [&] {
        TFMenuRepas f(repas, jour, parent);
        Dialogs().execForm(f);
        return f.Accepte();
    });
}

#include "moc_UFMenuRepas.cpp"
