// The runner as users start it: the built vidorashow with a payload appended, run as its own
// process, headless.

#include "PackageBuilder.h"
#include "PackageFormat.h"
#include "RunnerTestKit.h"

#include <QProcess>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

using namespace runnertest;
using pkgtest::PackageContents;

namespace {

class RunnerProcessTest : public ::testing::Test {
protected:
    // vidorashow followed by the payload, the test player as the last entry.
    std::string writeSelfPlayingPackage(PackageContents contents) {
        contents.runnerImage = pkgtest::ReadFileBytes(RunnerProgram());
        EXPECT_FALSE(contents.runnerImage.empty());
        contents.entries.emplace_back("vidoraplayer", TestPlayerBytes());
        const std::string path = env.file("My Show.run"); // a blank in the path on purpose
        pkgtest::WritePackage(path, contents);
        return path;
    }

    void start(const std::string& package, const QProcessEnvironment& extra = {},
               QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        // Else Qt makes its runtime folder under TMPDIR, which must end empty.
        const std::string runtime = env.file("runtime");
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        e.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
        e.insert(extra);
        process.setProcessEnvironment(e);
        process.setProcessChannelMode(channels);
        process.start(QString::fromStdString(package), {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    void finish() {
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    }

    // The list path's folder is a fresh _Temp folder under the private TMPDIR.
    void expectListInFreshFolder(const PlayerRecord& rec) {
        ASSERT_FALSE(rec.args.empty());
        const std::filesystem::path list = rec.args[0];
        EXPECT_EQ(list.filename(), "FileList.txt");
        EXPECT_EQ(list.parent_path().parent_path(), std::filesystem::path(env.tempBase()));
        EXPECT_EQ(list.parent_path().filename().string().rfind("_Temp", 0), 0u) << list;
    }

    ScopedRunEnvironment env;
    QProcess process;
};

TEST_F(RunnerProcessTest, AllExtractedPackagePassesItsSwitchesAndLeavesNothing) {
    PackageContents contents;
    contents.entries = {{"A.avi", std::string(40000, 'A')}, {"B.avi", std::string(20000, 'B')}};
    contents.playerFlags = 0x1A;
    contents.packageFlags = PK_ALL_EXTRACTED;
    contents.playCount = 1;
    contents.delay = 3;
    start(writeSelfPlayingPackage(contents));
    finish();
    EXPECT_EQ(process.exitCode(), 0);

    const PlayerRecord rec = ReadPlayerRecord(env.recordPath());
    ASSERT_TRUE(rec.found);
    expectListInFreshFolder(rec);
    EXPECT_EQ(std::vector<std::string>(rec.args.begin() + 1, rec.args.end()),
              (std::vector<std::string>{"-p", "-r", "-f", "-g", "-t", "1", "-d", "3"}));
    EXPECT_EQ(rec.list, "B.avi|A.avi||");
    EXPECT_EQ(rec.files.size(), 4u);
    EXPECT_TRUE(rec.files.at("vidoraplayer").executable);
    EXPECT_TRUE(env.leftInTempBase().empty());
}

TEST_F(RunnerProcessTest, ThumbnailPackageHandsItsOwnPathToThePlayer) {
    PackageContents contents;
    contents.entries = {{"v0.avi", std::string(30000, '0')},
                        {"v1.avi", std::string(30000, '1')},
                        {"v0.bmp", std::string(500, '2')},
                        {"v1.bmp", std::string(500, '3')}};
    contents.playerFlags = PF_AUTOPLAY;
    const std::string package = writeSelfPlayingPackage(contents);
    QProcessEnvironment extra;
    extra.insert("RUNNER_TEST_PLAYER_EXTRACT", "0");
    start(package, extra);
    finish();
    EXPECT_EQ(process.exitCode(), 0);

    const PlayerRecord rec = ReadPlayerRecord(env.recordPath());
    ASSERT_TRUE(rec.found);
    expectListInFreshFolder(rec);
    EXPECT_EQ(std::vector<std::string>(rec.args.begin() + 1, rec.args.end()),
              (std::vector<std::string>{"-p", "-n", package, "-t", "0", "-d", "0"}));
    EXPECT_EQ(rec.list, "v1.avi|v0.avi||");
    // The player found entry 0 through -n; the runner deleted it with the rest.
    EXPECT_EQ(rec.files.at("v0.avi").size, 30000);
    EXPECT_TRUE(env.leftInTempBase().empty());
}

TEST_F(RunnerProcessTest, StoppingTheRunnerEndsThePlayerAndCleansUp) {
    PackageContents contents;
    contents.entries = {{"A.avi", std::string(1000, 'A')}};
    contents.packageFlags = PK_ALL_EXTRACTED;
    QProcessEnvironment extra;
    extra.insert("RUNNER_TEST_PLAYER_WAIT", "1");
    start(writeSelfPlayingPackage(contents), extra);

    PlayerRecord rec;
    for (int i = 0; i < 300 && !rec.found; ++i) {
        QThread::msleep(100);
        rec = ReadPlayerRecord(env.recordPath());
    }
    ASSERT_TRUE(rec.found) << "the player never ran";
    ASSERT_FALSE(env.leftInTempBase().empty());

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    finish();
    errno = 0;
    EXPECT_EQ(::kill(static_cast<pid_t>(rec.pid), 0), -1) << "the player outlived the runner";
    EXPECT_EQ(errno, ESRCH);
    EXPECT_TRUE(env.leftInTempBase().empty());
}

// Started by a double click, the runner without a payload says why on standard error and waits
// in its message box for the user; told to stop, it ends with 1 and leaves nothing.
TEST_F(RunnerProcessTest, RunnerWithoutPayloadSaysWhyAndLeavesNoFolder) {
    start(RunnerProgram(), {}, QProcess::SeparateChannels);
    QByteArray err;
    for (int i = 0; i < 300 && !err.contains("is not a readable package"); ++i) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    ASSERT_TRUE(err.contains("vidorashow: ")) << err.toStdString();
    EXPECT_TRUE(err.contains("is not a readable package")) << err.toStdString();
    // The message box holds the program until it is answered.
    EXPECT_FALSE(process.waitForFinished(500));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    finish();
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_FALSE(ReadPlayerRecord(env.recordPath()).found);
    EXPECT_TRUE(env.leftInTempBase().empty());
}

} // namespace
