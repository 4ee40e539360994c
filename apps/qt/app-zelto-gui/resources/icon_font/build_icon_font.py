#!/usr/bin/env python3
"""Builds the program's icon font from its SVG drawings.

Each drawing in the glyphs folder is named <code point>_<meaning>.svg (for
example e008_download.svg) and draws its pictogram with filled paths on a
1000 by 1000 view box, the em square, with the default nonzero fill rule: a
hole is a contour drawn the other way round. The view box's top edge is the
font's ascender (800 units) and its bottom edge the descender (-200), so a
drawing centred in the view box is centred on a text line.

Every code point of the code-points list must have a drawing and every
drawing must be listed: the build stops otherwise, naming what is missing.
"""

import argparse
import os
import re
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.svgLib.path import SVGPath

FAMILY = "Zelto Icons"
UNITS_PER_EM = 1000
ASCENT = 800
DESCENT = -200
ADVANCE = 1000
# A fixed date (2024-01-01, in seconds since 1904) keeps builds identical.
TIMESTAMP = 3786825600
GLYPH_FILE = re.compile(r"^([0-9a-fA-F]{4})_[A-Za-z0-9_]+\.svg$")


def read_code_points(path):
    code_points = {}
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            code, _, meaning = line.partition(" ")
            try:
                value = int(code, 16)
            except ValueError:
                sys.exit(f"{path}:{number}: '{code}' is not a hexadecimal code point")
            if not 0xE000 <= value <= 0xF8FF:
                sys.exit(f"{path}:{number}: U+{value:04X} is outside the private-use area")
            code_points[value] = meaning.strip()
    return code_points


def read_drawings(folder):
    drawings = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".svg"):
            continue
        match = GLYPH_FILE.match(name)
        if not match:
            sys.exit(f"{name}: a drawing is named <code point>_<meaning>.svg")
        value = int(match.group(1), 16)
        if value in drawings:
            sys.exit(f"{name}: U+{value:04X} has two drawings")
        drawings[value] = os.path.join(folder, name)
    return drawings


def draw_glyph(path):
    # SVG's y axis points down, the font's up.
    outline = RecordingPen()
    SVGPath(path, transform=(1, 0, 0, -1, 0, ASCENT)).draw(outline)
    if not outline.value:
        sys.exit(f"{path}: the drawing has no path")
    # TrueType wants quadratic curves and outer contours clockwise (y up).
    pen = TTGlyphPen(None)
    outline.replay(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
    return pen.glyph()


def empty_glyph():
    return TTGlyphPen(None).glyph()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--glyphs", required=True, help="folder of the SVG drawings")
    parser.add_argument("--code-points", required=True, help="the list of code points")
    parser.add_argument("--out", required=True, help="the TrueType file to write")
    arguments = parser.parse_args()

    code_points = read_code_points(arguments.code_points)
    drawings = read_drawings(arguments.glyphs)
    missing = sorted(set(code_points) - set(drawings))
    unlisted = sorted(set(drawings) - set(code_points))
    if missing or unlisted:
        for value in missing:
            print(f"U+{value:04X} ({code_points[value]}) has no drawing", file=sys.stderr)
        for value in unlisted:
            print(f"{drawings[value]}: U+{value:04X} is not in the code-points list",
                  file=sys.stderr)
        sys.exit(1)

    names = {value: f"uni{value:04X}" for value in sorted(code_points)}
    glyphs = {".notdef": empty_glyph(), "space": empty_glyph()}
    for value, name in names.items():
        glyphs[name] = draw_glyph(drawings[value])

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCharacterMap({0x20: "space", **{value: name for value, name in names.items()}})
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    metrics = {}
    for name in glyphs:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        metrics[name] = (ADVANCE, getattr(glyph, "xMin", 0))
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    builder.setupNameTable({
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{FAMILY} Regular 1.0",
        "fullName": f"{FAMILY} Regular",
        "psName": FAMILY.replace(" ", "") + "-Regular",
        "version": "Version 1.000",
    })
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0,
                     usWinAscent=ASCENT, usWinDescent=-DESCENT, fsType=0,
                     achVendID="ZELT")
    builder.setupPost()
    builder.updateHead(created=TIMESTAMP, modified=TIMESTAMP)
    builder.font.recalcTimestamp = False
    builder.save(arguments.out)


if __name__ == "__main__":
    main()
