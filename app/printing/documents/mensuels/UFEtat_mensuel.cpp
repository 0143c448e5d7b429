#include "UFEtat_mensuel.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVFormatMontant.h"
#include "UCVFormulaires.h"
#include "UCVSaisie.h"
#include "UDB.h"
#include "UDBControles.h"
#include "ui_UFEtat_mensuel.h"

#include <QKeyEvent>

namespace {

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
    const QList<std::pair<QLineEdit*, const char*>> liens = {
        {ui->DBE_dep_mois, "dep_mois"},
        {ui->DBE_nbr_mois, "nbr_mois"},
        {ui->DBE_credit_aut_mois, "credit_aut_mois"},
        {ui->DBE_nbr_aut_mois, "nbr_aut_mois"},
        {ui->DBE_valeur_31dec, "valeur_31dec"},
        {ui->DBE_depense_enreg, "depense_enreg"},
        {ui->DBE_creance, "creance"},
        {ui->DBE_total_depense, "total_depense"}};
    for (const auto& [edit, champ] : liens) {
        new TDBEdit(edit, &Etat(), QString::fromLatin1(champ), true); // owned by the edit
        connect(edit, &QLineEdit::textChanged, this, &TFEtat_mensuel::Recalculer);
        edit->installEventFilter(this);
        m_ordre << edit;
    }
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

TFEtat_mensuel::~TFEtat_mensuel() = default;

bool TFEtat_mensuel::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evenement);
        const int t = k->key();
        const bool entree = t == Qt::Key_Return || t == Qt::Key_Enter;
        // On "Accepter", Enter presses it; the arrows still move.
        const bool bouton = objet == ui->BOk;
        if (((entree && !bouton) || t == Qt::Key_Down || t == Qt::Key_Up) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            NaviguerChamps(qobject_cast<QWidget*>(objet), t, m_ordre);
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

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
}

bool SaisirEtatMensuel(int mois, QWidget* parent) {
    if (!fdb || !fdb->Connecte()) {
        return false;
    }
    TDataSet& ds = Etat();
    try {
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
    return fdb->EditerFiche(ds, false, [parent] {
        TFEtat_mensuel form(parent);
        return Dialogs().execForm(form) == QDialog::Accepted;
    });
}

#include "moc_UFEtat_mensuel.cpp"
