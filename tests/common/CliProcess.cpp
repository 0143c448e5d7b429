/*
 * Starts the program, feeds it its whole input, waits for its end and collects what it wrote. Each
 * failure to start or finish is reported to the running test and returns a result whose code is
 * still -1.
 */
#include "CliProcess.h"

#include "TestDirs.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace qtest {

CliResult runCli(const QStringList& args, const CliOptions& options) {
    QProcess p;
    p.setProcessEnvironment(options.environment);
    p.start(binDir() + QStringLiteral("/qorda-cli"), args);
    CliResult r;
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "qorda-cli did not start: " << p.errorString().toStdString();
        return r;
    }
    p.write(options.input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        ADD_FAILURE() << "qorda-cli did not end: " << args.join(' ').toStdString();
        p.kill();
        // Waits for the killed process to be gone before its QProcess is destroyed.
        p.waitForFinished();
        return r;
    }
    // After a crash exitCode() means nothing, so -1 is given instead.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace qtest
