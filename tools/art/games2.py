"""Pictures of the first four learning games of the activity book "nolu002":
the coordinates board and its pictures, the basket of the containers game, the
picture pairs to compare and the pictures of the square puzzle. All of them
live under nolu002/games/.

`python3 games2.py differences` prints the places of each picture pair in
game-area units, as the book's scenes.xml lists them.
"""
import math
import sys

from lib import *  # noqa: F401,F403
import characters as ch
import scenery as sc
import things as th
import games as gm

PACK = "nolu002/games"


# small pictures shared by the board and the basket (100 x 100) ------------------------
def _apple(s):
    s.add(gm.apple(s, 50, 56, 32))


def _fish(s):
    s.add(gm.fish(s, 44, 50, 32))


def _star(s):
    s.add(th.star(s, 50, 52, 42))


def _flower(s):
    s.add('<g transform="scale(0.78) translate(14 4)">' + th.flower(s, 50, 45, 34, PLUM) + '</g>')


def _balloon(s):
    s.add('<g transform="translate(50 42) scale(0.38) translate(-50 -42)">' + th.balloon(s, 50, 42, BLUSH) + '</g>')


def _sun(s):
    s.add(th.sun(s, 50, 50, 26))


def _pear(s):
    d = ("M 50 18 C 60 18 62 34 64 42 C 80 52 82 86 50 88 C 18 86 20 52 36 42 C 38 34 40 18 50 18 Z")
    s.add(stroke("M 50 20 q 2 -10 8 -14", EARTH, 6, lw=3))
    s.add(s.shaded('<path d="%s"/>' % d, "#B7D36B", (50, 60, 28, 28)))


def _cherry(s):
    s.add(stroke("M 34 60 Q 44 28 62 14 M 68 62 Q 64 34 62 14", DEEP_GRASS, 5, lw=3))
    s.add(s.shaded(circle(32, 70, 17), RED, (32, 70, 17, 17)))
    s.add(s.shaded(circle(68, 70, 17), RED, (68, 70, 17, 17)))


PICTURES = [("apple", _apple), ("fish", _fish), ("star", _star), ("flower", _flower),
            ("balloon", _balloon), ("sun", _sun), ("pear", _pear), ("cherry", _cherry)]


def box(s, w=100, h=100):
    s.add(fill(rrect(4, 6, w - 8, h - 8, 14), dark(PAPER, 0.18)))
    s.add(s.shaded(rrect(4, 3, w - 8, h - 8, 14), PAPER, (w / 2, h / 2, w / 2 - 4, h / 2 - 4), lw=4, shade=False))


def check_button(s, size=150):
    c = size / 2
    r = c - 8
    s.add(fill(circle(c, c + 5, r), dark("#5DBB63", 0.35)))
    s.add(s.shaded(circle(c, c - 2, r), "#5DBB63", (c, c, r, r), lw=5.5))
    s.add(stroke("M %s %s L %s %s L %s %s" % (f(c - r * 0.45), f(c), f(c - r * 0.1), f(c + r * 0.35), f(c + r * 0.5), f(c - r * 0.38)),
                 PAPER, 16, lw=5))


# the basket of the containers game -----------------------------------------------------
def basket_back(s, w=460, h=280):
    s.add(s.shaded(ellipse(w / 2, 70, w / 2 - 12, 52), dark(EARTH, 0.25), (w / 2, 70, w / 2 - 12, 52), lw=5))
    s.add(s.shaded('<path d="M 14 80 L 52 %d Q %d %d %d %d L %d 80 Z"/>' % (h - 14, w / 2, h + 4, w - 52, h - 14, w - 14),
                   EARTH, (w / 2, h / 2 + 40, w / 2 - 20, h / 2 - 40)))
    for i in range(1, 8):
        x = 14 + i * (w - 28) / 8.0
        s.add(stroke("M %s 92 L %s %d" % (f(x), f(x + (w / 2 - x) * 0.12), h - 20), dark(EARTH, 0.2), 4, lw=0))


def basket_front(s, w=460, h=150):
    # the front rim and a band of weave, drawn over what lies in the basket
    s.add(s.shaded('<path d="M 20 10 Q %d 70 %d 10 L %d 70 Q %d 140 40 70 Z"/>' % (w / 2, w - 20, w - 40, w / 2),
                   light(EARTH, 0.1), (w / 2, 60, w / 2 - 30, 40)))
    for i in range(1, 9):
        x = 30 + i * (w - 60) / 9.0
        s.add(stroke("M %s 38 L %s 96" % (f(x), f(x)), dark(EARTH, 0.15), 5, lw=0))


