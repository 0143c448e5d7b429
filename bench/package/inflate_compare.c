/* zlib against libdeflate on one zlib stream of a package, same bytes, same machine.
 *
 *   cc -O2 bench/package/inflate_compare.c -lz -ldeflate -o /tmp/inflate_compare
 *   /tmp/inflate_compare PACKAGE OFFSET COMPRESSED_SIZE UNCOMPRESSED_SIZE
 *
 * Three ways: zlib in 4096-byte steps (as the extractor hands it input and room), zlib with
 * 256 KiB steps, and libdeflate on the whole stream at once (it has no streaming interface). */
#include <libdeflate.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <zlib.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static double zlibSteps(const unsigned char* in, size_t inSize, unsigned char* out,
                        size_t outSize, size_t step) {
    z_stream zs = {0};
    inflateInit(&zs);
    const double t0 = now();
    size_t pos = 0, done = 0;
    int r = Z_OK;
    while (r == Z_OK) {
        if (zs.avail_in == 0) {
            zs.next_in = (unsigned char*)in + pos;
            zs.avail_in = (uInt)(inSize - pos < step ? inSize - pos : step);
            pos += zs.avail_in;
        }
        zs.next_out = out + done;
        zs.avail_out = (uInt)(outSize - done < step ? outSize - done : step);
        const uInt before = zs.avail_out;
        r = inflate(&zs, Z_NO_FLUSH);
        done += before - zs.avail_out;
    }
    const double t = now() - t0;
    inflateEnd(&zs);
    if (r != Z_STREAM_END || done != outSize) {
        fprintf(stderr, "zlib failed %d %zu\n", r, done);
    }
    return t;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        return 2;
    }
    const long offset = atol(argv[2]);
    const size_t inSize = strtoul(argv[3], 0, 10), outSize = strtoul(argv[4], 0, 10);
    unsigned char* in = malloc(inSize);
    unsigned char* out = malloc(outSize);
    FILE* f = fopen(argv[1], "rb");
    if (!f || !in || !out || fseek(f, offset, SEEK_SET) != 0 || fread(in, 1, inSize, f) != inSize) {
        return 1;
    }
    for (int run = 0; run < 3; ++run) {
        const double a = zlibSteps(in, inSize, out, outSize, 4096);
        const double b = zlibSteps(in, inSize, out, outSize, 256 * 1024);
        struct libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        const double t0 = now();
        size_t got = 0;
        const enum libdeflate_result r =
            libdeflate_zlib_decompress(d, in, inSize, out, outSize, &got);
        const double c = now() - t0;
        libdeflate_free_decompressor(d);
        printf("run %d: zlib 4 KiB steps %.3f s, zlib 256 KiB steps %.3f s, libdeflate whole %.3f s"
               " (%s) for %zu bytes\n",
               run, a, b, c, r == LIBDEFLATE_SUCCESS && got == outSize ? "ok" : "FAILED", outSize);
    }
    return 0;
}
