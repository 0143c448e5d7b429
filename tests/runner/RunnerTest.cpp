/*
 * Runs the extraction dialog inside the test process on packages built for each case, then checks
 * what the player was handed, what the user was shown and what is left on disk. The fixture writes
 * a package, drives the dialog through a scripted user interface and samples its labels, bar and
 * temporary folder whenever it processes events. The started player is a recording program, so its
 * arguments, list and files are read back from its record once the run is over. Samples and record
 * outlive a single run, so a test that runs several packages must reset whatever it judges. The
 * last tests call helper functions directly.
 */
#include "CPasswordDLG.h"
#include "CSelfExtractor.h"
#include "CVidoraExtractorDlg.h"
#include "PackageBuilder.h"
#include "PlayerCommand.h"
#include "RunnerTestKit.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace runnertest;
using pkgtest::BuilderEntry;
using pkgtest::PackageContents;
using Outcome = CVidoraExtractorDlg::Outcome;

namespace {

// Gives the same bytes for the same size and seed. The i * 31 term repeats every 256 bytes, and i
// >> 9 shifts the pattern by one after each 512, so the blocks are not all alike. With seed 'a'
// (97), byte 0 is 679 & 0xFF = 167 and byte 512 is 168.
std::string Bytes(std::size_t size, char seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        s[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed) * 7 + (i >> 9)) & 0xFF);
    }
    return s;
}

// One run of the runner, in this process, on a package written by the test.
class RunnerTest : public ::testing::Test {
protected:
    // Both settings belong to the whole process, not to the fixture: the cancel flag is set
    // through a static call, and the variable is inherited by every player started later. Left in
    // place, they would reach into the next test.
    void TearDown() override {
        CSelfExtractor::SetCancelFlag(0);
        qunsetenv("RUNNER_TEST_PLAYER_EXTRACT");
    }

    // Takes the contents by value, so the caller's entries stay without the player. The player
    // goes in last: two recordings give indices 0 and 1, and the player 2. The path is the same at
    // every call within a test.
    std::string writePackage(PackageContents contents) {
        contents.entries.emplace_back("vidoraplayer", TestPlayerBytes());
        const std::string path = env.file("package.bin");
        pkgtest::WritePackage(path, contents);
        return path;
    }

    // Runs the dialog; records the caption and percentage lines and the files of the temporary
    // folder, in the order in which they first appear.
    Outcome run(const std::string& package) {
        CVidoraExtractorDlg dialog(package, ui);
        auto* caption = dialog.findChild<QLabel*>("captionLine");
        auto* percent = dialog.findChild<QLabel*>("percentLine");
        auto* file = dialog.findChild<QLabel*>("fileLine");
        auto* bar = dialog.findChild<QProgressBar*>("progressBar");
        // An EXPECT because the ASSERT macros return without a value and so compile only in
        // functions returning void.
        EXPECT_TRUE(caption && percent && file && bar);
        // Set again in each run, since it captures this run's dialog and the labels found in it.
        // The vectors it fills are not cleared here, so a second run in the same test appends to
        // the first one's samples.
        ui.onProcessEvents = [&] {
            // Only changes are kept, so a bar that went back would show up as a smaller value
            // after a larger one.
            if (bars.empty() || bars.back() != bar->value()) {
                bars.push_back(bar->value());
            }
            if (!file->text().isEmpty() &&
                (files.empty() || files.back() != file->text().toStdString())) {
                files.push_back(file->text().toStdString());
            }
            if (captions.empty() || captions.back() != caption->text()) {
                captions.push_back(caption->text());
            }
            // Unlike the captions, every non-empty sample is kept, repeats included.
            if (!percent->text().isEmpty()) {
                percents.push_back(percent->text());
            }
            // Iterating a folder that does not exist throws, and the dialog may process events
            // while there is none.
            if (std::filesystem::exists(dialog.TempFolder().toStdString())) {
                for (const auto& e :
                     std::filesystem::directory_iterator(dialog.TempFolder().toStdString())) {
                    const std::string name = e.path().filename().string();
                    // Keeps the order of first sight. Files that turn up between two samples are
                    // added in directory order, which is unspecified, and a file written after the
                    // last sample is never listed.
                    if (std::find(appeared.begin(), appeared.end(), name) == appeared.end()) {
                        appeared.push_back(name);
                    }
                }
            }
            // Comes after the sampling, so that when a test presses Cancel here, the state that
            // led to it is already on record.
            if (onStep) {
                onStep(dialog);
            }
        };
        const Outcome outcome = dialog.Run();
        // Read while the dialog still exists, as it is destroyed on return. The bar is also read
        // after Run, because its last move may come after the last sample.
        tempFolder = dialog.TempFolder().toStdString();
        finalBar = bar->value();
        return outcome;
    }

