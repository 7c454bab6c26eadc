"""Pictures of the game menus and the popups around games: the activity books' and board
games' menu buttons (each shows its game), their mask, the medal, the popups' panel and
buttons, and the menus' backgrounds."""
import math

from lib import *
import things as th
import shell as sh

BW, BH = 220, 180          # a game button
GREEN = sh.GREEN


def _t(x, y, k, frag):
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (f(x), f(y), fk(k), frag)


def digit(x, y, text, size=44, col=PAPER):
    return ('<text x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="%s" text-anchor="middle" '
            'fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke">%s</text>'
            % (f(x), f(y + size * 0.36), f(size), col, INK, f(size * 0.14), text))


def dot(s, x, y, r, col, lw=3.5):
    return s.shaded(circle(x, y, r), col, (x, y, r, r), lw=lw)


def box(s, x, y, w, h, col, r=8, lw=4):
    return s.shaded(rrect(x - w / 2, y - h / 2, w, h, r), col, (x, y, w / 2, h / 2), lw=lw)


# --- the icons, drawn about (0, 0) within +-90 x +-65 ------------------------------------------
def abacus(s):
    out = [box(s, 0, 0, 170, 120, EARTH, 14), fill(rrect(-72, -48, 144, 96, 8), PAPER)]
    for j, (n, col) in enumerate(((4, RED), (2, SUN), (5, WATER))):
        y = -28 + 28 * j
        out.append(stroke("M-72 %s L72 %s" % (y, y), EARTH, 4, lw=2))
        for i in range(n):
            out.append(s.shaded(ellipse(-58 + 17 * i, y, 9, 11), col, (-58 + 17 * i, y, 9, 11), lw=3))
    return "".join(out)


def apples(s, n, x0, y0, step=30, col=RED):
    out = []
    for i in range(n):
        x = x0 + step * i
        out.append(dot(s, x, y0, 13, col))
        out.append(stroke("M%s %s q3 -9 8 -10" % (f(x), f(y0 - 12)), DEEP_GRASS, 3, lw=2))
    return "".join(out)


def additioncount(s):
    return apples(s, 2, -75, -25) + digit(-10, -25, "+", 40) + apples(s, 3, 20, -25) + digit(0, 35, "= 5", 46, SUN)


def additionpuzzle(s):
    d = "M-70 -50 H-10 q0 -22 18 -22 q18 0 18 22 H70 V50 H-70 Z"
    return s.shaded(path(d), ORANGE, (0, 0, 70, 55)) + digit(0, 8, "2+3", 48)


def fillthegaps(s):
    out = []
    for r in range(3):
        for c in range(3):
            x, y = -54 + 54 * c, -42 + 42 * r
            if (r, c) == (1, 1):
                out.append('<rect x="%s" y="%s" width="46" height="36" rx="7" fill="none" stroke="%s" stroke-width="4" '
                           'stroke-dasharray="8 6"/>' % (f(x - 23), f(y - 18), INK) + digit(x, y, "?", 30, PLUM))
            else:
                out.append(box(s, x, y, 46, 36, [SUN, RED, WATER][(r + c) % 3], 7, 3.5))
    return "".join(out)


def butterfly_half(s, sx, col):
    d = "M0 -5 C%s -70 %s -60 %s -10 C%s 20 %s 45 0 30 Z" % (f(sx * 50), f(sx * 90), f(sx * 75), f(sx * 85), f(sx * 45))
    return s.shaded(path(d), col, (sx * 45, -10, 40, 40), lw=4)


def symmetric(s):
    return (_t(-12, 0, 1, butterfly_half(s, -1, PLUM)) + _t(12, 0, 1, butterfly_half(s, 1, PLUM)) +
            '<path d="M0 -60 V62" stroke="%s" stroke-width="4" stroke-dasharray="9 7"/>' % INK)


def silhouettes(s):
    cat = "M-30 30 C-40 -10 -30 -30 -20 -40 L-22 -62 L-5 -46 L8 -46 L22 -62 L22 -38 C34 -26 38 0 30 30 Z"
    return (_t(-38, 5, 1, s.shaded(path(cat), ORANGE, (0, -10, 30, 40))) +
            _t(42, 5, 1, fill(path(cat), NIGHT) + ink(cat, 4)))


