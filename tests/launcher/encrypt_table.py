"""Writes an encrypted table: encrypt_table.py MARKER KEY TEXT FILE."""

import struct
import sys


def words(data, size):
    return list(struct.unpack(f"<{size // 4}I", data.ljust(size, b"\0")[:size]))


def xxtea(v, key):
    total = 0
    for _ in range(6 + 52 // len(v)):
        total = (total + 0x9E3779B9) & 0xFFFFFFFF
        for p in range(len(v)):
            y, z = v[(p + 1) % len(v)], v[p - 1]
            mix = ((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((total ^ y) + (key[p & 3 ^ total >> 2 & 3] ^ z))
            v[p] = (v[p] + mix) & 0xFFFFFFFF
    return struct.pack(f"<{len(v)}I", *v)


marker, key, text = (argument.encode() for argument in sys.argv[1:4])
with open(sys.argv[4], "wb") as file:
    file.write(marker + b"\1\2" + xxtea(words(text, (len(text) + 3) // 4 * 4) + [len(text)], words(key, 16)))