    // GoogleTest makes a new fixture object for each test, so all of these start fresh there, but
    // not between two calls of run in one test.
    ScopedRunEnvironment env;
    ScriptedRunnerUi ui;
    std::vector<QString> captions, percents;
    std::vector<int> bars;
    // -1 lies outside the bar's range and shows that no run has finished.
    int finalBar = -1;
    std::vector<std::string> files; // the file line, as it changed
    std::vector<std::string> appeared;
    // Empty unless a test sets it, in which case run calls it at the end of each sample.
    std::function<void(CVidoraExtractorDlg&)> onStep;
    // Ends with a separator: the tests append a file name to it directly.
    std::string tempFolder;
};

// Covers the mode in which the runner extracts every entry itself. The player then never needs the
// package again, so no -n is expected among its arguments.
TEST_F(RunnerTest, AllExtractedPackageStartsThePlayerWithItsSwitchesAndCleansUp) {
    PackageContents contents;
    contents.entries = {{"A.avi", Bytes(90000, 'a')}, {"B.avi", Bytes(70000, 'b')}};
    // Three bits are set, 0x02, 0x08 and 0x10, and four switches are expected from them: -p, -r,
    // -f and -g. Bit 0x04, left out here, would add -x.
    contents.playerFlags = 0x1A;
    contents.packageFlags = PK_ALL_EXTRACTED;
    contents.playCount = 1;
    contents.delay = 3;
    const std::string package = writePackage(contents);

    // Run comes back with PlayerEnded after the player has written its record, so the record can
    // be read at once.
    ASSERT_EQ(run(package), Outcome::PlayerEnded);
    const PlayerRecord rec = ReadPlayerRecord(env.recordPath());
    ASSERT_TRUE(rec.found);
    const std::vector<std::string> expectedArgs = {
        tempFolder + "FileList.txt", "-p", "-r", "-f", "-g", "-t", "1", "-d", "3"};
    EXPECT_EQ(rec.args, expectedArgs);
    // The list runs from the last recording to the first. Each name is followed by a bar and one
    // more bar closes the list: 5 + 1 + 5 + 1 + 1 = 13 bytes, the size expected for FileList.txt
    // below.
    EXPECT_EQ(rec.list, "B.avi|A.avi||");
    const std::map<std::string, FileSeen> expectedFiles = {
        {"vidoraplayer", {static_cast<long long>(TestPlayerBytes().size()), true}},
        {"B.avi", {70000, false}},
        {"A.avi", {90000, false}},
        {"FileList.txt", {13, false}}};
    // The whole map is compared, so a stray file fails the test too, such as an unfinished .part
    // or a damage mark.
    EXPECT_EQ(rec.files, expectedFiles);

    // The player first; the recordings come while it already starts.
    EXPECT_EQ(appeared, (std::vector<std::string>{"vidoraplayer"}));
    EXPECT_EQ(captions.front(), "Loading Player...");
    // Without this check, the loop below would pass on an empty vector.
    ASSERT_FALSE(percents.empty());
    for (const QString& p : percents) {
        EXPECT_TRUE(p.endsWith("% Complete")) << p.toStdString();
    }
    // One bar over the whole package, never starting again for the next file, with its name.
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end())) << ::testing::PrintToString(bars);
    EXPECT_EQ(finalBar, 100);
    // The two recordings were extracted as well, but after the dialog had stopped showing names.
    EXPECT_EQ(files, (std::vector<std::string>{"vidoraplayer"}));

    EXPECT_FALSE(std::filesystem::exists(tempFolder));
    EXPECT_TRUE(env.leftInTempBase().empty());
}

