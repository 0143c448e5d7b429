#pragma once

// Reads the directory of a self-playing package from the end of its file and inflates its
// entries into a folder, streaming through 4096-byte buffers.

#include "PackageFormat.h"

#include <functional>
#include <string>
#include <string_view>

struct ExtractEventData {
    std::string_view name; // EV_ENTRY_BEGIN, EV_ENTRY_WRITTEN
    unsigned percent = 0;  // EV_ENTRY_PROGRESS
    // EV_ENTRY_PROGRESS: compressed bytes of the entry consumed so far.
    std::uint64_t consumed = 0;
};

// Why a file that ReadDirectory refused is not a package that can be played.
enum class PackageDefect {
    NotAPackage, // no package at all: no trailer and nothing appended to a program
    Incomplete,  // a program with payload appended but no trailer: cut short (a broken download)
    Damaged,     // the trailer is there but the directory behind it does not hold
};
PackageDefect ClassifyUnreadablePackage(const std::string& path);

// Called on the extracting thread between two steps of inflation.
using ExtractProgressCallback =
    std::function<void(int event, const ExtractEventData& data, void* userData)>;

class CSelfExtractor {
public:
    static constexpr std::size_t kBufferSize = 4096;

    // The own program file (/proc/self/exe) is the default package.
    CSelfExtractor();
    explicit CSelfExtractor(std::string ownPath);

    // EX_OK with Info() filled, or EX_NOT_OPENED, EX_BAD_SIGNATURE (also for a directory that
    // does not fit the file, holds more than 256 entries or a name of 1000 bytes or more),
    // EX_EMPTY.
    int ReadDirectory(const std::string& packagePath);

    // Extracts entry `index` of the package (empty path: the own program file) into `folder`.
    // EX_OK, EX_CANCELLED, EX_OPEN_FAILED, EX_OUTPUT_FAILED (the file could not be created or
    // written, or its name is not a plain file name), EX_BAD_DATA, EX_NO_ENTRY, or the result of
    // ReadDirectory. The last entry (the player) is written executable.
    int ExtractEntry(int index, const std::string& folder, const std::string& packagePath,
                     const ExtractProgressCallback& callback, void* userData = nullptr);

    // As ExtractEntry, written under `fileName` (a plain name) instead of the entry's own name.
    int ExtractEntryAs(int index, const std::string& folder, const std::string& fileName,
                       const std::string& packagePath, const ExtractProgressCallback& callback,
                       void* userData = nullptr);

    // Extracts every entry of the own program file, the last first. EX_OK when all were written,
    // EX_OUTPUT_FAILED when at least one failed, EX_CANCELLED, EX_OPEN_FAILED, or the result of
    // ReadDirectory.
    int ExtractAll(const std::string& folder, const ExtractProgressCallback& callback,
                   void* userData = nullptr);

    // As read by the last ReadDirectory.
    const PackageSettings& Settings() const { return m_info.settings; }
    const PackageInfo& Info() const { return m_info; }
    const std::string& OwnPath() const { return m_ownPath; }

    // The process-wide cancel flag, tested before each step of inflation.
    static void SetCancelFlag(int value);
    static int CancelFlag();

    // Percent of a compressed stream of size `compressedSize` after `consumed` bytes, 0 to 100.
    static unsigned ProgressPercent(std::uint32_t consumed, std::uint32_t compressedSize);

private:
    // ExtractEntry and ExtractEntryAs: an empty `fileName` keeps the entry's own name.
    int ExtractNamed(int index, const std::string& folder, const std::string& fileName,
                     const std::string& packagePath, const ExtractProgressCallback& callback,
                     void* userData);
    int InflateEntry(int packageFd, int index, const std::string& folder,
                     const std::string& fileName, const ExtractProgressCallback& callback,
                     void* userData);

    std::string m_ownPath;
    PackageInfo m_info;
};
