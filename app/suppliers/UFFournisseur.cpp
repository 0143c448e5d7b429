/*
 * Edits and deletes the current supplier record of fdb->db_fournisseur, and counts suppliers
 * through separate SQL queries. The dialog binds its edits to the dataset's fields with
 * TFicheEdition. Bank details also take another path: EditerBanque joins four edits into one text,
 * hands it to EditerRIB and cuts the result back into the fields. Outside the TRS case that text
 * has fixed positions, bank 3 characters, agency 5, account 10 and key 2, so joining and cutting
 * must stay in step with what the RIB dialog reads.
 */
#include "UFFournisseur.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UChamps.h"
#include "UDB.h"
#include "UDBControles.h"
#include "UFRIB.h"
#include "UFicheEdition.h"
#include "ui_UFFournisseur.h"

namespace {
// Runs a count query, whose column must be aliased n since it is read by that name. The result is
// 0 without a connection, a query or a row, so 0 alone does not prove that nothing matches.
int Compter(const QString& sql) {
    int n = 0;
    if (!fdb) {
        return 0;
    }
    if (TQuery* q = fdb->GetQuery(sql)) {
        if (!q->IsEmpty()) {
            q->First();
            LireEntier(*q, QStringLiteral("n"), n);
        }
        fdb->FreeQuery(q);
    }
    return n;
}
} // namespace

bool FournisseurExiste(int code) {
    return Compter(QStringLiteral("select count(*) as n from fournisseur where code_four=") +
                   QString::number(code)) > 0;
}

int NombreFournisseurs() {
    return Compter(QStringLiteral("select count(*) as n from fournisseur"));
}

TFFournisseur::TFFournisseur(bool ajout, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFFournisseur>()) {
    ui->setupUi(this);
    ui->PageControl1->setTabText(0, ajout ? QStringLiteral("Ajouter Fournisseur")
                                          : QStringLiteral("Modifier Fournisseur"));
    TFicheEdition::Entete(ui->LEntete);
    new TFicheEdition(this, &fdb->db_fournisseur,
                      {{ui->DBE_code_four, "code_four"},
                       {ui->DBE_nom_prenom, "nom_prenom"},
                       {ui->DBE_daten, "daten"},
                       {ui->DBE_villen, "villen"},
                       {ui->DBE_adresse, "adresse"},
                       {ui->DBE_c_postal, "c_postal"},
                       {ui->DBE_ville, "ville"},
                       {ui->DBE_tel, "tel"},
                       {ui->DBE_fax, "fax"},
                       {ui->DBE_n_regc, "n_regc"},
                       {ui->DBE_codefisc, "codefisc"},
                       {ui->DBE_n_impot, "n_impot"},
                       {ui->DBE_rsociale, "rsociale"},
                       {ui->DBE_specialite, "specialite"},
                       {ui->DBE_code_banque, "code_banque"},
                       {ui->DBE_code_agence, "code_agence"},
                       {ui->DBE_num_compte, "num_compte"},
                       {ui->DBE_cle_controle, "cle_controle"},
                       {ui->DBE_montant_max, "montant_max"}},
                      ui->BOk, ui->BAnnuler);
    connect(ui->BEditerRIB, &QPushButton::clicked, this, &TFFournisseur::EditerBanque);
}

TFFournisseur::~TFFournisseur() = default;

void TFFournisseur::EditerBanque() {
    // Each part at its own length: a part typed without its leading zeros would shift the
    // ones after it in the joined text.
    const auto partie = [](const QLineEdit* e, int longueur) {
        const QString t = e->text().trimmed();
        // Agency "12" becomes "00012", while an empty part becomes spaces, not zeros, so that the
        // RIB dialog trims it back to an empty edit.
        return t.isEmpty() ? QString(longueur, u' ') : t.rightJustified(longueur, u'0');
    };
    QString rib;
    // A TRS account runs on across the agency, account and key fields, so the pieces are joined
    // without padding, which would insert characters into it: "12345" and "67" give back
    // "1234567".
    if (ui->DBE_code_banque->text().trimmed().toUpper() == QLatin1String("TRS")) {
        rib = QStringLiteral("TRS") + ui->DBE_code_agence->text().trimmed() +
              ui->DBE_num_compte->text().trimmed() + ui->DBE_cle_controle->text().trimmed();
    } else {
        rib = partie(ui->DBE_code_banque, 3) + partie(ui->DBE_code_agence, 5) +
              partie(ui->DBE_num_compte, 10) + partie(ui->DBE_cle_controle, 2);
    }
    if (!EditerRIB(rib, false, this)) {
        return;
    }
    TDataSet& ds = fdb->db_fournisseur;
    try {
        // A browsing dataset needs Edit() before it takes values; one already in edit or insert
        // state keeps its pending changes and goes on.
        if (ds.state() == TDataSet::dsBrowse) {
            ds.Edit();
        }
        // Positions 3, 8 and 18 are the running sums of the widths 3, 5 and 10. mid() past the end
        // gives an empty string, so a short TRS text leaves the last fields empty.
        ds.FieldByName(QStringLiteral("code_banque")).SetValue(rib.mid(0, 3));
        ds.FieldByName(QStringLiteral("code_agence")).SetValue(rib.mid(3, 5));
        ds.FieldByName(QStringLiteral("num_compte")).SetValue(rib.mid(8, 10));
        ds.FieldByName(QStringLiteral("cle_controle")).SetValue(rib.mid(18, 2));
        // Stored at once: the bank details are not lost whatever closes the editor.
        ds.Post();
        // Post ends the edit state while the form is still open on this record, so it is reopened
        // for the changes that follow.
        ds.Edit();
    } catch (const EDatabaseError&) {
    }
}

bool EditerFournisseur(bool ajout, QWidget* parent) {
    if (!fdb) {
        return false;
    }
    TDataSet& ds = fdb->db_fournisseur;
    return fdb->EditerFiche(ds, ajout, [&] {
        TFFournisseur form(ajout, parent);
        return Dialogs().execForm(form) == QDialog::Accepted;
    });
}

bool Action_supprimer_four(QWidget* parent) {
    if (!fdb || fdb->db_fournisseur.IsEmpty()) {
        return false;
    }
    TDataSet& ds = fdb->db_fournisseur;
    // Code and name are read while the record still exists, to name it in the question as
    // "code-name".
    int code = 0;
    QString nom;
    LireEntier(ds, QStringLiteral("code_four"), code);
    LireTexte(ds, QStringLiteral("nom_prenom"), nom);
    if (!ConfirmerSuppression(QStringLiteral("du Fournisseur ") + QString::number(code) +
                                  QStringLiteral("-") + nom,
                              parent)) {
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

#include "moc_UFFournisseur.cpp"
