/*
 * Plays a test's prepared answers back to the code that opens dialogs. The answer methods append
 * to one queue shared by all kinds of dialog; each service method turns its request into an Asked
 * record and calls next, which logs it and takes the front answer. Script errors are reported as
 * non-fatal failures, and the caller gets a cancelling value so that the test runs on.
 */
#include "ScriptedDialogs.h"

#include "Mnemoniques.h"

#include <gtest/gtest.h>

namespace qtest {

ScriptedDialogs::~ScriptedDialogs() {
    EXPECT_TRUE(m_script.empty()) << m_script.size()
                                  << " scripted answer(s) were never asked for; asked:\n"
                                  << transcript().toStdString();
}

ScriptedDialogs& ScriptedDialogs::answer(QMessageBox::StandardButton b) {
    m_script.emplace_back(b);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerText(std::optional<QString> text) {
    m_script.emplace_back(std::move(text));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerForm(FormScript script) {
    m_script.emplace_back(std::move(script));
    return *this;
}

QString ScriptedDialogs::transcript() const {
    // Indexed by Asked::Kind, so the order must follow that enum.
    static const char* kinds[] = {"message", "input", "open", "save", "form"};
    QString out;
    for (const Asked& a : m_asked) {
        out += QStringLiteral("%1 [%2] %3\n").arg(kinds[a.kind], a.title, a.text);
    }
    return out;
}

template <class T>
std::optional<T> ScriptedDialogs::next(const Asked& asked) {
    // Recorded before any check, so the transcript also shows questions that had no fitting
    // answer.
    m_asked.append(asked);
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << asked.title.toStdString() << " / "
                      << asked.text.toStdString();
        return std::nullopt;
    }
    Answer a = std::move(m_script.front());
    // An answer of the wrong kind is used up too: the next question meets the one after it.
    m_script.pop_front();
    if (!std::holds_alternative<T>(a)) {
        ADD_FAILURE() << "scripted answer of the wrong kind for: " << asked.title.toStdString()
                      << " / " << asked.text.toStdString();
        return std::nullopt;
    }
    return std::get<T>(std::move(a));
}

QMessageBox::StandardButton ScriptedDialogs::message(QWidget*, const MessageRequest& r) {
    const auto b = next<QMessageBox::StandardButton>(
        {Asked::Message, r.title, r.text, r.buttons, r.defaultButton, r.icon});
    if (!b) {
        return r.buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    }
    EXPECT_TRUE(r.buttons.testFlag(*b))
        << "scripted button not offered by: " << r.text.toStdString();
    return *b;
}

std::optional<QString> ScriptedDialogs::input(QWidget*, const InputRequest& r) {
    const auto t = next<std::optional<QString>>({Asked::Input, r.title, r.label, {}});
    // The outer optional tells whether an answer was found, the inner one whether it was a text or
    // Cancel; both empty cases reach the caller as Cancel.
    return t ? *t : std::nullopt;
}

QString ScriptedDialogs::openFile(QWidget*, const FileRequest& r) {
    const auto t = next<std::optional<QString>>({Asked::OpenFile, r.title, r.filter, {}});
    return t && *t ? **t : QString();
}

QString ScriptedDialogs::saveFile(QWidget*, const FileRequest& r) {
    const auto t = next<std::optional<QString>>({Asked::SaveFile, r.title, r.filter, {}});
    return t && *t ? **t : QString();
}

int ScriptedDialogs::execForm(QDialog& form) {
    const auto f = next<FormScript>({Asked::Form, form.windowTitle(), form.objectName(), {}});
    if (!f) {
        return QDialog::Rejected;
    }
    // Every form a test opens is checked for two of its controls sharing an Alt key.
    const QStringList conflits = ConflitsMnemoniques(&form);
    EXPECT_TRUE(conflits.isEmpty())
        << form.objectName().toStdString() << ": " << conflits.join(u'\n').toStdString();
    // The script's own return value stands for the result of running the form.
    return (*f)(form);
}

} // namespace qtest
