#!/usr/bin/env python3
"""Draws the small pictures of the diagram windows (header buttons, speed-bar buttons, state arrows,
state dots, LED lamps, data-cursor markers) as PNG files with alpha, into src/diagrams/ui/glyphs.
The pictures are the program's own; run this again after changing one, and commit the PNG files."""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "diagrams", "ui", "glyphs")


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c if len(c) == 4 else c + (255,)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, fill, edge=None):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if d <= r:
                    self.set(x, y, edge if edge and d > r - 1 else fill)

    def triangle(self, pts, c):
        (ax, ay), (bx, by), (cx, cy) = pts

        def side(px, py, x0, y0, x1, y1):
            return (px - x1) * (y0 - y1) - (x0 - x1) * (py - y1)

        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                d1 = side(px, py, ax, ay, bx, by)
                d2 = side(px, py, bx, by, cx, cy)
                d3 = side(px, py, cx, cy, ax, ay)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.set(x, y, c)

    def save(self, name):
        raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png)


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (255, 0, 0)
BLUE = (0, 0, 255)
YELLOW = (255, 255, 0)
GREEN = (0, 192, 0)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
MAROON = (128, 0, 0)


def header_buttons():
    img = Image(12, 12)
    img.line(2, 2, 9, 9, BLACK)
    img.line(3, 2, 9, 8, BLACK)
    img.line(9, 2, 2, 9, BLACK)
    img.line(8, 2, 2, 8, BLACK)
    img.save("diaclose")
    img = Image(12, 12)
    img.rect(1, 1, 10, 10, BLACK)
    img.rect(2, 3, 9, 9, WHITE)
    img.save("diazoom")
    img = Image(12, 12)
    img.rect(3, 1, 10, 7, BLACK)
    img.rect(4, 3, 9, 6, WHITE)
    img.rect(1, 4, 7, 10, BLACK)
    img.rect(2, 6, 6, 9, WHITE)
    img.save("diarezoom")
    img = Image(12, 12)
    img.rect(2, 8, 9, 9, BLACK)
    img.save("diaminimize")


def speed_bar_buttons():
    img = Image(16, 16)
    for x0, y0 in ((1, 1), (9, 1), (1, 9), (9, 9)):
        img.rect(x0, y0, x0 + 5, y0 + 5, BLACK)
        img.rect(x0 + 1, y0 + 2, x0 + 4, y0 + 4, WHITE)
    img.save("tile")
    img = Image(16, 16)
    img.rect(1, 6, 9, 9, BLACK)
    img.triangle(((9, 2), (15, 8), (9, 14)), BLACK)
    img.save("arright")
    img = Image(16, 16)
    img.rect(1, 1, 14, 14, BLACK)
    img.rect(2, 2, 13, 13, WHITE)
    img.rect(5, 5, 10, 10, BLUE)
    img.save("optiview")
    img = Image(16, 16)
    img.triangle(((11, 2), (4, 8), (11, 14)), MAROON)
    img.save("ME_LEFT")
    img = Image(16, 16)
    img.triangle(((4, 2), (11, 8), (4, 14)), MAROON)
    img.save("ME_RIGHT")


def state_pictures():
    for suffix, w, h in (("", 8, 9), ("_", 12, 13)):
        up = Image(w, h)
        up.triangle(((0, h / 2), (w / 2, 0), (w, h / 2)), RED)
        up.save(suffix + "ARRHI")
        down = Image(w, h)
        down.triangle(((0, h / 2), (w / 2, h), (w, h / 2)), BLUE)
        down.save(suffix + "ARRLOW")
        both = Image(w, h)
        both.triangle(((0, h / 2 - 0.5), (w / 2, 0), (w, h / 2 - 0.5)), RED)
        both.triangle(((0, h / 2 + 0.5), (w / 2, h), (w, h / 2 + 0.5)), BLUE)
        both.save(suffix + "STHILOW")
    for size, suffix in ((9, "LOW"), (13, "HIGH")):
        for name, colour in (("BLUE", BLUE), ("RED", RED), ("YELLOW", YELLOW), ("NOTHING", SILVER)):
            img = Image(size, size)
            img.disc((size - 1) / 2, (size - 1) / 2, size / 2 - 0.5, colour, GREY)
            img.save(name + suffix)
    for name, colour in (("STLEDGREEN", GREEN), ("STLEDWHITE", WHITE), ("STLEDYELLOW", YELLOW), ("STLEDRED", RED)):
        img = Image(13, 13)
        img.disc(6, 6, 6, colour, BLACK)
        img.set(4, 4, WHITE)
        img.save(name)
    left = Image(13, 29)
    left.rect(5, 0, 7, 28, MAROON)
    left.triangle(((0, 0), (6, 8), (12, 0)), MAROON)
    left.save("LEFTMARKER")
    right = Image(13, 29)
    right.rect(5, 0, 7, 28, MAROON)
    right.triangle(((0, 28), (6, 20), (12, 28)), MAROON)
    right.save("RIGHTMARKER")


