// The runner with the real player on a package of real recordings, one of them damaged, played
// unattended: the player names it without a box, skips it and plays the others to the end.

#include "CVidoraExtractorDlg.h"
#include "PackageBuilder.h"
#include "PackageFormat.h"
#include "RunnerTestKit.h"
#include "TestDirs.h"
#include "TestMedia.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace runnertest;
using pkgtest::PackageContents;

namespace {

// Sets environment variables for its lifetime.
class ScopedEnv {
public:
    // Keeps the pointer, not a copy, so the name must outlive the object; string literals do. The
    // old value is read in the initializers, before qputenv replaces it.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(RunnerWithPlayer, DamagedRecordingIsNamedAndThePlayerPlaysTheOthers) {
    QTemporaryDir media; // made before the run's private TMPDIR takes over
    ASSERT_TRUE(media.isValid());
    ScopedRunEnvironment env;
    PackageContents contents;
    // This order fixes the entry indexes: first.avi 0, broken.avi 1, last.avi 2.
    for (const char* name : {"first.avi", "broken.avi", "last.avi"}) {
        const QString path = media.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(playertest::MakeAvi(path, {"-c:v", "mjpeg"}, 1.0));
        contents.entries.emplace_back(name, pkgtest::ReadFileBytes(path.toStdString()));
    }
    // Cuts broken.avi alone. Reordering the names above would damage another recording and break
    // the expected messages.
    contents.entries[1].cutStreamTo = 2000;
    // Appended after the recordings, so their indexes stay 0 to 2.
    contents.entries.emplace_back(
        "vidoraplayer",
        pkgtest::ReadFileBytes((qtest::binDir() + QStringLiteral("/vidoraplayer")).toStdString()));
    contents.packageFlags = PK_ALL_EXTRACTED;
    // Plays the list once and closes itself.
    contents.playerFlags = PF_AUTOPLAY | PF_EXIT_AFTER_COUNT;
    contents.playCount = 1;
    // Lies beside the temporary folder, so the leftover check at the end does not count it.
    const std::string package = env.file("show.run");
    pkgtest::WritePackage(package, contents);

    const QString runtime = QString::fromStdString(env.file("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // XDG_RUNTIME_DIR is required to be accessible to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.toUtf8());
    const ScopedEnv backend("QT_MEDIA_BACKEND", "gstreamer");
    const ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    // Enables the player's info lines, which the order checks below search for.
    const ScopedEnv log("QT_LOGGING_RULES", "vidora.player.info=true");

    ScriptedRunnerUi ui;
    ::testing::internal::CaptureStderr();
    CVidoraExtractorDlg dialog(package, ui);
    const CVidoraExtractorDlg::Outcome outcome = dialog.Run();
    // Capture ends before the first assertion on the outcome, so a failure can print the log and
    // does not leave stderr captured.
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(outcome, CVidoraExtractorDlg::Outcome::PlayerEnded) << err;

    EXPECT_TRUE(ui.messages.empty()) << "nothing may wait for a click";
    EXPECT_NE(err.find("vidorashow: the recording broken.avi is damaged"), std::string::npos)
        << err;
    EXPECT_NE(err.find("vidoraplayer: The recording broken.avi is damaged and cannot be played."),
              std::string::npos)
        << err;

    // The player's own log: the two good recordings opened and ran to their end, in play order.
    const std::string folder = dialog.TempFolder().toStdString();
    // Gives the offset of the first match in the log; comparing offsets compares the order in
    // which lines were written.
    const auto at = [&](const std::string& line) { return err.find(line); };
    // Play positions run opposite to package order here: 0 is last.avi and 2 is first.avi, while
    // the damaged one is 1 either way.
    const std::size_t openedLast = at("opened 0 " + folder + "last.avi");
    const std::size_t endedLast = at("ended 0 at");
    const std::size_t openedFirst = at("opened 2 " + folder + "first.avi");
    const std::size_t endedFirst = at("ended 2 at");
    // These must come before the comparisons: npos is the largest size_t, so a missing "ended"
    // line would otherwise pass EXPECT_LT as the later one.
    ASSERT_NE(openedLast, std::string::npos) << err;
    ASSERT_NE(endedLast, std::string::npos) << err;
    ASSERT_NE(openedFirst, std::string::npos) << err;
    ASSERT_NE(endedFirst, std::string::npos) << err;
    EXPECT_LT(openedLast, endedLast);
    EXPECT_LT(endedLast, openedFirst);
    EXPECT_LT(openedFirst, endedFirst);
    EXPECT_EQ(err.find("opened 1"), std::string::npos) << "the damaged one was opened";
    // Searching from one past the first match finds only a second opening, which would mean the
    // list was repeated.
    EXPECT_EQ(err.find("opened 0", openedLast + 1), std::string::npos) << "played again";
    // The dialog is still alive here, so the temporary folder must already be empty once Run()
    // returns, without waiting for the destructor.
    const std::set<std::string> left = env.leftInTempBase();
    EXPECT_TRUE(left.empty()) << (left.empty() ? std::string() : *left.begin());
}

} // namespace
