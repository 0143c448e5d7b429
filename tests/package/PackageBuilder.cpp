/*
 * Builds package images in memory and writes them to disk for the tests. BuildPackage appends the
 * runner image, the streams from Deflate, the directory records and the trailer in that order,
 * noting stream offsets on the way because the records need them. Override fields replace a
 * computed number without changing the bytes it describes, which is how inconsistent packages
 * arise.
 */
#include "PackageBuilder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <zlib.h>

namespace pkgtest {

// Lowest byte first, whatever the host's byte order: 0x12345678 is appended as 78 56 34 12.
void AppendU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::string Deflate(const std::string& data) {
    // Holds the worst-case size at first; compress2 replaces it with the real length, to which the
    // buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(size);
    return out;
}

BuiltPackage BuildPackage(const PackageContents& contents) {
    BuiltPackage built;
    std::string& out = built.bytes;
    out = contents.runnerImage;

    std::vector<std::uint32_t> compressedSizes;
    for (const BuilderEntry& e : contents.entries) {
        std::string stream = Deflate(e.data);
        // Taken before the cut below, so the record of a shortened stream still tells its full
        // length.
        compressedSizes.push_back(static_cast<std::uint32_t>(stream.size()));
        if (e.cutStreamTo && *e.cutStreamTo < stream.size()) {
            stream.resize(*e.cutStreamTo);
        }
        built.streamOffsets.push_back(out.size());
        out += stream;
    }
    built.endOfStreams = out.size();

    for (std::size_t k = 0; k < contents.entries.size(); ++k) {
        const BuilderEntry& e = contents.entries[k];
        AppendU32(out, static_cast<std::uint32_t>(built.streamOffsets[k]));
        AppendU32(out, e.uncompressedSizeField.value_or(static_cast<std::uint32_t>(e.data.size())));
        AppendU32(out, e.compressedSizeField.value_or(compressedSizes[k]));
        out += e.name;
        AppendU32(out, e.nameLengthField.value_or(static_cast<std::uint32_t>(e.name.size())));
    }

    if (contents.packageFlags & 0x10) {
        // "s3crT" is stored as "s2aqP": each byte is XORed with its position, 0 to 4. The length
        // follows the text, so a reader coming from the end meets it first.
        for (std::size_t i = 0; i < contents.password.size(); ++i) {
            out.push_back(static_cast<char>(static_cast<unsigned char>(contents.password[i]) ^
                                            static_cast<unsigned char>(i % 256)));
        }
        AppendU32(out, contents.passwordLengthField.value_or(
                           static_cast<std::uint32_t>(contents.password.size())));
    }
    AppendU32(out, contents.delay);
    AppendU32(out, contents.playCount);
    AppendU32(out, contents.packageFlags);
    AppendU32(out, contents.playerFlags);
    AppendU32(out,
              contents.countField.value_or(static_cast<std::uint32_t>(contents.entries.size())));
    out += contents.version;
    out += contents.magic;
    return built;
}

BuiltPackage WritePackage(const std::string& path, const PackageContents& contents) {
    BuiltPackage built = BuildPackage(contents);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(built.bytes.data(), static_cast<std::streamsize>(built.bytes.size()));
        if (!file) {
            throw std::runtime_error("cannot write " + path);
        }
    }
    ::chmod(path.c_str(), 0700);
    return built;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace pkgtest
