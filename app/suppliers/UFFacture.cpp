/*
 * Edits, creates and deletes the current record of fdb->db_FACTURES, the dataset shared by the
 * dialog and the free functions. EditerFacture hands the dialog to EditerFiche as a callback;
 * inside it, TFicheEdition ties the edits to their fields while Verifier decides whether OK can be
 * pressed. ChargerFacture skips the dialog and posts a record directly. The free functions test
 * fdb first, since the dialog dereferences it from its constructor on.
 */
#include "UFFacture.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UChamps.h"
#include "UDB.h"
#include "UDBControles.h"
#include "UFicheEdition.h"
#include "ui_UFFacture.h"

TFFacture::TFFacture(bool ajout, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFFacture>()) {
    ui->setupUi(this);
    ui->LTitreStrip->setText(ajout ? QStringLiteral("Ajouter Facture")
                                   : QStringLiteral("Modifier Facture"));
    ui->LTitreStrip->setStyleSheet(
        QStringLiteral("background-color: rgb(0,0,128); color: white; padding: 4px;"));
    TFicheEdition::Entete(ui->LEntete);
    auto* fiche = new TFicheEdition(this, &fdb->db_FACTURES,
                                    {{ui->DBE_NUM_FACTURE, "NUM_FACTURE"},
                                     {ui->DBE_DATE_FACTURE, "DATE_FACTURE"},
                                     {ui->DBE_PERIODE_DU, "PERIODE_DU"},
                                     {ui->DBE_PERIODE_AU, "PERIODE_AU"},
                                     {ui->DBE_OBS, "OBS"}},
                                    ui->BOk, ui->BAnnuler);
    connect(fiche, &TFicheEdition::Modifie, this, &TFFacture::Verifier);
    // Room for a whole day "dd/mm/yyyy" whatever the font.
    const int largeur = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 24;
    for (QLineEdit* e :
         {ui->DBE_NUM_FACTURE, ui->DBE_DATE_FACTURE, ui->DBE_PERIODE_DU, ui->DBE_PERIODE_AU}) {
        e->setMinimumWidth(largeur);
    }
    // Sets OK for the values shown at opening, before a first Modifie signal arrives.
    Verifier();
}

TFFacture::~TFFacture() = default;

// Enables OK when the number reads as an int, the three dates are valid and the period does not
// end before it starts. A one-day period passes, as du <= au; 01/02/2024 to 31/01/2024 does not.
void TFFacture::Verifier() {
    TDataSet& ds = fdb->db_FACTURES;
    // An empty edit, an unknown field or a text that Convertir refuses gives a null QDate, whose
    // isValid() is false: a half-typed date just keeps OK disabled.
    const auto date = [&ds](QLineEdit* e, const char* champ) {
        const TField* f = ds.FindField(QString::fromLatin1(champ));
        if (!f || e->text().trimmed().isEmpty()) {
            return QDate();
        }
        try {
            return f->Convertir(e->text().trimmed()).toDate();
        } catch (const EDatabaseError&) {
            return QDate();
        }
    };
    bool numero = false;
    ui->DBE_NUM_FACTURE->text().trimmed().toInt(&numero);
    const QDate facture = date(ui->DBE_DATE_FACTURE, "DATE_FACTURE");
    const QDate du = date(ui->DBE_PERIODE_DU, "PERIODE_DU");
    const QDate au = date(ui->DBE_PERIODE_AU, "PERIODE_AU");
    ui->BOk->setEnabled(numero && facture.isValid() && du.isValid() && au.isValid() && du <= au);
}

bool EditerFacture(bool ajout, QWidget* parent) {
    if (!fdb) {
        return false;
    }
    TDataSet& ds = fdb->db_FACTURES;
    return fdb->EditerFiche(ds, ajout, [&] {
        TFFacture form(ajout, parent);
        return Dialogs().execForm(form) == QDialog::Accepted;
    });
}

bool ChargerFacture(int codeFour) {
    if (!fdb) {
        return false;
    }
    QDate du, au;
    // Asked before Append, so that a refusal leaves no pending record to cancel.
    if (!fdb->NouvellePeriodeFacture(codeFour, du, au)) {
        return false;
    }
    TDataSet& ds = fdb->db_FACTURES;
    try {
        ds.Append();
        // For January 2024 this gives "Facture du 01/01/2024 au 31/01/2024". MM is the month; mm
        // would mean minutes.
        ds.FieldByName(QStringLiteral("OBS"))
            .SetValue(QStringLiteral("Facture du ") + du.toString(QStringLiteral("dd/MM/yyyy")) +
                      QStringLiteral(" au ") + au.toString(QStringLiteral("dd/MM/yyyy")));
        ds.Post();
    } catch (const EDatabaseError&) {
        // A failed Post can leave the new record pending: Cancel drops it, and a database error
        // from Cancel itself is swallowed so that the caller just gets false.
        try {
            ds.Cancel();
        } catch (const EDatabaseError&) {
        }
        return false;
    }
    return true;
}

bool Action_supprimer_facture(QWidget* parent) {
    if (!fdb || fdb->db_FACTURES.IsEmpty()) {
        return false;
    }
    TDataSet& ds = fdb->db_FACTURES;
    int num = 0;
    LireEntier(ds, QStringLiteral("NUM_FACTURE"), num);
    if (!ConfirmerSuppression(QStringLiteral("de la Facture n°") + QString::number(num), parent)) {
        return false;
    }
    try {
        ds.Delete();
    } catch (const EDatabaseError& e) {
        AfficherErreur(fdb->MessageEcriture(e), QString(), parent);
        return false;
    }
    return true;
}

#include "moc_UFFacture.cpp"