def maze(s, arrows):
    out = [box(s, 0, 0, 170, 124, PAPER, 12)]
    walls = "M-70 -45 H40 M-40 -45 V-10 H10 M70 -20 H30 V20 M-70 10 H-20 V45 M10 20 V45 M-45 -10 V10"
    out.append(ink(walls, 6))
    if arrows:
        for x, y, rot in ((-55, -27, 0), (-5, 30, -90), (50, 0, 90)):
            out.append('<g transform="translate(%s %s) rotate(%s)">%s</g>' % (x, y, rot, fill(path(poly_d([(-10, -8), (6, -8), (6, -14), (16, 0), (6, 14), (6, 8), (-10, 8)])), RED) +
                                                                            ink(poly_d([(-10, -8), (6, -8), (6, -14), (16, 0), (6, 14), (6, 8), (-10, 8)]), 2.5)))
    else:
        out.append(dot(s, -55, 28, 12, WATER) + th.star(s, 55, -42, 13))
    return "".join(out)


def shortestpath(s):
    pts = [(-70, 40), (-30, -30), (20, 30), (70, -40)]
    out = [stroke("M-70 40 L-30 -30 L70 -40", SUN, 8, lw=3), '<path d="M-70 40 L20 30 L70 -40" fill="none" stroke="%s" '
           'stroke-width="4" stroke-dasharray="8 7"/>' % INK]
    for i, (x, y) in enumerate(pts):
        out.append(dot(s, x, y, 14, [GREEN, PLUM, PLUM, RED][i]))
    return "".join(out)


def series(s):
    out = []
    shapes = [("c", RED), ("q", SUN), ("c", RED), ("q", SUN), ("?", None)]
    for i, (k, col) in enumerate(shapes):
        x = -76 + 38 * i
        if k == "c":
            out.append(dot(s, x, 0, 15, col))
        elif k == "q":
            out.append(box(s, x, 0, 30, 30, col, 5, 3.5))
        else:
            out.append(digit(x, 0, "?", 40, PLUM))
    return "".join(out)


def coordinates(s):
    out = [box(s, 8, 8, 140, 104, PAPER, 8)]
    for i in range(1, 4):
        out.append('<path d="M%s -44 V60 M-62 %s H78" stroke="%s" stroke-width="2.5" opacity="0.5"/>' % (f(-62 + 35 * i), f(-44 + 26 * i), INK))
    for i, c in enumerate("ABCD"):
        out.append(digit(-45 + 35 * i, -58, c, 18, PLUM))
    for i in range(4):
        out.append(digit(-76, -31 + 26 * i, str(i + 1), 18, PLUM))
    out.append(th.star(s, 25, 21, 14))
    return "".join(out)


def containers(s):
    out = []
    for x, col, n in ((-48, RED, 3), (48, WATER, 3)):
        out.append(s.shaded(path("M%s -5 L%s -5 L%s 55 L%s 55 Z" % (f(x - 42), f(x + 42), f(x + 32), f(x - 32))), EARTH, (x, 25, 40, 30), lw=4))
        for i in range(n):
            out.append(dot(s, x - 22 + 22 * i, -14 - (8 if i == 1 else 0), 11, col, 3))
    return "".join(out)


def differences(s):
    out = []
    for x, extra in ((-44, True), (44, False)):
        out.append(box(s, x, 0, 80, 110, SKY, 8))
        out.append(fill(rrect(x - 36, 18, 72, 33, 6), GRASS))
        if extra:
            out.append(dot(s, x - 16, -28, 11, SUN, 3))
        out.append(th.flower(s, x + 14, 8, 8, RED))
    out.append('<circle cx="28" cy="-28" r="17" fill="none" stroke="%s" stroke-width="4"/>' % RED)
    return "".join(out)


def squarepuzzle(s):
    out = []
    cols = [[SKY, SUN], [GRASS, ORANGE]]
    for r in range(2):
        for c in range(2):
            dx = 14 if (r, c) == (1, 1) else 0
            out.append(box(s, -30 + 60 * c + dx, -28 + 56 * r - dx * 0.6, 56, 52, cols[r][c], 6, 4))
    return "".join(out)


