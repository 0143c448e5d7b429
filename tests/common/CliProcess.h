#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qtest {

// One run of the built qorda-cli: its exit code (-1 when it did not run to its end or crashed)
// and what it wrote, as text.
struct CliResult {
    int code = -1;
    QString out;
    QString err;
};

struct CliOptions {
    // Written to its standard input, which is closed after it: a command that reads a password
    // ends instead of waiting.
    QByteArray input;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// Runs qorda-cli as a user does; a run that does not start or end in two minutes fails the
// running test.
CliResult runCli(const QStringList& args, const CliOptions& options = {});

} // namespace qtest
