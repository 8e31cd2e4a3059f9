"""Draws the web page's other icons from its plain one (web/icon-512.png): the maskable icon, whose
picture a phone may cut to a circle or a rounded square, so the toy is drawn inside the middle 80 %
(the safe zone, a circle of 40 % of the side around the centre) on a background that fills the
square to its edges; and the 180 × 180 icon Apple's home screen asks for. All four are then stored as
small as PNG allows by Debian's zopflipng (package zopfli), losslessly: a phone downloads them.

usage: python3 tools/make_web_icons.py
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pictures import write_png  # noqa: E402

WEB = pathlib.Path(__file__).resolve().parent.parent / "web"
# The toy's farthest point from the middle of the plain icon is 212 of its 512 pixels; shrunk to
# this share it lies at 170, well inside the safe zone's 204.
MASKABLE_SHARE = 0.8


def read_png(path):
    """An 8-bit RGB or RGBA PNG without interlacing, as rows of (r, g, b, a)."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    at = 8
    idat = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) + ((line[x * channels + 3],) if channels == 4 else (255,))
                     for x in range(width)])
        previous = line
    return width, height, rows


def shrunk(width, height, rows, side):
    """The picture scaled to side × side, each pixel the mean of the source area it covers."""
    scale = width / side
    out = []
    for y in range(side):
        y0, y1 = y * scale, (y + 1) * scale
        line = []
        for x in range(side):
            x0, x1 = x * scale, (x + 1) * scale
            total = [0.0, 0.0, 0.0, 0.0]
            weight = 0.0
            for sy in range(int(y0), min(height, int(y1) + 1)):
                wy = min(y1, sy + 1) - max(y0, sy)
                if wy <= 0:
                    continue
                for sx in range(int(x0), min(width, int(x1) + 1)):
                    w = wy * (min(x1, sx + 1) - max(x0, sx))
                    if w <= 0:
                        continue
                    pixel = rows[sy][sx]
                    for k in range(4):
                        total[k] += pixel[k] * w
                    weight += w
            line.append(tuple(round(t / weight) for t in total))
        out.append(line)
    return out


def main():
    width, height, rows = read_png(WEB / "icon-512.png")
    if width != height:
        sys.exit("the plain icon must be square")
    apple = shrunk(width, height, rows, 180)
    write_png(WEB / "apple-touch-icon.png", 180, 180, lambda x, y: apple[y][x])

    inner = round(width * MASKABLE_SHARE)
    toy = shrunk(width, height, rows, inner)
    margin = (width - inner) // 2
    background = rows[0][0]

    def maskable(x, y):
        tx, ty = x - margin, y - margin
        return toy[ty][tx] if 0 <= tx < inner and 0 <= ty < inner else background

    write_png(WEB / "icon-maskable-512.png", width, width, maskable)

    if not shutil.which("zopflipng"):
        sys.exit("zopflipng is missing (apt-get install zopfli): the icons are written, but not stored small")
    for icon in ("icon-512.png", "icon-192.png", "icon-maskable-512.png", "apple-touch-icon.png"):
        subprocess.run(["zopflipng", "-y", "-m", str(WEB / icon), str(WEB / icon)], check=True,
                       stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
