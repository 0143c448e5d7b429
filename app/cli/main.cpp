/*
 * Runs one command of the console program: main picks the application type, looks up the first
 * argument among the registered commands and returns that command's exit code. Commands enter the
 * list through registerCommand, which must happen before main searches it.
 */
#include "CliCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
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
    // Printed documents lay out text with fonts, which needs a GUI application; no display is
    // needed for it.
    const bool imprime = argc > 1 && std::strcmp(argv[1], "print") == 0;
    // The platform is read when the GUI application is constructed, so it must be set before that;
    // a value the user already chose is kept.
    if (imprime && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QCoreApplication> application =
        imprime ? std::make_unique<QGuiApplication>(argc, argv)
                : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        // Help that was asked for is a normal result on the output stream; a missing command is an
        // error, told on the error stream.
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
            return rc;
        }
    }
    err << "qorda-cli: unknown command \"" << name << "\" (see qorda-cli --help)\n";
    return cli::BadInput;
}
