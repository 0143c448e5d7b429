#include "TestDirs.h"

#include <QCoreApplication>

namespace qtest {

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

} // namespace qtest
