/*
 * Edits one user's name and rights letter and hands both back through Nom and Priorite once
 * accepted. It neither stores the user nor looks for duplicates; that is the caller's work. BOk
 * follows the name box and is enabled only while the trimmed name is not empty.
 */
#include "UFUpdateUser.h"

#include "UCVFormulaires.h"
#include "ui_UFUpdateUser.h"

#include <QKeyEvent>

TFUpdateUser::TFUpdateUser(const QString& nom, const QString& priorite, bool forcerA,
                           QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FUpdateUser>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FUpdateUser"));
    ui->EUserName->setText(nom.toUpper());
    // With forcerA the passed letter is ignored and the box is locked on "A". A letter that is not
    // in the list selects the first entry.
    const int i =
        ui->CBPriorite->findText(forcerA ? QStringLiteral("A") : priorite.trimmed().toUpper());
    ui->CBPriorite->setCurrentIndex(i >= 0 ? i : 0);
    ui->CBPriorite->setEnabled(!forcerA);
    // Names are typed in upper case.
    connect(ui->EUserName, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so its position is put back to allow typing in the
        // middle of a name. setText emits textChanged but not textEdited, so this handler does not
        // call itself.
        const int pos = ui->EUserName->cursorPosition();
        ui->EUserName->setText(t.toUpper());
        ui->EUserName->setCursorPosition(pos);
    });
    const auto majOk = [this] { ui->BOk->setEnabled(!ui->EUserName->text().trimmed().isEmpty()); };
    connect(ui->EUserName, &QLineEdit::textChanged, this, majOk);
    // The name was set before the connection, so the first state of BOk needs a direct call.
    majOk();
    ui->EUserName->installEventFilter(this);
    ui->CBPriorite->installEventFilter(this);
    connect(ui->BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    ui->EUserName->setFocus();
}

TFUpdateUser::~TFUpdateUser() = default;

QString TFUpdateUser::Nom() const {
    return ui->EUserName->text().trimmed();
}

QString TFUpdateUser::Priorite() const {
    return ui->CBPriorite->currentText();
}

bool TFUpdateUser::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(evenement)->key();
        // On the rights letter the arrows choose the letter; Enter moves on.
        const bool fleche = key == Qt::Key_Down || key == Qt::Key_Up;
        if (fleche && objet == ui->CBPriorite) {
            return QDialog::eventFilter(objet, evenement);
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down ||
             key == Qt::Key_Up) &&
            NaviguerChamps(qobject_cast<QWidget*>(objet), key,
                           {ui->EUserName, ui->CBPriorite, ui->BOk})) {
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

#include "moc_UFUpdateUser.cpp"
