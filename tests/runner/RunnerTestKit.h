#pragma once

// What the runner's tests share: the record of the test player, a scripted IRunnerUi and a
// private temporary folder for the run.

#include "IRunnerUi.h"

#include <QWidget>

#include <QTemporaryDir>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace runnertest {

struct FileSeen {
    long long size = 0;
    bool executable = false;
    bool operator==(const FileSeen&) const = default;
};

// What the test player wrote; `found` is false when it never ran.
struct PlayerRecord {
    bool found = false;
    long long pid = 0;
    std::vector<std::string> args;
    std::string list;
    std::map<std::string, FileSeen> files;
};

PlayerRecord ReadPlayerRecord(const std::string& path);

// The bytes of the built test player (the player entry of test packages).
std::string TestPlayerBytes();
// The built runner program.
std::string RunnerProgram();

struct ShownMessage {
    QWidget* parent;
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

class ScriptedRunnerUi : public IRunnerUi {
public:
    void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                     const QString& text) override {
        // A box over a hidden window would sit wherever that window last was.
        parentHiddenAtMessage = parentHiddenAtMessage || (parent && !parent->isVisible());
        messages.push_back({parent, icon, title, text});
    }
    int ExecDialog(QDialog& dialog) override;
    void ProcessEvents() override;

    std::vector<ShownMessage> messages;
    // Plays the user on a shown form; the form's result is returned. Unset: Cancel.
    std::function<void(QDialog&)> onDialog;
    // Called on every drain of the event queue during extraction.
    std::function<void()> onProcessEvents;
    int dialogsRun = 0;
    bool parentHiddenAtMessage = false;
};

// Points TMPDIR and RUNNER_TEST_RECORD at private places while it lives.
class ScopedRunEnvironment {
public:
    ScopedRunEnvironment();
    ~ScopedRunEnvironment();
    ScopedRunEnvironment(const ScopedRunEnvironment&) = delete;
    ScopedRunEnvironment& operator=(const ScopedRunEnvironment&) = delete;

    std::string tempBase() const; // what the runner sees as the temporary folder
    std::string recordPath() const;
    std::string file(const std::string& name) const; // beside, not inside, the temporary folder
    std::set<std::string> leftInTempBase() const;

private:
    QTemporaryDir m_root;
    QByteArray m_oldTmp, m_oldRecord;
    bool m_hadTmp, m_hadRecord;
};

} // namespace runnertest
