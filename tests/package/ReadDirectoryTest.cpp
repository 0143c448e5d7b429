/*
 * Checks how CSelfExtractor::ReadDirectory finds the trailer at the end of a package and collects
 * the directory records in front of it. One test lays out a package by hand to pin the byte format
 * for builder and reader alike; the others take packages from the builder and vary the trailer,
 * the settings or the damage. Results are read through Info() and Settings() after the call. The
 * refusal cases run on an extractor that has just read a good package, which shows that old
 * entries are cleared.
 */
#include "CSelfExtractor.h"
#include "PackageTestUtil.h"

#include <functional>

using namespace pkgtest;

namespace {

// Reverses AppendU32: starting with the highest byte at pos + 3, it shifts each lower one in
// behind. at() throws if a wrong position reaches outside the string, so a bad offset in a test
// cannot read stray memory.
std::uint32_t U32At(const std::string& bytes, std::size_t pos) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = v << 8 | static_cast<unsigned char>(bytes.at(pos + static_cast<std::size_t>(i)));
    }
    return v;
}

class ReadDirectoryTest : public PackageFolderTest {};

// Two entries named with 10 and 29 bytes, no password, written field by field from the layout:
// the builder must produce the same bytes and the reader must find both records.
TEST_F(ReadDirectoryTest, HandMadeTwoEntryPackageHas105BytesBehindItsStreams) {
    const std::string nameA = "video1.avi";                   // 10 bytes
    const std::string nameB = "VidoraPlayer-for-testing.bin"; // 28 bytes
    const std::string nameB29 = nameB + "x";                  // 29 bytes
    ASSERT_EQ(nameA.size(), 10u);
    ASSERT_EQ(nameB29.size(), 29u);
    const std::string dataA = "first recording", dataB = "player program bytes";
    const std::string streamA = Deflate(dataA), streamB = Deflate(dataB);
    // These are the two header bytes of a zlib stream made with default settings. A change of
    // compression level in Deflate would show here first.
    ASSERT_EQ(static_cast<unsigned char>(streamA[0]), 0x78);
    ASSERT_EQ(static_cast<unsigned char>(streamA[1]), 0x9C);

    std::string hand = "MZ-runner";
    // Offsets count from the start of the file, runner included, so the first stream lies at 9,
    // the length of "MZ-runner".
    const std::uint32_t offA = static_cast<std::uint32_t>(hand.size());
    hand += streamA;
    const std::uint32_t offB = static_cast<std::uint32_t>(hand.size());
    hand += streamB;
    const std::size_t endOfStreams = hand.size();
    AppendU32(hand, offA);
    AppendU32(hand, static_cast<std::uint32_t>(dataA.size()));
    AppendU32(hand, static_cast<std::uint32_t>(streamA.size()));
    hand += nameA;
    AppendU32(hand, 10);
    AppendU32(hand, offB);
    AppendU32(hand, static_cast<std::uint32_t>(dataB.size()));
    AppendU32(hand, static_cast<std::uint32_t>(streamB.size()));
    hand += nameB29;
    AppendU32(hand, 29);
    AppendU32(hand, 3);    // delay
    AppendU32(hand, 1);    // play count
    AppendU32(hand, 0x02); // package flags
    AppendU32(hand, 0x1A); // player flags
    AppendU32(hand, 2);    // count
    hand += "1.10!ZUNO_SFX!";
    // Each record takes 16 bytes plus its name: three numbers before the name and its length after
    // it. That makes 26 + 45 = 71, and the trailer without a password adds 34: five numbers, 4
    // bytes of version and 10 of magic.
    EXPECT_EQ(hand.size() - endOfStreams, 105u);

    PackageContents contents;
    contents.runnerImage = "MZ-runner";
    contents.entries = {{nameA, dataA}, {nameB29, dataB}};
    contents.delay = 3;
    contents.playCount = 1;
    contents.packageFlags = 0x02;
    contents.playerFlags = 0x1A;
    const BuiltPackage built = BuildPackage(contents);
    // Comparing the bytes first ties the builder to the hand-made layout, so the other tests can
    // rely on packages it makes.
    EXPECT_EQ(built.bytes, hand);
    EXPECT_EQ(built.endOfStreams, endOfStreams);

    CSelfExtractor x("unused");
    ASSERT_EQ(x.ReadDirectory(writeBytes("hand.bin", hand)), EX_OK);
    const PackageInfo& info = x.Info();
    ASSERT_EQ(info.count, 2u);
    ASSERT_EQ(info.entries.size(), 2u);
    EXPECT_EQ(info.entries[0].name, nameA);
    EXPECT_EQ(info.entries[0].offset, offA);
    EXPECT_EQ(info.entries[0].uncompressedSize, dataA.size());
    EXPECT_EQ(info.entries[0].compressedSize, streamA.size());
    EXPECT_EQ(info.entries[1].name, nameB29);
    EXPECT_EQ(info.entries[1].offset, offB);
    EXPECT_EQ(info.entries[1].uncompressedSize, dataB.size());
    EXPECT_EQ(info.entries[1].compressedSize, streamB.size());
    EXPECT_EQ(x.Settings().playerFlags, 0x1Au);
    EXPECT_EQ(x.Settings().packageFlags, 0x02u);
    EXPECT_EQ(x.Settings().playCount, 1u);
    EXPECT_EQ(x.Settings().delay, 3u);
    EXPECT_TRUE(x.Settings().password.empty());
}

