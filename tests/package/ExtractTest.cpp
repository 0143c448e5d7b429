/*
 * Runs CSelfExtractor against packages written to a temporary folder and checks return codes,
 * extracted bytes, file modes and the callback sequence. A typical test fills a PackageContents,
 * stores it with writePackage, extracts through ExtractEntry or ExtractAll, and compares the
 * output with the data that went in. Recorder copies events as they arrive and can react to one,
 * which is how the cancel tests interrupt a running extraction. The cancel flag belongs to no
 * single extractor, so it has to be cleared before the next extraction.
 */
#include "CSelfExtractor.h"
#include "PackageTestUtil.h"

#include <sys/stat.h>

using namespace pkgtest;

namespace {

struct Event {
    int code;
    std::string name;
    unsigned percent;
};

// Records every callback; optionally acts on one.
struct Recorder {
    std::vector<Event> events;
    std::function<void(const Event&)> onEvent;

    // The returned function holds a pointer to this Recorder, so the object must stay in place and
    // outlive the extraction. Callers also pass &rec as the user argument, and the check inside
    // shows that the pointer comes back unchanged.
    ExtractProgressCallback callback() {
        return [this](int code, const ExtractEventData& data, void* user) {
            EXPECT_EQ(user, this);
            events.push_back({code, std::string(data.name), data.percent});
            if (onEvent) {
                onEvent(events.back());
            }
        };
    }
    std::vector<std::string> begun() const {
        std::vector<std::string> names;
        for (const Event& e : events) {
            if (e.code == EV_ENTRY_BEGIN) {
                names.push_back(e.name);
            }
        }
        return names;
    }
};

class ExtractTest : public PackageFolderTest {
protected:
    // The flag outlives the extractor objects, so a test that ended with it set could cancel
    // extractions in the next one.
    void TearDown() override { CSelfExtractor::SetCancelFlag(0); }

