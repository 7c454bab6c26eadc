"""The paint game's pictures (paintgame/): the tool bar, its panel and open button, the seven
tool buttons, each colour tool drawn in its six colours (they rise from behind the bar), the
brush sizes, the option buttons, the pencil's grain, the open button's mask, the background
list's thumbnails, three background pictures, eight stickers with their close button, and four
colouring pages.

A colouring page is made once, as a list of shapes, and written twice from it: as the page's
JSON (the regions the bucket fills, in the format the game's vector importer reads) and as its
line-art PNG (every shape's outline), so the two always agree. Every page holds a frame line
around the whole 1024 x 600 picture, so the shapes' bounding box is centred on the picture's
centre and the page needs no offsets.

  python3 tools/art/paintgame.py page NAME      prints a page's JSON
"""
import json
import math
import sys

from lib import *  # noqa: F401,F403
import memorygame as mem
import scenery as sc
import things as th

FOLDER = "paintgame/"
PIC_W, PIC_H = 1024, 600
COLOURS = ["#EF6F6C", "#F7A35C", "#FFD166", "#7BC96F", "#4FB3BF", "#8E6CC9"]
COLOUR_TOOLS = ["pencil", "brush", "marker", "bucket"]
TOOLS = ["pencil", "brush", "marker", "eraser", "bucket", "paper", "stickers"]
TOOL_SIZE = 100
OPTION_W, OPTION_H = 76, 150
BAR_W, BAR_H = 1334, 140
PANEL_W, PANEL_H = 980, 150
OPEN_SIZE = 140
MASK_SIZE = 120
MASK_R = 52
BUTTON = 110
THUMB_W, THUMB_H = 136, 80
STICKER = 176
PATTERN = 128
BACKGROUNDS = ["meadow", "river", "night"]
PAGES = ["house", "nolu", "sea", "garden"]
STICKERS = ["nolu", "tovik", "cat", "butterfly", "duck", "sun", "balloon", "star"]
LINE_ART = 5


# ---- colouring pages: shapes made once, written as JSON and as line art --------------------------
class Shape:
    """One region: segments in path order ("line" with 4 numbers, "bezier" with 8)."""

    def __init__(self, fillable=True):
        self.segments = []
        self.fillable = fillable

    def line(self, a, b):
        self.segments.append(("line", [a[0], a[1], b[0], b[1]]))
        return self

    def bezier(self, a, c1, c2, b):
        self.segments.append(("bezier", [a[0], a[1], c1[0], c1[1], c2[0], c2[1], b[0], b[1]]))
        return self

    def records(self):
        out = [{kind: [round(v, 2) for v in nums]} for kind, nums in self.segments]
        if self.fillable:
            out += [{"fill": [255, 255, 255]}, {"stroke": [59, 47, 74]}, {"strokeWidth": 2.5}]
        return out

    def d(self):
        if not self.segments:
            return ""
        first = self.segments[0][1]
        out = "M%s %s" % (f(first[0]), f(first[1]))
        for kind, n in self.segments:
            if kind == "line":
                out += " L%s %s" % (f(n[2]), f(n[3]))
            else:
                out += " C%s %s %s %s %s %s" % (f(n[2]), f(n[3]), f(n[4]), f(n[5]), f(n[6]), f(n[7]))
        return out + (" Z" if self.fillable else "")


def poly(pts):
    s = Shape()
    for a, b in zip(pts, pts[1:] + pts[:1]):
        s.line(a, b)
    return s


