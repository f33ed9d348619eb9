#!/usr/bin/env python3
"""Writes a small seed corpus of ZIP archives into the given folder."""
import os
import struct
import sys
import zlib

DOS_TIME = (12 << 11) | (34 << 5) | 28
DOS_DATE = ((2021 - 1980) << 9) | (3 << 5) | 15


def raw_deflate(data, level=6):
    c = zlib.compressobj(level, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def archive(entries, comment=b"", central=True, end=True):
    """entries: (name, content, method, flags, external attributes)."""
    out = b""
    cd = b""
    for name, content, method, flags, attrs in entries:
        data = raw_deflate(content) if method == 8 else content
        crc = zlib.crc32(content)
        offset = len(out)
        local_sizes = (0, 0, 0) if flags & 8 else (crc, len(data), len(content))
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, DOS_TIME, DOS_DATE,
                           *local_sizes, len(name), 0) + name + data
        cd += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, DOS_TIME, DOS_DATE,
                          crc, len(data), len(content), len(name), 0, 0, 0, 0, attrs, offset) + name
    start = len(out)
    if central:
        out += cd
    if end:
        out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(cd), start,
                           len(comment)) + comment
    return out


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    text = b"Linea de texto para comprimir.\r\n" * 200
    seeds = {
        "empty.zip": archive([]),
        "stored.zip": archive([(b"a.txt", b"hola", 0, 0, 0x20)]),
        "deflated.zip": archive([(b"dir/", b"", 0, 0, 0x10), (b"dir/b.txt", text, 8, 2, 0x21)]),
        "comment.zip": archive([(b"c.bin", bytes(range(256)), 8, 0, 0x20)], comment=b"Comentario\r\nde prueba"),
        "scan.zip": archive([(b"x", b"1234", 0, 0, 0x20), (b"y/", b"", 0, 0, 0x10)], central=False, end=False),
        "bit3.zip": archive([(b"d.txt", text, 8, 8, 0x20)]),
        "refused.zip": archive([(b"e.txt", b"secret", 0, 1, 0x20), (b"f.txt", b"x", 12, 0, 0x20)]),
        "plain.zlib": zlib.compress(text, 9),
        # Stored names that reach the file system: bytes that are not UTF-8,
        # the archive's own name in its forms, the links of the target
        # folder, NUL bytes, rooted names and folder entries through links.
        "latin1.zip": archive([(b"caf\xe9.txt", b"e9", 0, 0, 0x20), (b"caf\xe8.txt", b"e8", 8, 0, 0x20)]),
        "own-name.zip": archive([(b"update.zip", b"evil", 0, 0, 0x20), (b"./update.zip", b"evil", 0, 0, 0x20),
                                 (b".\\update.zip", text, 8, 0, 0x20), (b"hard.zip", b"x", 0, 0, 0x20),
                                 (b"self.zip", b"x", 0, 0, 0x20)]),
        "links.zip": archive([(b"lnk/evil.txt", b"evil", 0, 0, 0x20), (b"up/evil.txt", text, 8, 0, 0x20),
                              (b"flnk", b"evil", 0, 0, 0x20), (b"lnk/new/", b"", 0, 0, 0x10),
                              (b"in/ok.txt", b"ok", 0, 0, 0x21), (b"lnk", b"x", 0, 0, 0x20)]),
        "nul.zip": archive([(b"a\0b.txt", b"a", 0, 0, 0x20), (b"update.zip\0x", b"evil", 0, 0, 0x20),
                            (b"lnk\0/x", b"l", 0, 0, 0x20), (b"/abs.txt", b"abs", 0, 0, 0x20),
                            (b"sub\\deep\\", b"", 0, 0, 0x10), (b"//lnk//e", b"e", 0, 0, 0x20)]),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
