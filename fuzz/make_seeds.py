#!/usr/bin/env python3
"""Writes a few well-formed packages into the folder given, as a starting corpus."""
import os
import struct
import sys
import zlib


def package(entries, player_flags=0, package_flags=0, count=1, delay=0, password=None):
    out = bytearray(b"RUNNER")
    records = bytearray()
    for name, data in entries:
        stream = zlib.compress(data)
        records += struct.pack("<III", len(out), len(data), len(stream))
        records += name + struct.pack("<I", len(name))
        out += stream
    out += records
    if password is not None:
        package_flags |= 0x10
        out += bytes(b ^ (i % 256) for i, b in enumerate(password))
        out += struct.pack("<I", len(password))
    out += struct.pack("<IIIII", delay, count, package_flags, player_flags, len(entries))
    return bytes(out + b"1.10!ZUNO_SFX!")


def main(folder):
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "all": package([(b"A.avi", b"A" * 3000), (b"B.avi", bytes(range(256)) * 20),
                        (b"vidoraplayer", b"\x7fELF" * 100)], 0x1A, 0x02, 1, 3),
        "thumbs": package([(b"v0.avi", b"v0" * 900), (b"v0.bmp", b"BM" + b"\0" * 200),
                           (b"player", b"p")], 0, 0x08),
        "password": package([(b"x.avi", b"x" * 10), (b"player", b"p")], 0, 0x02,
                            password=b"s3crT"),
        "empty": package([]),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