def blob(pts):
    """A closed Catmull-Rom curve through the points."""
    s = Shape()
    n = len(pts)
    for i in range(n):
        p0, p1, p2, p3 = pts[(i - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        s.bezier(p1, c1, c2, p2)
    return s


def oval(cx, cy, rx, ry):
    k = 0.5523
    s = Shape()
    pts = [(cx + rx, cy), (cx, cy + ry), (cx - rx, cy), (cx, cy - ry)]
    ctl = [((cx + rx, cy + ry * k), (cx + rx * k, cy + ry)), ((cx - rx * k, cy + ry), (cx - rx, cy + ry * k)),
           ((cx - rx, cy - ry * k), (cx - rx * k, cy - ry)), ((cx + rx * k, cy - ry), (cx + rx, cy - ry * k))]
    for i in range(4):
        s.bezier(pts[i], ctl[i][0], ctl[i][1], pts[(i + 1) % 4])
    return s


def disc(cx, cy, r):
    return oval(cx, cy, r, r)


def box(x, y, w, h, r=0):
    if r <= 0:
        return poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])
    k = 0.5523 * r
    s = Shape()
    s.line((x + r, y), (x + w - r, y))
    s.bezier((x + w - r, y), (x + w - r + k, y), (x + w, y + r - k), (x + w, y + r))
    s.line((x + w, y + r), (x + w, y + h - r))
    s.bezier((x + w, y + h - r), (x + w, y + h - r + k), (x + w - r + k, y + h), (x + w - r, y + h))
    s.line((x + w - r, y + h), (x + r, y + h))
    s.bezier((x + r, y + h), (x + r - k, y + h), (x, y + h - r + k), (x, y + h - r))
    s.line((x, y + h - r), (x, y + r))
    s.bezier((x, y + r), (x, y + r - k), (x + r - k, y), (x + r, y))
    return s


def star_shape(cx, cy, ro, ri, n=5):
    return poly(star_points(cx, cy, ro, ri, n))


def frame():
    """The picture's border as a line, not a region: it centres the page's bounds."""
    s = Shape(fillable=False)
    x0, y0, x1, y1 = 4, 4, PIC_W - 4, PIC_H - 4
    s.line((x0, y0), (x1, y0)).line((x1, y0), (x1, y1)).line((x1, y1), (x0, y1)).line((x0, y1), (x0, y0))
    return s


def band(y, amp, step, bottom=PIC_H - 8, x0=8, x1=PIC_W - 8):
    """Ground or water: a strip whose top edge is a row of soft bumps."""
    s = Shape()
    s.line((x0, bottom), (x0, y))
    x = x0
    up = True
    while x < x1 - 1:
        nx = min(x1, x + step)
        a = -amp if up else amp
        s.bezier((x, y), (x + (nx - x) / 3, y + a), (x + 2 * (nx - x) / 3, y + a), (nx, y))
        up = not up
        x = nx
    s.line((x1, y), (x1, bottom))
    s.line((x1, bottom), (x0, bottom))
    return s


def flower_shapes(cx, cy, r, petals=6):
    """Petals that only touch, around a centre that only touches them, on a stem from below."""
    out = [box(cx - 5, cy + r * 1.45, 10, PIC_H - 20 - cy - r * 1.45, 4)]
    for i in range(petals):
        a = 2 * math.pi * i / petals + math.pi / 2
        out.append(disc(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.48))
    out.append(disc(cx, cy, r * 0.5))
    return out


def page_house():
    out = [frame(), disc(880, 110, 62)]
    for i in range(8):
        a = 2 * math.pi * i / 8
        cx, cy = 880 + 92 * math.cos(a), 110 + 92 * math.sin(a)
        t = (math.cos(a), math.sin(a))
        n = (-t[1], t[0])
        out.append(poly([(cx + t[0] * 20, cy + t[1] * 20), (cx + n[0] * 9, cy + n[1] * 9), (cx - n[0] * 9, cy - n[1] * 9)]))
    out.append(blob([(120, 110), (170, 70), (240, 80), (280, 120), (230, 150), (150, 150)]))
    out.append(blob([(520, 90), (570, 55), (640, 65), (670, 100), (620, 128), (540, 126)]))
    out.append(band(470, 16, 128))
    out.append(poly([(420, 560), (480, 470), (540, 470), (600, 560)]))  # the path
    out.append(box(330, 280, 360, 190, 6))  # the house
    out.append(poly([(300, 280), (510, 130), (720, 280)]))  # the roof
    out.append(box(590, 150, 46, 90, 4))  # the chimney
    out.append(box(470, 350, 80, 120, 10))  # the door
    out.append(disc(535, 412, 6))
    for wx in (360, 600):
        out.append(box(wx, 310, 70, 70, 6))
    out.append(blob([(60, 300), (90, 220), (140, 190), (200, 220), (220, 290), (180, 340), (100, 345)]))
    out.append(box(120, 330, 34, 150, 6))  # the tree's trunk, in front of its crown
    for x, y in ((760, 505), (820, 520), (880, 500), (940, 525)):
        out += flower_shapes(x, y, 14, 5)
    return out


