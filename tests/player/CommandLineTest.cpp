/*
 * Checks how the player's arguments become a PlayerOptions, how text becomes a number, and how a
 * list file becomes full paths. Each test walks a table of inputs and expected results, and the
 * trace or the streamed text tells which row failed. Expected options start from the defaults, so
 * a row states just the fields that change, and the field-by-field comparison also shows that the
 * others stayed as they were.
 */
#include "CCommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct OptionsCase {
    const char* name;
    QStringList arguments;
    PlayerOptions expected;
};

// Sets anySwitch before the row's own changes, since each row built this way has at least one
// switch; the row without arguments takes a plain PlayerOptions instead.
PlayerOptions Options(std::function<void(PlayerOptions&)> set) {
    PlayerOptions o;
    o.anySwitch = true;
    set(o);
    return o;
}

TEST(PlayerCommandLine, SwitchesGiveTheirSettings) {
    const OptionsCase cases[] = {
        {"the runner's parameters",
         {"/tmp/show1/FileList.txt", "-p", "-r", "-f", "-g", "-t", "1", "-d", "3"},
         Options([](PlayerOptions& o) {
             o.listFile = "/tmp/show1/FileList.txt";
             o.autoPlay = o.repeat = o.fullScreen = o.allExtracted = true;
             o.playCount = 1;
             o.delay = 3;
         })},
        {"a negative number is a value, not a switch",
         {"list.txt", "-x", "-t", "-5"},
         Options([](PlayerOptions& o) {
             o.listFile = "list.txt";
             o.exitAfterCount = true;
             o.playCount = -5;
         })},
        {"the first occurrence counts; extra values are not used",
         {"list.txt", "-d", "3", "7", "-d", "9", "-s"},
         Options([](PlayerOptions& o) {
             o.listFile = "list.txt";
             // The first -d takes 3; neither the 7 behind it nor the later -d 9 replaces that.
             o.delay = 3;
             o.iconMode = true;
         })},
        {"a switch without its value is ignored",
         {"list.txt", "-t", "-n", "-x", "-d"},
         Options([](PlayerOptions& o) {
             o.listFile = "list.txt";
             // -t is followed by -n, -n by -x and -d by nothing, so these three find no value and
             // their fields keep the defaults, while -x still counts.
             o.exitAfterCount = true;
         })},
        {"package path and unknown switches",
         {"/tmp/a b/FileList.txt", "-zz", "-n", "/home/u/show.run", "-x"},
         Options([](PlayerOptions& o) {
             o.listFile = "/tmp/a b/FileList.txt";
             o.packagePath = "/home/u/show.run";
             o.exitAfterCount = true;
         })},
        {"values read as atoi reads them",
         {"l", "-t", " 12abc", "-d", "abc"},
         Options([](PlayerOptions& o) {
             o.listFile = "l";
             // The blank is skipped and reading stops at the a, which leaves 12; abc has no
             // digits, so the delay equals its default.
             o.playCount = 12;
         })},
        {"no argument: an empty player", {}, PlayerOptions{}},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerOptions o = ParsePlayerOptions(c.arguments);
        const PlayerOptions& e = c.expected;
        EXPECT_EQ(o.listFile, e.listFile);
        EXPECT_EQ(o.anySwitch, e.anySwitch);
        EXPECT_EQ(o.autoPlay, e.autoPlay);
        EXPECT_EQ(o.exitAfterCount, e.exitAfterCount);
        EXPECT_EQ(o.repeat, e.repeat);
        EXPECT_EQ(o.fullScreen, e.fullScreen);
        EXPECT_EQ(o.allExtracted, e.allExtracted);
        EXPECT_EQ(o.iconMode, e.iconMode);
        EXPECT_EQ(o.playCount, e.playCount);
        EXPECT_EQ(o.delay, e.delay);
        EXPECT_EQ(o.packagePath, e.packagePath);
    }
}

TEST(PlayerCommandLine, AtoIReadsLikeTheCLibrary) {
    // A number too big for an int gives the largest int and does not wrap; text without digits
    // gives 0.
    const std::pair<const char*, int> cases[] = {
        {"42", 42}, {"  +7x", 7}, {"-0", 0},      {"", 0},
        {"x1", 0},  {"-", 0},     {"\t-12", -12}, {"99999999999", 2147483647},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(AtoI(QString::fromLatin1(text)), value) << text;
    }
}

// Unlike -t, the delay takes no leading blanks and no plus sign.
TEST(PlayerCommandLine, DelayIsAnOptionalMinusAndDigits) {
    // Text of another form gives 0, but characters after the digits just end the number: 12s is
    // 12.
    const std::pair<const char*, int> cases[] = {
        {"3", 3}, {"-2", -2}, {"12s", 12}, {"+3", 0}, {" 3", 0}, {"-", 0}, {"x", 0},
    };
    for (const auto& [text, delay] : cases) {
        EXPECT_EQ(ParsePlayerOptions({"list.txt", "-d", QString::fromLatin1(text)}).delay, delay)
            << text;
    }
}

TEST(PlayerListFile, NamesAreJoinedToTheListFolder) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray content;
        QStringList names;
    } cases[] = {
        {"two names", "a.avi|b c.avi||", {"a.avi", "b c.avi"}},
        {"first byte is the bar", "|a.avi||", {}},
        {"empty file", "", {}},
        {"last name without its bar", "a.avi|b.avi", {"a.avi", "b.avi"}},
        {"one name", "only.avi||", {"only.avi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("FileList.txt");
        QFile file(path);
        // The rows share one file, so Truncate is needed: the second row is shorter than the first
        // and would otherwise keep its tail.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        // Closing flushes the buffered bytes, so ReadFileList sees the whole content.
        file.close();
        QStringList expected;
        for (const QString& name : c.names) {
            expected << QDir(dir.path()).filePath(name);
        }
        EXPECT_EQ(ReadFileList(path), expected);
    }
    // A list that cannot be opened gives an empty result, the same as an empty file.
    EXPECT_TRUE(ReadFileList(dir.filePath("missing.txt")).isEmpty());
    EXPECT_TRUE(ReadFileList(QString()).isEmpty());
}

} // namespace