# find the differences ------------------------------------------------------------------
# Each pair: the things of the scene, (kind, x, y, size, colour) in panel units (500 x 500),
# and the changes of the right-hand copy: index -> None (missing) or a new colour.
PAIRS = [
    ([("sun", 90, 90, 40, SUN), ("cloud", 330, 80, 90, CLOUD), ("flower", 120, 360, 24, PLUM),
      ("flower", 380, 380, 24, RED), ("balloon", 260, 200, 40, BLUSH), ("tree", 410, 250, 70, GRASS)],
     {0: None, 3: ORANGE, 4: TEAL}),
    ([("sun", 420, 90, 40, SUN), ("cloud", 140, 90, 80, CLOUD), ("kite", 280, 160, 34, RED),
      ("flower", 80, 380, 22, RED), ("flower", 200, 400, 22, PLUM), ("tree", 380, 280, 80, GRASS),
      ("star", 60, 200, 26, SUN)],
     {1: None, 2: TEAL, 4: SUN, 6: None}),
    ([("sun", 250, 80, 36, SUN), ("cloud", 90, 110, 70, CLOUD), ("cloud", 410, 130, 70, CLOUD),
      ("balloon", 120, 230, 36, RED), ("balloon", 380, 240, 36, TEAL), ("flower", 70, 400, 22, SUN),
      ("flower", 250, 380, 22, PLUM), ("flower", 430, 400, 22, RED), ("star", 250, 220, 24, SUN)],
     {2: None, 3: PLUM, 5: None, 7: TEAL, 8: None}),
]
PANEL = 500
PAIR_W, PAIR_H = 2 * PANEL + 20, PANEL
PAIR_CENTRE = (562, 354)   # where the scene places the picture, in the game area


def _thing(s, kind, x, y, r, col):
    if kind == "sun":
        return th.sun(s, x, y, r)
    if kind == "cloud":
        return th.cloud_shape(s, x, y, r * 1.6, r * 0.6, [(0.25, 0.75), (0.5, 1.0), (0.75, 0.7)], col)
    if kind == "flower":
        return th.flower(s, x, y - r * 1.5, r, col)
    if kind == "balloon":
        return '<g transform="translate(%s %s) scale(%s) translate(%s %s)">%s</g>' % (
            f(x), f(y), fk(r / 90.0), f(-x), f(-y), th.balloon(s, x, y, col))
    if kind == "kite":
        return '<g transform="translate(%s %s) scale(%s) translate(%s %s)">%s</g>' % (
            f(x), f(y), fk(r / 100.0), f(-x), f(-y), th.kite(s, x, y))
    if kind == "star":
        return th.star(s, x, y, r, col)
    if kind == "tree":
        out = [s.shaded(rrect(x - 12, y, 24, r * 1.6, 8), EARTH, (x, y + r * 0.8, 12, r * 0.8))]
        out.append(s.shaded(circle(x, y - r * 0.2, r), col, (x, y - r * 0.2, r, r)))
        return "".join(out)
    return ""


def _panel(s, ox, things, changes, right):
    s.add('<g transform="translate(%d 0)">' % ox)
    s.add('<rect x="0" y="0" width="%d" height="%d" rx="24" fill="%s"/>' % (PANEL, PANEL, s.vgrad([(0, "#A9DDF5"), (0.7, "#DFF3FB")])))
    s.add(fill(rrect(0, PANEL - 150, PANEL, 150, 24), light(GRASS, 0.1)))
    for i, (kind, x, y, r, col) in enumerate(things):
        if right and i in changes:
            if changes[i] is None:
                continue
            col = changes[i]
        s.add(_thing(s, kind, x, y, r, col))
    s.add(ink("M 4 4 H %d V %d H 4 Z" % (PANEL - 4, PANEL - 4), width=7))
    s.add('</g>')


def pair(k):
    things, changes = PAIRS[k]

    def draw(s):
        _panel(s, 0, things, changes, False)
        _panel(s, PANEL + 20, things, changes, True)
    return draw


