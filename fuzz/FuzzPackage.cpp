// libFuzzer target: any bytes as a package file, through ReadDirectory, ExtractEntry for every
// entry and ExtractAll. Checks that nothing is written outside the output folder and that every
// progress figure stays within 0..100.

#include "CSelfExtractor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Made once per process: a folder holding nothing but "out", and an in-memory file for the
// package.
struct Workspace {
    fs::path root;
    fs::path out;
    int fd = -1;
    std::string packagePath;

    Workspace() {
        const char* base = std::getenv("FUZZ_WORK_DIR");
        std::string pattern = std::string(base ? base : "/dev/shm") + "/fuzz_package_XXXXXX";
        // mkdtemp replaces the X characters inside the string itself, so afterwards pattern is the
        // real path.
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        root = pattern;
        out = root / "out";
        fs::create_directory(out);
        fd = ::memfd_create("package", 0);
        if (fd < 0) {
            std::abort();
        }
        // The extractor opens packages by path; this one leads to the memory file as long as fd
        // stays open.
        packagePath = "/proc/self/fd/" + std::to_string(fd);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_package: %s\n", what);
        std::abort();
    }
}

void onEvent(int event, const ExtractEventData& data, void*) {
    if (event == EV_ENTRY_PROGRESS) {
        // The percentage is computed unsigned, so the upper bound is the one that can fail.
        check(data.percent <= 100, "progress above 100");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Workspace& w = workspace();
    // Emptied first: the package is read from its end, so bytes left from a longer input would be
    // taken for the trailer.
    if (::ftruncate(w.fd, 0) != 0 || ::pwrite(w.fd, data, size, 0) != static_cast<ssize_t>(size)) {
        return 0;
    }
    // ExtractAll reads the extractor's own path, so that path has to be the package too.
    CSelfExtractor extractor(w.packagePath);
    const int read = extractor.ReadDirectory(w.packagePath);
    if (read == EX_OK) {
        check(extractor.Info().count >= 1 && extractor.Info().count <= kMaxEntries, "count");
        check(extractor.Info().entries.size() == extractor.Info().count, "entries");
        for (int k = 0; k < static_cast<int>(extractor.Info().count); ++k) {
            // The result is ignored, since damaged entries may fail; what matters is where files
            // land.
            extractor.ExtractEntry(k, w.out.string(), w.packagePath, onEvent);
        }
        extractor.ExtractAll(w.out.string(), onEvent);
    } else {
        // These are the refusals ReadDirectory can return; another code is a finding.
        check(read == EX_NOT_OPENED || read == EX_BAD_SIGNATURE || read == EX_EMPTY, "result");
    }
    // Only the output folder may have received files.
    for (const auto& e : fs::directory_iterator(w.root)) {
        check(e.path() == w.out, "a file was written outside the output folder");
    }
    for (const auto& e : fs::directory_iterator(w.out)) {
        check(!e.is_directory(), "a folder was made");
        // Leaves the folder empty for the next input.
        fs::remove(e.path());
    }
    return 0;
}
