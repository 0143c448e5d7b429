/*
 * Lets the user complete the month's row of the statement in a dialog bound to the db_etat_mensuel
 * dataset. SaisirEtatMensuel brings the dataset to the month's row and runs the form inside
 * EditerFiche. While the user types, Recalculer refreshes the figures that are only displayed, and
 * RecalculerDepense writes a new total of the expense into the row. The inventory is not a column:
 * it enters through Inventaire and leaves through InventaireSaisi.
 */
#include "UFEtat_mensuel.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVFormatMontant.h"
#include "UCVFormulaires.h"
#include "UCVLocale.h"
#include "UCVSaisie.h"
#include "UDB.h"
#include "UDBControles.h"
#include "ui_UFEtat_mensuel.h"

#include <QKeyEvent>

#include <cmath>

namespace {

// Dereferences `fdb` without a test, so the form may only be built once the file is open;
// SaisirEtatMensuel checks that first.
TDataSet& Etat() {
    return fdb->db_etat_mensuel;
}

// "0.00" when a figure cannot be computed.
QString Figure(std::optional<double> x) {
    return FormatMontant(x.value_or(0));
}

} // namespace

TFEtat_mensuel::TFEtat_mensuel(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFEtat_mensuel>()) {
    ui->setupUi(this);
    QFont gras = ui->LVerification->font();
    gras.setBold(true);
    // The computed figures look like what they are: read-only.
    for (QLineEdit* calcule : {ui->EPrixRevient, ui->ECreditOuvert, ui->ETotal}) {
        QPalette p = calcule->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        calcule->setPalette(p);
        calcule->setFont(gras);
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->LVerification), static_cast<QWidget*>(ui->LTotal),
                       static_cast<QWidget*>(ui->LTotalDepense)}) {
        w->setFont(gras);
    }
    // The order here is also the order in which Enter and the arrows move. The null entry marks
    // the place of the two inventory edits, between the claims and the total.
    const QList<std::pair<QLineEdit*, const char*>> liens = {
        {ui->DBE_dep_mois, "dep_mois"},
        {ui->DBE_nbr_mois, "nbr_mois"},
        {ui->DBE_credit_aut_mois, "credit_aut_mois"},
        {ui->DBE_nbr_aut_mois, "nbr_aut_mois"},
        {ui->DBE_valeur_31dec, "valeur_31dec"},
        {ui->DBE_depense_enreg, "depense_enreg"},
        {ui->DBE_creance, "creance"},
        {nullptr, nullptr},
        {ui->DBE_total_depense, "total_depense"}};
    for (const auto& [edit, champ] : liens) {
        if (!edit) {
            // The stock to deduct is not a column: it is the store's, found again each time.
            for (QLineEdit* e : {ui->EDateInventaire, ui->EInventaire}) {
                // textEdited fires only when the user types, not on setText. Filling these edits
                // from Inventaire therefore does not overwrite a total already kept.
                connect(e, &QLineEdit::textEdited, this, &TFEtat_mensuel::RecalculerDepense);
                e->installEventFilter(this);
                m_ordre << e;
            }
            continue;
        }
        new TDBEdit(edit, &Etat(), QString::fromLatin1(champ), true); // owned by the edit
        // textChanged also fires when the text is set by code, so the displayed figures follow
        // values loaded from the row as well as typed ones.
        connect(edit, &QLineEdit::textChanged, this, &TFEtat_mensuel::Recalculer);
        edit->installEventFilter(this);
        m_ordre << edit;
    }
    // Typing in one of these terms works out the total again. The total's own edit is not among
    // them, so a total typed by hand stays until a term is edited.
    for (QLineEdit* e : {ui->DBE_valeur_31dec, ui->DBE_depense_enreg, ui->DBE_creance}) {
        connect(e, &QLineEdit::textEdited, this, &TFEtat_mensuel::RecalculerDepense);
    }
    connect(ui->DBE_total_depense, &QLineEdit::textChanged, this, &TFEtat_mensuel::Recalculer);
    m_ordre << ui->BOk;
    ui->BOk->installEventFilter(this);
    ui->BOk->setAutoDefault(true);
    ui->BAnnuler->setAutoDefault(false);
    connect(ui->BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // A figure the statement would store otherwise than shown keeps "Accepter" off.
    new TGardeSaisies(this, ui->BOk);
    ui->DBE_dep_mois->setFocus();
    Recalculer();
}

