#include "CliCommand.h"

#include <QApplication>
#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace cli {

static QList<Command>& registry() {
    // Created on first use, so a registration made during static initialisation finds the list
    // ready whatever the order of the source files.
    static QList<Command> list;
    return list;
}

void registerCommand(const Command& command) {
    registry().append(command);
}
const QList<Command>& commands() {
    return registry();
}

static void printHelp(QTextStream& s) {
    s << "Usage: qorda-cli COMMAND [ARGS]\n\nCommands:\n";
    for (const Command& c : commands()) {
        s << "  " << c.usage << "\n";
    }
    s.flush();
}

} // namespace cli

int main(int argc, char** argv) {
    // Every SQLite allocation would otherwise take one process-wide lock to count memory that
    // nothing here reads; the page check's thread and the command's own reading then wait on
    // each other. Set before the library starts.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // Printed documents lay out text with fonts: they need a GUI application, which runs
    // without a display on the offscreen platform.
    const bool imprimer = argc > 1 && qstrcmp(argv[1], "print") == 0;
    if (imprimer && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QCoreApplication> app;
    if (imprimer) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        cli::printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? cli::BadInput : cli::Ok;
    }
    const QString name = args.takeFirst();
    for (const cli::Command& c : cli::commands()) {
        if (name == QLatin1String(c.name)) {
            cli::Io io{out, err};
            const int rc = c.run(args, io);
            out.flush();
            err.flush();
            if (imprimer && !args.contains(QLatin1String("--enregistrer"))) {
                // The document is on the disk and the file was only read: tearing down the
                // fonts and the platform would only delay the exit.
                std::fflush(nullptr);
                std::_Exit(rc);
            }
            return rc;
        }
    }
    err << "qorda-cli: unknown command \"" << name << "\" (see qorda-cli --help)\n";
    return cli::BadInput;
}
