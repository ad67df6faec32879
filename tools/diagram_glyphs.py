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


def bar_glyph(name, draw, one_image=False):
    """A button of the diagram toolbar: the picture, and right of it its disabled form (grey with a
    white shadow) unless the button has one picture only."""
    pic = Image(16, 16)
    draw(pic)
    if one_image:
        pic.save(name)
        return
    img = Image(32, 16)
    for y in range(16):
        for x in range(16):
            if pic.px[y][x][3]:
                img.px[y][x] = pic.px[y][x]
                if not pic.px[min(y + 1, 15)][min(x + 1, 15)][3]:
                    img.set(16 + x + 1, y + 1, WHITE)
    for y in range(16):
        for x in range(16):
            if pic.px[y][x][3]:
                img.set(16 + x, y, GREY)
    img.save(name)


def frame(img, colour=BLACK):
    img.rect(1, 2, 14, 13, colour)
    img.rect(2, 4, 13, 12, WHITE)


def curve(img, colour):
    for x0, y0, x1, y1 in ((3, 10, 6, 6), (6, 6, 9, 9), (9, 9, 12, 5)):
        img.line(x0, y0, x1, y1, colour)


def toolbar_buttons():
    def yt(img):
        frame(img)
        curve(img, RED)

    def single(img):
        frame(img)
        img.line(3, 9, 12, 9, RED)
        img.line(3, 6, 12, 6, BLUE)

    def xy(img):
        img.rect(2, 2, 2, 13, BLACK)
        img.rect(2, 13, 14, 13, BLACK)
        for x, y in ((5, 10), (7, 8), (9, 9), (11, 5), (13, 4)):
            img.rect(x, y, x + 1, y + 1, BLUE)

    def digi(img):
        img.rect(1, 4, 14, 11, BLACK)
        for x0 in (3, 8):
            img.rect(x0, 6, x0 + 3, 6, GREEN)
            img.rect(x0, 9, x0 + 3, 9, GREEN)
            img.rect(x0 + 3, 6, x0 + 3, 9, GREEN)

    def panel(img):
        img.rect(1, 2, 14, 13, SILVER)
        img.disc(5, 7, 2.5, GREEN, BLACK)
        img.disc(10, 7, 2.5, RED, BLACK)
        img.rect(3, 11, 12, 11, BLACK)

    def bars(img):
        for x0, h in ((2, 6), (6, 10), (10, 4)):
            img.rect(x0, 14 - h, x0 + 2, 14, BLUE)
        img.rect(1, 14, 14, 14, BLACK)

    def text(img):
        frame(img)
        for y in (6, 8, 10):
            img.rect(4, y, 11, y, BLACK)

    def rose(img):
        img.disc(7.5, 7.5, 6.5, WHITE, BLACK)
        img.triangle(((7.5, 2), (10, 9), (5, 9)), RED)

    def value_list(img, mark):
        img.rect(2, 1, 13, 14, BLACK)
        img.rect(3, 2, 12, 13, WHITE)
        for y in (4, 7, 10):
            img.rect(4, y, 11, y, mark)

    def copy(img):
        img.rect(1, 1, 9, 10, BLACK)
        img.rect(2, 2, 8, 9, WHITE)
        img.rect(6, 5, 14, 14, BLACK)
        img.rect(7, 6, 13, 13, WHITE)

    def larger(img):
        img.rect(1, 1, 14, 14, BLACK)
        img.rect(2, 3, 13, 13, WHITE)
        img.triangle(((4, 11), (4, 6), (9, 11)), BLUE)

    def cascade(img):
        for d in (0, 3, 6):
            img.rect(1 + d, 1 + d, 8 + d, 8 + d, BLACK)
            img.rect(2 + d, 3 + d, 7 + d, 7 + d, WHITE)

    def start(img):
        img.triangle(((4, 2), (13, 8), (4, 14)), GREEN)

    def stop(img):
        img.rect(3, 3, 12, 12, RED)

    def conf_dia(img):
        frame(img)
        img.rect(9, 8, 14, 14, SILVER)
        img.disc(11.5, 11, 2, GREY, BLACK)

    def conf_lines(img):
        for y, colour in ((4, RED), (8, BLUE), (12, GREEN)):
            img.line(1, y, 10, y, colour)
        img.disc(12, 11, 2.5, GREY, BLACK)

    def delay(img):
        img.disc(7.5, 7.5, 6.5, WHITE, BLACK)
        img.line(7, 7, 7, 3, BLACK)
        img.line(7, 7, 10, 9, BLACK)

    def for_all(img):
        for x0, y0 in ((1, 1), (6, 4), (10, 8)):
            img.rect(x0, y0, x0 + 5, y0 + 5, BLACK)
            img.rect(x0 + 1, y0 + 1, x0 + 4, y0 + 4, WHITE)

    def grid(img):
        img.rect(1, 1, 14, 14, WHITE)
        for v in (1, 5, 10, 14):
            img.rect(v, 1, v, 14, GREY)
            img.rect(1, v, 14, v, GREY)

    def smart(img):
        img.disc(6, 6, 4.5, WHITE, BLACK)
        img.line(9, 9, 14, 14, BLACK)
        img.line(10, 9, 14, 13, BLACK)
        img.rect(4, 6, 8, 6, RED)

    def auto_x(img):
        img.rect(1, 13, 14, 13, BLACK)
        img.triangle(((1, 10), (5, 7), (5, 13)), BLUE)
        img.triangle(((14, 10), (10, 7), (10, 13)), BLUE)
        curve(img, RED)

    def auto_y(img):
        img.rect(2, 1, 2, 14, BLACK)
        img.triangle(((5, 1), (2, 5), (8, 5)), BLUE)
        img.triangle(((5, 14), (2, 10), (8, 10)), BLUE)
        curve(img, RED)

    def last_y(img):
        img.rect(2, 1, 2, 14, BLACK)
        img.triangle(((13, 4), (7, 8), (13, 12)), MAROON)

    def last_x(img):
        img.rect(1, 13, 14, 13, BLACK)
        img.triangle(((4, 10), (8, 3), (12, 10)), MAROON)

    def printer(img):
        img.rect(4, 1, 11, 6, WHITE)
        img.rect(1, 6, 14, 11, GREY)
        img.rect(4, 10, 11, 14, WHITE)
        img.rect(4, 12, 11, 12, BLACK)

    def preview(img):
        img.rect(2, 1, 11, 14, BLACK)
        img.rect(3, 2, 10, 13, WHITE)
        img.disc(9, 9, 3, SILVER, BLACK)
        img.line(11, 11, 14, 14, BLACK)

    def multi_plot(img):
        for d in (0, 4):
            img.rect(1 + d, 1 + d, 9 + d, 10 + d, BLACK)
            img.rect(2 + d, 2 + d, 8 + d, 9 + d, WHITE)
        curve(img, RED)

    def letters(colour, shape):
        def draw(img):
            img.rect(1, 1, 14, 14, WHITE)
            img.rect(1, 1, 14, 1, BLACK)
            img.rect(1, 14, 14, 14, BLACK)
            shape(img, colour)
        return draw

    def f_of_x(img, colour):
        img.rect(4, 3, 4, 12, colour)
        img.rect(4, 3, 9, 3, colour)
        img.rect(4, 7, 8, 7, colour)
        img.line(9, 8, 12, 12, colour)
        img.line(12, 8, 9, 12, colour)

    def rules(img, colour):
        for y in (4, 8, 12):
            img.rect(3, y, 4, y, colour)
            img.rect(6, y, 12, y, BLACK)

    def mean(img):
        img.rect(1, 8, 14, 8, RED)
        for x, y in ((2, 4), (5, 11), (8, 5), (11, 12), (13, 6)):
            img.rect(x, y, x + 1, y + 1, BLUE)

    def sigma(img):
        img.rect(3, 2, 12, 3, BLACK)
        img.line(3, 3, 8, 8, BLACK)
        img.line(8, 8, 3, 13, BLACK)
        img.rect(3, 12, 12, 13, BLACK)

    def ppd(img):
        img.disc(7.5, 7.5, 6.5, YELLOW, BLACK)
        img.rect(5, 5, 6, 6, BLACK)
        img.rect(9, 5, 10, 6, BLACK)
        img.line(4, 10, 7, 12, BLACK)
        img.line(7, 12, 11, 10, BLACK)

    def windows(img):
        for x0, y0 in ((1, 1), (5, 5)):
            img.rect(x0, y0, x0 + 9, y0 + 8, BLUE)
            img.rect(x0 + 1, y0 + 2, x0 + 8, y0 + 7, WHITE)

    def squares(img):
        # The status squares of a picture screen's text box, each in the colour of a limit state.
        for x0, colour in ((1, GREEN), (6, YELLOW), (11, RED)):
            img.rect(x0, 5, x0 + 4, 10, BLACK)
            img.rect(x0 + 1, 6, x0 + 3, 9, colour)

    def key(colour):
        def draw(img):
            img.disc(4.5, 7.5, 3.5, colour, BLACK)
            img.rect(7, 7, 14, 8, BLACK)
            img.rect(12, 9, 12, 11, BLACK)
            img.rect(10, 9, 10, 10, BLACK)
        return draw

    for name, draw in (("addytdia", yt), ("addsingledia", single), ("addxydia", xy), ("adddigi", digi),
                       ("addbardia", bars), ("addtextdia", text), ("addrosendia", rose),
                       ("globalvalueList", lambda i: value_list(i, BLUE)),
                       ("globalerrorList", lambda i: value_list(i, RED)), ("copytoclip", copy),
                       ("larger", larger), ("cascade", cascade), ("messung", start),
                       ("messungstop", stop), ("CnfDia", conf_dia), ("CnfLines", conf_lines),
                       ("ALDELAY", delay), ("Alle", for_all), ("Gitter", grid), ("Smartzoom", smart),
                       ("AutoX", auto_x), ("AutoY", auto_y), ("lastviewy", last_y), ("lastviewx", last_x),
                       ("PRINTER", printer), ("PREVIEW", preview), ("AUTOAUSWERT", multi_plot),
                       ("FUNKTVARS", letters(BLUE, f_of_x)), ("FUNKTRULES", letters(RED, rules)),
                       ("FUNKT", letters(BLACK, f_of_x)), ("STATS", mean), ("SUMME", sigma), ("PD", ppd),
                       ("addsquares", squares)):
        bar_glyph(name, draw)
    for name, draw in (("addpanel", panel), ("FENSTER", windows), ("KEY", key(YELLOW)), ("KEY1", key(GREY))):
        bar_glyph(name, draw, one_image=True)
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
    toolbar_buttons()
    state_pictures()
    measuring_pictures()
    pump_glyphs()
    display_item_buttons()
    return 0


if __name__ == "__main__":
    sys.exit(main())