def measuring_pictures():
    """The local measuring buttons of a Y/t diagram and its six sensor-state indicators."""
    img = Image(16, 16)
    img.triangle(((4, 2), (13, 8), (4, 14)), GREEN)
    img.save("DIAMESSUNG")
    img = Image(16, 16)
    img.rect(3, 3, 12, 12, RED)
    img.save("DIAMESSUNGSTOP")
    img = Image(16, 16)
    img.rect(2, 3, 13, 12, BLACK)
    img.rect(3, 4, 12, 11, WHITE)
    img.line(4, 10, 11, 5, RED)
    img.line(4, 5, 11, 10, RED)
    img.save("DIACLEAR")
    img = Image(16, 16)
    img.rect(4, 3, 6, 12, BLUE)
    img.rect(9, 3, 11, 12, BLUE)
    img.save("DIAMESSUNGPAUSE")
    # A broken sensor: a zigzag; earlier in grey, now in red.
    for name, colour in (("BROKENPAST", GREY), ("BROKENNOW", RED)):
        img = Image(16, 14)
        for x0, y0, x1, y1 in ((1, 7, 5, 2), (5, 2, 8, 11), (8, 11, 11, 2), (11, 2, 14, 7)):
            img.line(x0, y0, x1, y1, colour)
            img.line(x0, y0 + 1, x1, y1 + 1, colour)
        img.save(name)
    # A limit violation: an arrow through a bar; earlier in grey, now above (red, up) or below (blue, down).
    img = Image(16, 14)
    img.rect(1, 6, 14, 7, GREY)
    img.triangle(((4, 5), (8, 0), (12, 5)), GREY)
    img.triangle(((4, 8), (8, 13), (12, 8)), GREY)
    img.save("INJUREDPAST")
    img = Image(16, 14)
    img.rect(1, 9, 14, 10, BLACK)
    img.triangle(((3, 8), (8, 0), (13, 8)), RED)
    img.save("MAXINJUREDNOW")
    img = Image(16, 14)
    img.rect(1, 3, 14, 4, BLACK)
    img.triangle(((3, 5), (8, 13), (13, 5)), BLUE)
    img.save("MININJUREDNOW")


def pump_glyphs():
    # The pump row's switch button: a pump wheel with its outlet, in colour and greyed (disabled).
    img = Image(36, 18)
    for x0, body, mark in ((0, BLUE, WHITE), (18, SILVER, GREY)):
        img.disc(x0 + 8, 9, 7, body, BLACK)
        img.rect(x0 + 13, 2, x0 + 16, 5, body)
        img.triangle(((x0 + 5, 5), (x0 + 12, 9), (x0 + 5, 13)), mark)
    img.save("PUMPE")


def display_item_buttons():
    """The value buttons of the digital value display (minimum, newest value, maximum) and the
    restart, pause and trend buttons of the function-panel display."""
    img = Image(12, 12)
    img.triangle(((9, 1), (2, 6), (9, 11)), BLUE)
    img.save("BRANNORLEFTARROW")
    img = Image(12, 12)
    img.disc(5.5, 5.5, 3.5, GREEN, BLACK)
    img.save("BRANNORMITTE")
    img = Image(12, 12)
    img.triangle(((2, 1), (9, 6), (2, 11)), RED)
    img.save("BRANNORTRIGHTARROW")
    img = Image(16, 16)
    img.triangle(((4, 2), (13, 8), (4, 14)), GREEN)
    img.save("LEDMESSUNG")
    img = Image(16, 16)
    img.rect(4, 3, 6, 12, YELLOW)
    img.rect(9, 3, 11, 12, YELLOW)
    img.line(4, 3, 4, 12, BLACK)
    img.line(9, 3, 9, 12, BLACK)
    img.save("LEDMESSUNGPAUSE")
    img = Image(16, 16)
    img.line(1, 14, 14, 14, BLACK)
    img.line(1, 1, 1, 14, BLACK)
    for x0, y0, x1, y1 in ((2, 11, 5, 6), (5, 6, 8, 9), (8, 9, 11, 3), (11, 3, 14, 5)):
        img.line(x0, y0, x1, y1, RED)
    img.save("LEDSHOWTREND")


def main():
    os.makedirs(OUT, exist_ok=True)
    header_buttons()
    speed_bar_buttons()
    state_pictures()
    measuring_pictures()
    pump_glyphs()
    display_item_buttons()
    return 0


if __name__ == "__main__":
    sys.exit(main())