def page_nolu():
    out = [frame(), disc(150, 120, 60), band(480, 14, 170)]
    cx, cy = 512, 330
    out.append(oval(cx, cy, 150, 140))  # the body
    out.append(oval(cx - 90, cy - 150, 32, 40))  # ears, touching the head
    out.append(oval(cx + 90, cy - 150, 32, 40))
    out.append(blob([(cx + 140, cy + 70), (cx + 190, cy + 62), (cx + 212, cy + 10), (cx + 186, cy - 24),
                     (cx + 168, cy + 18), (cx + 146, cy + 40)]))  # the tail
    out.append(oval(cx, cy + 55, 90, 75))  # the belly
    out.append(oval(cx - 70, cy + 140, 48, 22))  # feet
    out.append(oval(cx + 70, cy + 140, 48, 22))
    for sx in (-1, 1):
        out.append(oval(cx + sx * 55, cy - 40, 30, 36))  # eyes
        out.append(disc(cx + sx * 55 - 10, cy - 52, 10))
        out.append(oval(cx + sx * 100, cy + 5, 20, 12))  # cheeks
    out.append(oval(cx, cy - 2, 14, 10))  # the nose
    for x, y in ((160, 470), (240, 500), (790, 480), (880, 505)):
        out += flower_shapes(x, y, 16, 6)
    out.append(star_shape(850, 130, 60, 26))
    return out


def fish_shapes(cx, cy, k, facing=1):
    out = [oval(cx, cy, 110 * k, 70 * k)]
    out.append(poly([(cx - facing * 106 * k, cy), (cx - facing * 170 * k, cy - 60 * k), (cx - facing * 170 * k, cy + 60 * k)]))
    out.append(poly([(cx - facing * 10 * k, cy - 66 * k), (cx + facing * 30 * k, cy - 110 * k), (cx + facing * 50 * k, cy - 60 * k)]))
    for dx in (-40, 0):
        out.append(oval(cx + facing * dx * k, cy, 14 * k, 58 * k))  # stripes
    out.append(disc(cx + facing * 60 * k, cy - 15 * k, 14 * k))
    return out


def page_sea():
    out = [frame(), band(90, 12, 128, bottom=8)]
    out.append(band(500, 18, 150))
    for x, h in ((120, 230), (200, 180), (870, 250), (930, 170)):
        out.append(blob([(x - 14, 505), (x - 30, 505 - h * 0.35), (x + 10, 505 - h * 0.7), (x - 4, 505 - h),
                         (x + 26, 505 - h * 0.66), (x + 10, 505 - h * 0.3), (x + 18, 505)]))
    out += fish_shapes(470, 300, 1.3)
    out += fish_shapes(760, 200, 0.6, facing=-1)
    out += fish_shapes(300, 140, 0.5)
    for x, y, r in ((620, 230, 16), (650, 170, 11), (640, 120, 8), (330, 360, 12), (350, 320, 8)):
        out.append(disc(x, y, r))
    out.append(star_shape(690, 540, 40, 17))
    out.append(blob([(350, 560), (370, 515), (410, 505), (440, 530), (420, 565)]))  # a shell
    return out


def page_garden():
    out = [frame(), disc(910, 100, 55), band(470, 14, 128)]
    cx, cy = 512, 230
    for sx in (-1, 1):
        out.append(blob([(cx + sx * 20, cy + 14), (cx + sx * 120, cy + 24), (cx + sx * 150, cy + 100),
                         (cx + sx * 80, cy + 130), (cx + sx * 24, cy + 64)]))  # lower wings
        out.append(disc(cx + sx * 86, cy + 74, 20))
    for sx in (-1, 1):
        out.append(blob([(cx + sx * 20, cy - 10), (cx + sx * 90, cy - 120), (cx + sx * 190, cy - 110),
                         (cx + sx * 200, cy - 30), (cx + sx * 110, cy + 8)]))  # upper wings
        out.append(disc(cx + sx * 120, cy - 60, 28))
        out.append(disc(cx + sx * 30, cy - 150, 10))  # the antennae's tips
    out.append(oval(cx, cy, 18, 80))
    out.append(disc(cx, cy - 95, 24))
    for x, y, r in ((130, 380, 30), (260, 420, 24), (760, 400, 28), (880, 430, 24), (400, 500, 18), (640, 505, 20)):
        out += flower_shapes(x, y, r, 6)
    return out


PAGE_SHAPES = {"house": page_house, "nolu": page_nolu, "sea": page_sea, "garden": page_garden}


