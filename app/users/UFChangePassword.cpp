/*
 * Changes a password in two stages driven by the Enter key. When a password is stored, only Edit1
 * is open, and Enter there checks it against m_stocke. A match closes Edit1 and opens Edit2 and
 * Edit3, where Enter in Edit3 compares the two entries and enables or disables BOk. The caller
 * reads NouveauMotDePasse after acceptance; nothing is hashed or saved here.
 */
#include "UFChangePassword.h"

#include "UCVDialogs.h"
#include "UCVFormulaires.h"
#include "UMotDePasse.h"
#include "ui_UFChangePassword.h"

#include <QApplication>
#include <QKeyEvent>

TFChangePassword::TFChangePassword(const QString& stocke, const QString& nom, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FChangePassword>()), m_stocke(stocke) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FChangePassword"));
    setWindowTitle(nom.isEmpty() ? QStringLiteral("Mot de Passe")
                                 : QStringLiteral("Mot de Passe ( ") + nom + QStringLiteral(" )"));
    ui->BOk->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(ui->Edit1), static_cast<QWidget*>(ui->Edit2),
                       static_cast<QWidget*>(ui->Edit3), static_cast<QWidget*>(ui->BOk)}) {
        w->installEventFilter(this);
    }
    connect(ui->BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // The bold label follows the focus, so the styles are redone at each focus change in the
    // application.
    connect(qApp, &QApplication::focusChanged, this, [this] { Styles(); });
    // A blank stored password counts as none, and the dialog then starts directly at the new
    // password.
    Activer(!stocke.trimmed().isEmpty());
}

TFChangePassword::~TFChangePassword() = default;

QString TFChangePassword::NouveauMotDePasse() const {
    return ui->Edit2->text().trimmed().toUpper();
}

// Enables before focusing, because Qt gives no focus to a disabled widget.
void TFChangePassword::Activer(bool courant) {
    ui->Edit1->setEnabled(courant);
    ui->Edit2->setEnabled(!courant);
    ui->Edit3->setEnabled(!courant);
    (courant ? ui->Edit1 : ui->Edit2)->setFocus();
    Styles();
}

void TFChangePassword::Styles() {
    const std::pair<QLabel*, QLineEdit*> paires[] = {
        {ui->Label1, ui->Edit1}, {ui->Label2, ui->Edit2}, {ui->Label3, ui->Edit3}};
    for (const auto& [label, edit] : paires) {
        QString style =
            edit->isEnabled() ? QStringLiteral("color: black;") : QStringLiteral("color: grey;");
        if (edit->hasFocus()) {
            style += QStringLiteral(" font-weight: bold;");
        }
        label->setStyleSheet(style);
    }
}

bool TFChangePassword::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(objet, evenement);
    }
    auto* k = static_cast<QKeyEvent*>(evenement);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (objet == ui->BOk) {
        if (enter && ui->BOk->isEnabled()) {
            accept();
            return true;
        }
    } else if (enter && objet == ui->Edit1) {
        const bool bon = VerifierMotDePasse(ui->Edit1->text(), m_stocke);
        if (!bon) {
            AfficherErreur(QStringLiteral("Le mot de passe actuel est incorrect."), QString(),
                           this);
            ui->Edit1->clear();
        }
        // A wrong password keeps the first stage open; a right one moves to the second.
        Activer(!bon);
    } else if (enter && objet == ui->Edit3) {
        const QString n = ui->Edit2->text().trimmed().toUpper();
        // Compared trimmed and in upper case, as NouveauMotDePasse returns it: "abc" and " ABC "
        // match, while two empty boxes do not.
        const bool ok = !n.isEmpty() && n == ui->Edit3->text().trimmed().toUpper();
        ui->BOk->setEnabled(ok);
        if (!ok) {
            ui->Edit2->clear();
            ui->Edit3->clear();
        }
    }
    // Runs after the checks above, so the fields and BOk already have their new enabled state. The
    // key is consumed even if the focus does not move, which keeps Enter from reaching the
    // dialog's default button.
    if (enter || k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
        NaviguerChamps(qobject_cast<QWidget*>(objet), k->key(),
                       {ui->Edit1, ui->Edit2, ui->Edit3, ui->BOk});
        Styles();
        return true;
    }
    return QDialog::eventFilter(objet, evenement);
}

#include "moc_UFChangePassword.cpp"