def colordots(s):
    out = ['<path d="M0 -60 V60" stroke="%s" stroke-width="4" stroke-dasharray="9 7"/>' % INK]
    marks = {(0, 0): RED, (1, 1): SUN, (2, 0): WATER, (0, 2): GREEN}
    for r in range(3):
        for c in range(3):
            col = marks.get((r, c))
            for sx in (-1, 1):
                x = sx * (20 + 25 * c)
                if sx < 0 or col:
                    out.append(dot(s, x, -40 + 40 * r, 10, col or PAPER, 3))
                else:
                    out.append('<circle cx="%s" cy="%s" r="10" fill="none" stroke="%s" stroke-width="3" opacity="0.5"/>' % (f(x), f(-40 + 40 * r), INK))
    return "".join(out)


def sortstrips(s):
    out = []
    for i, n in enumerate((1, 3, 2, 4)):
        x = -63 + 42 * i
        out.append(box(s, x, 10, 36, 100, [SKY, SUN, GRASS, ORANGE][i], 6, 3.5))
        out.append(digit(x, -55, str(n), 26, PLUM))
    return "".join(out)


def subtraction(s):
    out = [apples(s, 4, -70, -20, 32)]
    out.append(stroke("M-50 -38 L-34 -4 M-34 -38 L-50 -4", PAPER, 4, lw=2.5))
    out.append(digit(0, 38, "4 - 1", 42, SUN))
    return "".join(out)


def tapmoving(s):
    return (_t(-40, -10, 0.42, th.balloon(s, 0, 0, RED)) + _t(20, -28, 0.38, th.balloon(s, 0, 0, WATER)) +
            _t(55, 10, 0.34, th.balloon(s, 0, 0, SUN)) +
            "".join(stroke("M%s %s L%s %s" % (f(-40 + 30 * math.cos(a)), f(-10 + 30 * math.sin(a)), f(-40 + 42 * math.cos(a)), f(-10 + 42 * math.sin(a))), SUN, 4, lw=2)
                    for a in (math.radians(d) for d in (150, 190, 230))))


def traceshapes(s):
    pts = star_points(0, 4, 62, 26)
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="7" stroke-dasharray="2 13" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (poly_d(pts), INK) + stroke(poly_d(pts[:4], close=False), ORANGE, 7, lw=3) +
            dot(s, pts[3][0], pts[3][1], 9, RED, 3))


def memory(s):
    return _t(0, 0, 1.25, sh.memory_icon(s, 0, 0, 0.9))


def onebyone(s):
    return _t(0, 4, 1.1, sh.jigsaw_icon(s, 0, 0, 0.95))


def buckets(s):
    out = []
    for i, (x, n) in enumerate(((-55, 1), (0, 2), (55, 3))):
        out.append(s.shaded(path("M%s 0 L%s 0 L%s 52 L%s 52 Z" % (f(x - 24), f(x + 24), f(x + 18), f(x - 18))), [RED, SUN, WATER][i], (x, 26, 22, 26), lw=4))
        out.append(digit(x, 27, str(n), 26, PAPER))
        for j in range(n):
            out.append(th.star(s, x - (n - 1) * 9 + 18 * j, -18 - 6 * (j % 2), 10))
    return "".join(out)


def mahjong(s):
    out = []
    for i, (x, y, sym) in enumerate(((-52, 8, RED), (0, -8, GREEN), (52, 8, WATER))):
        out.append(fill(rrect(x - 30, y - 36, 64, 82, 10), dark(PAPER, 0.3)))
        out.append(box(s, x, y, 60, 78, PAPER, 10, 4))
        out.append(dot(s, x, y - 10, 11, sym, 3) + dot(s, x, y + 16, 7, sym, 2.5))
    return "".join(out)


def tetromino(s):
    cells = [((-3, 0), RED), ((-2, 0), RED), ((-1, 0), RED), ((-2, -1), RED),
             ((0, 0), SKY), ((1, 0), SKY), ((1, -1), SKY), ((1, -2), SKY),
             ((2, 0), SUN), ((2, -1), SUN), ((3, 0), GREEN)]
    out = []
    for (c, r), col in cells:
        out.append(box(s, 10 + c * 28, 40 + r * 28, 27, 27, col, 4, 3))
    return "".join(out)


def checkers(s):
    out = [_t(0, 0, 1.1, sh.board_icon(s, 0, 0, 1.0))]
    return "".join(out)


def tictactoe(s):
    out = [ink("M-22 -60 V60 M22 -60 V60 M-66 -20 H66 M-66 22 H66", 7)]
    out.append(stroke("M-58 -54 L-34 -30 M-34 -54 L-58 -30", RED, 7, lw=2.5))
    out.append(stroke("M34 0 L58 24 M58 0 L34 24", RED, 7, lw=2.5))
    out.append('<circle cx="0" cy="0" r="13" fill="none" stroke="%s" stroke-width="7"/>' % WATER)
    out.append('<circle cx="-46" cy="42" r="13" fill="none" stroke="%s" stroke-width="7"/>' % WATER)
    return "".join(out)