// Defined here, where the Ui class is complete, because the unique_ptr has to delete it.
TFEtat_mensuel::~TFEtat_mensuel() = default;

bool TFEtat_mensuel::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evenement);
        const int t = k->key();
        const bool entree = t == Qt::Key_Return || t == Qt::Key_Enter;
        // On "Accepter", Enter presses it; the arrows still move.
        const bool bouton = objet == ui->BOk;
        // The keypad flag is masked out so that the keypad's Enter counts as a plain one; with
        // Shift, Ctrl or Alt the key takes its normal course. Returning true swallows the key, so
        // Enter in an edit moves on and does not reach the dialog's default button.
        if (((entree && !bouton) || t == Qt::Key_Down || t == Qt::Key_Up) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            NaviguerChamps(qobject_cast<QWidget*>(objet), t, m_ordre);
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

// Reads the text on screen, not the row, so figures follow the typing. The field does the
// conversion; an empty text, a missing field or an entry it rejects gives no value instead of an
// error.
std::optional<double> TFEtat_mensuel::Saisie(const QLineEdit* edit, const char* champ) const {
    const TField* f = Etat().FindField(QString::fromLatin1(champ));
    const QString texte = edit->text().trimmed();
    if (!f || texte.isEmpty()) {
        return std::nullopt;
    }
    try {
        const QVariant v = f->Convertir(texte);
        if (!v.isValid() || v.isNull()) {
            return std::nullopt;
        }
        return v.toDouble();
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
}

void TFEtat_mensuel::Recalculer() {
    const auto dep = Saisie(ui->DBE_dep_mois, "dep_mois");
    const auto nbr = Saisie(ui->DBE_nbr_mois, "nbr_mois");
    const auto credit = Saisie(ui->DBE_credit_aut_mois, "credit_aut_mois");
    const auto nbrAut = Saisie(ui->DBE_nbr_aut_mois, "nbr_aut_mois");
    const auto valeur = Saisie(ui->DBE_valeur_31dec, "valeur_31dec");
    const auto enreg = Saisie(ui->DBE_depense_enreg, "depense_enreg");
    const auto creance = Saisie(ui->DBE_creance, "creance");

    // Each figure needs all its operands: one blank or invalid entry shows "0.00" rather than a
    // partial result. So does a count of zero persons, which could not be divided by.
    std::optional<double> prix;
    if (dep && nbr && *nbr != 0) {
        prix = *dep / *nbr;
    }
    std::optional<double> ouvert;
    if (credit && nbrAut) {
        ouvert = *credit * *nbrAut;
    }
    std::optional<double> total;
    if (valeur && enreg && creance) {
        total = *valeur + *enreg + *creance;
    }
    ui->EPrixRevient->setText(Figure(prix));
    ui->ECreditOuvert->setText(Figure(ouvert));
    ui->ETotal->setText(Figure(total));

    // The check of the expense since 1 January, on screen only.
    const auto depense = Saisie(ui->DBE_total_depense, "total_depense");
    // Without an inventory, or without a readable total, there is nothing to compare, and the
    // previous verdict must not stay on screen.
    if (!m_avecInventaire || !depense) {
        ui->LControleSorties->clear();
        return;
    }
    const double sorties = MontantImprime(m_inventaire.sortiesDepuisJanvier);
    // Both sides are rounded, then their difference too, so that a binary residue cannot pass for
    // a gap. A total of 4750.00 against 4700.00 gives 50.00, "supérieur"; 4700.00 against 4699.999
    // gives 0, equal.
    const double ecart = MontantImprime(MontantImprime(*depense) - sorties);
    // Figures kept whole on their line.
    const auto montant = [](double x) {
        return FormatMontant(x).replace(QLatin1Char(' '), QChar(0x00A0));
    };
    QString verdict = QStringLiteral("Le total de la dépense leur est égal.");
    if (ecart != 0) {
        verdict = QStringLiteral("Le total de la dépense leur est %1 de %2.")
                      .arg(ecart > 0 ? QStringLiteral("supérieur") : QStringLiteral("inférieur"),
                           montant(std::abs(ecart)));
    }
    ui->LControleSorties->setText(
        QStringLiteral("Valeur des sorties depuis le 1er janvier : %1\n").arg(montant(sorties)) +
        verdict);
}

std::optional<double> TFEtat_mensuel::Inventaire() const {
    const QString texte = ui->EInventaire->text().trimmed().remove(QLatin1Char(' '));
    bool ok = false;
    const double v = texte.toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return v;
}

void TFEtat_mensuel::RecalculerDepense() {
    const auto valeur = Saisie(ui->DBE_valeur_31dec, "valeur_31dec");
    const auto enreg = Saisie(ui->DBE_depense_enreg, "depense_enreg");
    const auto creance = Saisie(ui->DBE_creance, "creance");
    const auto inventaire = Inventaire();
    // An inventory that cannot be read leaves the total as it is, for instance while the user is
    // still typing it.
    if (!m_avecInventaire || !inventaire) {
        return;
    }
    TTotalImprime total;
    for (const auto& m : {valeur, enreg, creance}) {
        // A blank term counts as 0 here, whereas Recalculer shows no sum until all three are
        // filled.
        total.Ajouter(m.value_or(0));
    }
    total.Ajouter(-MontantImprime(*inventaire));
    // Into the row, which the bound edit then shows.
    if (TField* f = Etat().FindField(QStringLiteral("total_depense"))) {
        try {
            // A text the field refuses leaves the earlier total in place.
            f->SetText(FormatMontantBrut(total.Valeur()));
        } catch (const EDatabaseError&) {
        }
    }
}

void TFEtat_mensuel::Inventaire(const TInventaireMois& inventaire) {
    m_inventaire = inventaire;
    // Must be set, and the inventory edit filled, before RecalculerDepense is called: it returns
    // at once without the flag and takes the amount from the edit.
    m_avecInventaire = true;
    ui->EDateInventaire->setText(DateCourte(inventaire.date));
    ui->EInventaire->setText(FormatMontantBrut(inventaire.valeur));
    // A total the user already kept stays; an empty one is worked out.
    if (Saisie(ui->DBE_total_depense, "total_depense").value_or(0) == 0) {
        RecalculerDepense();
    }
    // Called even when the total was kept, since no bound edit has then changed and the comparison
    // with the issues would not appear.
    Recalculer();
}

TInventaireMois TFEtat_mensuel::InventaireSaisi() const {
    // Starts from the inventory received, so a date or an amount that cannot be read falls back to
    // it, and the issues since January pass through unchanged.
    TInventaireMois inv = m_inventaire;
    const QDate date = TexteEnDate(ui->EDateInventaire->text().trimmed());
    if (date.isValid()) {
        inv.date = date;
    }
    if (const auto v = Inventaire()) {
        inv.valeur = *v;
    }
    return inv;
}

bool SaisirEtatMensuel(int mois, QWidget* parent, TInventaireMois* inventaire) {
    if (!fdb || !fdb->Connecte()) {
        return false;
    }
    TDataSet& ds = Etat();
    try {
        // StockerMois writes to the database without going through this dataset, so one already
        // open is refreshed to show the figures just stored.
        if (!ds.Active()) {
            ds.Open();
        } else {
            ds.Refresh();
        }
    } catch (const EDatabaseError&) {
        return false;
    }
    // Another month's row must never be edited in its place.
    if (!ds.Locate(QStringLiteral("mois"), {mois})) {
        return false;
    }
    // The form lives inside the lambda, so it and its bound edits are gone before EditerFiche gets
    // the answer. The inventory is handed over before the dialog runs, so that it opens with the
    // total worked out.
    return fdb->EditerFiche(ds, false, [parent, inventaire] {
        TFEtat_mensuel form(parent);
        if (inventaire) {
            form.Inventaire(*inventaire);
        }
        const bool accepte = Dialogs().execForm(form) == QDialog::Accepted;
        if (inventaire) {
            *inventaire = form.InventaireSaisi();
        }
        return accepte;
    });
}

#include "moc_UFEtat_mensuel.cpp"
