#pragma once

#include <QString>
#include <QTemporaryDir>

namespace qtest {

// A private data folder for one test: QORDA_HOME points at it while the object lives.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// The folder holding the built programs and installation data (bin/).
QString binDir();
// The empty management file the build makes, that test files are copied from.
QString templateFile();

// The bytes of a file, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString& path);
// Writes a file whole; fails the running test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace qtest
