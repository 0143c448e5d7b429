#pragma once

#include "PackageBuilder.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace pkgtest {

// A private folder for one test, with helpers to write packages and list what was extracted.
class PackageFolderTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string writeBytes(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        return p;
    }
    std::string writePackage(const PackageContents& contents, BuiltPackage* built = nullptr) const {
        const std::string p = path("package.bin");
        BuiltPackage b = WritePackage(p, contents);
        if (built) {
            *built = std::move(b);
        }
        return p;
    }
    // A fresh, empty destination folder.
    std::string makeFolder(const std::string& name) const {
        const std::string p = path(name);
        std::filesystem::create_directories(p);
        return p;
    }
    static std::set<std::string> listFolder(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }

    QTemporaryDir m_dir;
};

// Some bytes that deflate to several 4096-byte input blocks.
inline std::string NoisyData(std::size_t size, unsigned seed) {
    std::string out(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Every fourth byte is noise; the rest repeat, so the stream is neither tiny nor stored.
        out[i] = (i % 4 == 0) ? static_cast<char>(x) : static_cast<char>('a' + i % 7);
    }
    return out;
}

} // namespace pkgtest
