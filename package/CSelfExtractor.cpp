/*
 * Reads a package whose directory lies at the end of the file, often behind a program, and
 * inflates its entries into a folder. ReadDirectory walks back from the last byte and fills
 * m_info; the extraction methods call it first, then pass an index to InflateEntry, which streams
 * one zlib stream from the package to a new file and reports steps through the callback. One
 * cancel flag serves the whole process. ClassifyUnreadablePackage works apart from this, on a file
 * that could not be read as a package, and tells a damaged or cut one from something else.
 */
#include "CSelfExtractor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// Shared by every extractor in the process and atomic, so another thread may set it. Nothing here
// clears it: extraction keeps stopping until SetCancelFlag(0).
std::atomic<int> g_cancelFlag{0};

// Owns one file descriptor.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : m_fd(fd) {}
    ~FileHandle() { reset(); }
    // Two owners would close the same number twice, and by then it may belong to another file.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether the data reached the file.
    bool close() {
        // The descriptor is given up before ::close, so the destructor does not close it again
        // even when ::close fails. An empty handle counts as success.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = -1;
    }

private:
    int m_fd;
};

int openForReading(const std::string& path) {
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs this process starts.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Works at an absolute offset and leaves the file position alone. The end of the file before
// `size` bytes is a failure; a size of 0, as for an empty name, succeeds without reading.
bool readFully(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    auto* p = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// A write may take just part of the data, so the loop goes on from where the last one stopped.
bool writeFully(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads at the current file position and moves it, unlike readFully, so the caller must have
// placed the descriptor first. It may return fewer bytes than asked, and 0 at the end of the file.
ssize_t readSome(int fd, unsigned char* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// Built byte by byte, so neither the machine's byte order nor alignment matters: 10 27 00 00 gives
// 0x2710, that is 10000.
std::uint32_t le32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Reads trailer and directory fields at distances from the end of the file.
class TailReader {
public:
    TailReader(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}

    bool bytes(std::uint64_t fromEnd, void* out, std::size_t n) const {
        // The first test keeps m_size - fromEnd from wrapping below zero, the second keeps the
        // read from passing the end of the file. In a file of 100 bytes, 4 bytes at distance 18
        // are bytes 82 to 85.
        if (fromEnd > m_size || n > fromEnd) {
            return false;
        }
        return readFully(m_fd, out, n, m_size - fromEnd);
    }
    bool u32(std::uint64_t fromEnd, std::uint32_t& value) const {
        unsigned char b[4];
        if (!bytes(fromEnd, b, 4)) {
            return false;
        }
        value = le32(b);
        return true;
    }
    bool u16(std::uint64_t fromEnd, std::uint32_t& value) const {
        // The field takes four bytes in the file; the low two are kept, so four must be readable
        // there.
        if (!u32(fromEnd, value)) {
            return false;
        }
        value &= 0xFFFFu;
        return true;
    }

private:
    int m_fd;
    std::uint64_t m_size;
};

std::string withSlash(const std::string& folder) {
    // "a" becomes "a/" and "a/" stays as it is; an empty folder becomes "/", the root.
    if (folder.empty() || folder.back() != '/') {
        return folder + '/';
    }
    return folder;
}

std::string ownProgramPath() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return "/proc/self/exe";
    }
    // readlink adds no terminating zero, so the string is built from the returned length.
    return std::string(buffer, static_cast<std::size_t>(n));
}

// Must be no smaller than one step, because BlockWriter hands out a whole step inside a single
// block.
constexpr std::size_t kBlockSize = 256 * 1024;

// Reads the package in blocks and hands them to inflate a step at a time.
class BlockReader {
public:
    explicit BlockReader(int fd) : m_fd(fd), m_block(kBlockSize) {}

    // Points the stream at up to `step` further bytes; false at the end of the file.
    bool next(z_stream& zs, std::size_t step) {
        // A refill overwrites the block that zs.next_in points into, so next() may be called only
        // once inflate has used up its input.
        if (m_pos == m_length) {
            const ssize_t n = readSome(m_fd, m_block.data(), m_block.size());
            if (n <= 0) {
                return false;
            }
            m_pos = 0;
            m_length = static_cast<std::size_t>(n);
        }
        const std::size_t n = std::min(step, m_length - m_pos);
        zs.next_in = m_block.data() + m_pos;
        zs.avail_in = static_cast<uInt>(n);
        m_pos += n;
        return true;
    }

private:
    int m_fd;
    std::vector<unsigned char> m_block;
    std::size_t m_pos = 0;
    std::size_t m_length = 0;
};

// Collects inflate's output and writes it in blocks.
class BlockWriter {
public:
    explicit BlockWriter(int fd) : m_fd(fd), m_block(kBlockSize) {}

    // Gives the stream `step` bytes of room.
    void room(z_stream& zs, std::size_t step) {
        // Flushing early means the room is always one whole step. The block can be reused at once,
        // as inflate keeps its own window of past output.
        if (m_length + step > m_block.size()) {
            flush();
        }
        zs.next_out = m_block.data() + m_length;
        zs.avail_out = static_cast<uInt>(step);
        m_step = step;
    }
    // Takes what the last step produced; returns its size.
    std::size_t produced(const z_stream& zs) {
        // Pairs with the room() call before it: with a step of 4096 and 96 bytes left over, 4000
        // were produced.
        const std::size_t n = m_step - zs.avail_out;
        m_length += n;
        m_step = 0;
        return n;
    }
    bool ok() const { return m_ok; }
    // False once a write has failed.
    bool flush() {
        // After one failed write the later data is dropped and m_ok stays false. The length is
        // reset all the same, so room() never runs past the block.
        if (m_length > 0 && m_ok) {
            m_ok = writeFully(m_fd, m_block.data(), m_length);
        }
        m_length = 0;
        return m_ok;
    }

private:
    int m_fd;
    std::vector<unsigned char> m_block;
    std::size_t m_length = 0;
    std::size_t m_step = 0;
    bool m_ok = true;
};

// Ends the inflate stream however the extraction ends.
struct InflateStream {
    // Zeroed because inflateInit reads the allocator and input fields; null allocators select
    // zlib's own.
    z_stream zs{};
    bool ready = false;
    InflateStream() { ready = inflateInit(&zs) == Z_OK; }
    ~InflateStream() {
        if (ready) {
            inflateEnd(&zs);
        }
    }
    // zlib's internal state points back to this very z_stream, so a copy could not be used or
    // ended properly.
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

} // namespace

CSelfExtractor::CSelfExtractor() : m_ownPath(ownProgramPath()) {}

CSelfExtractor::CSelfExtractor(std::string ownPath) : m_ownPath(std::move(ownPath)) {}

void CSelfExtractor::SetCancelFlag(int value) {
    g_cancelFlag.store(value);
}

int CSelfExtractor::CancelFlag() {
    return g_cancelFlag.load();
}

unsigned CSelfExtractor::ProgressPercent(std::uint32_t consumed, std::uint32_t compressedSize) {
    // Also avoids a division by zero. For other sizes, 500 of 2000 gives 50000 / 2000 = 25, and
    // 1,000,000,000 of 4,000,000,000 goes the second way: 1,000,000,000 / 40,000,000 = 25.
    if (compressedSize == 0) {
        return 100;
    }
    // Above 10,000,000 the product consumed * 100 could leave 32 bits.
    const std::uint32_t percent = compressedSize <= 10000000u ? consumed * 100u / compressedSize
                                                              : consumed / (compressedSize / 100u);
    // A stream may run past the size its record announces.
    return percent > 100u ? 100u : percent;
}

int CSelfExtractor::ReadDirectory(const std::string& packagePath) {
    // Cleared first and filled only at the very end, so after any failure Info() describes an
    // empty package, not the previous one.
    m_info = PackageInfo{};

    FileHandle file(openForReading(packagePath));
    struct stat st {};
    // Distances from the end need a real size, which fstat gives for a regular file but not for a
    // pipe or device.
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return EX_NOT_OPENED;
    }
    const TailReader tail(file.get(), static_cast<std::uint64_t>(st.st_size));

    char magic[10];
    // The trailer is read backwards: 10 bytes of magic end the file, the 4 of the version precede
    // them, then come the count at 18 and the settings at 22, 26, 30 and 34.
    if (!tail.bytes(10, magic, sizeof magic) || kPackageMagic != std::string_view(magic, 10)) {
        return EX_BAD_SIGNATURE;
    }
    char version[4];
    if (!tail.bytes(14, version, sizeof version) ||
        kPackageVersion != std::string_view(version, 4)) {
        return EX_BAD_SIGNATURE;
    }
    std::uint32_t count = 0;
    if (!tail.u32(18, count)) {
        return EX_BAD_SIGNATURE;
    }
    if (count == 0) {
        return EX_EMPTY;
    }
    // Bounds the count before it sizes the entries vector.
    if (count > kMaxEntries) {
        return EX_BAD_SIGNATURE;
    }

    PackageInfo info;
    info.count = count;
    PackageSettings& s = info.settings;
    if (!tail.u16(22, s.playerFlags) || !tail.u16(26, s.packageFlags) ||
        !tail.u16(30, s.playCount) || !tail.u16(34, s.delay)) {
        return EX_BAD_SIGNATURE;
    }

    // From here on t is the distance from the end of the file to the start of what has been read
    // so far.
    std::uint64_t t = kTrailerSize;
    if (s.packageFlags & PK_PASSWORD) {
        std::uint32_t length = 0;
        if (!tail.u16(38, length)) {
            return EX_BAD_SIGNATURE;
        }
        s.password.resize(length);
        // The text lies just before its length: a length of 5 puts it at distances 43 to 39. The
        // length comes from u16, so it cannot exceed 65535.
        if (!tail.bytes(38 + static_cast<std::uint64_t>(length), s.password.data(), length)) {
            return EX_BAD_SIGNATURE;
        }
        t = kTrailerSizeWithPassword + length;
    }

    info.entries.resize(count);
    // Only the directory's end is known, so entries are met last to first but stored under their
    // own index. The test before the decrement lets the unsigned k run 2, 1, 0 for a count of 3.
    for (std::uint32_t k = count; k-- > 0;) {
        PackageEntry& e = info.entries[k];
        std::uint32_t n = 0;
        // With t = 100 and a name of 5 bytes, the length is at 104, the name at 109, the
        // compressed size at 113, the uncompressed size at 117 and the offset at 121, where the
        // next entry's walk begins.
        if (!tail.u32(t + 4, n) || n >= kNameBufferSize) {
            return EX_BAD_SIGNATURE;
        }
        t += 4 + n;
        e.name.resize(n);
        if (!tail.bytes(t, e.name.data(), n)) {
            return EX_BAD_SIGNATURE;
        }
        t += 4;
        if (!tail.u32(t, e.compressedSize) || !tail.u32(t + 4, e.uncompressedSize)) {
            return EX_BAD_SIGNATURE;
        }
        t += 8;
        if (!tail.u32(t, e.offset)) {
            return EX_BAD_SIGNATURE;
        }
    }
    m_info = std::move(info);
    return EX_OK;
}

int CSelfExtractor::ExtractEntry(int index, const std::string& folder,
                                 const std::string& packagePath,
                                 const ExtractProgressCallback& callback, void* userData) {
    return ExtractNamed(index, folder, {}, packagePath, callback, userData);
}

int CSelfExtractor::ExtractEntryAs(int index, const std::string& folder,
                                   const std::string& fileName, const std::string& packagePath,
                                   const ExtractProgressCallback& callback, void* userData) {
    // InflateEntry tests the name stored in the package, not this one, so it is tested here before
    // being joined to the folder.
    if (!IsPlainEntryName(fileName)) {
        return EX_OUTPUT_FAILED;
    }
    return ExtractNamed(index, folder, fileName, packagePath, callback, userData);
}

int CSelfExtractor::ExtractNamed(int index, const std::string& folder, const std::string& fileName,
                                 const std::string& packagePath,
                                 const ExtractProgressCallback& callback, void* userData) {
    const std::string& path = packagePath.empty() ? m_ownPath : packagePath;
    // Read again on each call, so m_info belongs to this path before the index is checked against
    // it.
    const int read = ReadDirectory(path);
    if (read != EX_OK) {
        return read;
    }
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_info.count) {
        return EX_NO_ENTRY;
    }
    FileHandle package(openForReading(path));
    if (!package.valid()) {
        return EX_OPEN_FAILED;
    }
    return InflateEntry(package.get(), index, withSlash(folder), fileName, callback, userData);
}

