#pragma once

#include <QStringList>
#include <QTextStream>

namespace cli {

// The streams a command writes to; tests run commands in-process with string streams.
struct Io {
    QTextStream& out;
    QTextStream& err;
};

// Exit codes shared by every command.
enum Exit { Ok = 0, Failure = 1, BadInput = 2 };

// One sub-command of qorda-cli: its name, a one-line usage, and its body.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& args, Io& io);
};

// Each command file registers itself with a static Registrar.
void registerCommand(const Command& command);
const QList<Command>& commands();

struct Registrar {
    explicit Registrar(const Command& command) { registerCommand(command); }
};

} // namespace cli