// Covers the mode in which the player fetches videos on demand. It needs the package for that, so
// its path is passed after -n.
TEST_F(RunnerTest, ThumbnailPackageExtractsPlayerThumbnailsAndFirstVideoOnly) {
    PackageContents contents;
    // Videos come first, then their pictures in the same order, and the player becomes entry 4. As
    // the list runs backwards, the first video to play is v1.avi, entry 1, not entry 0.
    contents.entries = {{"v0.avi", Bytes(50000, '0')},
                        {"v1.avi", Bytes(60000, '1')},
                        {"v0.bmp", Bytes(3000, '2')},
                        {"v1.bmp", Bytes(3100, '3')}};
    // Without PK_ALL_EXTRACTED the other video stays in the package. PK_ICON_LIST accounts for the
    // -s expected below.
    contents.packageFlags = PK_ICON_LIST;
    const std::string package = writePackage(contents);
    // The player extracts the other video itself, as it does when it is first played.
    qputenv("RUNNER_TEST_PLAYER_EXTRACT", "0");

    ASSERT_EQ(run(package), Outcome::PlayerEnded);
    const PlayerRecord rec = ReadPlayerRecord(env.recordPath());
    ASSERT_TRUE(rec.found);
    const std::vector<std::string> expectedArgs = {
        tempFolder + "FileList.txt", "-s", "-n", package, "-t", "0", "-d", "0"};
    EXPECT_EQ(rec.args, expectedArgs);
    EXPECT_EQ(rec.list, "v1.avi|v0.avi||");
    // Entries 4, 3, 2 before the player (the player first), 1 while it starts; entry 0 from the
    // player through -n.
    ASSERT_FALSE(appeared.empty());
    EXPECT_EQ(appeared.front(), "vidoraplayer");
    EXPECT_EQ(std::find(appeared.begin(), appeared.end(), "v1.avi"), appeared.end());
    EXPECT_EQ(rec.files.count("v1.bmp") + rec.files.count("v0.bmp"), 2u);
    // The runner does not extract v0.avi in this mode. It is there only because the recording
    // player took entry 0 out of the package named by -n.
    EXPECT_EQ(rec.files.count("v0.avi"), 1u);
    EXPECT_EQ(rec.files.at("v1.avi").size, 60000);
    EXPECT_EQ(captions.front(), "Loading Player...");
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Loading Thumbnails..."), captions.end());
    EXPECT_EQ(captions.back(), "Loading Thumbnails...");

    EXPECT_FALSE(std::filesystem::exists(tempFolder));
    EXPECT_TRUE(env.leftInTempBase().empty());
}

// The user at the password prompt: each step types a text and presses OK, or presses Cancel.
struct PasswordCase {
    const char* label;
    std::vector<const char*> typed; // nullptr: Cancel
    Outcome outcome;
    // One message is due for each text that is refused, the empty text included; Cancel shows
    // none.
    int wrongMessages;
};

// RunnerTest already derives from testing::Test, so only the parameter interface is added, which
// lets TEST_P use the same fixture.
class PasswordTest : public RunnerTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordTest, PromptDecidesTheRun) {
    const PasswordCase& c = GetParam();
    PackageContents contents;
    contents.entries = {{"A.avi", Bytes(1000, 'a')}};
    contents.packageFlags = PK_ALL_EXTRACTED | PK_PASSWORD;
    // A hexadecimal escape takes in every hexadecimal digit after it. It ends here because t is
    // not one; a letter from a to f in that place would be swallowed.
    contents.password = "s3cr\xC3\xA9t"; // "s3crét" in UTF-8
    const std::string package = writePackage(contents);

    // Plays the user while the prompt is open. An ASSERT in here leaves only this function, and
    // the test goes on with the checks after run.
    ui.onDialog = [&](QDialog& prompt) {
        EXPECT_EQ(prompt.windowTitle(), "Vidora Pro Media Player");
        auto* edit = prompt.findChild<QLineEdit*>("passwordEdit");
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->maxLength(), 256);
        for (const char* typed : c.typed) {
            // The right password closes the prompt, so a case that lists more steps after it fails
            // here.
            ASSERT_TRUE(prompt.isVisible()) << c.label;
            if (!typed) {
                prompt.findChild<QPushButton*>("cancelButton")->click();
                return;
            }
            edit->setText(QString::fromUtf8(typed));
            prompt.findChild<QPushButton*>("okButton")->click();
            // Still open means that the text was refused. The field must then be empty, so that
            // the next try does not start from the old text.
            if (prompt.isVisible()) {
                EXPECT_TRUE(edit->text().isEmpty()) << c.label;
            }
        }
    };
    EXPECT_EQ(run(package), c.outcome) << c.label;
    // A refused password keeps the same prompt open; a new prompt for each try would count more
    // than one.
    EXPECT_EQ(ui.dialogsRun, 1);

    ASSERT_EQ(ui.messages.size(), static_cast<std::size_t>(c.wrongMessages)) << c.label;
    for (const ShownMessage& m : ui.messages) {
        EXPECT_EQ(m.icon, QMessageBox::Critical);
        EXPECT_EQ(m.title, "Vidora Executable");
        EXPECT_EQ(m.text, "The password is incorrect.  Please retype your password.");
    }
    EXPECT_EQ(ReadPlayerRecord(env.recordPath()).found, c.outcome == Outcome::PlayerEnded);
    // Nothing may reach the temporary folder before the password is accepted, so a cancelled
    // prompt must leave no sampled file at all.
    EXPECT_TRUE(appeared.empty() || c.outcome == Outcome::PlayerEnded) << "extracted too early";
    EXPECT_TRUE(env.leftInTempBase().empty()) << c.label;
}