def page_json(name):
    return json.dumps([s.records() for s in PAGE_SHAPES[name]()], separators=(",", ":")) + "\n"


def page_lines(s, name, k=1.0):
    """The outlines as they show: each shape hides the lines of those drawn before it, as its
    region hides theirs on the canvas."""
    mid = s.uid("lines")
    body = ['<rect width="%d" height="%d" fill="#000000"/>' % (PIC_W, PIC_H)]
    for shape in PAGE_SHAPES[name]():
        if shape.fillable:
            body.append('<path d="%s" fill="#000000" stroke="#FFFFFF" stroke-width="%s" stroke-linejoin="round"/>' % (
                shape.d(), f(LINE_ART / k)))
    body.append('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="%s"/>' % (box(4, 4, PIC_W - 8, PIC_H - 8, 18).d(), f(LINE_ART / k)))
    s.defs.append('<mask id="%s">%s</mask>' % (mid, "".join(body)))
    return '<rect width="%d" height="%d" fill="%s" mask="url(#%s)"/>' % (PIC_W, PIC_H, INK, mid)


# ---- the bar and its buttons ----------------------------------------------------------------------
def tools_bar(s):
    out = [fill(rrect(0, 14, BAR_W, BAR_H + 40, 34), dark(PLUM, 0.35))]
    out.append(s.shaded(rrect(-10, 8, BAR_W + 20, BAR_H + 40, 34), light(PLUM, 0.62), (BAR_W / 2, BAR_H / 2, BAR_W / 2, 60), lw=5))
    return "".join(out)


def options_panel(s):
    return s.shaded(rrect(6, 6, PANEL_W - 12, PANEL_H + 30, 30), PAPER, (PANEL_W / 2, PANEL_H / 2, PANEL_W / 2, 60), lw=5)


def open_button(s):
    c = OPEN_SIZE / 2
    out = [fill(circle(c, c + 4, c - 6), dark(PLUM, 0.35)), s.shaded(circle(c, c, c - 6), PLUM, (c, c, c - 6, c - 6), lw=5.5)]
    out.append(fill(circle(c, c, MASK_R + 2), PAPER))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="4"/>' % (f(c), f(c), f(MASK_R + 2), INK))
    return "".join(out)


def selected_mask(s):
    c = MASK_SIZE / 2
    return '<rect width="%d" height="%d" fill="#000000"/>%s' % (MASK_SIZE, MASK_SIZE, fill(circle(c, c, MASK_R), "#FFFFFF"))


def _rot(x, y, frag, angle):
    return '<g transform="translate(%s %s) rotate(%s)">%s</g>' % (f(x), f(y), f(angle), frag)


def pencil(s, col, length=140):
    """A coloured pencil standing upright, its tip at y 0, its end at y = length."""
    w = 30
    out = [s.shaded(rrect(-w / 2, 46, w, length - 46, 6), col, (0, length / 2 + 20, w / 2, length / 2), lw=4.5)]
    out.append(fill(rrect(-w / 2 + 5, 52, 5, length - 60, 2), "#FFFFFF", 0.35))
    out.append(s.shaded(path(poly_d([(-w / 2, 48), (0, 4), (w / 2, 48)])), "#F6D7A7", (0, 30, w / 2, 20), lw=4.5, shade=False))
    out.append(s.shaded(path(poly_d([(-6.5, 20), (0, 4), (6.5, 20)])), col, (0, 14, 6, 8), lw=3.5, shade=False))
    return "".join(out)


def brush(s, col, length=140):
    out = [s.shaded(rrect(-9, 70, 18, length - 70, 9), EARTH, (0, 100, 9, 40), lw=4.5)]
    out.append(s.shaded(rrect(-13, 50, 26, 26, 4), "#C9CED6", (0, 62, 13, 13), lw=4.5))
    out.append(s.shaded(path("M-14 52 C-16 30 -6 10 0 2 C6 10 16 30 14 52 Z"), col, (0, 30, 14, 24), lw=4.5))
    return "".join(out)


def marker(s, col, length=140):
    out = [s.shaded(rrect(-17, 40, 34, length - 40, 10), col, (0, 90, 17, 50), lw=4.5)]
    out.append(fill(rrect(-17, 70, 34, 26, 2), PAPER, 0.9))
    out.append('<rect x="-17" y="70" width="34" height="26" fill="none" stroke="%s" stroke-width="3"/>' % INK)
    out.append(s.shaded(path("M-11 42 L-6 16 Q0 8 6 16 L11 42 Z"), dark(col, 0.2), (0, 28, 10, 14), lw=4.5))
    return "".join(out)


