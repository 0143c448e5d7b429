// Qt's PDF writer deflates every page at zlib's default level, 6, and asks for no other. On
// the long reports that is a fifth of the process; level 5 searches shorter match chains and
// takes about a twentieth of that time off, for files about 4 % larger. Deflate is lossless,
// so the pages are the same. Defined in the program, this function is the one Qt's calls
// reach; it hands them on to zlib's own, changing only the default level and only once the
// print command asked for it.

#include "CompressionPages.h"

#include <zlib.h>

#include <atomic>

#include <dlfcn.h>

namespace {

std::atomic<bool> pagesPlusVite{false};

} // namespace

void cli::CompresserPagesPlusVite() {
    pagesPlusVite.store(true, std::memory_order_relaxed);
}

extern "C" int deflateInit_(z_streamp flux, int niveau, const char* version, int taille) {
    using Debut = int (*)(z_streamp, int, const char*, int);
    static const auto zlib = reinterpret_cast<Debut>(dlsym(RTLD_NEXT, "deflateInit_"));
    if (!zlib) {
        return Z_VERSION_ERROR;
    }
    if (niveau == Z_DEFAULT_COMPRESSION && pagesPlusVite.load(std::memory_order_relaxed)) {
        niveau = 5;
    }
    return zlib(flux, niveau, version, taille);
}