    // Two recordings big enough for many inflation steps, and the player.
    static PackageContents ThreeEntries() {
        // The player must stay last: the tests expect mode 0700 at index 2 and 0600 before it.
        // Different seeds give the entries different bytes, so mixed-up streams show in the
        // comparison.
        PackageContents contents;
        contents.entries = {{"a.avi", NoisyData(60000, 1)},
                            {"b.avi", NoisyData(150000, 2)},
                            {"vidoraplayer", NoisyData(30000, 3)}};
        contents.packageFlags = PK_ALL_EXTRACTED;
        return contents;
    }
    static mode_t Mode(const std::string& file) {
        // Zeroed so that a failed stat, besides failing the test, yields mode 0. The mask below
        // drops the file type bits: 0100600 becomes 0600.
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        return st.st_mode & 0777;
    }
};

TEST_F(ExtractTest, ExtractEntryWritesEachEntryAndOnlyThePlayerExecutable) {
    const PackageContents contents = ThreeEntries();
    const std::string package = writePackage(contents);
    const std::string folder = makeFolder("out"); // no trailing slash
    // An older, longer file of the same name is replaced.
    std::ofstream(folder + "/a.avi") << std::string(200000, 'z');

    for (int k = 0; k < 3; ++k) {
        CSelfExtractor x("unused");
        Recorder rec;
        ASSERT_EQ(x.ExtractEntry(k, folder, package, rec.callback(), &rec), EX_OK) << k;
        const std::string out = folder + "/" + contents.entries[k].name;
        // For k = 0 the old file held 200000 bytes and the entry has 60000, so a file that was not
        // truncated would still end in 140000 'z' bytes and fail here.
        EXPECT_EQ(ReadFileBytes(out), contents.entries[k].data) << k;
        EXPECT_EQ(Mode(out), k == 2 ? 0700u : 0600u) << k;

        ASSERT_FALSE(rec.events.empty());
        EXPECT_EQ(rec.events.front().code, EV_ENTRY_BEGIN);
        EXPECT_EQ(rec.events.front().name, contents.entries[k].name);
        unsigned previous = 0;
        int progressEvents = 0;
        for (std::size_t i = 1; i < rec.events.size(); ++i) {
            ASSERT_EQ(rec.events[i].code, EV_ENTRY_PROGRESS) << "ExtractEntry reports no 1001";
            EXPECT_GE(rec.events[i].percent, previous);
            EXPECT_LE(rec.events[i].percent, 100u);
            previous = rec.events[i].percent;
            ++progressEvents;
        }
        // With a single step the check for rising percentages would prove nothing, so several
        // steps are demanded.
        EXPECT_GT(progressEvents, 2) << k;
    }
    EXPECT_EQ(listFolder(folder), (std::set<std::string>{"a.avi", "b.avi", "vidoraplayer"}));
}

TEST_F(ExtractTest, EmptyPackagePathMeansTheOwnProgramFile) {
    const PackageContents contents = ThreeEntries();
    CSelfExtractor x(writePackage(contents));
    const std::string folder = makeFolder("out") + "/";
    // The folder ends in a slash here, unlike in the test above, so both spellings are covered. A
    // null callback must be accepted too.
    EXPECT_EQ(x.ExtractEntry(1, folder, "", nullptr), EX_OK);
    EXPECT_EQ(ReadFileBytes(folder + "b.avi"), contents.entries[1].data);
}

TEST_F(ExtractTest, FailuresBeforeAnyOutputWriteNothing) {
    const std::string package = writePackage(ThreeEntries());
    const std::string notPackage = writeBytes("plain.txt", "just some text, no trailer");
    const std::string folder = makeFolder("out");
    // With three entries the valid indexes are 0 to 2, so -1 and 3 lie just outside both ends.
    const struct {
        const char* label;
        int index;
        std::string path;
        int expected;
    } cases[] = {{"index below zero", -1, package, EX_NO_ENTRY},
                 {"index past the last entry", 3, package, EX_NO_ENTRY},
                 {"missing package", 0, path("missing.bin"), EX_NOT_OPENED},
                 {"not a package", 0, notPackage, EX_BAD_SIGNATURE}};
    for (const auto& c : cases) {
        CSelfExtractor x("unused");
        Recorder rec;
        EXPECT_EQ(x.ExtractEntry(c.index, folder, c.path, rec.callback(), &rec), c.expected)
            << c.label;
        EXPECT_TRUE(rec.events.empty()) << c.label;
    }
    EXPECT_TRUE(listFolder(folder).empty());

    CSelfExtractor own(notPackage);
    EXPECT_EQ(own.ExtractAll(folder, nullptr), EX_BAD_SIGNATURE);
    EXPECT_TRUE(listFolder(folder).empty());
}

TEST_F(ExtractTest, ExtractAllWritesThePlayerFirstThenDownToEntryZero) {
    const PackageContents contents = ThreeEntries();
    CSelfExtractor x(writePackage(contents));
    const std::string folder = makeFolder("out");
    Recorder rec;
    ASSERT_EQ(x.ExtractAll(folder, rec.callback(), &rec), EX_OK);

    std::vector<std::pair<int, std::string>> outline;
    for (const Event& e : rec.events) {
        // The number of progress events depends on how many steps a stream takes, so they are left
        // out and just the fixed begin and written pairs are compared.
        if (e.code != EV_ENTRY_PROGRESS) {
            outline.emplace_back(e.code, e.name);
        }
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {EV_ENTRY_BEGIN, "vidoraplayer"}, {EV_ENTRY_WRITTEN, "vidoraplayer"},
        {EV_ENTRY_BEGIN, "b.avi"},        {EV_ENTRY_WRITTEN, "b.avi"},
        {EV_ENTRY_BEGIN, "a.avi"},        {EV_ENTRY_WRITTEN, "a.avi"}};
    EXPECT_EQ(outline, expected);
    for (const BuilderEntry& e : contents.entries) {
        EXPECT_EQ(ReadFileBytes(folder + "/" + e.name), e.data) << e.name;
    }
    EXPECT_EQ(Mode(folder + "/vidoraplayer"), 0700u);
}

// A damaged stream writes what could be inflated, and is reported, not passed off as success.
TEST_F(ExtractTest, DamagedStreamsAreReportedAfterWritingWhatCouldBeInflated) {
    const std::string data = NoisyData(120000, 7);
    const std::size_t streamSize = Deflate(data).size();
    const struct {
        const char* label;
        std::function<void(BuilderEntry&)> damage;
        // True where the stream is intact and just the recorded size disagrees: all 120000 bytes
        // are expected on disk although the record says 1000.
        bool fullDataWritten;
    } cases[] = {
        {"stream cut short", [&](BuilderEntry& e) { e.cutStreamTo = streamSize / 2; }, false},
        {"directory tells another size", [](BuilderEntry& e) { e.uncompressedSizeField = 1000; },
         true},
    };
    for (const auto& c : cases) {
        PackageContents contents;
        contents.entries = {{"damaged.avi", data}, {"player", "program"}};
        c.damage(contents.entries[0]);
        const std::string package = writePackage(contents);
        const std::string folder = makeFolder("out");
        CSelfExtractor x("unused");
        EXPECT_EQ(x.ExtractEntry(0, folder, package, nullptr), EX_BAD_DATA) << c.label;
        const std::string out = ReadFileBytes(folder + "/damaged.avi");
        if (c.fullDataWritten) {
            EXPECT_EQ(out, data) << c.label;
        } else {
            // Measures the common prefix of output and original. Half a stream must give a
            // substantial part of the data but cannot give all of it, and behind the cut the
            // package goes on with the player's stream, so later bytes are not judged.
            std::size_t same = 0;
            while (same < out.size() && same < data.size() && out[same] == data[same]) {
                ++same;
            }
            EXPECT_GT(same, 20000u) << c.label;
            EXPECT_LT(same, data.size()) << c.label;
        }
        // ExtractAll counts the failure, goes on with the others and reports no 1001 for it.
        CSelfExtractor all(package);
        Recorder rec;
        EXPECT_EQ(all.ExtractAll(folder, rec.callback(), &rec), EX_OUTPUT_FAILED) << c.label;
        EXPECT_EQ(ReadFileBytes(folder + "/player"), "program");
        for (const Event& e : rec.events) {
            EXPECT_FALSE(e.code == EV_ENTRY_WRITTEN && e.name == "damaged.avi") << c.label;
        }
    }
}

TEST_F(ExtractTest, CorruptCheckSumIsReported) {
    const std::string data = NoisyData(10000, 9);
    PackageContents contents;
    contents.entries = {{"v.avi", data}, {"player", "p"}};
    BuiltPackage built = BuildPackage(contents);
    // The last byte of the first stream is the end of its Adler-32.
    built.bytes[built.streamOffsets[1] - 1] ^= 0x55;
    const std::string package = writeBytes("bad-adler.bin", built.bytes);
    const std::string folder = makeFolder("out");
    CSelfExtractor x("unused");
    EXPECT_EQ(x.ExtractEntry(0, folder, package, nullptr), EX_BAD_DATA);
    // The checksum follows the compressed data, so the output is complete by the time the mismatch
    // can be found.
    EXPECT_EQ(ReadFileBytes(folder + "/v.avi"), data);
}

// Names that would leave the destination folder refuse their entry and write nothing anywhere.
TEST_F(ExtractTest, UnsafeNamesAreRefused) {
    const std::string outside = path("escaped.avi");
    // Covers parent paths, an absolute path, a subfolder, the dot names, an empty name, a
    // backslash and an embedded NUL. The explicit length 8 keeps the bytes behind the NUL; without
    // it the string would end at "nul".
    const std::string names[] = {
        "../escaped.avi",           outside, "sub/x.avi", ".", "..", "", "..\\escaped.avi",
        std::string("nul\0.avi", 8)};
    for (const std::string& name : names) {
        PackageContents contents;
        contents.entries = {{name, "payload"}, {"player", "program"}};
        const std::string package = writePackage(contents);
        const std::string folder = makeFolder("out");
        // The subfolder exists so that "sub/x.avi" is refused for its name and not because its
        // directory is absent.
        std::filesystem::create_directories(folder + "/sub");
        CSelfExtractor x(package);
        EXPECT_EQ(x.ExtractEntry(0, folder, package, nullptr), EX_OUTPUT_FAILED) << name;
        Recorder rec;
        EXPECT_EQ(x.ExtractAll(folder, rec.callback(), &rec), EX_OUTPUT_FAILED) << name;
        EXPECT_EQ(listFolder(folder), (std::set<std::string>{"player", "sub"})) << name;
        EXPECT_TRUE(listFolder(folder + "/sub").empty()) << name;
        EXPECT_FALSE(std::filesystem::exists(outside)) << name;
        // makeFolder keeps what an existing folder holds, so a player left from this round would
        // hide a failed extraction in the next.
        std::filesystem::remove_all(folder);
    }
}

TEST_F(ExtractTest, OutputThatCannotBeCreatedIsReported) {
    const PackageContents contents = ThreeEntries();
    const std::string package = writePackage(contents);
    const std::string missingFolder = path("no/such/folder");
    CSelfExtractor x(package);
    EXPECT_EQ(x.ExtractEntry(0, missingFolder, package, nullptr), EX_OUTPUT_FAILED);
    EXPECT_EQ(x.ExtractAll(missingFolder, nullptr), EX_OUTPUT_FAILED);

    // A link planted under an entry's name is not followed.
    const std::string folder = makeFolder("out");
    const std::string victim = writeBytes("victim.txt", "keep me");
    // Following the link would overwrite victim.txt, so both the return code and the victim's
    // content are checked.
    std::filesystem::create_symlink(victim, folder + "/a.avi");
    EXPECT_EQ(x.ExtractEntry(0, folder, package, nullptr), EX_OUTPUT_FAILED);
    EXPECT_EQ(ReadFileBytes(victim), "keep me");
}

TEST_F(ExtractTest, CancelStopsBeforeTheNextStepAndLeavesThePartialFile) {
    const PackageContents contents = ThreeEntries();
    const std::string package = writePackage(contents);
    const std::string folder = makeFolder("out");
    {
        CSelfExtractor x("unused");
        Recorder rec;
        rec.onEvent = [](const Event& e) {
            // Waiting for the first progress event lets one step finish before the flag goes up.
            // The event comes from inside ExtractEntry, so no second thread is needed.
            if (e.code == EV_ENTRY_PROGRESS) {
                CSelfExtractor::SetCancelFlag(1);
            }
        };
        EXPECT_EQ(x.ExtractEntry(1, folder, package, rec.callback(), &rec), EX_CANCELLED);
        EXPECT_EQ(rec.events.size(), 2u); // begin, one step, then the flag is seen
        const std::string partial = ReadFileBytes(folder + "/b.avi");
        EXPECT_LT(partial.size(), contents.entries[1].data.size());
        EXPECT_EQ(partial, contents.entries[1].data.substr(0, partial.size()));
    }
    // Leaving the block destroys the extractor but does not clear the flag, which would otherwise
    // carry over into the next extraction.
    CSelfExtractor::SetCancelFlag(0);
    {
        // Cancelled in the middle of the second entry: the first is written, the last never begun.
        CSelfExtractor x(package);
        Recorder rec;
        rec.onEvent = [](const Event& e) {
            if (e.code == EV_ENTRY_BEGIN && e.name == "b.avi") {
                CSelfExtractor::SetCancelFlag(1);
            }
        };
        const std::string allFolder = makeFolder("all");
        EXPECT_EQ(x.ExtractAll(allFolder, rec.callback(), &rec), EX_CANCELLED);
        EXPECT_EQ(rec.begun(), (std::vector<std::string>{"vidoraplayer", "b.avi"}));
        EXPECT_EQ(ReadFileBytes(allFolder + "/vidoraplayer"), contents.entries[2].data);
        EXPECT_FALSE(std::filesystem::exists(allFolder + "/a.avi"));
    }
}

// Small sizes can multiply first: 2048 * 100 / 4096 = 50. Large ones must divide the total first:
// 45000000 / (50000000 / 100) = 90, whereas the product 4500000000 would wrap to 205032704 and
// give 4. Results round down, so 9999999 of 10000000 is 99. A compressed size of 0 gives 100, and
// 5000 of 4096, which works out as 122, is capped at 100.
TEST(ProgressPercentTest, StaysWithinThirtyTwoBitsAndWithinOneHundred) {
    const struct {
        std::uint32_t consumed, compressed;
        unsigned expected;
    } cases[] = {
        {0, 0, 100},
        {12345, 0, 100},
        {0, 4096, 0},
        {2048, 4096, 50},
        {4096, 4096, 100},
        {9999999, 10000000, 99},
        {19999999, 20000000, 99}, // I / 200000
        {10000000, 20000000, 50},
        {45000000, 50000000, 90}, // the product I * 100 would wrap
        {3000000000u, 4000000000u, 75},
        {5000, 4096, 100}, // a stream running past its recorded size
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CSelfExtractor::ProgressPercent(c.consumed, c.compressed), c.expected)
            << c.consumed << " of " << c.compressed;
    }
}

TEST_F(ExtractTest, CompressedSizeZeroReportsOneHundredFromTheFirstStep) {
    PackageContents contents;
    contents.entries = {{"v.avi", NoisyData(50000, 4)}, {"player", "p"}};
    // An optional holding 0 counts as set, so the record really says 0 while the stream stays
    // complete. Extraction must still succeed, and the percentage must not divide by zero.
    contents.entries[0].compressedSizeField = 0;
    const std::string package = writePackage(contents);
    CSelfExtractor x("unused");
    Recorder rec;
    ASSERT_EQ(x.ExtractEntry(0, makeFolder("out"), package, rec.callback(), &rec), EX_OK);
    ASSERT_GE(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[1].code, EV_ENTRY_PROGRESS);
    EXPECT_EQ(rec.events[1].percent, 100u);
}

} // namespace