// The last entry's record ends where the trailer begins: 34 bytes before the end without a
// password, 38 + L with one.
struct TailCase {
    const char* label;
    std::uint32_t packageFlags;
    std::string password;
    // Bytes from the end of the last record to the end of the file. It is given as a number, not
    // computed from the password, so the builder's layout is checked independently.
    std::size_t tail;
};

class TrailerTailTest : public ReadDirectoryTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(TrailerTailTest, LastRecordEndsAtTheTrailer) {
    const TailCase& c = GetParam();
    PackageContents contents;
    contents.entries = {{"a.avi", "AAAA"}, {"b.avi", "BBBBBBBB"}, {"player", "ELF..."}};
    contents.packageFlags = c.packageFlags;
    contents.password = c.password;
    BuiltPackage built;
    const std::string file = writePackage(contents, &built);
    const std::string& b = built.bytes;

    // The name length of the last record stands right before the trailer.
    EXPECT_EQ(U32At(b, b.size() - c.tail - 4), 6u) << c.label;
    EXPECT_EQ(b.substr(b.size() - c.tail - 10, 6), "player") << c.label;

    CSelfExtractor x("unused");
    ASSERT_EQ(x.ReadDirectory(file), EX_OK) << c.label;
    ASSERT_EQ(x.Info().count, 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(x.Info().entries[k].name, contents.entries[k].name) << c.label;
        EXPECT_EQ(x.Info().entries[k].offset, built.streamOffsets[k]) << c.label;
        EXPECT_EQ(x.Info().entries[k].uncompressedSize, contents.entries[k].data.size()) << c.label;
    }
    // The password comes back in its stored form, in file order.
    const std::size_t length = c.password.size();
    // The 38 bytes behind the password are its own 4-byte length and the 34 of the plain trailer.
    // With 5 bytes of password the stored text therefore starts 43 bytes before the end.
    const std::string stored =
        (c.packageFlags & PK_PASSWORD) ? b.substr(b.size() - 38 - length, length) : std::string();
    EXPECT_EQ(x.Settings().password, stored) << c.label;
    // Scrambling twice restores the text, so the same function serves to decode the stored form.
    EXPECT_EQ(ScramblePassword(x.Settings().password),
              (c.packageFlags & PK_PASSWORD) ? c.password : std::string())
        << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TrailerTailTest,
    ::testing::Values(TailCase{"no password", 0x02, "", 34},
                      TailCase{"password of 5 bytes", PK_PASSWORD | 0x02, "s3crT", 43},
                      TailCase{"password given but flag clear", 0x02, "ignored", 34},
                      TailCase{"empty password", PK_PASSWORD, "", 38}));