// In "wrong, then right" the first text brings one message and leaves the prompt open, then the
// second closes it and the player runs. The cases ending in nullptr stop at Cancel, with the
// messages counted up to there.
INSTANTIATE_TEST_SUITE_P(
    Prompt, PasswordTest,
    ::testing::Values(
        PasswordCase{"right at once", {"s3cr\xC3\xA9t"}, Outcome::PlayerEnded, 0},
        PasswordCase{"wrong, then right", {"secret", "s3cr\xC3\xA9t"}, Outcome::PlayerEnded, 1},
        PasswordCase{
            "other case is wrong", {"S3CR\xC3\x89T", nullptr}, Outcome::PasswordCancelled, 1},
        PasswordCase{"cancel at once", {nullptr}, Outcome::PasswordCancelled, 0},
        PasswordCase{"empty, then cancel", {"", nullptr}, Outcome::PasswordCancelled, 1}));

// Cancel pressed while the dialog extracts deletes everything and starts no player.
class CancelTest : public RunnerTest, public ::testing::WithParamInterface<std::uint32_t> {};

// The parameter is the package's flags. Without PK_ALL_EXTRACTED the package also needs a picture
// for each video, hence the two sets of entries.
TEST_P(CancelTest, CancelDuringTheExtractionCleansUpAndStartsNoPlayer) {
    PackageContents contents;
    if (GetParam() & PK_ALL_EXTRACTED) {
        contents.entries = {{"A.avi", Bytes(300000, 'a')}, {"B.avi", Bytes(300000, 'b')}};
    } else {
        contents.entries = {{"A.avi", Bytes(300000, 'a')},
                            {"B.avi", Bytes(300000, 'b')},
                            {"A.bmp", Bytes(2000, 'c')},
                            {"B.bmp", Bytes(2000, 'd')}};
    }
    contents.packageFlags = GetParam();
    const std::string package = writePackage(contents);
    bool pressed = false;
    // Waits until the player's file exists, so that Cancel falls within the extraction and not
    // before it. The pressed flag keeps later samples from clicking again.
    onStep = [&](CVidoraExtractorDlg& dialog) {
        const bool playerBegun =
            std::filesystem::exists(dialog.TempFolder().toStdString() + "vidoraplayer");
        if (!pressed && playerBegun) {
            pressed = true;
            dialog.findChild<QPushButton*>("cancelButton")->click();
        }
    };
    EXPECT_EQ(run(package), Outcome::Cancelled);
    EXPECT_TRUE(pressed);
    EXPECT_NE(std::find(appeared.begin(), appeared.end(), "vidoraplayer"), appeared.end())
        << "the extraction had begun";
    EXPECT_FALSE(ReadPlayerRecord(env.recordPath()).found);
    EXPECT_TRUE(env.leftInTempBase().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, CancelTest, ::testing::Values(PK_ALL_EXTRACTED, 0u));

TEST_F(RunnerTest, NoTemporaryFolderShowsTheMessageAndReadsNothing) {
    const std::string package = writePackage(PackageContents{});
    // Set only after the package is written, and pointing below folders that are not there, so
    // creating the temporary folder must fail.
    qputenv("TMPDIR", QByteArray::fromStdString(env.file("no/such/folder")));
    EXPECT_EQ(run(package), Outcome::NoTempFolder);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "vidorashow");
    EXPECT_EQ(ui.messages[0].text, "Unable to create temporary files.");
    // The first sample always stores a caption, so an empty vector means that the dialog never got
    // as far as processing events.
    EXPECT_TRUE(captions.empty());
    EXPECT_FALSE(ReadPlayerRecord(env.recordPath()).found);
}

