#!/usr/bin/env python3
"""pcf_glyphs.py - reads an X11 PCF font (.pcf or .pcf.gz) and writes GLUT's bitmap font of it
as a C++ table: for each character code 0 to 255 its advance and its bitmap, rows from the
bottom, bits most significant first, one byte a row per 8 pixels, in a box as wide as the
advance and `height` rows tall whose origin is `yorig` rows above its bottom (the layout GLUT's
glutBitmapCharacter hands to glBitmap). Ink outside the box is cut, as GLUT's own fonts cut it.

    pcf_glyphs.py FONT.pcf.gz NAME HEIGHT YORIG OUT.cpp [CODE=FROM...]

CODE=FROM (hexadecimal) draws character CODE with the font's glyph for FROM: GLUT's fonts were
made when X's ISO 8859-1 fonts drew the apostrophe and grave as right and left quotes and
Helvetica's hyphen as a minus, and an ISO 10646 font still holds those glyphs
(0x27=0x2019 0x60=0x2018 0x2d=0x2212).

Only the tables the glyphs need are read: metrics, bitmaps and encodings (PCF as the X server
writes it: any byte and bit order, glyph padding and scan unit)."""
import gzip
import os
import struct
import sys

PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS = 1 << 2, 1 << 3, 1 << 5
PCF_COMPRESSED_METRICS = 0x100


class Reader:
    def __init__(self, data, offset):
        self.data, self.at = data, offset
        self.format = struct.unpack_from("<I", data, offset)[0]
        self.at += 4
        self.big = bool(self.format & (1 << 2))

    def unpack(self, code):
        value = struct.unpack_from((">" if self.big else "<") + code, self.data, self.at)
        self.at += struct.calcsize(code)
        return value if len(value) > 1 else value[0]


def tables(data):
    if data[:4] != b"\x01fcp":
        raise SystemExit("pcf_glyphs.py: not a PCF font")
    count = struct.unpack_from("<I", data, 4)[0]
    found = {}
    for i in range(count):
        kind, _, _, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
        found[kind] = offset
    return found


def metrics(data, offset):
    r = Reader(data, offset)
    out = []
    if r.format & PCF_COMPRESSED_METRICS:
        for _ in range(r.unpack("H")):
            left, right, width, ascent, descent = (b - 0x80 for b in struct.unpack_from("5B", data, r.at))
            r.at += 5
            out.append((left, right, width, ascent, descent))
    else:
        for _ in range(r.unpack("I")):
            left, right, width, ascent, descent, _ = r.unpack("hhhhhH")
            out.append((left, right, width, ascent, descent))
    return out


def bitmaps(data, offset, glyph_metrics):
    r = Reader(data, offset)
    count = r.unpack("I")
    offsets = [r.unpack("I") for _ in range(count)]
    r.at += 16  # the bitmaps' sizes at each padding
    pad = 1 << (r.format & 3)
    msb_bit = bool(r.format & (1 << 3))
    unit = 1 << ((r.format >> 4) & 3)
    base = r.at
    glyphs = []
    for (left, right, _, ascent, descent), start in zip(glyph_metrics, offsets):
        width, rows = right - left, ascent + descent
        stride = ((width + 7) // 8 + pad - 1) // pad * pad
        pixels = []
        for row in range(rows):
            line = bytearray(data[base + start + row * stride: base + start + (row + 1) * stride])
            if r.big != msb_bit and unit > 1:  # the bytes of each scan unit swapped to bit order
                for u in range(0, len(line), unit):
                    line[u:u + unit] = line[u:u + unit][::-1]
            for col in range(width):
                byte = line[col // 8]
                bit = (byte >> (7 - col % 8)) & 1 if msb_bit else (byte >> (col % 8)) & 1
                if bit:
                    pixels.append((left + col, ascent - 1 - row))  # from the origin, up from the baseline
        glyphs.append(pixels)
    return glyphs


def encodings(data, offset):
    r = Reader(data, offset)
    first_col, last_col, first_row, last_row, default = r.unpack("HHHHH")
    codes = {}
    for row in range(first_row, last_row + 1):
        for col in range(first_col, last_col + 1):
            index = r.unpack("H")
            if index != 0xFFFF:
                codes[(row << 8) | col] = index
    return codes, default


def glut_font(path, height, yorig, drawn_as=None):
    """{code: (advance, [(x, y) pixels inside the box, y from the box's bottom])} for 0 to 255;
    drawn_as maps a code to the code whose glyph it takes."""
    data = gzip.open(path).read() if str(path).endswith(".gz") else open(path, "rb").read()
    found = tables(data)
    glyph_metrics = metrics(data, found[PCF_METRICS])
    glyphs = bitmaps(data, found[PCF_BITMAPS], glyph_metrics)
    codes, _ = encodings(data, found[PCF_BDF_ENCODINGS])
    font = {}
    for code in range(256):
        source = (drawn_as or {}).get(code, code)
        if source not in codes:
            continue
        index = codes[source]
        advance = glyph_metrics[index][2]
        kept = [(x, y + yorig) for x, y in glyphs[index] if 0 <= x < advance and 0 <= y + yorig < height]
        font[code] = (advance, kept)
    return font


def glyph_bytes(advance, pixels, height):
    stride = (advance + 7) // 8
    rows = bytearray(stride * height)
    for x, y in pixels:
        rows[y * stride + x // 8] |= 0x80 >> (x % 8)
    return bytes([advance]) + bytes(rows)


def main(argv):
    if len(argv) < 6:
        raise SystemExit(__doc__)
    path, name, height, yorig, out = argv[1], argv[2], int(argv[3]), int(argv[4]), argv[5]
    drawn_as = {int(a, 16): int(b, 16) for a, b in (pair.split("=") for pair in argv[6:])}
    font = glut_font(path, height, yorig, drawn_as)
    lines = [f"// Made by scripts/pcf_glyphs.py from {path.rsplit('/', 1)[-1]}: do not edit.",
             '#include "site/bitmap_fonts.h"', "", "namespace {", ""]
    for code in range(256):
        if code in font and code >= 1:
            data = glyph_bytes(*font[code], height)
            lines.append(f"const unsigned char {name}_{code}[] = {{{', '.join(str(b) for b in data)}}};")
    lines += ["", "}  // namespace", "",
              f"extern const BitmapFont {name} = {{{height}, 0, {yorig}, {{"]
    for code in range(256):
        lines.append(f"    {name}_{code}," if code in font and code >= 1 else "    nullptr,")
    lines += ["}};", ""]
    with open(out + ".new", "w") as f:
        f.write("\n".join(lines))
    os.replace(out + ".new", out)


if __name__ == "__main__":
    main(sys.argv)
