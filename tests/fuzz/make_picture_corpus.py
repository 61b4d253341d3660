#!/usr/bin/env python3
"""Writes the hand-made pictures of corpus/picture/: every kind of PNG stb_image reads, small, and
damaged or odd ones (cut short, beyond the check's texture size, data after the rows, a stream
that inflates far beyond its picture, an empty data chunk first, an iPhone CgBI file, another
format). The shipped pictures
beside them are copies of small ones from the build's data folder; what fuzzing finds is merged in.
Run from anywhere; the output is deterministic.
"""
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "picture")
SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def header(w, h, depth, colour, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace))


def passes(w, h, interlace):
    if not interlace:
        return [(w, h)]
    out = []
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        pw, ph = (w - x0 + dx - 1) // dx, (h - y0 + dy - 1) // dy
        if pw and ph:
            out.append((pw, ph))
    return out


def raw(rng, w, h, channels, depth, interlace=0):
    """Rows of noise, each after a filter type 0 to 4 in turn, for every pass."""
    data = bytearray()
    for pw, ph in passes(w, h, interlace):
        for y in range(ph):
            data.append(y % 5)
            data += bytes(rng.randrange(256) for _ in range((pw * channels * depth + 7) // 8))
    return bytes(data)


def png(w, h, depth, colour, channels, interlace=0, extra=b"", seed=1, parts=1, tail=b"", empty_first=False):
    rng = random.Random(seed)
    z = zlib.compress(raw(rng, w, h, channels, depth, interlace) + tail, 9)
    step = (len(z) + parts - 1) // parts
    data = b"".join(chunk(b"IDAT", z[i:i + step]) for i in range(0, len(z), step))
    if empty_first:
        data = chunk(b"IDAT", b"") + data
    return SIGNATURE + header(w, h, depth, colour, interlace) + extra + data + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    palette = chunk(b"PLTE", bytes(range(48)))
    files = {
        "rgba.png": png(16, 12, 8, 6, 4),
        "rgb-three-chunks-text.png": png(13, 9, 8, 2, 3, extra=chunk(b"tEXt", b"a\0b"), parts=3),
        "rgba-16.png": png(9, 7, 16, 6, 4),
        "rgb-16-transparent.png": png(9, 7, 16, 2, 3, extra=chunk(b"tRNS", b"\0\1\0\2\0\3")),
        "rgb-transparent.png": png(9, 7, 8, 2, 3, extra=chunk(b"tRNS", b"\0\1\0\2\0\3")),
        "grey-1.png": png(21, 5, 1, 0, 1),
        "grey-2.png": png(11, 5, 2, 0, 1),
        "grey-4.png": png(7, 5, 4, 0, 1),
        "grey-8.png": png(7, 5, 8, 0, 1),
        "grey-16-transparent.png": png(7, 5, 16, 0, 1, extra=chunk(b"tRNS", b"\1\2")),
        "grey-alpha.png": png(7, 5, 8, 4, 2),
        "grey-alpha-16.png": png(7, 5, 16, 4, 2),
        "palette-transparent.png": png(10, 6, 8, 3, 1, extra=palette + chunk(b"tRNS", bytes(range(0, 160, 10)))),
        "palette-1.png": png(19, 3, 1, 3, 1, extra=palette),
        "palette-4.png": png(9, 3, 4, 3, 1, extra=palette),
        "palette-empty-data-first.png": png(9, 3, 8, 3, 1, extra=palette, seed=3, empty_first=True),
        "interlaced-rgba.png": png(11, 10, 8, 6, 4, interlace=1),
        "interlaced-palette-2.png": png(9, 9, 2, 3, 1, interlace=1, extra=palette),
        "cut-short.png": png(16, 12, 8, 6, 4)[:300],
        "beyond-texture-size.png": SIGNATURE + header(1025, 1, 8, 6) + chunk(b"IDAT", zlib.compress(bytes(1025 * 4 + 1), 9))
        + chunk(b"IEND", b""),
        "rgba-as-much-again-after.png": png(8, 8, 8, 6, 4, tail=bytes(8 * 33)),
        "rgba-inflating-far-beyond.png": png(8, 8, 8, 6, 4, tail=bytes(1 << 20)),
        "palette-inflating-far-beyond.png": png(8, 8, 8, 3, 1, extra=palette, tail=bytes(1 << 20)),
        "bmp.png": b"BM" + struct.pack("<IIII", 70, 0, 54, 40) + struct.pack("<iiHHIIiiII", 2, 2, 1, 24, 0, 16, 0, 0, 0, 0)
        + bytes(16),
    }
    # An iPhone file: a CgBI chunk first, and image data deflated with no zlib header.
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    stream = deflate.compress(raw(random.Random(2), 6, 4, 4, 8)) + deflate.flush()
    files["cgbi.png"] = (SIGNATURE + chunk(b"CgBI", b"\x50\x00\x20\x02") + header(6, 4, 8, 6) + chunk(b"IDAT", stream)
                         + chunk(b"IEND", b""))
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