// With no recordings the list is only its closing bar, "|", in both modes.
TEST_F(RunnerTest, PackageWhoseOnlyEntryIsThePlayerStartsItOnAnEmptyList) {
    for (std::uint32_t flags : {PK_ALL_EXTRACTED, 0u}) {
        PackageContents contents;
        contents.packageFlags = flags;
        // Otherwise the second round could read the first round's record and pass without a player
        // having run. Removing a file that is not there is no error.
        std::filesystem::remove(env.recordPath());
        EXPECT_EQ(run(writePackage(contents)), Outcome::PlayerEnded) << flags;
        const PlayerRecord rec = ReadPlayerRecord(env.recordPath());
        ASSERT_TRUE(rec.found) << flags;
        EXPECT_EQ(rec.list, "|") << flags;
        EXPECT_TRUE(env.leftInTempBase().empty()) << flags;
    }
}

// Packages the runner cannot run end without a player and leave nothing behind; names that
// would leave the folder are neither written, listed nor deleted.
TEST_F(RunnerTest, BrokenPackagesStartNoPlayerAndTouchNothingOutside) {
    // Temporary folders are made directly under this base, so "../outside.avi" seen from inside
    // one of them is exactly this file.
    const std::string outside = env.tempBase() + "/outside.avi";
    // Each package is built by a function, so it is written only when its turn comes.
    const struct {
        const char* label;
        std::function<std::string()> make;
        Outcome outcome;
    } cases[] = {
        {"not a package",
         [&] {
             const std::string p = env.file("plain.bin");
             // The unnamed stream is destroyed at the end of the statement, which flushes and
             // closes the file before its path is returned.
             std::ofstream(p) << "no trailer here";
             return p;
         },
         Outcome::BadPackage},
        {"player stream cut short",
         [&] {
             PackageContents contents;
             contents.packageFlags = PK_ALL_EXTRACTED;
             // The player is listed by hand and the package written without the fixture's helper,
             // so that the player's own entry can be altered.
             contents.entries = {{"A.avi", "video"}, {"vidoraplayer", TestPlayerBytes()}};
             contents.entries[1].cutStreamTo = 500;
             const std::string p = env.file("cut.bin");
             pkgtest::WritePackage(p, contents);
             return p;
         },
         Outcome::PlayerNotWritten},
        {"player named outside the folder",
         [&] {
             PackageContents contents;
             contents.packageFlags = PK_ALL_EXTRACTED;
             // The runner takes the last entry as the player whatever its name, so this one is
             // refused as a player and not skipped as a recording.
             contents.entries = {{"A.avi", "video"}, {"../outside.avi", TestPlayerBytes()}};
             const std::string p = env.file("escape-player.bin");
             pkgtest::WritePackage(p, contents);
             return p;
         },
         Outcome::PlayerNotWritten},
    };
    for (const auto& c : cases) {
        // Opening truncates the file, so each case starts with the same content even if the one
        // before had changed it.
        std::ofstream(outside) << "keep";
        EXPECT_EQ(run(c.make()), c.outcome) << c.label;
        EXPECT_FALSE(ReadPlayerRecord(env.recordPath()).found) << c.label;
        // Comparing the whole set catches both a deleted outside file and a temporary folder left
        // behind.
        EXPECT_EQ(env.leftInTempBase(), std::set<std::string>{"outside.avi"}) << c.label;
    }

    // A thumbnail and a video named outside the folder: the player still runs on the rest.
    PackageContents contents;
    // Only entries 1 and 3 have names that stay inside the folder, so the list shrinks to v1.avi,
    // and the file outside must still read "keep".
    contents.entries = {
        {"../outside.avi", "v0"}, {"v1.avi", "v1"}, {"../outside.bmp", "t0"}, {"v1.bmp", "t1"}};
    EXPECT_EQ(run(writePackage(contents)), Outcome::PlayerEnded);
    const PlayerRecord rec = ReadPlayerRecord(env.recordPath());
    ASSERT_TRUE(rec.found);
    EXPECT_EQ(rec.list, "v1.avi||");
    EXPECT_EQ(pkgtest::ReadFileBytes(outside), "keep");
    EXPECT_EQ(env.leftInTempBase(), std::set<std::string>{"outside.avi"});
}

