#pragma once

#include "UCVDialogs.h"

#include <QDialog>
#include <QList>

#include <deque>
#include <functional>
#include <optional>
#include <variant>

namespace qtest {

// What the program asked through the dialog services.
struct Asked {
    enum Kind { Message, Input, OpenFile, SaveFile, Form } kind;
    QString title;
    QString text; // message text, input label, or the form's objectName
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the dialogs from a script, in order, and records every question. An unexpected
// question (script empty or of the wrong kind) fails the running test and is answered as
// cancelled. Installed for the lifetime of the object.
class ScriptedDialogs final : public DialogServices {
public:
    using FormScript = std::function<int(QDialog&)>;
    // A button for a message box; a text (or nothing, for Cancel) for an input box or a file
    // dialog (an empty text cancels a file dialog); a function that drives a form.
    using Answer = std::variant<QMessageBox::StandardButton, std::optional<QString>, FormScript>;

    ScriptedDialogs() : m_scope(*this) {}
    ~ScriptedDialogs() override;

    ScriptedDialogs& answer(QMessageBox::StandardButton b);
    ScriptedDialogs& answerText(std::optional<QString> text);
    ScriptedDialogs& answerForm(FormScript script);

    const QList<Asked>& asked() const { return m_asked; }
    bool scriptDone() const { return m_script.empty(); }
    // Everything asked, one line each, for failure messages.
    QString transcript() const;

    QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& r) override;
    std::optional<QString> input(QWidget* parent, const InputRequest& r) override;
    QString openFile(QWidget* parent, const FileRequest& r) override;
    QString saveFile(QWidget* parent, const FileRequest& r) override;
    int execForm(QDialog& form) override;

private:
    template <class T>
    std::optional<T> next(const Asked& asked);

    ScopedDialogServices m_scope;
    std::deque<Answer> m_script;
    QList<Asked> m_asked;
};

} // namespace qtest