def paint_pot(s, col):
    out = [s.shaded(path("M-30 40 L-26 118 Q0 130 26 118 L30 40 Z"), "#C9CED6", (0, 80, 30, 40), lw=4.5)]
    out.append(s.shaded(ellipse(0, 40, 30, 10), col, (0, 40, 30, 10), lw=4.5, shade=False))
    out.append(s.shaded(path("M-30 40 Q-30 60 -20 62 Q-12 64 -12 52 Q-4 76 6 60 Q14 48 30 40 Z"), col, (0, 50, 30, 12), lw=4, shade=False))
    out.append(ink("M-30 34 Q0 -6 30 34", 4.5))
    return "".join(out)


def tool_picture(s, tool, col, cx, top, k=1.0):
    body = {"pencil": pencil, "brush": brush, "marker": marker, "bucket": lambda s_, c: paint_pot(s_, c)}[tool](s, col)
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (f(cx), f(top), fk(k), body)


def eraser(s):
    out = [s.shaded(path(poly_d([(-36, 10), (-6, -24), (36, 8), (6, 42)])), "#F59AA0", (0, 10, 34, 30), lw=4.5)]
    out.append(s.shaded(path(poly_d([(-36, 10), (-20, -8), (22, 24), (6, 42)])), "#5FB8E6", (-6, 18, 24, 20), lw=4.5, shade=False))
    return "".join(out)


def paper_icon(s):
    out = [s.shaded(rrect(-34, -26, 68, 52, 6), PAPER, (0, 0, 34, 26), lw=4.5, shade=False)]
    out.append(fill(path(poly_d([(-30, 22), (-10, -4), (4, 12), (14, 2), (30, 22)])), GRASS))
    out.append(fill(circle(16, -12, 7), SUN))
    out.append('<rect x="-34" y="-26" width="68" height="52" rx="6" fill="none" stroke="%s" stroke-width="4.5"/>' % INK)
    return "".join(out)


def stickers_icon(s):
    out = [s.shaded(rrect(-30, -30, 60, 60, 10), PAPER, (0, 0, 30, 30), lw=4.5, shade=False)]
    out.append(th.star(s, 0, 2, 22))
    out.append(s.shaded(path("M30 10 L30 30 L10 30 Z"), light(PLUM, 0.4), (22, 22, 10, 10), lw=4, shade=False))
    return "".join(out)


def tool_button(s, tool, selected):
    c = TOOL_SIZE / 2
    col = SUN if selected else PAPER
    r = c - 6
    lift = 6 if selected else 0
    out = [fill(circle(c, c + 4, r), dark(PLUM, 0.35)), s.shaded(circle(c, c - lift, r), col, (c, c - lift, r, r), lw=5)]
    cy = c - lift
    if tool in COLOUR_TOOLS:
        k = 0.55 if tool != "bucket" else 0.62
        top = {"pencil": -4, "brush": -4, "marker": -2, "bucket": -2}[tool]
        angle = 35 if tool != "bucket" else 0
        out.append(_rot(c, cy, tool_picture(s, tool, COLOURS[0] if tool != "bucket" else WATER, 0, -64 * k + top - (0 if tool != "bucket" else -10), k), angle))
    elif tool == "eraser":
        out.append(_rot(c, cy, eraser(s), 0))
    elif tool == "paper":
        out.append(_rot(c, cy, paper_icon(s), 0))
    else:
        out.append(_rot(c, cy, stickers_icon(s), 0))
    return "".join(out)


def colour_option(s, tool, col):
    """The tool in a colour, its tip at the top: it rises from behind the bar."""
    return tool_picture(s, tool, col, OPTION_W / 2, 4 if tool != "bucket" else 2, 1.0 if tool != "bucket" else 1.1)


def size_button(s, r, selected, size=70):
    c = size / 2
    col = SUN if selected else PAPER
    return (fill(circle(c, c + 3, c - 5), dark(PLUM, 0.35)) + s.shaded(circle(c, c, c - 5), col, (c, c, c - 5, c - 5), lw=4.5) +
            fill(circle(c, c, r), INK))


