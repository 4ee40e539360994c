#!/bin/sh
# Draws the globe's world picture _zeltoWorldBig.png (4096 x 2048) from the
# coastlines of Debian's gmt-gshhg-low, with gmt. Run once by hand when the
# picture must change; the build only reads the committed picture.
#
#   apt-get install gmt gmt-gshhg-low
#   apps/qt/app-zelto-gui/resources/3D/make_world_texture.sh
#
# Equirectangular, north at the top, mirrored east-west (longitude 0 in the
# centre column, east toward the left edge) as the sphere's texture
# coordinates expect. Sea rgb(12,102,172), land rgb(148,193,28), the ice
# caps (Antarctica, Greenland, the high Arctic islands) in near-white shades.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/_zeltoWorldBig.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

width=4096
height=2048
# gmt leaves its history in the current folder.
cd "$work"
# One pixel of 360/4096 degrees, pixel registered: 4096 x 2048 cells.
gmt grdlandmask -R-180/180/-90/90 -I0.087890625 -r -Dl -N0/1/0/1/0 -G"$work/mask.nc"
gmt grd2xyz "$work/mask.nc" -ZTLc > "$work/mask.bin"

python3 - "$work/mask.bin" "$out" "$width" "$height" <<'PY'
import struct
import sys
import zlib

mask_path, out_path, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
with open(mask_path, "rb") as f:
    mask = f.read()
if len(mask) != width * height:
    sys.exit(f"mask holds {len(mask)} cells, not {width * height}")

sea = bytes((12, 102, 172))
land = bytes((148, 193, 28))


def ice(latitude):
    # Lighter toward the poles: blue-grey near white.
    t = max(0.0, min(1.0, (abs(latitude) - 60.0) / 30.0))
    return bytes((int(214 + 34 * t), int(226 + 25 * t), int(234 + 19 * t)))


def icy(latitude, longitude):
    if latitude < -60.0 or latitude > 76.0:
        return True
    # Greenland, leaving out Baffin Island to its west and Iceland to its
    # south-east.
    west_coast = -58.0 - max(0.0, latitude - 70.0) * 2.0
    east_limit = -30.0 if latitude < 67.0 else -10.0
    return latitude > 59.5 and west_coast < longitude < east_limit


rows = []
for y in range(height):
    latitude = 90.0 - (y + 0.5) * 180.0 / height
    cells = mask[y * width:(y + 1) * width]
    # Mirrored east-west: the picture's column x shows the mask's column
    # width - 1 - x.
    row = bytearray(b"\x00")
    for x in range(width - 1, -1, -1):
        if not cells[x]:
            row += sea
            continue
        longitude = -180.0 + (x + 0.5) * 360.0 / width
        row += ice(latitude) if icy(latitude, longitude) else land
    rows.append(bytes(row))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n"
png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
png += chunk(b"IEND", b"")
with open(out_path, "wb") as f:
    f.write(png)
PY
echo "wrote $out"
