#!/usr/bin/env python3
"""Writes a self-playing package: the runner image, one zlib stream per entry (zlib's default
settings), the directory and the trailer, streaming every file (nothing is held whole).

usage: make_package.py OUT RUNNER PLAYER_FLAGS PACKAGE_FLAGS ENTRY... (entry 0 first; the player
last)"""
import os
import struct
import sys
import zlib


def main():
    out, runner, player_flags, package_flags = sys.argv[1:5]
    entries = sys.argv[5:]
    records = []
    with open(out, "wb") as f:
        with open(runner, "rb") as r:
            f.write(r.read())
        for path in entries:
            offset = f.tell()
            z = zlib.compressobj()
            size = 0
            with open(path, "rb") as src:
                while True:
                    block = src.read(1 << 20)
                    if not block:
                        break
                    size += len(block)
                    f.write(z.compress(block))
            f.write(z.flush())
            records.append((offset, size, f.tell() - offset, os.path.basename(path).encode()))
        for offset, size, compressed, name in records:
            f.write(struct.pack("<III", offset, size, compressed) + name +
                    struct.pack("<I", len(name)))
        f.write(struct.pack("<IIIII", 0, 1, int(package_flags, 0), int(player_flags, 0),
                            len(records)))
        f.write(b"1.10!ZUNO_SFX!")
    os.chmod(out, 0o755)


if __name__ == "__main__":
    main()
