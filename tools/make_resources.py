#!/usr/bin/env python3
"""Regenerates the binary files that ship beside Quorrelin.

    app/icons/quorrelin.png       program icon, 64x64 RGBA
    app/icons/hicolor/*           the same icon for the desktop's icon theme: quorrelin-N.png at
                                  the theme's usual sizes, and quorrelin.svg
    resources/HAND-M.CUR          hand pointer, 32x32, 32-bit DIB
    resources/drag.ico            row-drag pointer, 32x32, 32-bit DIB
    resources/Samples/*           sample texts, byte exact

Standard library only, and deterministic: running it twice gives identical bytes, so the
outputs are committed and `--check` tells whether they are current. The sample texts live
here rather than as plain files because their line endings, TAB and Windows-1252 bytes are
the point of them, and editors and checkouts like to rewrite those.

Usage: make_resources.py [--check] [--preview DIR]
"""

import argparse
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


TRANSPARENT = (0, 0, 0, 0)


# ---------------------------------------------------------------------------------------------
# Picture containers


def png_bytes(pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    height, width = len(pixels), len(pixels[0])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def dib_bytes(pixels):
    """A 32-bit icon bitmap: header with doubled height, BGRA rows bottom-up, then the AND mask
    (1 = transparent), each mask row padded to four bytes."""
    height, width = len(pixels), len(pixels[0])
    mask_stride = ((width + 31) // 32) * 4
    colour = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def icon_file_bytes(pixels, hotspot=None):
    """An .ico (no hotspot) or .cur (hotspot given) file holding one 32-bit image."""
    height, width = len(pixels), len(pixels[0])
    image = dib_bytes(pixels)
    kind = 1 if hotspot is None else 2
    planes_or_x, bits_or_y = (1, 32) if hotspot is None else hotspot
    directory = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, planes_or_x, bits_or_y, len(image),
                        len(directory) + 16)
    return directory + entry + image


# ---------------------------------------------------------------------------------------------
# Pixel art: the two pointers are drawn on a whole-pixel grid so their edges stay sharp


def grid_to_pixels(grid, palette):
    return [[palette[c] for c in row] for row in grid]


def parse_art(lines, size, left, top):
    """Places ASCII art on a size x size grid of '.'; returns the grid and the '*' position."""
    grid = [["."] * size for _ in range(size)]
    marker = None
    for y, line in enumerate(lines):
        for x, c in enumerate(line):
            if c == "*":
                marker = (left + x, top + y)
                c = "#"
            if c != ".":
                grid[top + y][left + x] = c
    return grid, marker


HAND = [
    "......*#",
    ".....#oo#",
    ".....#oo#",
    ".....#oo#",
    ".....#oo#",
    ".....#oo#",
    ".....#oo###",
    ".....#oo#oo##",
    ".....#oo#oo#o##",
    ".....#oo#oo#oo#o#",
    ".##..#oo#oo#oo#oo#",
    "#oo#.#oo#oo#oo#oo#",
    "#ooo##oooooooooooo#",
    ".#ooo#ooooooooooooo#",
    "..#ooooooooooooooo#",
    "..#ooooooooooooooo#",
    "...#oooooooooooooo#",
    "....#oooooooooooo#",
    "....#oooooooooooo#",
    ".....#oooooooooo#",
    ".....#oooooooooo#",
    ".....############",
]


def hand_cursor():
    grid, hotspot = parse_art(HAND, 32, 4, 1)
    palette = {".": TRANSPARENT, "#": (0, 0, 0, 255), "o": (255, 255, 255, 255)}
    return grid_to_pixels(grid, palette), hotspot


def outline(grid, fill, edge):
    """Marks every empty cell that touches a `fill` cell (8 ways) as `edge`."""
    size = len(grid)
    marks = []
    for y in range(size):
        for x in range(size):
            if grid[y][x] != ".":
                continue
            near = ((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            if any(0 <= nx < size and 0 <= ny < size and grid[ny][nx] == fill for nx, ny in near):
                marks.append((x, y))
    for x, y in marks:
        grid[y][x] = edge


def drag_icon():
    size = 32
    grid = [["."] * size for _ in range(size)]

    def rect(x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                grid[y][x] = c

    # A page of rows with a folded corner; the picked-up row crosses the icon's centre, which is
    # where an icon's hotspot lies.
    left, top, right, bottom, fold = 2, 2, 19, 29, 5
    rect(left, top, right, bottom, "#")
    rect(left + 1, top + 1, right - 1, bottom - 1, "w")
    for y in range(top, top + fold + 1):
        for x in range(right - fold, right + 1):
            across, down = x - (right - fold), y - top
            if across > down:
                grid[y][x] = "."
            elif across == down or across == 0 or down == fold:
                grid[y][x] = "#"
            else:
                grid[y][x] = "f"
    for y, length in ((7, 7), (10, 12), (20, 10), (23, 6), (26, 11)):
        rect(left + 4, y, left + 3 + length, y + 1, "l")
    rect(left, 14, right + 1, 17, "#")
    rect(left + 1, 15, right, 16, "t")

    # A two-headed vertical arrow: move this row up or down.
    centre, head = 26, 4
    rect(centre - 1, 4 + head, centre + 1, 27 - head, "a")
    for i in range(head + 1):
        rect(centre - i, 4 + i, centre + i, 4 + i, "a")
        rect(centre - i, 27 - i, centre + i, 27 - i, "a")
    outline(grid, "a", "#")

    palette = {
        ".": TRANSPARENT,
        "#": hex_colour("2B3A4A"),
        "w": hex_colour("FFFFFF"),
        "f": hex_colour("D5DEE8"),
        "l": hex_colour("9DADBF"),
        "t": hex_colour("3A9E98"),
        "a": hex_colour("3A9E98"),
    }
    return grid_to_pixels(grid, palette)


# ---------------------------------------------------------------------------------------------
# The program icon: smooth shapes, drawn in a 64-unit square. Pixels come from drawing at several
# times the size and scaling down; the same shapes also make the scalable picture.

ICON_UNITS = 64


class Shapes:
    def framed(self, x0, y0, x1, y1, radius, width, edge, fill):
        self.rounded_rect(x0, y0, x1, y1, radius, edge)
        self.rounded_rect(x0 + width, y0 + width, x1 - width, y1 - width, max(0.0, radius - width), fill)


class Canvas(Shapes):
    def __init__(self, size, scale):
        self.size, self.scale = size, scale
        self.unit = size / ICON_UNITS  # exactly 1.0 at 64, so that size keeps its bytes
        self.n = size * scale
        self.buf = [[(0.0, 0.0, 0.0, 0.0)] * self.n for _ in range(self.n)]

    def _paint(self, inside, bounds, colour):
        r, g, b, a = (c / 255.0 for c in colour)
        x0, y0, x1, y1 = (int(v * self.scale) for v in bounds)
        for sy in range(max(0, y0 - 1), min(self.n, y1 + 2)):
            y = (sy + 0.5) / self.scale
            row = self.buf[sy]
            for sx in range(max(0, x0 - 1), min(self.n, x1 + 2)):
                if inside((sx + 0.5) / self.scale, y):
                    pr, pg, pb, pa = row[sx]  # premultiplied
                    keep = 1.0 - a
                    row[sx] = (r * a + pr * keep, g * a + pg * keep, b * a + pb * keep, a + pa * keep)

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        x0, y0, x1, y1, radius = (v * self.unit for v in (x0, y0, x1, y1, radius))

        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

        self._paint(inside, (x0, y0, x1, y1), colour)

    def pixels(self):
        out = []
        area = self.scale * self.scale
        for y in range(self.size):
            row = []
            for x in range(self.size):
                tr = tg = tb = ta = 0.0
                for sy in range(y * self.scale, (y + 1) * self.scale):
                    for pr, pg, pb, pa in self.buf[sy][x * self.scale:(x + 1) * self.scale]:
                        tr, tg, tb, ta = tr + pr, tg + pg, tb + pb, ta + pa
                alpha = ta / area
                if alpha <= 0.0:
                    row.append(TRANSPARENT)
                    continue
                row.append((round(tr / ta * 255), round(tg / ta * 255), round(tb / ta * 255), round(alpha * 255)))
            out.append(row)
        return out


class SvgCanvas(Shapes):
    def __init__(self):
        self.elements = []

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        r, g, b, a = colour
        opacity = "" if a == 255 else f' fill-opacity="{a / 255:.4g}"'
        self.elements.append(f'  <rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}" rx="{radius:g}" '
                             f'fill="#{r:02X}{g:02X}{b:02X}"{opacity} stroke="none"/>')

    def svg_bytes(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_UNITS}" height="{ICON_UNITS}" '
                f'viewBox="0 0 {ICON_UNITS} {ICON_UNITS}">')
        return "\n".join([head] + self.elements + ["</svg>", ""]).encode("ascii")


# The desktop's icon theme looks for these sizes; small ones are drawn finer so thin parts survive.
THEME_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def program_icon(size=ICON_UNITS):
    return draw_program_icon(Canvas(size, 4 if size >= 48 else 8)).pixels()


def draw_program_icon(c):
    slate, paper, text, mark = hex_colour("4A627C"), hex_colour("FBFCFD"), hex_colour("9CAFC4"), hex_colour("2F948D")

    # Page with a soft shadow.
    c.rounded_rect(11, 5.5, 51.5, 55.5, 5, hex_colour("1E2B38", 40))
    c.framed(10, 4, 50, 54, 4.5, 2, slate, paper)

    # Lines of text of different lengths; the measured one is in the accent colour.
    line_top, pitch, start = 10, 6, 16
    lengths = (22, 14, 26, 10, 28)
    for i, length in enumerate(lengths):
        y = line_top + i * pitch
        c.rounded_rect(start, y, start + length, y + 3.2, 1.6, text if i + 1 < len(lengths) else mark)

    # The last line is being measured: its ends drop onto ruler ticks.
    measured_bottom = line_top + (len(lengths) - 1) * pitch + 3.2
    for x in (start, start + lengths[-1]):
        c.rounded_rect(x - 0.7, measured_bottom - 1.6, x + 0.7, 46, 0.3, mark)

    # The ruler across the foot of the page.
    c.framed(4, 45, 60, 59, 2.5, 1.5, hex_colour("9C7430"), hex_colour("F2CD78"))
    for k in range(13):
        x = 8 + 4 * k
        length = 7 if k % 4 == 0 else (5 if k % 2 == 0 else 3.5)
        c.rounded_rect(x - 0.6, 46.5, x + 0.6, 46.5 + length, 0.3, hex_colour("5E4519"))
    return c


# ---------------------------------------------------------------------------------------------
# Sample texts: (file name, line ending, lines, ends with a line ending)

POEM = """\
Counting the Lines

The kettle hums, the page is white,
I write one line, then one more,
and measure each against the light
the way I measured them before.

Some lines run long, as if they meant
to cross the margin and the sill,
to reach the café on the corner where the rain keeps time against the glass;
some lines are short.
Some are still.

Who counts them? Not the pen, not I.
A patient tool that does not tire,
that weighs the word and not the why,
and leaves the meaning to the fire."""

SHOPPING = """\
Shopping list - Saturday
Bread
Milk (2)
Eggs\t12
Apples
Tomatoes, the small ones if they look good, otherwise the big ones for the sauce on Sunday
Coffee
Rice
Butter
Onions
Washing-up liquid
Batteries AA\t4
Stamps
Crème fraîche
Cheese for the guests: something mild, something strong, and one that nobody has heard of yet
Flowers?"""

SERVER_LOG = """\
2024-03-18 06:00:01 INFO  service starting, version 3.4.1
2024-03-18 06:00:01 INFO  reading configuration from /etc/orchard/orchard.conf
2024-03-18 06:00:02 INFO  listening on 0.0.0.0:8080
2024-03-18 06:00:02 INFO  worker pool ready (8 workers)
2024-03-18 06:14:37 INFO  GET /status 200 3ms
2024-03-18 06:14:52 INFO  GET /orders?page=1 200 41ms
2024-03-18 06:15:09 WARN  slow query (1204ms): SELECT o.id, o.created, o.customer_id, c.name, c.email, o.total, o.currency, o.state FROM orders o JOIN customers c ON c.id = o.customer_id WHERE o.created >= '2024-03-01' AND o.state IN ('open', 'paid', 'packed') ORDER BY o.created DESC LIMIT 50
2024-03-18 06:15:10 INFO  GET /orders?page=2 200 1250ms
2024-03-18 06:31:44 INFO  POST /orders 201 88ms
2024-03-18 06:31:45 INFO  mail queued for order 10482
2024-03-18 06:40:03 ERROR request failed: POST /payments/confirm 502 upstream=payments.internal:9443 attempt=3/3 reason="connection reset by peer" client=10.20.4.17 session=7f3a9c1e52b04d6e8a71 trace=0c4d2e9f-61b7-4a38-9e25-b7f0d13a86c2 body_bytes=412
2024-03-18 06:40:03 INFO  retry scheduled in 60s
2024-03-18 06:41:03 INFO  POST /payments/confirm 200 230ms
2024-03-18 07:00:00 INFO  hourly report: 212 requests, 2 warnings, 1 error
2024-03-18 07:02:19 INFO  GET /status 200 2ms
2024-03-18 07:05:51 WARN  disk /var 81% full
2024-03-18 07:05:51 INFO  rotating logs
2024-03-18 07:05:52 INFO  done
"""

NOTES = """\
Notes for the team meeting

1. Welcome
2. Where we are

The new release went out on Monday. Most users upgraded within two days, and the reports we have had so far are about small things: a button label that was cut off on one screen, a settings page that forgot the last folder, and a question about why the results list counts characters rather than bytes.

3. Open questions
- Do we keep the old export?
- Who writes the release notes?
- Dates for the next test round

4. Anything else

Next meeting: Thursday, 10:00, small room."""

SAMPLES = [
    ("Poem.txt", b"\r\n", POEM, False),
    ("Shopping list.txt", b"\n", SHOPPING, True),
    ("server-log.txt", b"\n", SERVER_LOG.rstrip("\n"), True),
    ("Notes (Windows).txt", b"\r\n", NOTES, True),
]


def sample_bytes(ending, text, final_ending):
    body = ending.join(line.encode("cp1252") for line in text.split("\n"))
    return body + (ending if final_ending else b"")


# ---------------------------------------------------------------------------------------------


def outputs():
    hand, hotspot = hand_cursor()
    files = {
        "app/icons/quorrelin.png": png_bytes(program_icon()),
        "resources/HAND-M.CUR": icon_file_bytes(hand, hotspot),
        "resources/drag.ico": icon_file_bytes(drag_icon()),
    }
    for size in THEME_ICON_SIZES:
        files[f"app/icons/hicolor/quorrelin-{size}.png"] = png_bytes(program_icon(size))
    files["app/icons/hicolor/quorrelin.svg"] = draw_program_icon(SvgCanvas()).svg_bytes()
    for name, ending, text, final_ending in SAMPLES:
        files["resources/Samples/" + name] = sample_bytes(ending, text, final_ending)
    return files, {"HAND-M.CUR": hand, "drag.ico": drag_icon(), "quorrelin.png": program_icon()}


def enlarged(pixels, factor):
    """Pixels scaled up on a checkerboard, to look at the pointers closely."""
    out = []
    for y, row in enumerate(pixels):
        line = []
        for x, (r, g, b, a) in enumerate(row):
            back = 205 if (x + y) % 2 else 235
            line += [tuple(round((v * a + back * (255 - a)) / 255) for v in (r, g, b)) + (255,)] * factor
        out += [line] * factor
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only report files that differ from what would be made")
    parser.add_argument("--preview", metavar="DIR", help="also write enlarged PNG previews into DIR")
    args = parser.parse_args()

    files, images = outputs()
    stale = []
    for relative, data in files.items():
        path = ROOT / relative
        if path.exists() and path.read_bytes() == data:
            continue
        stale.append(relative)
        if not args.check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    for relative in stale:
        print(("stale: " if args.check else "wrote: ") + relative)
    if args.preview:
        folder = Path(args.preview)
        folder.mkdir(parents=True, exist_ok=True)
        for name, pixels in images.items():
            (folder / (name + ".preview.png")).write_bytes(png_bytes(enlarged(pixels, 8)))
    return 1 if args.check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