def gem(s, x, y, r, col):
    pts = [(x - r, y - r * 0.3), (x - r * 0.5, y - r), (x + r * 0.5, y - r), (x + r, y - r * 0.3), (x, y + r)]
    return s.shaded(path(poly_d(pts)), col, (x, y - r * 0.2, r, r), lw=3.5)


def bejeweled(s):
    out = []
    cols = [[RED, SUN, PLUM], [GREEN, RED, WATER], [SUN, PLUM, RED]]
    for r in range(3):
        for c in range(3):
            out.append(gem(s, -50 + 50 * c, -40 + 40 * r, 18, cols[r][c]))
    return "".join(out)


def crossimages(s):
    out = [box(s, 0, 0, 150, 120, PAPER, 8)]
    letters = ["NOLU", "SKAT", "TOVI"]
    for r, row in enumerate(letters):
        for c, ch_ in enumerate(row):
            out.append(digit(-51 + 34 * c, -34 + 34 * r, ch_, 24, PLUM))
    out.append('<rect x="-70" y="-50" width="138" height="32" rx="16" fill="%s" opacity="0.35" stroke="%s" stroke-width="3"/>' % (SUN, INK))
    return "".join(out)


BOOK1 = [("abacus", abacus, SUN), ("additionanditemscount", additioncount, SKY), ("additionpuzzle", additionpuzzle, GREEN),
         ("fillthegaps", fillthegaps, PLUM), ("matchsymmetricobjects", symmetric, SKY), ("silouettes", silhouettes, SUN),
         ("mazewitharrows", lambda s: maze(s, True), GREEN), ("mazewithgravity", lambda s: maze(s, False), ORANGE),
         ("shortestpath", shortestpath, SKY), ("series", series, GREEN)]
BOOK2 = [("placeincoordinates", coordinates, ORANGE), ("sameobjectsincontainers", containers, SKY),
         ("findthedifferences", differences, PLUM), ("onebyonesquarepuzzle", squarepuzzle, SUN),
         ("simetrycolordots", colordots, SKY), ("sortimagebynumbers", sortstrips, PLUM),
         ("substractionwithimages", subtraction, GREEN), ("tapmovingobjects", tapmoving, SKY),
         ("traceshapes", traceshapes, SUN), ("memory", memory, GREEN), ("onebyonepuzzle", onebyone, PLUM),
         ("simplebuckets", buckets, ORANGE)]
BOARD = [("mahjong", mahjong, GREEN), ("tangramtetris", tetromino, PLUM), ("checkers", checkers, RED),
         ("tictactoe", tictactoe, SUN), ("bejeweled", bejeweled, SKY), ("crossimages", crossimages, ORANGE)]


def game_button(s, col, icon, w=BW, h=BH):
    return sh.tile(s, w, h, col, r=34) + _t(w / 2, h / 2 - 2, min(w / BW, h / BH) * 0.95, icon(s))


def mask(w=BW, h=BH):
    return sh.mask(w, h, r=34)


def title_card(s, col, icon, w=520, h=400):
    """A game scene's title picture: its menu button, large, on a paper card."""
    out = [fill(rrect(14, 22, w - 28, h - 30, 40), dark(PAPER, 0.3))]
    out.append(s.shaded(rrect(14, 12, w - 28, h - 30, 40), PAPER, (w / 2, h / 2, w / 2 - 14, h / 2 - 20), lw=5.5))
    out.append(_t((w - BW * 2) / 2, (h - BH * 2) / 2 - 4, 2, game_button(s, col, icon)))
    return "".join(out)


def medal(s, w=143, h=240):
    cx, cy, r = w / 2, h - 62, 56
    out = []
    for sx, col in ((-1, RED), (1, WATER)):
        d = "M%s 6 L%s 6 L%s %s L%s %s Z" % (f(cx + sx * 6), f(cx + sx * 52), f(cx + sx * 22), f(cy - 20), f(cx - sx * 14), f(cy - 34))
        out.append(s.shaded(path(d), col, (cx + sx * 26, cy / 2, 24, cy / 2), lw=4.5))
    out.append(fill(circle(cx, cy + 5, r), dark(SUN, 0.4)))
    out.append(s.shaded(circle(cx, cy, r), SUN, (cx, cy, r, r), lw=5.5))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="4" opacity="0.6"/>' % (f(cx), f(cy), f(r - 11), dark(SUN, 0.3)))
    out.append(th.star(s, cx, cy + 2, 30))
    return "".join(out)


