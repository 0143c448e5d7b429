// Extracting one large entry with CSelfExtractor against inflating the same zlib stream with zlib
// alone (large buffers) into a file, side by side; and the peak memory growth of each run.

#include "CSelfExtractor.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

void putU32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

// Screen-recording-like content: long runs of repeated rows with some noise, about 3:1 with zlib.
void fillChunk(std::vector<unsigned char>& chunk, std::uint64_t start, std::uint32_t& rng) {
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        const std::uint64_t pos = start + i;
        rng = rng * 1664525u + 1013904223u;
        if ((pos / 64) % 3 == 0) {
            chunk[i] = static_cast<unsigned char>(rng >> 24);
        } else {
            chunk[i] = static_cast<unsigned char>((pos % 640) / 5);
        }
    }
}

struct BenchPackage {
    std::string path;
    std::uint64_t offset = 0;
    std::uint32_t compressedSize = 0;
};

// A package with one entry of `size` bytes, streamed to disk (never held whole in memory).
BenchPackage writePackage(const fs::path& folder, std::uint64_t size) {
    BenchPackage pkg;
    pkg.path = (folder / ("package-" + std::to_string(size))).string();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(pkg.path.c_str(), "wb"),
                                                      &std::fclose);
    if (!f) {
        throw std::runtime_error("cannot write " + pkg.path);
    }
    const char runner[] = "RUNNER";
    std::fwrite(runner, 1, sizeof runner - 1, f.get());
    pkg.offset = sizeof runner - 1;

    z_stream zs{};
    deflateInit(&zs, Z_DEFAULT_COMPRESSION);
    std::vector<unsigned char> in(1 << 20), out(1 << 20);
    std::uint32_t rng = 12345;
    std::uint64_t done = 0, compressed = 0;
    while (done < size) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(in.size(), size - done));
        in.resize(n);
        fillChunk(in, done, rng);
        done += n;
        zs.next_in = in.data();
        zs.avail_in = static_cast<uInt>(n);
        const int flush = done == size ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = out.data();
            zs.avail_out = static_cast<uInt>(out.size());
            deflate(&zs, flush);
            const std::size_t produced = out.size() - zs.avail_out;
            std::fwrite(out.data(), 1, produced, f.get());
            compressed += produced;
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    pkg.compressedSize = static_cast<std::uint32_t>(compressed);

    const std::string name = "recording.avi";
    putU32(f.get(), static_cast<std::uint32_t>(pkg.offset));
    putU32(f.get(), static_cast<std::uint32_t>(size));
    putU32(f.get(), pkg.compressedSize);
    std::fwrite(name.data(), 1, name.size(), f.get());
    putU32(f.get(), static_cast<std::uint32_t>(name.size()));
    for (std::uint32_t v : {0u, 0u, 0x02u, 0u, 1u}) { // delay, count, flags, player flags, entries
        putU32(f.get(), v);
    }
    std::fwrite("1.10!ZUNO_SFX!", 1, 14, f.get());
    return pkg;
}

// The packages, made once per size in a private folder removed at exit.
class Fixture {
public:
    static Fixture& get() {
        static Fixture instance;
        return instance;
    }
    const BenchPackage& package(std::uint64_t size) {
        auto it = m_packages.find(size);
        if (it == m_packages.end()) {
            it = m_packages.emplace(size, writePackage(m_folder, size)).first;
        }
        return it->second;
    }
    fs::path outFolder() const { return m_folder / "out"; }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

private:
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "bench_package_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_folder = pattern;
        fs::create_directories(outFolder());
    }
    fs::path m_folder;
    std::map<std::uint64_t, BenchPackage> m_packages;
};

long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
        }
    }
    return -1;
}

// Each run starts with no dirty pages left by the one before, so that neither pays for the
// other's write-back, and with freed memory given back, so that its own buffers count in its peak.
void settle(benchmark::State& state) {
    state.PauseTiming();
    ::sync();
    ::malloc_trim(0);
    state.ResumeTiming();
}

// Resets the peak resident size, so that VmHWM afterwards is the peak of what ran in between.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Inflates the stream at `offset` with zlib and 256 KiB buffers, stdio in and out.
bool zlibAlone(const BenchPackage& pkg, const std::string& target) {
    constexpr std::size_t kChunk = 256 * 1024;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(pkg.path.c_str(), "rb"),
                                                       &std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(target.c_str(), "wb"),
                                                        &std::fclose);
    if (!in || !out || std::fseek(in.get(), static_cast<long>(pkg.offset), SEEK_SET) != 0) {
        return false;
    }
    std::vector<unsigned char> inBuf(kChunk), outBuf(kChunk);
    z_stream zs{};
    inflateInit(&zs);
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        zs.avail_in = static_cast<uInt>(std::fread(inBuf.data(), 1, kChunk, in.get()));
        if (zs.avail_in == 0) {
            break;
        }
        zs.next_in = inBuf.data();
        do {
            zs.next_out = outBuf.data();
            zs.avail_out = kChunk;
            ret = inflate(&zs, Z_NO_FLUSH);
            if (ret != Z_OK && ret != Z_STREAM_END) {
                inflateEnd(&zs);
                return false;
            }
            std::fwrite(outBuf.data(), 1, kChunk - zs.avail_out, out.get());
        } while (zs.avail_out == 0);
    }
    inflateEnd(&zs);
    return ret == Z_STREAM_END;
}

void BM_CSelfExtractor(benchmark::State& state) {
    const std::uint64_t size = static_cast<std::uint64_t>(state.range(0)) << 20;
    const BenchPackage& pkg = Fixture::get().package(size);
    const std::string folder = Fixture::get().outFolder().string();
    long peakGrowth = 0;
    std::uint64_t steps = 0;
    for (auto _ : state) {
        settle(state);
        resetPeak();
        const long before = statusKb("VmRSS");
        CSelfExtractor extractor(pkg.path);
        const int result = extractor.ExtractEntry(
            0, folder, pkg.path, [&steps](int, const ExtractEventData&, void*) { ++steps; });
        if (result != EX_OK) {
            state.SkipWithError("extraction failed");
            break;
        }
        peakGrowth = std::max(peakGrowth, statusKb("VmHWM") - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["peak_rss_growth_kB"] = static_cast<double>(peakGrowth);
    state.counters["compressed_MB"] = pkg.compressedSize / 1048576.0;
    benchmark::DoNotOptimize(steps);
}

void BM_ZlibAlone(benchmark::State& state) {
    const std::uint64_t size = static_cast<std::uint64_t>(state.range(0)) << 20;
    const BenchPackage& pkg = Fixture::get().package(size);
    const std::string target = (Fixture::get().outFolder() / "zlib-alone.avi").string();
    long peakGrowth = 0;
    for (auto _ : state) {
        settle(state);
        resetPeak();
        const long before = statusKb("VmRSS");
        if (!zlibAlone(pkg, target)) {
            state.SkipWithError("inflate failed");
            break;
        }
        peakGrowth = std::max(peakGrowth, statusKb("VmHWM") - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["peak_rss_growth_kB"] = static_cast<double>(peakGrowth);
}

// Sizes in MiB: the 200 MB entry, and a tenth of it to show that memory does not grow with size.
BENCHMARK(BM_ZlibAlone)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CSelfExtractor)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
