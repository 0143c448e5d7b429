/*
 * Runs the folder, bounded-read and copy helpers against real temporary folders and files. The
 * folder answers depend on process-wide state, namely environment variables and the recorded
 * program folder, so the tests set that state through scope guards before calling a helper. Guards
 * are declared after the temporary folder whose path they use, so they are undone before that
 * folder is deleted.
 */
#include "TestDirs.h"
#include "UCVFichiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets or unsets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // The old value and its presence are read in the initializer list, before the body changes the
    // variable. A null valeur means the variable must be absent during the test, which is not the
    // same as being set to an empty text.
    ScopedEnv(const char* nom, const QString* valeur)
        : m_nom(nom), m_avant(qgetenv(nom)), m_avait(qEnvironmentVariableIsSet(nom)) {
        if (valeur != nullptr) {
            qputenv(nom, valeur->toLocal8Bit());
        } else {
            qunsetenv(nom);
        }
    }
    ~ScopedEnv() {
        if (m_avait) {
            qputenv(m_nom, m_avant);
        } else {
            qunsetenv(m_nom);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* m_nom;
    QByteArray m_avant;
    // qgetenv gives an empty array both for an unset variable and for an empty one; this flag
    // tells the destructor which of the two to restore.
    bool m_avait;
};

// Records a program folder for one test and forgets it afterwards.
class ScopedProgramme {
public:
    explicit ScopedProgramme(const QString& dossier) { DefinirDossierProgramme(dossier); }
    // An earlier folder is not put back, so two of these must not be nested in one test.
    ~ScopedProgramme() { DefinirDossierProgramme(QString()); }
};

TEST(Fichiers, ProgramFolderHasNoFinalSeparator) {
    QTemporaryDir dir;
    ScopedProgramme programme(dir.path() + "/");
    EXPECT_EQ(DossierProgramme(), QDir::cleanPath(dir.path()));
}

TEST(Fichiers, DataFolderFromQordaHomeIsCreated) {
    QTemporaryDir dir;
    // Neither a nor b exists yet, so the call has to create the whole chain, and the final slash
    // must not appear in the answer.
    const QString home = dir.path() + "/a/b/";
    ScopedEnv env("QORDA_HOME", &home);
    EXPECT_EQ(DossierDonnees(), dir.path() + "/a/b");
    EXPECT_TRUE(QFileInfo(dir.path() + "/a/b").isDir());
    EXPECT_EQ(DossierWindows(), dir.path() + "/a/b/config");
    EXPECT_TRUE(QFileInfo(DossierWindows()).isDir());
}

TEST(Fichiers, DataFolderIsTheProgramFolderWhenWritable) {
    QTemporaryDir dir;
    // A value inherited from the shell could decide the data folder, as in the test above, so it
    // is removed first.
    ScopedEnv env("QORDA_HOME", nullptr);
    ScopedProgramme programme(dir.path());
    EXPECT_EQ(DossierDonnees(), QDir::cleanPath(dir.path()));
}

TEST(Fichiers, DataFolderFallsBackToUserDataFolder) {
    QTemporaryDir dir;
    const QString xdg = dir.path() + "/share";
    ScopedEnv home("QORDA_HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", &xdg);
    // This folder does not exist and so cannot hold data. The answer must then come from
    // XDG_DATA_HOME with Qorda appended, and that folder must be created too.
    ScopedProgramme programme(dir.path() + "/no/such/program/folder");
    EXPECT_EQ(DossierDonnees(), xdg + "/Qorda");
    EXPECT_TRUE(QFileInfo(xdg + "/Qorda").isDir());
}

TEST(Fichiers, InstallationDataBesideTheProgramOrInTheSharedFolder) {
    QTemporaryDir dir;
    const QString portable = dir.path() + "/portable";
    QDir().mkpath(portable);
    // The presence of fc.new is what makes a program folder its own data folder. Without it the
    // answer is ../share/qorda, so /usr/bin leads to /usr/share/qorda, even though the test
    // creates no such folder.
    qtest::writeFile(portable + "/fc.new", "template");
    QDir().mkpath(dir.path() + "/usr/bin");
    const struct {
        const char* name;
        QString executable;
        QString donnees;
    } cases[] = {
        {"template beside the program", portable, portable},
        {"with a final separator", portable + "/", portable},
        {"installed under a prefix", dir.path() + "/usr/bin", dir.path() + "/usr/share/qorda"},
        {"unknown folder", dir.path() + "/none/bin", dir.path() + "/none/share/qorda"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DossierInstallation(c.executable), c.donnees);
    }
}

// The installed data folder of this very program, made for one test when missing.
class ScopedInstalledFolder {
public:
    ScopedInstalledFolder() {
        const QString top = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share");
        path = top + "/qorda";
        // Notes the topmost folder that is missing, and must do so before mkpath creates it. If
        // share is missing, share itself is noted; if only qorda is missing, just qorda; if both
        // exist, nothing, so that cleanup leaves a real installation alone.
        m_created = !QFileInfo::exists(top) ? top : !QFileInfo::exists(path) ? path : QString();
        QDir().mkpath(path);
    }
    ~ScopedInstalledFolder() {
        // QDir takes an empty path as the current folder, so without this check the removal would
        // hit the working directory.
        if (!m_created.isEmpty()) {
            QDir(m_created).removeRecursively();
        }
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // needs it.
    ScopedInstalledFolder(const ScopedInstalledFolder&) = delete;
    ScopedInstalledFolder& operator=(const ScopedInstalledFolder&) = delete;
    QString path;

private:
    QString m_created;
};

TEST(Fichiers, AnInstalledDataFolderIsNeverWrittenEvenWhenWritable) {
    // As root every folder is writable: the installed one must still be left alone.
    ScopedInstalledFolder installe;
    // If the folder were not writable, the fallback to the user folder would happen for that
    // reason alone and the test would prove nothing.
    ASSERT_TRUE(QFileInfo(installe.path).isWritable());
    QTemporaryDir dir;
    const QString xdg = dir.path() + "/share";
    ScopedEnv home("QORDA_HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", &xdg);
    ScopedProgramme programme(installe.path);
    EXPECT_EQ(DossierDonnees(), xdg + "/Qorda");
}

// A bounded read gives the whole of a small file, one byte past the bound of a larger one, and
// stops on a device that never ends.
TEST(Fichiers, LectureBornee) {
    QTemporaryDir dir;
    const QString petit = dir.filePath("petit");
    const QString grand = dir.filePath("grand");
    qtest::writeFile(petit, "abc");
    qtest::writeFile(grand, QByteArray(300000, 'x'));
    // The expected size is the smaller of the file size and maximum + 1. Three bytes read with a
    // bound of 2 give 3, while 300000 bytes with a bound of 100000 give 100001. The extra byte
    // lets a caller tell a file that is too large from one that fits exactly.
    const struct {
        QString chemin;
        qint64 maximum;
        qsizetype attendu;
    } cas[] = {{petit, 100, 3},         {petit, 3, 3},           {petit, 2, 3},
               {grand, 100000, 100001}, {grand, 300000, 300000}, {"/dev/zero", 70000, 70001}};
    for (const auto& c : cas) {
        QFile f(c.chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.chemin.toStdString();
        EXPECT_EQ(LireAuPlus(f, c.maximum).size(), c.attendu)
            << c.chemin.toStdString() << " " << c.maximum;
    }
}

TEST(Fichiers, ClearingReadOnly) {
    qtest::ScopedHome home;
    const QString fichier = home.file("ro.txt");
    qtest::writeFile(fichier, "x");
    QFile::setPermissions(fichier, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    OterAttributs(fichier);
    EXPECT_TRUE(QFile::permissions(fichier) & QFileDevice::WriteOwner);
    EXPECT_TRUE(QFile::permissions(fichier) & QFileDevice::ReadOwner);

    // A missing file must be tolerated and must not be created by the call.
    OterAttributs(home.file("missing.txt"));
    EXPECT_FALSE(QFileInfo::exists(home.file("missing.txt")));
}

TEST(Fichiers, CopyOverwritesEvenReadOnlyTarget) {
    qtest::ScopedHome home;
    qtest::writeFile(home.file("src"), "new content");
    qtest::writeFile(home.file("dst"), "old");
    // The copy has to get past the read-only mode of the target and leave it writable by its owner
    // afterwards.
    QFile::setPermissions(home.file("dst"), QFileDevice::ReadOwner);
    EXPECT_TRUE(CopierFichier(home.file("src"), home.file("dst")));
    EXPECT_EQ(qtest::fileBytes(home.file("dst")), "new content");
    EXPECT_TRUE(QFile::permissions(home.file("dst")) & QFileDevice::WriteOwner);

    EXPECT_TRUE(CopierFichier(home.file("src"), home.file("fresh")));
    EXPECT_EQ(qtest::fileBytes(home.file("fresh")), "new content");
}

TEST(Fichiers, FailedCopyKeepsTarget) {
    qtest::ScopedHome home;
    qtest::writeFile(home.file("dst"), "precious");
    // The source is missing, so the old target must survive: it may not be lost before the copy is
    // known to work.
    EXPECT_FALSE(CopierFichier(home.file("no-such-source"), home.file("dst")));
    EXPECT_EQ(qtest::fileBytes(home.file("dst")), "precious");
    qtest::writeFile(home.file("src"), "x");
    // The parent folders of the target are not created; the copy just reports failure.
    EXPECT_FALSE(CopierFichier(home.file("src"), home.file("no/such/folder/dst")));
}

} // namespace