def panel(s, w, h, col=PAPER):
    out = [fill(rrect(10, 22, w - 20, h - 28, 46), dark(PLUM, 0.45), 0.55)]
    out.append(s.shaded(rrect(10, 10, w - 20, h - 28, 46), col, (w / 2, h / 2, w / 2 - 10, h / 2 - 18), lw=6))
    out.append('<rect x="34" y="34" width="%s" height="%s" rx="32" fill="none" stroke="%s" stroke-width="4" '
               'stroke-dasharray="14 10" opacity="0.35"/>' % (f(w - 68), f(h - 76), PLUM))
    return "".join(out)


def level_button(s, size, level):
    """A round level choice: one, two or three stars on green, orange or red."""
    c = size / 2
    col = [GREEN, ORANGE, RED][level - 1]
    r = c - 8
    out = [fill(circle(c, c + 5, r), dark(col, 0.35)), s.shaded(circle(c, c - 2, r), col, (c, c, r, r), lw=5.5)]
    out.append(fill(ellipse(c - r * 0.25, c - r * 0.55, r * 0.45, r * 0.16), "#FFFFFF", 0.3))
    pos = {1: [(0, 0)], 2: [(-0.3, 0.05), (0.3, 0.05)], 3: [(-0.38, 0.15), (0, -0.2), (0.38, 0.15)]}[level]
    for dx, dy in pos:
        out.append(th.star(s, c + dx * r, c + dy * r, r * (0.42 if level == 1 else 0.3)))
    return "".join(out)


def camera_icon(s, size=160):
    c = size / 2
    out = [fill(circle(c, c + 5, c - 8), dark(WATER, 0.35)), s.shaded(circle(c, c - 2, c - 8), WATER, (c, c, c - 8, c - 8), lw=5.5)]
    out.append(box(s, c, c + 4, size * 0.56, size * 0.38, NIGHT, 10, 4.5))
    out.append(box(s, c - size * 0.12, c - size * 0.17, size * 0.16, size * 0.08, NIGHT, 3, 4))
    out.append(dot(s, c, c + 4, size * 0.12, PAPER, 4) + fill(circle(c, c + 4, size * 0.06), INK))
    return "".join(out)


def album_icon(s, size=160):
    c = size / 2
    out = [fill(circle(c, c + 5, c - 8), dark(PLUM, 0.35)), s.shaded(circle(c, c - 2, c - 8), PLUM, (c, c, c - 8, c - 8), lw=5.5)]
    for i, (dx, rot) in enumerate(((-8, -10), (8, 8))):
        g = '<g transform="rotate(%s %s %s)">' % (rot, f(c + dx), f(c))
        g += box(s, c + dx, c, size * 0.46, size * 0.38, PAPER, 6, 4)
        g += fill(rrect(c + dx - size * 0.19, c - size * 0.14, size * 0.38, size * 0.26, 4), SKY)
        g += fill(path("M%s %s l%s %s l%s %s z" % (f(c + dx - size * 0.19), f(c + size * 0.12), f(size * 0.14), f(-size * 0.14), f(size * 0.14), f(size * 0.14))), GRASS)
        out.append(g + "</g>")
    out.append(dot(s, c + 16, c - 10, 6, SUN, 2.5))
    return "".join(out)


def menu_background(s, col):
    w, h = 1332, 960
    out = ['<rect width="%d" height="%d" fill="%s"/>' % (w, h, s.vgrad([(0, light(col, 0.55)), (1, light(col, 0.2))]))]
    for i in range(14):
        for j in range(10):
            if (i + j) % 2 == 0:
                out.append(fill(circle(48 + 96 * i, 48 + 96 * j + (24 if i % 2 else 0), 10), "#FFFFFF", 0.22))
    out.append(fill(path("M0 860 Q333 800 666 850 T1332 840 V960 H0 Z"), GRASS))
    out.append(fill(path("M0 900 Q400 860 800 905 T1332 890 V960 H0 Z"), DEEP_GRASS))
    return "".join(out)