def close_button(s, size=35):
    c = size / 2
    return (fill(circle(c, c, c - 2), RED) + '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="2.5"/>' % (f(c), f(c), f(c - 2), INK) +
            '<path d="M%s %s L%s %s M%s %s L%s %s" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
                f(c - 6), f(c - 6), f(c + 6), f(c + 6), f(c + 6), f(c - 6), f(c - 6), f(c + 6), PAPER))


def pencil_pattern(s):
    """White grain with holes, tinted by the pencil's colour: a crayon's waxy stroke."""
    rng = R(20261228)
    holes, specks = [], []
    for _ in range(900):
        x, y, r = rng.uniform(0, PATTERN), rng.uniform(0, PATTERN), rng.uniform(0.6, 1.8)
        dot = '<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
        if rng.random() < 0.45:
            holes.append(dot % (f(x), f(y), f(r), "#000000"))
        else:
            specks.append(dot % (f(x), f(y), f(r), "#FFFFFF"))
    mid = s.uid("m")
    s.defs.append('<mask id="%s"><rect width="%d" height="%d" fill="#FFFFFF"/>%s</mask>' % (mid, PATTERN, PATTERN, "".join(holes)))
    return ('<rect width="%d" height="%d" fill="#FFFFFF" opacity="0.78" mask="url(#%s)"/>' % (PATTERN, PATTERN, mid) +
            '<g opacity="0.5">%s</g>' % "".join(specks))


# ---- pictures ----------------------------------------------------------------------------------
def background(s, place):
    """A place of the tale without its characters, cropped to the 1024 x 600 of a picture."""
    k = PIC_W / float(sc.STAGE_W)
    top = 860 - PIC_H / k
    w = sc.PLACES[place]
    s.add('<g transform="scale(%s) translate(0 %s)">' % (fk(k), f(-top)))
    s.add(sc.far_layer(s, place))
    s.add(sc.mid_layer(s, place, w))
    s.add(sc.near_layer(s, place, w))
    s.add('</g>')


def thumb_frame(s, inner):
    clip = s.uid("t")
    s.defs.append('<clipPath id="%s">%s</clipPath>' % (clip, rrect(4, 4, THUMB_W - 8, THUMB_H - 8, 10)))
    return ('<g clip-path="url(#%s)">%s</g>' % (clip, inner) +
            '<rect x="4" y="4" width="%s" height="%s" rx="10" fill="none" stroke="%s" stroke-width="4"/>' % (f(THUMB_W - 8), f(THUMB_H - 8), INK))


def thumb_of_picture(s, draw):
    k = (THUMB_W - 8) / float(PIC_W)
    inner = Svg(PIC_W, PIC_H)
    inner._n = s._n + 1000
    draw(inner)
    s.defs += inner.defs
    body = "".join(inner.body)
    return thumb_frame(s, '<rect width="%d" height="%d" fill="#FFFFFF"/><g transform="translate(4 %s) scale(%s)">%s</g>' % (
        THUMB_W, THUMB_H, f((THUMB_H - PIC_H * k) / 2), fk(k), body))


def blank_thumb(s):
    return thumb_frame(s, '<rect width="%d" height="%d" fill="#FFFFFF"/>' % (THUMB_W, THUMB_H))


def custom_thumb(s):
    c = (THUMB_W / 2, THUMB_H / 2)
    cam = s.shaded(rrect(c[0] - 34, c[1] - 20, 68, 44, 8), PLUM, (c[0], c[1], 34, 22), lw=4)
    cam += s.shaded(rrect(c[0] - 12, c[1] - 28, 24, 12, 4), PLUM, (c[0], c[1] - 22, 12, 6), lw=4, shade=False)
    cam += fill(circle(c[0], c[1] + 2, 13), PAPER) + '<circle cx="%s" cy="%s" r="13" fill="none" stroke="%s" stroke-width="4"/>' % (f(c[0]), f(c[1] + 2), INK)
    cam += fill(circle(c[0], c[1] + 2, 6), SKY)
    return thumb_frame(s, '<rect width="%d" height="%d" fill="%s"/>%s' % (THUMB_W, THUMB_H, SKY, cam))


def sticker_picture(s, name):
    if name == "star":
        return th.star(s, STICKER / 2, STICKER / 2 + 4, STICKER / 2 - 14, face=True)
    return mem.fitted_picture(s, name, STICKER)