int CSelfExtractor::ExtractAll(const std::string& folder, const ExtractProgressCallback& callback,
                               void* userData) {
    const int read = ReadDirectory(m_ownPath);
    if (read != EX_OK) {
        return read;
    }
    FileHandle package(openForReading(m_ownPath));
    if (!package.valid()) {
        return EX_OPEN_FAILED;
    }
    const std::string destination = withSlash(folder);
    bool failed = false;
    // Runs from the last entry, the player, to the first. A failed entry does not stop the others,
    // but a cancel ends the loop at once.
    for (int k = static_cast<int>(m_info.count) - 1; k >= 0; --k) {
        const int result = InflateEntry(package.get(), k, destination, {}, callback, userData);
        if (result == EX_CANCELLED) {
            return result;
        }
        if (result != EX_OK) {
            // The kind of failure is not kept: damaged data also ends as EX_OUTPUT_FAILED for the
            // whole package.
            failed = true;
        } else if (callback) {
            callback(EV_ENTRY_WRITTEN, ExtractEventData{m_info.entries[k].name, 0}, userData);
        }
    }
    return failed ? EX_OUTPUT_FAILED : EX_OK;
}

int CSelfExtractor::InflateEntry(int packageFd, int index, const std::string& folder,
                                 const std::string& fileName,
                                 const ExtractProgressCallback& callback, void* userData) {
    // Refers into m_info, so the callback must not make this extractor read a directory while the
    // entry is being written.
    const PackageEntry& entry = m_info.entries[static_cast<std::size_t>(index)];
    if (callback) {
        // Sent before the name is checked, so the callback can receive a name that is then
        // refused.
        callback(EV_ENTRY_BEGIN, ExtractEventData{entry.name, 0}, userData);
    }
    if (!IsPlainEntryName(entry.name)) {
        return EX_OUTPUT_FAILED;
    }
    // The player is started from the folder, so it needs its execute permission.
    const bool isPlayer = static_cast<std::uint32_t>(index) == m_info.count - 1;
    const mode_t mode = isPlayer ? 0700 : 0600;
    const std::string target = folder + (fileName.empty() ? entry.name : fileName);
    FileHandle outputFile(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
    // The mode given to open is reduced by the umask and ignored for an existing file, so it is
    // set again here. O_NOFOLLOW makes the open fail when the target is a symbolic link.
    if (!outputFile.valid() || ::fchmod(outputFile.get(), mode) != 0) {
        return EX_OUTPUT_FAILED;
    }
    // BlockReader reads from the file position, so this decides where the stream starts. An offset
    // past the end is accepted by lseek and shows up later as EX_BAD_DATA.
    if (::lseek(packageFd, static_cast<off_t>(entry.offset), SEEK_SET) < 0) {
        return EX_BAD_DATA;
    }

    InflateStream stream;
    if (!stream.ready) {
        return EX_BAD_DATA;
    }
    z_stream& zs = stream.zs;
    // Each step hands inflate at most 4096 input bytes and 4096 bytes of room, as the progress
    // and the cancel test go by steps; the file is read and written in larger blocks, which
    // saves system calls and keeps memory the same whatever the entry's size.
    BlockReader input(packageFd);
    BlockWriter output(outputFile.get());
    zs.avail_in = 0;

    int last = Z_OK;
    for (;;) {
        if (g_cancelFlag.load() != 0) {
            output.flush(); // the file keeps what was inflated
            return EX_CANCELLED;
        }
        if (zs.avail_in == 0 && !input.next(zs, kBufferSize)) {
            break;
        }
        output.room(zs, kBufferSize);
        last = inflate(&zs, Z_NO_FLUSH);
        output.produced(zs);
        // Z_STREAM_END leaves here too, before the callback, so the final step sends no progress
        // event and a finished entry may never report 100.
        if (last != Z_OK || !output.ok()) {
            break;
        }
        if (callback) {
            const unsigned percent =
                ProgressPercent(static_cast<std::uint32_t>(zs.total_in), entry.compressedSize);
            callback(EV_ENTRY_PROGRESS, ExtractEventData{{}, percent, zs.total_in}, userData);
        }
    }
    // Whatever inflate still holds, as far as the stream goes.
    if (last == Z_OK || last == Z_BUF_ERROR) {
        for (;;) {
            output.room(zs, kBufferSize);
            last = inflate(&zs, Z_FINISH);
            if (output.produced(zs) == 0 || last != Z_OK) {
                break;
            }
        }
    }
    const bool written = output.flush();
    // A file system may report a failed write only on close, so that result counts as well, and it
    // takes precedence over bad data.
    if (!outputFile.close() || !written) {
        return EX_OUTPUT_FAILED;
    }
    // Z_STREAM_END also means zlib's checksum matched. The compressed size is not compared: it
    // serves the progress figure alone.
    if (last != Z_STREAM_END ||
        static_cast<std::uint32_t>(zs.total_out) != entry.uncompressedSize) {
        return EX_BAD_DATA;
    }
    return EX_OK;
}

namespace {

// Where the program image of an ELF file ends: behind its last segment or its section headers.
// 0 when the file is not a 64-bit little-endian ELF file.
std::uint64_t elfImageEnd(int fd, std::uint64_t fileSize) {
    unsigned char h[64];
    // Bytes 4 and 5 of the header give the class (2 is 64-bit) and the byte order (1 is
    // little-endian). The magic is split in two literals because "\x7fE" would read the E as
    // another hex digit.
    if (fileSize < sizeof h || !readFully(fd, h, sizeof h, 0) ||
        std::memcmp(h,
                    "\x7f"
                    "ELF",
                    4) != 0 ||
        h[4] != 2 || h[5] != 1) {
        return 0;
    }
    const auto u64 = [](const unsigned char* b) {
        return static_cast<std::uint64_t>(le32(b)) | static_cast<std::uint64_t>(le32(b + 4)) << 32;
    };
    const auto u16 = [](const unsigned char* b) {
        return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8;
    };
    const std::uint64_t phoff = u64(h + 32);
    const std::uint64_t shoff = u64(h + 40);
    const std::uint32_t phentsize = u16(h + 54), phnum = u16(h + 56);
    const std::uint32_t shentsize = u16(h + 58), shnum = u16(h + 60);
    // For example, 30 headers of 64 bytes at 10000 end at 11920. Without section headers this is
    // normally 0, and the segments below decide.
    std::uint64_t end = shoff + static_cast<std::uint64_t>(shentsize) * shnum;
    // A 64-bit program header takes 56 bytes; with smaller ones, or too many, the section headers
    // alone give the answer.
    if (phentsize < 56 || phnum > 256) {
        return end;
    }
    for (std::uint32_t i = 0; i < phnum; ++i) {
        unsigned char p[56];
        if (!readFully(fd, p, sizeof p, phoff + static_cast<std::uint64_t>(i) * phentsize)) {
            return 0;
        }
        end = std::max(end, u64(p + 8) + u64(p + 32)); // p_offset + p_filesz
    }
    return end;
}

} // namespace

PackageDefect ClassifyUnreadablePackage(const std::string& path) {
    FileHandle file(openForReading(path));
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return PackageDefect::NotAPackage;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    char tail[14];
    // The same last 14 bytes that ReadDirectory checks first, version then magic. Finding both
    // means the end of the file is there, so the fault lies further in.
    if (size >= sizeof tail && readFully(file.get(), tail, sizeof tail, size - sizeof tail) &&
        kPackageMagic == std::string_view(tail + 4, 10)) {
        // Another version is no package of ours; ours with a directory that does not hold is.
        return kPackageVersion == std::string_view(tail, 4) ? PackageDefect::Damaged
                                                            : PackageDefect::NotAPackage;
    }
    // A package begins its payload with the first zlib stream right behind the program.
    const std::uint64_t imageEnd = elfImageEnd(file.get(), size);
    if (imageEnd > size) {
        return PackageDefect::Incomplete; // cut inside the program itself
    }
    unsigned char head[2];
    // Reached when no trailer was found, so a stream starting here means the end was lost. An
    // imageEnd of 0 means no usable ELF header; 78 9C is the usual zlib header at default
    // compression.
    if (imageEnd > 0 && imageEnd + 2 <= size && readFully(file.get(), head, 2, imageEnd) &&
        head[0] == 0x78 && head[1] == 0x9C) {
        return PackageDefect::Incomplete;
    }
    return PackageDefect::NotAPackage;
}
