"""Pictures of three board games: noughts and crosses (a chalkboard with its grid, and a cross
and a nought in chalk), the tile solitaire (an ivory tile and its eight pictures, each its own
colour and shape) and checkers (the board's wooden frame, the two counters and the crown)."""
import math

from lib import *

PACK = "boardgames"
CHALK = "#F4F1E8"
SLATE = "#2F4A45"

# noughts and crosses -----------------------------------------------------------
TTT_BOARD = 680            # the chalkboard picture, square
TTT_CELL, TTT_GAP = 190, 20
TTT_COUNTER = 180


def chalk_line(d, width, rng, col=CHALK):
    """A chalk stroke: a solid core and two fainter, slightly shifted copies for the grain."""
    out = ['<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round" opacity="0.92"/>'
           % (d, col, f(width))]
    for k in range(2):
        dx, dy = rng.uniform(-2.5, 2.5), rng.uniform(-2.5, 2.5)
        out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.35" '
                   'transform="translate(%s %s)"/>' % (d, col, f(width * 0.7), f(dx), f(dy)))
    return "".join(out)


def chalkboard(s, w=TTT_BOARD):
    rng = R(31)
    out = [fill(rrect(6, 14, w - 12, w - 20, 36), dark(EARTH, 0.4))]
    out.append(s.shaded(rrect(6, 6, w - 12, w - 20, 36), EARTH, (w / 2, w / 2, w / 2 - 6, w / 2 - 10), lw=5.5))
    out.append(fill(rrect(34, 34, w - 68, w - 76, 22), SLATE))
    out.append('<rect x="34" y="34" width="%s" height="%s" rx="22" fill="none" stroke="%s" stroke-width="4"/>'
               % (f(w - 68), f(w - 76), INK))
    # faint smudges of old chalk
    for _ in range(4):
        out.append(fill(ellipse(rng.uniform(90, w - 90), rng.uniform(90, w - 110), rng.uniform(30, 70), rng.uniform(10, 22),
                                rng.uniform(-20, 20)), CHALK, 0.035))
    c = w / 2
    step = TTT_CELL + TTT_GAP
    half = 1.5 * step - TTT_GAP / 2 - 18
    cy = c - 4
    for k in (-0.5, 0.5):
        x = c + k * step
        out.append(chalk_line("M%s %s Q%s %s %s %s" % (f(x + rng.uniform(-3, 3)), f(cy - half), f(x + rng.uniform(-6, 6)), f(cy),
                                                     f(x + rng.uniform(-3, 3)), f(cy + half)), 11, rng))
        y = cy + k * step
        out.append(chalk_line("M%s %s Q%s %s %s %s" % (f(c - half), f(y + rng.uniform(-3, 3)), f(c), f(y + rng.uniform(-6, 6)),
                                                     f(c + half), f(y + rng.uniform(-3, 3))), 11, rng))
    return "".join(out)


def chalk_cross(s, w=TTT_COUNTER):
    rng = R(7)
    m = 34
    return (chalk_line("M%s %s L%s %s" % (f(m), f(m), f(w - m), f(w - m)), 20, rng, col=SUN) +
            chalk_line("M%s %s L%s %s" % (f(w - m), f(m + 3), f(m + 3), f(w - m)), 20, rng, col=SUN))


def chalk_nought(s, w=TTT_COUNTER):
    rng = R(9)
    r = w / 2 - 30
    c = w / 2
    d = "M%s %s A%s %s 0 1 1 %s %s" % (f(c + r), f(c), f(r), f(r * 0.96), f(c + r - 1), f(c - 8))
    return chalk_line(d, 20, rng, col=BLUSH)


# tile solitaire ------------------------------------------------------------------
TILE = 184                 # drawn at 0.7: 128.8 units
ICON_W, ICON_H = 118, 119  # drawn at 0.7: 82.6 x 83.3


def tile(s, w=TILE):
    """An ivory tile with its thickness showing below and to the right."""
    out = [fill(rrect(20, 20, w - 28, w - 28, 22), dark(EARTH, 0.15))]
    out.append('<rect x="20" y="20" width="%s" height="%s" rx="22" fill="none" stroke="%s" stroke-width="5"/>'
               % (f(w - 28), f(w - 28), INK))
    out.append(s.shaded(rrect(8, 8, w - 28, w - 28, 22), PAPER, (w / 2 - 6, w / 2 - 6, w / 2 - 20, w / 2 - 20), lw=5))
    out.append('<rect x="20" y="20" width="%s" height="%s" rx="14" fill="none" stroke="%s" stroke-width="3" opacity="0.5"/>'
               % (f(w - 52), f(w - 52), light(EARTH, 0.2)))
    return "".join(out)


