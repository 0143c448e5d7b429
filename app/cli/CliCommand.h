#pragma once

#include <QStringList>
#include <QTextStream>

namespace cli {

// The streams a command writes to; tests run commands in-process with string streams.
struct Io {
    QTextStream& out;
    QTextStream& err;
};

// Exit codes shared by every command. A management file that cannot be used gives the code of
// its state (see CodeEtat), whatever the command.
enum Exit {
    Ok = 0,
    Failure = 1,
    BadInput = 2,
    NotManagementFile = 3, // missing, folder, unreadable, empty, another kind of file
    Damaged = 4,           // SQLite's checks find damage
    Locked = 5,            // another program holds it, or replaced it while in use
    AccessFile = 6,        // an Access file of the earlier program, to be converted first
    ChangedOutside = 7     // a closed month or the journal no longer matches its fingerprint
};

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
