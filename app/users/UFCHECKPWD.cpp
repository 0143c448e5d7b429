/*
 * Runs the login dialog: the user picks a name, types a password, and Valider decides whether the
 * dialog accepts, asks again or rejects. The name's index in m_noms also selects its entry in
 * m_motsDePasse, so the two lists must stay parallel. On success that index goes to m_choisi,
 * which the caller reads after the dialog closes. The event filter handles Enter and the arrow
 * keys in the fields before the dialog sees them.
 */
#include "UFCHECKPWD.h"

#include "UCVFormulaires.h"
#include "UCVLib.h"
#include "UMotDePasse.h"
#include "ui_UFCHECKPWD.h"

#include <QKeyEvent>

TFCHECKPWD::TFCHECKPWD(const QStringList& noms, const QStringList& motsDePasse, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FCHECKPWD>()), m_noms(noms),
      m_motsDePasse(motsDePasse) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FCHECKPWD"));
    ui->CBUser->addItems(noms);
    // Trimmed and put in upper case to match the names; an unknown or missing last user falls back
    // to the first entry.
    const QString dernier = Profile().Lire(QStringLiteral("LAST_USERNAME")).trimmed().toUpper();
    const int i = int(noms.indexOf(dernier));
    ui->CBUser->setCurrentIndex(i >= 0 ? i : 0);
    ui->EPassword->clear();
    ui->MError->setVisible(false);
    ui->CBUser->installEventFilter(this);
    ui->EPassword->installEventFilter(this);
    ui->BOk->installEventFilter(this);
    connect(ui->CBUser, &QComboBox::currentIndexChanged, this, [this] { m_essais = 0; });
    // Picking a name with the mouse goes on to the password.
    connect(ui->CBUser, &QComboBox::activated, this, [this] { ui->EPassword->setFocus(); });
    connect(ui->EPassword, &QLineEdit::textEdited, this, [this] { ui->MError->setVisible(false); });
    connect(ui->BOk, &QPushButton::clicked, this, &TFCHECKPWD::Valider);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    ui->CBUser->setFocus();
}

TFCHECKPWD::~TFCHECKPWD() = default;

// Wrong tries 1 and 2 empty the box and show MError; the third rejects the dialog. A user with a
// blank stored password enters without m_tape being set, so it stays empty.
void TFCHECKPWD::Valider() {
    ++m_essais;
    const QString nom = ui->CBUser->currentText().trimmed().toUpper();
    const int i = int(m_noms.indexOf(nom));
    if (i >= 0 && VerifierMotDePasse(ui->EPassword->text(), m_motsDePasse.value(i))) {
        m_choisi = i;
        m_tape = ui->EPassword->text();
        Profile().Ecrire(QStringLiteral("LAST_USERNAME"), nom);
        accept();
        return;
    }
    // A user without password enters with an empty box.
    if (i >= 0 && m_motsDePasse.value(i).trimmed().isEmpty() &&
        NormaliserMotDePasse(ui->EPassword->text()).isEmpty()) {
        m_choisi = i;
        Profile().Ecrire(QStringLiteral("LAST_USERNAME"), nom);
        accept();
        return;
    }
    if (m_essais >= 3) {
        reject();
        return;
    }
    ui->EPassword->clear();
    ui->EPassword->setFocus();
    ui->MError->setVisible(true);
}

bool TFCHECKPWD::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evenement);
        ui->MError->setVisible(false);
        const QList<QWidget*> ordre{ui->CBUser, ui->EPassword, ui->BOk};
        auto* w = qobject_cast<QWidget*>(objet);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter on the OK button is left to Qt, which turns it into a click; moving the focus here
        // would swallow it.
        if (w == ui->BOk && enter) {
            return QDialog::eventFilter(objet, evenement);
        }
        if ((enter || k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) &&
            NaviguerChamps(w, k->key(), ordre)) {
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

#include "moc_UFCHECKPWD.cpp"
