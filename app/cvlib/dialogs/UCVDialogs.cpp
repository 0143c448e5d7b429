/*
 * Routes message boxes, input boxes, file dialogs and modal forms through one replaceable object.
 * Dialogs() returns the object that installed() points to, or the Qt implementation while that
 * pointer is null. ScopedDialogServices swaps the pointer and later puts the former one back, so
 * nested scopes must end in reverse order of creation. The helpers at the end only build a request
 * and pass it to Dialogs(), so a substitute receives their questions too.
 */
#include "UCVDialogs.h"

#include "UCVPreparation.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace {

class QtDialogs final : public DialogServices {
public:
    QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& r) override {
        QMessageBox box(r.icon,
                        r.title.isEmpty() ? QApplication::applicationDisplayName() : r.title,
                        r.text, r.buttons, parent);
        if (r.defaultButton != QMessageBox::NoButton) {
            box.setDefaultButton(r.defaultButton);
        }
        box.exec();
        // standardButton gives NoButton when no button of the box was clicked; the answer then
        // comes from the buttons that were offered.
        const auto clicked = box.standardButton(box.clickedButton());
        return clicked == QMessageBox::NoButton ? escapeAnswer(r.buttons) : clicked;
    }

    std::optional<QString> input(QWidget* parent, const InputRequest& r) override {
        bool ok = false;
        const QString text = QInputDialog::getText(
            parent, r.title, r.label, r.password ? QLineEdit::Password : QLineEdit::Normal, r.value,
            &ok);
        // Only the flag tells a cancelled box from an empty text confirmed with OK.
        if (!ok) {
            return std::nullopt;
        }
        return text;
    }

    QString openFile(QWidget* parent, const FileRequest& r) override {
        return QFileDialog::getOpenFileName(parent, r.title, r.folder, r.filter);
    }

    QString saveFile(QWidget* parent, const FileRequest& r) override {
        return QFileDialog::getSaveFileName(parent, r.title, r.folder, r.filter);
    }

    int execForm(QDialog& form) override {
        // Must come before exec, which shows the form and returns only once it is closed.
        PreparerFormulaire(form);
        return form.exec();
    }

private:
    // Refusals are tried before Ok, so an unanswered OK/Cancel box gives Cancel and a box with OK
    // alone gives Ok. With none of the five, as for Yes alone, the result is NoButton.
    static QMessageBox::StandardButton escapeAnswer(QMessageBox::StandardButtons buttons) {
        for (auto b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Close,
                       QMessageBox::Ok}) {
            if (buttons.testFlag(b)) {
                return b;
            }
        }
        return QMessageBox::NoButton;
    }
};

// Returns a reference to the pointer itself, so that ScopedDialogServices can assign through it.
DialogServices*& installed() {
    static DialogServices* current = nullptr;
    return current;
}

} // namespace

DialogServices& Dialogs() {
    static QtDialogs qtDialogs;
    DialogServices* current = installed();
    return current ? *current : qtDialogs;
}

// The services are not owned: they must live at least as long as this object, because Dialogs()
// hands them out until the destructor runs.
ScopedDialogServices::ScopedDialogServices(DialogServices& services) : m_previous(installed()) {
    installed() = &services;
}

ScopedDialogServices::~ScopedDialogServices() {
    installed() = m_previous;
}

void AfficherMessage(const QString& texte, const QString& titre, QWidget* parent) {
    Dialogs().message(parent,
                      {QMessageBox::Information, titre, texte, QMessageBox::Ok, QMessageBox::Ok});
}

void AfficherErreur(const QString& texte, const QString& titre, QWidget* parent) {
    Dialogs().message(parent,
                      {QMessageBox::Critical, titre, texte, QMessageBox::Ok, QMessageBox::Ok});
}

bool ConfirmerSuppression(const QString& quoi, QWidget* parent) {
    const QString text =
        QStringLiteral(" Voulez-vous  Confirmer la Suppression %1    ? ").arg(quoi);
    // Any answer other than OK gives false, so a caller deletes only on an explicit yes.
    return Dialogs().message(parent, {QMessageBox::Question, QStringLiteral("Confirmation"), text,
                                      QMessageBox::Ok | QMessageBox::Cancel,
                                      QMessageBox::Cancel}) == QMessageBox::Ok;
}

QMessageBox::StandardButton Demander(const QString& titre, const QString& texte,
                                     QMessageBox::StandardButtons boutons,
                                     QMessageBox::StandardButton defaut, QWidget* parent) {
    return Dialogs().message(parent, {QMessageBox::Question, titre, texte, boutons, defaut});
}
