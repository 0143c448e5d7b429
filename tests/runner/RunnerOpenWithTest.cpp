// The installed runner started by the desktop on a package file ("open with"): it plays the file
// it was given, not its own program file.

#include "PackageBuilder.h"
#include "PackageFormat.h"
#include "RunnerTestKit.h"

#include <QDir>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>

using namespace runnertest;

namespace {

struct OpenWithCase {
    const char* name;
    bool relative;
};

TEST(RunnerOpenWith, PlaysThePackageItIsGiven) {
    for (const OpenWithCase c : {OpenWithCase{"absolute path", false}, {"relative path", true}}) {
        SCOPED_TRACE(c.name);
        ScopedRunEnvironment env;
        pkgtest::PackageContents contents;
        // Not executable, and not a runner at its front: only the payload counts.
        contents.runnerImage = "DOWNLOADED";
        contents.entries = {{"v0.avi", std::string(3000, '0')},
                            {"v0.bmp", std::string(50, '1')},
                            {"vidoraplayer", TestPlayerBytes()}};
        const std::string package = env.file("Cours 1.vidora");
        pkgtest::WritePackage(package, contents);
        const std::filesystem::path packagePath(package);

        QProcess process;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("RUNNER_TEST_PLAYER_EXTRACT", "0");
        // Else Qt makes its runtime folder under TMPDIR, which must end empty.
        const std::string runtime = env.file("runtime");
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        e.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
        process.setProcessEnvironment(e);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setWorkingDirectory(QString::fromStdString(packagePath.parent_path().string()));
        const std::string argument = c.relative ? packagePath.filename().string() : package;
        process.start(QString::fromStdString(RunnerProgram()), {QString::fromStdString(argument)});
        ASSERT_TRUE(process.waitForStarted(10000));
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);

        const PlayerRecord rec = ReadPlayerRecord(env.recordPath());
        ASSERT_TRUE(rec.found);
        EXPECT_EQ(rec.list, "v0.avi||");
        // The player extracts further videos from the same file, found from any folder.
        EXPECT_EQ(std::vector<std::string>(rec.args.begin() + 1, rec.args.end()),
                  (std::vector<std::string>{"-n", package, "-t", "0", "-d", "0"}));
        EXPECT_TRUE(env.leftInTempBase().empty());
    }
}

} // namespace
