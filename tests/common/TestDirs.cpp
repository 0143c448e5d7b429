/*
 * Gives tests a private data folder, the paths of the built files and simple whole-file access.
 * The folder works through the QORDA_HOME variable of the whole process, so scopes must end in the
 * reverse order of their creation.
 */
#include "TestDirs.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace qtest {

// qgetenv gives an empty value both for an unset variable and for an empty one; the flag keeps the
// two apart for the destructor.
ScopedHome::ScopedHome()
    : m_previous(qgetenv("QORDA_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("QORDA_HOME")) {
    qputenv("QORDA_HOME", m_dir.path().toLocal8Bit());
}

ScopedHome::~ScopedHome() {
    if (m_hadPrevious) {
        qputenv("QORDA_HOME", m_previous);
    } else {
        qunsetenv("QORDA_HOME");
    }
}

QString binDir() {
    const QString fromEnv = qEnvironmentVariable("QORDA_TEST_BIN");
    return fromEnv.isEmpty() ? QCoreApplication::applicationDirPath() : fromEnv;
}

QString templateFile() {
    return binDir() + QStringLiteral("/fc.new");
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT leaves this function only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

} // namespace qtest