def icon(s, k, w=ICON_W, h=ICON_H):
    cx, cy = w / 2, h / 2
    if k == 1:   # a sun
        out = []
        for i in range(8):
            a = math.radians(i * 45)
            out.append(stroke("M%s %s L%s %s" % (f(cx + 34 * math.cos(a)), f(cy + 34 * math.sin(a)),
                                                f(cx + 48 * math.cos(a)), f(cy + 48 * math.sin(a))), SUN, 7, lw=2.5))
        out.append(s.shaded(circle(cx, cy, 27), SUN, (cx, cy, 27, 27), lw=4.5))
        return "".join(out)
    if k == 2:   # a green leaf
        d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(cx - 38), f(cy + 38), f(cx - 40), f(cy - 40), f(cx + 40), f(cy - 40),
                                                   f(cx + 40), f(cy + 40), f(cx - 38), f(cy + 38))
        return (s.shaded(path(d), GRASS, (cx, cy, 34, 34), lw=4.5) +
                ink("M%s %s Q%s %s %s %s" % (f(cx - 30), f(cy + 30), f(cx), f(cy - 4), f(cx + 26), f(cy - 26)), 3.5))
    if k == 3:   # a blue drop
        d = ("M%s %s C%s %s %s %s %s %s A%s %s 0 1 1 %s %s C%s %s %s %s %s %s Z"
             % (f(cx), f(cy - 46), f(cx + 8), f(cy - 30), f(cx + 33), f(cy - 8), f(cx + 33), f(cy + 12),
                f(33), f(32), f(cx - 33), f(cy + 12), f(cx - 33), f(cy - 8), f(cx - 8), f(cy - 30), f(cx), f(cy - 46)))
        return s.shaded(path(d), WATER, (cx, cy + 8, 30, 34), lw=4.5)
    if k == 4:   # a plum star
        return s.shaded(path(smooth_d(star_points(cx, cy + 3, 48, 22))), PLUM, (cx, cy, 38, 38), lw=4.5)
    if k == 5:   # a red heart
        d = ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z"
             % (f(cx), f(cy + 40), f(cx - 60), f(cy), f(cx - 30), f(cy - 52), f(cx), f(cy - 20),
                f(cx + 30), f(cy - 52), f(cx + 60), f(cy), f(cx), f(cy + 40)))
        return s.shaded(path(d), RED, (cx, cy, 40, 36), lw=4.5)
    if k == 6:   # an orange flower
        out = []
        for i in range(5):
            a = math.radians(i * 72 - 90)
            out.append(s.shaded(circle(cx + 24 * math.cos(a), cy + 24 * math.sin(a), 19), ORANGE,
                                (cx + 24 * math.cos(a), cy + 24 * math.sin(a), 19, 19), lw=4))
        out.append(s.shaded(circle(cx, cy, 15), SUN, (cx, cy, 15, 15), lw=4))
        return "".join(out)
    if k == 7:   # a night-blue moon
        d = "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 0 1 %s %s Z" % (f(cx + 14), f(cy - 42), f(44), f(44), f(cx + 14), f(cy + 42),
                                                                f(50), f(50), f(cx + 14), f(cy - 42))
        return s.shaded(path(d), NIGHT, (cx - 12, cy, 26, 40), lw=4.5)
    # k == 8: a teal fish
    tail = "M%s %s L%s %s L%s %s Z" % (f(cx + 22), f(cy), f(cx + 48), f(cy - 24), f(cx + 48), f(cy + 24))
    return (s.shaded(path(tail), TEAL, (cx + 38, cy, 12, 22), lw=4.5) +
            s.shaded(ellipse(cx - 8, cy, 36, 26), TEAL, (cx - 8, cy, 36, 26), lw=4.5) + fill(circle(cx - 26, cy - 6, 5), INK))


# checkers -------------------------------------------------------------------------
FRAME_W, FRAME_H = 748, 777
FRAME_CELL = 84
FRAME_HOLE = 8 * FRAME_CELL        # the board shows through: 672 square, its centre at (374, 374)
COUNTER = 72