def difference_places(k):
    """The places to find in pair k, in game-area units (the right-hand panel)."""
    things, changes = PAIRS[k]
    left = PAIR_CENTRE[0] - PAIR_W / 2.0 + PANEL + 20
    top = PAIR_CENTRE[1] - PAIR_H / 2.0
    out = []
    for i in sorted(changes):
        kind, x, y, r, col = things[i]
        if kind == "flower":
            y -= r * 1.5
        out.append((round(left + x), round(top + y)))
    return out


def marker(s, size=110):
    c = size / 2
    s.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="14"/>' % (f(c), f(c), f(c - 10), PAPER))
    s.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="8"/>' % (f(c), f(c), f(c - 10), RED))


def hint_button(selected):
    def draw(s, size=130):
        c = size / 2
        col = SUN if selected else ORANGE
        s.add(fill(circle(c, c + 5, c - 8), dark(col, 0.35)))
        s.add(s.shaded(circle(c, c - 2, c - 8), col, (c, c, c - 8, c - 8), lw=5.5))
        s.add('<circle cx="%s" cy="%s" r="22" fill="%s" stroke="%s" stroke-width="9"/>' % (f(c - 8), f(c - 10), "#E4F6FC", INK))
        s.add(stroke("M %s %s L %s %s" % (f(c + 8), f(c + 6), f(c + 28), f(c + 26)), INK, 13, lw=0))
    return draw


# the square puzzle ---------------------------------------------------------------------
def square_picture(place, pose):
    S = 600

    def draw(s):
        k = S / 960.0
        s.add('<g transform="scale(%s) translate(%s 0)">' % (fk(k), f(-300)))
        s.add(gm.place_with_friends(s, place, pose, (560, 780, 1.5), (900, 790, 1.4)))
        s.add('</g>')
    return draw


def piece_mask(s, m=100):
    # light keeps, dark hides: a square with softened corners
    s.add('<rect width="%d" height="%d" fill="#000000"/>' % (m, m))
    s.add('<rect x="1" y="1" width="%d" height="%d" rx="6" fill="#FFFFFF"/>' % (m - 2, m - 2))


def cell(s, n=100):
    s.add('<rect x="3" y="3" width="%d" height="%d" rx="6" fill="#FFFFFF" fill-opacity="0.25" stroke="%s" '
          'stroke-width="4" stroke-dasharray="12 8"/>' % (n - 6, n - 6, PLUM))


def register(simple):
    simple("games2-bg-coordinates", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-coordinates.jpg"], lambda s: gm.background(s, TEAL))
    simple("games2-bg-containers", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-containers.jpg"], lambda s: gm.background(s, ORANGE))
    simple("games2-bg-differences", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-differences.jpg"], lambda s: gm.background(s, GRASS))
    simple("games2-bg-squarepuzzle", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-squarepuzzle.jpg"], lambda s: gm.background(s, BLUSH))
    for name, draw in PICTURES:
        simple("games2-pic-" + name, 100, 100, [PACK + "/pictures/%s.png" % name], draw)
    simple("games2-box", 100, 100, [PACK + "/coordinates/box.png"], box)
    simple("games2-check", 150, 150, [PACK + "/checkbutton.png"], check_button)
    simple("games2-basket-back", 460, 280, [PACK + "/containers/basketback.png"], basket_back)
    simple("games2-basket-front", 460, 150, [PACK + "/containers/basketfront.png"], basket_front)
    for k in range(len(PAIRS)):
        simple("games2-pair%d" % (k + 1), PAIR_W, PAIR_H, [PACK + "/differences/pair%d.jpg" % (k + 1)], pair(k))
    simple("games2-marker", 110, 110, [PACK + "/differences/marker.png"], marker)
    simple("games2-hint", 130, 130, [PACK + "/differences/hint.png"], hint_button(False))
    simple("games2-hint-on", 130, 130, [PACK + "/differences/hintselected.png"], hint_button(True))
    for i, (place, pose) in enumerate((("meadow", "happy"), ("forest", "wave"), ("river", "happy")), 1):
        simple("games2-square%d" % i, 600, 600, [PACK + "/squarepuzzle/picture%d.jpg" % i], square_picture(place, pose))
    simple("games2-mask", 100, 100, [PACK + "/squarepuzzle/mask.png"], piece_mask)
    simple("games2-cell", 100, 100, [PACK + "/squarepuzzle/cell.png"], cell)


if __name__ == "__main__" and len(sys.argv) == 2 and sys.argv[1] == "differences":
    for k in range(len(PAIRS)):
        print("pair%d: %s" % (k + 1, " ".join("%d,%d" % p for p in difference_places(k))))
