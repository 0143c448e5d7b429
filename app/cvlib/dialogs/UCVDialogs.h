#pragma once

// Every message box, confirmation, input box, file dialog and modal form of the program goes
// through Dialogs(). The program shows Qt's dialogs; a test installs a scripted double that
// answers and records what was asked.

#include <QMessageBox>
#include <QString>

#include <optional>

class QDialog;
class QWidget;

struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

struct InputRequest {
    QString title;
    QString label;
    QString value;
    bool password = false;
};

struct FileRequest {
    QString title;
    QString folder;
    QString filter;
};

class DialogServices {
public:
    virtual ~DialogServices() = default;

    // The button pressed; Escape or closing gives the Cancel/No/Escape button of the box.
    virtual QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& r) = 0;
    // The text typed, or nothing when cancelled.
    virtual std::optional<QString> input(QWidget* parent, const InputRequest& r) = 0;
    // The file chosen, or empty when cancelled.
    virtual QString openFile(QWidget* parent, const FileRequest& r) = 0;
    virtual QString saveFile(QWidget* parent, const FileRequest& r) = 0;
    // Runs the form modally; QDialog::Accepted or QDialog::Rejected.
    virtual int execForm(QDialog& form) = 0;
};

// The services in force: Qt's dialogs unless a test installed others.
DialogServices& Dialogs();

// Installs other services for the lifetime of the object (tests).
class ScopedDialogServices {
public:
    explicit ScopedDialogServices(DialogServices& services);
    ~ScopedDialogServices();
    ScopedDialogServices(const ScopedDialogServices&) = delete;
    ScopedDialogServices& operator=(const ScopedDialogServices&) = delete;

private:
    DialogServices* m_previous;
};

// Shortcuts for the boxes the program shows most.

// An information box with OK.
void AfficherMessage(const QString& texte, const QString& titre = QString(),
                     QWidget* parent = nullptr);
// An error box with OK.
void AfficherErreur(const QString& texte, const QString& titre = QString(),
                    QWidget* parent = nullptr);
// The deletion question, OK/Cancel with Cancel the default; true for OK.
bool ConfirmerSuppression(const QString& quoi, QWidget* parent = nullptr);
// A question with Yes/No (or the buttons given); the button pressed.
QMessageBox::StandardButton
Demander(const QString& titre, const QString& texte,
         QMessageBox::StandardButtons boutons = QMessageBox::Yes | QMessageBox::No,
         QMessageBox::StandardButton defaut = QMessageBox::NoButton, QWidget* parent = nullptr);