TEST_F(ReadDirectoryTest, UpperHalvesOfTheSixteenBitSettingsAreIgnored) {
    PackageContents contents;
    contents.entries = {{"v.avi", "video"}, {"player", "prog"}};
    contents.playerFlags = 0xFFFF0000u | 0x1A;
    contents.packageFlags = 0x12340000u | PK_PASSWORD | PK_ICON_LIST;
    contents.playCount = 0x00010000u | 7;
    contents.delay = 0xABCD0000u | 3;
    contents.password = "pw";
    // Read in full this would be 327682, far beyond the file; its lower half is 2, the length of
    // "pw". Since the records are found by stepping back over the password, the name check at the
    // end also depends on the right length.
    contents.passwordLengthField = 0x00050000u | 2;
    CSelfExtractor x("unused");
    ASSERT_EQ(x.ReadDirectory(writePackage(contents)), EX_OK);
    EXPECT_EQ(x.Settings().playerFlags, 0x1Au);
    EXPECT_EQ(x.Settings().packageFlags, PK_PASSWORD | PK_ICON_LIST);
    EXPECT_EQ(x.Settings().playCount, 7u);
    EXPECT_EQ(x.Settings().delay, 3u);
    EXPECT_EQ(ScramblePassword(x.Settings().password), "pw");
    EXPECT_EQ(x.Info().entries[1].name, "player");
}

TEST(PasswordScrambleTest, EachByteIsXoredWithItsPositionModulo256) {
    // 300 bytes reach beyond position 255, so the wrap of the position back to 0 is exercised.
    std::string password(300, 'A');
    const std::string stored = ScramblePassword(password);
    EXPECT_EQ(stored[0], 'A');
    EXPECT_EQ(static_cast<unsigned char>(stored[1]), 'A' ^ 1);
    EXPECT_EQ(static_cast<unsigned char>(stored[255]), 'A' ^ 255);
    EXPECT_EQ(stored[256], 'A'); // position 256 wraps to 0
    EXPECT_EQ(static_cast<unsigned char>(stored[257]), 'A' ^ 1);
    EXPECT_EQ(ScramblePassword(stored), password);
}

// Files that are not packages, or whose directory does not fit, are refused with the right code
// and leave no entries behind from an earlier read.
class RejectTest;

struct RejectCase {
    const char* label;
    // A function instead of a ready path, because the parameters are created before a test's
    // temporary folder exists. It is called with the running fixture and writes its file there.
    std::function<std::string(RejectTest&)> make;
    int expected;
};

PackageContents TwoEntries() {
    PackageContents contents;
    contents.entries = {{"v.avi", "video"}, {"player", "prog"}};
    return contents;
}

class RejectTest : public ReadDirectoryTest, public ::testing::WithParamInterface<RejectCase> {
public:
    // These wrappers are public because the lambdas in the case table are not members and cannot
    // reach the protected helpers of the base class.
    std::string bytes(const std::string& b) { return writeBytes("raw.bin", b); }
    std::string folder() { return makeFolder("a-folder"); }
    std::string changed(const std::function<void(PackageContents&)>& change) {
        PackageContents contents = TwoEntries();
        change(contents);
        return writePackage(contents);
    }
};