def frame(s, w=FRAME_W, h=FRAME_H):
    """The board's wooden frame with a square window for the squares and a foot below."""
    m = (w - FRAME_HOLE) / 2
    hole = "M%s %s h%s v%s h%s Z" % (f(m), f(m), f(FRAME_HOLE), f(FRAME_HOLE), f(-FRAME_HOLE))
    outer = ("M%s %s h%s a24 24 0 0 1 24 24 v%s a24 24 0 0 1 -24 24 h%s a24 24 0 0 1 -24 -24 v%s a24 24 0 0 1 24 -24 Z"
             % (f(28), f(4), f(w - 56), f(h - 56), f(-(w - 56)), f(-(h - 56))))
    out = ['<path d="%s %s" fill="%s" fill-rule="evenodd"/>' % (outer.replace("M28 4", "M28 12"), hole, dark(EARTH, 0.4))]
    out.append('<path d="%s %s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
               % (outer, hole, EARTH, INK))
    # grain and a lighter top edge
    rng = R(5)
    for _ in range(14):
        y = rng.uniform(12, h - 12)
        if m - 4 < y < m + FRAME_HOLE + 4:
            x0, x1 = (rng.uniform(10, 20), m - 8) if rng.random() < 0.5 else (m + FRAME_HOLE + 8, w - rng.uniform(10, 20))
        else:
            x0, x1 = rng.uniform(20, 200), rng.uniform(w - 200, w - 20)
        out.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.5"/>'
                   % (f(x0), f(y), f((x0 + x1) / 2), f(y + rng.uniform(-4, 4)), f(x1), f(y), dark(EARTH, 0.18)))
    out.append('<path d="M%s %s h%s" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
               % (f(40), f(14), f(w - 80), light(EARTH, 0.35)))
    out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="%s" stroke-width="5"/>'
               % (f(m), f(m), f(FRAME_HOLE), f(FRAME_HOLE), INK))
    return "".join(out)


def counter(s, col, w=COUNTER):
    """A round counter with a raised rim, seen from above."""
    c = w / 2
    r = w / 2 - 5
    out = [fill(circle(c + 1.5, c + 3, r), dark(col, 0.45), 0.6)]
    out.append(s.shaded(circle(c, c, r), col, (c, c, r, r), lw=4))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="3"/>' % (f(c), f(c), f(r * 0.68), dark(col, 0.25)))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="2" opacity="0.7"/>' % (f(c), f(c), f(r * 0.68 - 3), light(col, 0.4)))
    return "".join(out)


def crown(s, w=COUNTER):
    """A gold crown drawn over a counter's middle; tinted dark on the white counters."""
    c = w / 2
    pts = [(c - 18, c + 11), (c - 21, c - 9), (c - 9, c + 1), (c, c - 15), (c + 9, c + 1), (c + 21, c - 9), (c + 18, c + 11)]
    out = [s.shaded(path(poly_d(pts)), SUN, (c, c, 18, 12), lw=3.5)]
    for x, y in ((c - 21, c - 9), (c, c - 15), (c + 21, c - 9)):
        out.append(s.shaded(circle(x, y, 3.5), SUN, (x, y, 3.5, 3.5), lw=2.5, shade=False))
    return "".join(out)


def register(simple):
    folder = PACK + "/tictactoe/"
    simple("tictactoe-board", TTT_BOARD, TTT_BOARD, [folder + "board.png"], lambda s: s.add(chalkboard(s)))
    simple("tictactoe-cross", TTT_COUNTER, TTT_COUNTER, [folder + "cross.png"], lambda s: s.add(chalk_cross(s)))
    simple("tictactoe-nought", TTT_COUNTER, TTT_COUNTER, [folder + "nought.png"], lambda s: s.add(chalk_nought(s)))
    folder = PACK + "/mahjong/"
    simple("mahjong-token", TILE, TILE, [folder + "token.png"], lambda s: s.add(tile(s)))
    for k in range(1, 9):
        simple("mahjong-token%d" % k, ICON_W, ICON_H, [folder + "token%d.png" % k], (lambda n: lambda s: s.add(icon(s, n)))(k))
    folder = PACK + "/checkers/"
    simple("checkers-frame", FRAME_W, FRAME_H, [folder + "frame.png"], lambda s: s.add(frame(s)))
    simple("checkers-white", COUNTER, COUNTER, [folder + "white.png"], lambda s: s.add(counter(s, PAPER)))
    simple("checkers-black", COUNTER, COUNTER, [folder + "black.png"], lambda s: s.add(counter(s, NIGHT)))
    simple("checkers-crown", COUNTER, COUNTER, [folder + "crown.png"], lambda s: s.add(crown(s)))
