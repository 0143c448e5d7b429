/*
 * Helps runner tests check a run from outside: it parses the tab-separated record file, stands in
 * for the user on dialogs, and redirects two environment variables. A ScopedRunEnvironment has to
 * exist before the run starts, since its constructor sets TMPDIR and RUNNER_TEST_RECORD.
 * Afterwards recordPath() can be passed to ReadPlayerRecord, and leftInTempBase() shows what
 * remains.
 */
#include "RunnerTestKit.h"

#include "PackageBuilder.h"
#include "TestDirs.h"

#include <QCoreApplication>
#include <QDialog>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace runnertest {

PlayerRecord ReadPlayerRecord(const std::string& path) {
    PlayerRecord record;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return record;
    }
    record.found = true;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        std::getline(fields, kind, '\t');
        std::string rest;
        // Takes all after the first tab, so an argument that itself contains tabs stays whole.
        std::getline(fields, rest);
        if (kind == "pid") {
            record.pid = std::stoll(rest);
        } else if (kind == "arg") {
            record.args.push_back(rest);
        } else if (kind == "list") {
            record.list = rest;
        } else if (kind == "file") {
            std::istringstream parts(rest);
            std::string name, size, mode;
            std::getline(parts, name, '\t');
            std::getline(parts, size, '\t');
            std::getline(parts, mode, '\t');
            // "file", "a.avi", "2000", "x" joined by tabs gives files["a.avi"] = {2000, true}. A
            // size that is not a number makes std::stoll throw.
            record.files[name] = FileSeen{std::stoll(size), mode == "x"};
        }
    }
    return record;
}

std::string TestPlayerBytes() {
    return pkgtest::ReadFileBytes((qtest::binDir() + "/runner_test_player").toStdString());
}

std::string RunnerProgram() {
    return (qtest::binDir() + "/vidorashow").toStdString();
}

int ScriptedRunnerUi::ExecDialog(QDialog& dialog) {
    ++dialogsRun;
    // A handler that merely hides the form leaves this result in place, so that counts as Cancel.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QCoreApplication::processEvents();
    if (onDialog) {
        onDialog(dialog);
    }
    if (dialog.isVisible()) {
        dialog.reject();
    }
    return dialog.result();
}

void ScriptedRunnerUi::ProcessEvents() {
    QCoreApplication::processEvents();
    if (onProcessEvents) {
        onProcessEvents();
    }
}

// The flags are kept because qgetenv returns an empty array for both unset and empty variables.
// m_root is created before the body changes TMPDIR, so it lies outside the new folder.
ScopedRunEnvironment::ScopedRunEnvironment()
    : m_oldTmp(qgetenv("TMPDIR")), m_oldRecord(qgetenv("RUNNER_TEST_RECORD")),
      m_hadTmp(qEnvironmentVariableIsSet("TMPDIR")),
      m_hadRecord(qEnvironmentVariableIsSet("RUNNER_TEST_RECORD")) {
    std::filesystem::create_directories(tempBase());
    qputenv("TMPDIR", QByteArray::fromStdString(tempBase()));
    qputenv("RUNNER_TEST_RECORD", QByteArray::fromStdString(recordPath()));
}

ScopedRunEnvironment::~ScopedRunEnvironment() {
    if (m_hadTmp) {
        qputenv("TMPDIR", m_oldTmp);
    } else {
        qunsetenv("TMPDIR");
    }
    if (m_hadRecord) {
        qputenv("RUNNER_TEST_RECORD", m_oldRecord);
    } else {
        qunsetenv("RUNNER_TEST_RECORD");
    }
}

std::string ScopedRunEnvironment::tempBase() const {
    return file("tmp");
}

std::string ScopedRunEnvironment::recordPath() const {
    return file("player-record.txt");
}

std::string ScopedRunEnvironment::file(const std::string& name) const {
    return m_root.filePath(QString::fromStdString(name)).toStdString();
}

// Lists top-level names only; a leftover folder counts as one entry.
std::set<std::string> ScopedRunEnvironment::leftInTempBase() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tempBase())) {
        names.insert(e.path().filename().string());
    }
    return names;
}

} // namespace runnertest