def register(simple, with_files):
    simple("paint-toolsbar", BAR_W, BAR_H, [FOLDER + "toolsbar.png"], lambda s: s.add(tools_bar(s)))
    simple("paint-panel", PANEL_W, PANEL_H, [FOLDER + "optionsbackground.png"], lambda s: s.add(options_panel(s)))
    simple("paint-openbutton", OPEN_SIZE, OPEN_SIZE, [FOLDER + "openbutton.png"], lambda s: s.add(open_button(s)))
    simple("paint-mask", MASK_SIZE, MASK_SIZE, [FOLDER + "selectedtoolmask.png"], lambda s: s.add(selected_mask(s)))
    simple("paint-pattern", PATTERN, PATTERN, [FOLDER + "pencilpattern.png"], lambda s: s.add(pencil_pattern(s)))
    for tool in TOOLS:
        for sel in (False, True):
            simple("paint-tool-%s%s" % (tool, "-sel" if sel else ""), TOOL_SIZE, TOOL_SIZE,
                   [FOLDER + "tools/%s%s.png" % (tool, "_sel" if sel else "")],
                   (lambda t, on: lambda s: s.add(tool_button(s, t, on)))(tool, sel))
    for tool in COLOUR_TOOLS:
        for j, col in enumerate(COLOURS):
            simple("paint-%s-%d" % (tool, j + 1), OPTION_W, OPTION_H, [FOLDER + "colours/%s%d.png" % (tool, j + 1)],
                   (lambda t, c: lambda s: s.add(colour_option(s, t, c)))(tool, col))
    for j, r in enumerate((5, 10, 16)):
        for sel in (False, True):
            simple("paint-size%d%s" % (j + 1, "-sel" if sel else ""), 70, 70,
                   [FOLDER + "sizes/size%d%s.png" % (j + 1, "_sel" if sel else "")],
                   (lambda rr, on: lambda s: s.add(size_button(s, rr, on)))(r, sel))
    simple("paint-restart", BUTTON, BUTTON, [FOLDER + "restartbutton.png"], lambda s: s.add(th.button(s, "replay", BUTTON)))
    simple("paint-save", BUTTON, BUTTON, [FOLDER + "savebutton.png"], lambda s: s.add(mem.save_button(s, BUTTON)))
    simple("paint-share", BUTTON, BUTTON, [FOLDER + "sharebutton.png"], lambda s: s.add(mem.send_button(s, BUTTON)))
    simple("paint-home", BUTTON, BUTTON, [FOLDER + "homebutton.png"], lambda s: s.add(th.button(s, "home", BUTTON)))
    simple("paint-close", 35, 35, [FOLDER + "stickers/closebutton.png"], lambda s: s.add(close_button(s)))
    for name in STICKERS:
        simple("paint-sticker-" + name, STICKER, STICKER, [FOLDER + "stickers/%s.png" % name],
               (lambda n: lambda s: s.add(sticker_picture(s, n)))(name))
    for place in BACKGROUNDS:
        simple("paint-bg-" + place, PIC_W, PIC_H, [FOLDER + "backgrounds/%s.jpg" % place],
               (lambda p: lambda s: background(s, p))(place))
        simple("paint-thumb-" + place, THUMB_W, THUMB_H, [FOLDER + "thumbs/%s.png" % place],
               (lambda p: lambda s: s.add(thumb_of_picture(s, lambda inner: background(inner, p))))(place))
    for name in PAGES:
        with_files("paint-page-" + name, PIC_W, PIC_H, [FOLDER + "vectorialbg/%s.png" % name],
                   (lambda n: lambda s: s.add(page_lines(s, n)))(name),
                   {FOLDER + "vectorialbg/%s.json" % name: page_json(name)})
        simple("paint-thumb-" + name, THUMB_W, THUMB_H, [FOLDER + "thumbs/%s.png" % name],
               (lambda n: lambda s: s.add(thumb_of_picture(s, lambda inner: inner.add(page_lines(inner, n, 0.5)))))(name))
    simple("paint-thumb-blank", THUMB_W, THUMB_H, [FOLDER + "thumbs/blank.png"], lambda s: s.add(blank_thumb(s)))
    simple("paint-thumb-custom", THUMB_W, THUMB_H, [FOLDER + "thumbs/custom.png"], lambda s: s.add(custom_thumb(s)))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "page":
        sys.stdout.write(page_json(sys.argv[2]))
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)
