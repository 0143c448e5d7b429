#pragma once

// Assembles self-playing packages for tests, byte by byte: runner image, one zlib stream per
// entry (zlib's default settings), one directory record per entry, trailer. Fields can be
// overridden to make damaged packages.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pkgtest {

struct BuilderEntry {
    BuilderEntry() = default;
    BuilderEntry(std::string entryName, std::string entryData)
        : name(std::move(entryName)), data(std::move(entryData)) {}

    std::string name;
    std::string data;
    // Keep only this many bytes of the compressed stream (the record still tells the full size).
    std::optional<std::size_t> cutStreamTo;
    std::optional<std::uint32_t> compressedSizeField;
    std::optional<std::uint32_t> uncompressedSizeField;
    std::optional<std::uint32_t> nameLengthField;
};

struct PackageContents {
    std::string runnerImage = "RUNNER-IMAGE";
    std::vector<BuilderEntry> entries;
    // Written as they are into their 4-byte fields (so upper halves can be set).
    std::uint32_t playerFlags = 0;
    std::uint32_t packageFlags = 0;
    std::uint32_t playCount = 0;
    std::uint32_t delay = 0;
    // Written with the password rows when packageFlags holds 0x10; stored scrambled.
    std::string password;
    std::optional<std::uint32_t> passwordLengthField;
    std::optional<std::uint32_t> countField;
    std::string version = "1.10";
    std::string magic = "!ZUNO_SFX!";
};

struct BuiltPackage {
    std::string bytes;
    std::vector<std::uint64_t> streamOffsets;
    std::uint64_t endOfStreams = 0; // first byte behind the last stream
};

// A complete zlib stream of `data` made with zlib's default settings.
std::string Deflate(const std::string& data);

BuiltPackage BuildPackage(const PackageContents& contents);

// Writes the package to `path`; the file is left readable and executable by its owner.
BuiltPackage WritePackage(const std::string& path, const PackageContents& contents);

std::string ReadFileBytes(const std::string& path);

// Little-endian helpers for hand-made layouts.
void AppendU32(std::string& out, std::uint32_t value);

} // namespace pkgtest