// A recording that cannot be extracted whole stays in the list with the damage mark beside it
// for the player, which names it without a box; nothing waits for a click. A damaged thumbnail
// costs only its picture.
TEST_F(RunnerTest, DamagedRecordingsAreMarkedForThePlayerWithoutABox) {
    struct Case {
        const char* label;
        std::uint32_t packageFlags;
        std::vector<BuilderEntry> entries;
        int damaged; // entry index whose stream is cut short
        std::string list;
        std::string damagedName;       // empty: no recording damaged
        std::set<std::string> onDisk;  // seen by the player
        std::set<std::string> offDisk; // never seen by the player
    };
    const std::vector<BuilderEntry> three = {
        {"A.avi", Bytes(40000, 'a')}, {"B.avi", Bytes(40000, 'b')}, {"C.avi", Bytes(40000, 'c')}};
    // Indices 0 to 2 are the videos and 3 to 5 their pictures. Entry 2 is therefore v2.avi, first
    // in the list, and entry 4 is v1.bmp.
    std::vector<BuilderEntry> thumbs = {
        {"v0.avi", Bytes(40000, '0')}, {"v1.avi", Bytes(40000, '1')}, {"v2.avi", Bytes(40000, '2')},
        {"v0.bmp", Bytes(5000, '3')},  {"v1.bmp", Bytes(5000, '4')},  {"v2.bmp", Bytes(5000, '5')}};
    // A damaged recording keeps its place in the list while NAME.damaged stands on disk instead of
    // it; a damaged picture gets no mark. In the thumbnail cases v1.avi and v0.avi are never on
    // disk, as the player is not told to extract anything here.
    const Case cases[] = {
        {"all extracted, one in the middle",
         PK_ALL_EXTRACTED,
         three,
         1,
         "C.avi|B.avi|A.avi||",
         "B.avi",
         {"A.avi", "C.avi", "B.avi.damaged"},
         {"B.avi"}},
        {"all extracted, the first",
         PK_ALL_EXTRACTED,
         three,
         2,
         "C.avi|B.avi|A.avi||",
         "C.avi",
         {"A.avi", "B.avi", "C.avi.damaged"},
         {"C.avi"}},
        {"thumbnails, the first video",
         0,
         thumbs,
         2,
         "v2.avi|v1.avi|v0.avi||",
         "v2.avi",
         {"v2.avi.damaged", "v0.bmp", "v1.bmp", "v2.bmp"},
         {"v2.avi", "v1.avi", "v0.avi"}},
        {"thumbnails, one thumbnail",
         0,
         thumbs,
         4,
         "v2.avi|v1.avi|v0.avi||",
         "",
         {"v2.avi", "v0.bmp", "v2.bmp"},
         {"v1.bmp", "v1.avi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PackageContents contents;
        contents.packageFlags = c.packageFlags;
        contents.entries = c.entries;
        contents.entries[static_cast<std::size_t>(c.damaged)].cutStreamTo = 300;
        // Record and messages are judged in every round, so both are cleared first. The sampled
        // vectors keep growing but are not looked at.
        std::filesystem::remove(env.recordPath());
        ui.messages.clear();

        ::testing::internal::CaptureStderr();
        const Outcome outcome = run(writePackage(contents));
        // Fetched before the ASSERT, which returns from the test: leaving between the two calls
        // would keep standard error captured.
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(outcome, Outcome::PlayerEnded);

        const PlayerRecord rec = ReadPlayerRecord(env.recordPath());
        ASSERT_TRUE(rec.found);
        EXPECT_EQ(rec.list, c.list);
        for (const std::string& name : c.onDisk) {
            EXPECT_EQ(rec.files.count(name), 1u) << name;
        }
        for (const std::string& name : c.offDisk) {
            EXPECT_EQ(rec.files.count(name), 0u) << name;
        }
        EXPECT_TRUE(ui.messages.empty()) << "a show may run with nobody to click";
        // An empty name marks the case where only a picture is damaged, for which no warning is
        // required.
        if (!c.damagedName.empty()) {
            EXPECT_NE(err.find("the recording " + c.damagedName + " is damaged"), std::string::npos)
                << err;
        }
        EXPECT_TRUE(env.leftInTempBase().empty());
    }
}

// A package that cannot be run says why on screen, and on standard error.
TEST_F(RunnerTest, FailuresAreShownInAMessageBox) {
    // The text is a part of the expected message, as the rest can vary with the package.
    const struct {
        const char* label;
        std::function<std::string()> make;
        Outcome outcome;
        const char* text;
    } cases[] = {
        {"not a package",
         [&] {
             const std::string p = env.file("plain.bin");
             std::ofstream(p) << "no trailer here";
             return p;
         },
         Outcome::BadPackage, "is not a Vidora Pro package."},
        {"no entries",
         [&] {
             // Written without the fixture's helper, which would add a player and so an entry.
             PackageContents contents;
             const std::string p = env.file("empty.bin");
             pkgtest::WritePackage(p, contents);
             return p;
         },
         Outcome::BadPackage, "holds nothing to play."},
        {"player damaged",
         [&] {
             PackageContents contents;
             contents.packageFlags = PK_ALL_EXTRACTED;
             contents.entries = {{"A.avi", "video"}, {"vidoraplayer", TestPlayerBytes()}};
             contents.entries[1].cutStreamTo = 500;
             const std::string p = env.file("cut.bin");
             pkgtest::WritePackage(p, contents);
             return p;
         },
         Outcome::PlayerNotWritten, "is damaged: the package cannot be played."},
        {"cut short, as by an interrupted download",
         [&] {
             PackageContents contents;
             contents.runnerImage = pkgtest::ReadFileBytes(RunnerProgram());
             contents.packageFlags = PK_ALL_EXTRACTED;
             contents.entries = {{"A.avi", Bytes(200000, 'a')},
                                 {"vidoraplayer", TestPlayerBytes()}};
             const std::string whole = pkgtest::BuildPackage(contents).bytes;
             const std::size_t image = contents.runnerImage.size();
             const std::string p = env.file("partial.bin");
             // Keeps the whole runner and six tenths of what follows. With an image of 1000 bytes
             // and 1000 more behind it, 1600 remain, so the end of the package is lost.
             std::ofstream(p, std::ios::binary)
                 << whole.substr(0, image + (whole.size() - image) * 6 / 10);
             return p;
         },
         Outcome::BadPackage, "is incomplete or damaged"},
        {"cut short inside the program",
         [&] {
             const std::string runner = pkgtest::ReadFileBytes(RunnerProgram());
             const std::string p = env.file("stub.bin");
             std::ofstream(p, std::ios::binary) << runner.substr(0, runner.size() / 2);
             return p;
         },
         Outcome::BadPackage, "is incomplete or damaged"},
        {"a directory that does not hold",
         [&] {
             PackageContents contents;
             contents.entries = {{"A.avi", "video"}, {"vidoraplayer", TestPlayerBytes()}};
             // The directory claims 900 bytes for a name that has 12, so the list of entries
             // cannot be read.
             contents.entries[1].nameLengthField = 900;
             const std::string p = env.file("baddir.bin");
             pkgtest::WritePackage(p, contents);
             return p;
         },
         Outcome::BadPackage, "is damaged: the list of what it holds cannot be read."},
        {"the runner alone, nothing appended",
         [&] {
             const std::string p = env.file("runner-only.bin");
             // A complete runner with nothing behind it counts as no package, while the half
             // runner above counts as a damaged one.
             std::ofstream(p, std::ios::binary) << pkgtest::ReadFileBytes(RunnerProgram());
             return p;
         },
         Outcome::BadPackage, "is not a Vidora Pro package."},
        {"player not a program",
         [&] {
             PackageContents contents;
             contents.packageFlags = PK_ALL_EXTRACTED;
             // This entry is extracted whole, so the failure comes only when the system is asked
             // to start it.
             contents.entries = {{"A.avi", "video"}, {"vidoraplayer", "not a program"}};
             const std::string p = env.file("noexec.bin");
             pkgtest::WritePackage(p, contents);
             return p;
         },
         Outcome::PlayerNotStarted, "The player could not be started: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ui.messages.clear();
        // Cleared because the check on A.avi below would otherwise see files from earlier cases.
        appeared.clear();
        const std::string package = c.make();
        ::testing::internal::CaptureStderr();
        const Outcome outcome = run(package);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(outcome, c.outcome);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(ui.messages[0].title, "vidorashow");
        EXPECT_TRUE(ui.messages[0].text.contains(QString::fromLatin1(c.text)))
            << ui.messages[0].text.toStdString();
        EXPECT_NE(err.find("vidorashow: "), std::string::npos) << err;
        EXPECT_FALSE(ui.parentHiddenAtMessage) << "the box is centred on the screen";
        if (c.outcome == Outcome::PlayerNotWritten) {
            // Told before a single recording is extracted, and as what it is.
            EXPECT_EQ(std::find(appeared.begin(), appeared.end(), "A.avi"), appeared.end());
            EXPECT_NE(err.find("entry is damaged (1003)"), std::string::npos) << err;
        }
        EXPECT_TRUE(ui.messages[0].parent == nullptr || ui.messages[0].parent->isVisible());
        EXPECT_TRUE(env.leftInTempBase().empty());
    }
}

// The switches are those expected after the list path, which the test puts first itself.
struct ArgumentsCase {
    std::uint32_t playerFlags, packageFlags, playCount, delay;
    std::vector<std::string> switches;
};

TEST(PlayerArgumentsTest, SwitchesComeInTheirFixedOrder) {
    // The blanks show that the path is passed as one argument, with no quoting or splitting.
    const std::string package = "/home/u/My Videos/demo package";
    // Against the first row, 0x1E adds 0x04 and so -x, and 0x0A adds 0x08 and so -s. Rows without
    // package bit 0x02 get -n and the path. In 0x18, bit 0x10 adds no switch.
    const ArgumentsCase cases[] = {
        {0x1A, 0x02, 1, 3, {"-p", "-r", "-f", "-g", "-t", "1", "-d", "3"}},
        {0x1E, 0x0A, 2, 0, {"-p", "-x", "-r", "-f", "-s", "-g", "-t", "2", "-d", "0"}},
        {0x00, 0x00, 0, 0, {"-n", package, "-t", "0", "-d", "0"}},
        {0x04, 0x18, 65535, 7, {"-x", "-s", "-n", package, "-t", "65535", "-d", "7"}},
        {0x01, 0x01, 0, 0, {"-n", package, "-t", "0", "-d", "0"}}, // unknown bits pass nothing
    };
    for (const ArgumentsCase& c : cases) {
        PackageSettings s;
        s.playerFlags = c.playerFlags;
        s.packageFlags = c.packageFlags;
        s.playCount = c.playCount;
        s.delay = c.delay;
        QStringList expected{"/tmp/_Temp1/FileList.txt"};
        for (const std::string& sw : c.switches) {
            expected << QString::fromStdString(sw);
        }
        EXPECT_EQ(PlayerArguments("/tmp/_Temp1/FileList.txt", s, QString::fromStdString(package)),
                  expected)
            << c.playerFlags << "/" << c.packageFlags;
    }
}

// The background extraction gives way to the player starting beside it; the runner's own
// thread, and so the player it starts, keep their priority.
TEST(ThreadPriorityTest, OnlyTheCallingThreadIsLowered) {
    // On Linux each thread has its own nice value, and a thread id given to getpriority reads that
    // thread alone.
    const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    // A higher nice value means a lower priority, and 19 is the limit. Starting from 0, 5 steps
    // give 5, and 40 steps stop at 19.
    for (const auto& [steps, expected] :
         {std::pair{5, std::min(before + 5, 19)}, std::pair{40, 19}}) {
        // Outside the range of -20 to 19, so a worker that stored nothing cannot pass.
        int lowered = -100;
        // A new thread starts with its creator's nice value, so the second round does not build on
        // the first. The value is copied by name because lambdas could not capture structured
        // bindings before C++20.
        std::thread worker([&, steps = steps] {
            LowerThisThreadsPriority(steps);
            lowered = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        });
        // Joined before lowered is read, as the worker writes it without a lock.
        worker.join();
        EXPECT_EQ(lowered, expected) << steps;
        EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), before);
    }
}

// Two calls on one base must give different folders, so that two runners at once do not share
// files.
TEST(TempFolderTest, FreshPrivateFolderWithThePrefix) {
    QTemporaryDir base;
    const QString first = CreateTempFolder(base.path());
    const QString second = CreateTempFolder(base.path());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("_Temp"));
    EXPECT_EQ(QFileInfo(first).path(), base.path());
    struct stat st {};
    ASSERT_EQ(::stat(first.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits; what remains must give access to the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A base that does not exist gives an empty path: the function does not create the missing
    // parent.
    EXPECT_TRUE(CreateTempFolder(base.filePath("missing")).isEmpty());
    EXPECT_TRUE(CreateTempFolder(QString()).isEmpty());
}

TEST(PasswordTextTest, Utf8OrOneCharacterPerByte) {
    // C3 A9 is valid UTF-8 and becomes the single character é. In the next line E9 stands alone,
    // which is not valid UTF-8, so each byte is taken as one character and E9 gives é as well.
    EXPECT_EQ(CPasswordDLG::PasswordText("caf\xC3\xA9"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(CPasswordDLG::PasswordText("caf\xE9"), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(CPasswordDLG::PasswordText(""), QString());
}

} // namespace
