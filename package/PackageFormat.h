#pragma once

// Byte layout of a self-playing package: the runner program, one zlib stream per entry, one
// directory record per entry, then a trailer whose last 10 bytes end the file. All integers are
// little-endian.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kPackageMagic = "!ZUNO_SFX!";
inline constexpr std::string_view kPackageVersion = "1.10";

// Trailer sizes: without a password, and the fixed part with one (the password bytes come on top).
inline constexpr std::uint32_t kTrailerSize = 34;
inline constexpr std::uint32_t kTrailerSizeWithPassword = 38;

// The entry table holds this many records; a directory announcing more is refused.
inline constexpr std::uint32_t kMaxEntries = 256;
// Names are read into a buffer of this size (with room for a terminating zero).
inline constexpr std::uint32_t kNameBufferSize = 1000;

// Player flags (switches -p, -x, -r, -f of the player).
inline constexpr std::uint32_t PF_AUTOPLAY = 0x02;
inline constexpr std::uint32_t PF_EXIT_AFTER_COUNT = 0x04;
inline constexpr std::uint32_t PF_REPEAT = 0x08;
inline constexpr std::uint32_t PF_FULLSCREEN = 0x10;

// Package flags.
inline constexpr std::uint32_t PK_ALL_EXTRACTED = 0x02;
inline constexpr std::uint32_t PK_ICON_LIST = 0x08;
inline constexpr std::uint32_t PK_PASSWORD = 0x10;

// Result codes; callers compare them by value.
inline constexpr int EX_NOT_OPENED = 1000;
inline constexpr int EX_BAD_SIGNATURE = 1001;
inline constexpr int EX_OK = 1002;
// The entry's stream is damaged or cut short: what could be inflated has been written.
inline constexpr int EX_BAD_DATA = 1003;
inline constexpr int EX_EMPTY = 1004;
inline constexpr int EX_OUTPUT_FAILED = 1005;
inline constexpr int EX_OPEN_FAILED = 1006;
// The entry index is not in the package.
inline constexpr int EX_NO_ENTRY = 1008;
inline constexpr int EX_CANCELLED = 1009;

// Progress events.
inline constexpr int EV_ENTRY_BEGIN = 1000;    // data: the entry's name
inline constexpr int EV_ENTRY_WRITTEN = 1001;  // data: the entry's name (ExtractAll only)
inline constexpr int EV_ENTRY_PROGRESS = 1002; // data: percent of the compressed stream consumed

// The play-list hand-over file written by the runner next to the videos.
inline constexpr std::string_view kFileListName = "FileList.txt";
// Beside a listed recording, for the player: NAME + kDamagedSuffix (empty) says that its stream
// is damaged and it will never come; NAME + kPartSuffix is the recording still being extracted,
// renamed to NAME once it is whole.
inline constexpr std::string_view kDamagedSuffix = ".damaged";
inline constexpr std::string_view kPartSuffix = ".part";

struct PackageEntry {
    std::string name;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t offset = 0;
};

// The 16-bit settings of the trailer, and the password in its stored (scrambled) form.
struct PackageSettings {
    std::uint32_t playerFlags = 0;
    std::uint32_t packageFlags = 0;
    std::uint32_t playCount = 0;
    std::uint32_t delay = 0;
    std::string password;
};

struct PackageInfo {
    std::vector<PackageEntry> entries; // index = entry index
    std::uint32_t count = 0;
    PackageSettings settings;
};

// Scrambling and unscrambling of the stored password are the same operation.
std::string ScramblePassword(std::string_view text);

// True for a name that can only land inside the destination folder: not empty, not "." or "..",
// no folder separator, no NUL.
bool IsPlainEntryName(std::string_view name);

// Case-insensitive test of a ".bmp" ending (thumbnails).
bool IsThumbnailName(std::string_view name);

// FileList.txt content: every name followed by "|", and one more "|".
std::string FormatFileList(const std::vector<std::string>& names);