TEST_P(RejectTest, IsRefused) {
    const RejectCase& c = GetParam();
    CSelfExtractor x("unused");
    // A good read first, so that a refused one must clear it.
    const std::string good = writeBytes("good.bin", BuildPackage(TwoEntries()).bytes);
    ASSERT_EQ(x.ReadDirectory(good), EX_OK);
    EXPECT_EQ(x.ReadDirectory(c.make(*this)), c.expected) << c.label;
    EXPECT_EQ(x.Info().count, 0u) << c.label;
    EXPECT_TRUE(x.Info().entries.empty()) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectTest,
    ::testing::Values(
        RejectCase{"missing file", [](RejectTest&) { return std::string("/nonexistent/x"); },
                   EX_NOT_OPENED},
        RejectCase{"a folder", [](RejectTest& t) { return t.folder(); }, EX_NOT_OPENED},
        RejectCase{"shorter than the magic", [](RejectTest& t) { return t.bytes("ZUNO"); },
                   EX_BAD_SIGNATURE},
        RejectCase{"magic only", [](RejectTest& t) { return t.bytes("!ZUNO_SFX!"); },
                   EX_BAD_SIGNATURE},
        RejectCase{"other magic",
                   [](RejectTest& t) {
                       return t.changed([](PackageContents& s) { s.magic = "!ZUNO_SFY!"; });
                   },
                   EX_BAD_SIGNATURE},
        RejectCase{"version 1.11 with no entries is a bad signature, not empty",
                   [](RejectTest& t) {
                       return t.changed([](PackageContents& s) {
                           // Both faults are present at once, which fixes the order of the checks:
                           // the version has to be judged before the count of 0 can lead to
                           // EX_EMPTY.
                           s.version = "1.11";
                           s.entries.clear();
                       });
                   },
                   EX_BAD_SIGNATURE},
        RejectCase{
            "no entries",
            [](RejectTest& t) { return t.changed([](PackageContents& s) { s.entries.clear(); }); },
            EX_EMPTY},
        RejectCase{
            "more than 256 entries",
            [](RejectTest& t) { return t.changed([](PackageContents& s) { s.countField = 257; }); },
            EX_BAD_SIGNATURE},
        RejectCase{"count larger than the records in the file",
                   [](RejectTest& t) {
                       return t.changed([](PackageContents& s) {
                           // Two records exist but 200 are claimed, so the walk towards the start
                           // of the file runs out of valid records. Without a runner image there
                           // are fewer bytes in front of them.
                           s.countField = 200;
                           s.runnerImage.clear();
                       });
                   },
                   EX_BAD_SIGNATURE},
        RejectCase{"name of 1000 bytes",
                   [](RejectTest& t) {
                       return t.changed(
                           [](PackageContents& s) { s.entries[1].name = std::string(1000, 'n'); });
                   },
                   EX_BAD_SIGNATURE},
        RejectCase{"name length pointing before the file",
                   [](RejectTest& t) {
                       return t.changed(
                           [](PackageContents& s) { s.entries[1].nameLengthField = 999; });
                   },
                   EX_BAD_SIGNATURE},
        RejectCase{"password longer than the file",
                   [](RejectTest& t) {
                       return t.changed([](PackageContents& s) {
                           s.packageFlags = PK_PASSWORD;
                           s.password = "pw";
                           // 65535 is the largest length that fits in the lower 16 bits, and far
                           // more than the file holds.
                           s.passwordLengthField = 0xFFFF;
                       });
                   },
                   EX_BAD_SIGNATURE}),
    [](const ::testing::TestParamInfo<RejectCase>& info) {
        // Test names may not contain spaces, which the labels do, so the index is used; the label
        // still appears in failure messages.
        return "case" + std::to_string(info.index);
    });

TEST_F(ReadDirectoryTest, NameOf999BytesIsAccepted) {
    PackageContents contents = TwoEntries();
    // Placed in the first record, so the reader has to step over the player's record before it
    // meets the long name.
    contents.entries[0].name = std::string(999, 'n');
    CSelfExtractor x("unused");
    ASSERT_EQ(x.ReadDirectory(writePackage(contents)), EX_OK);
    EXPECT_EQ(x.Info().entries[0].name.size(), 999u);
}

TEST(ThumbnailNameTest, BmpEndingComparedWithoutCase) {
    // The dot is part of the ending, so "bmp" and "abmp" do not match, while ".bmp" with nothing
    // in front of it does.
    const std::pair<const char*, bool> cases[] = {
        {"a.bmp", true}, {"A.BMP", true},   {"clip.Bmp", true}, {".bmp", true},
        {"bmp", false},  {"a.bmpx", false}, {"a.avi", false},   {"abmp", false}};
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(IsThumbnailName(name), expected) << name;
    }
}

} // namespace
