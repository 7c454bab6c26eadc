"""The eight picture tokens of the board-games book, "mahjong/token1..8.png": the tile
solitaire's faces and the word search's pictures. Each is one plain, bold thing in its own
colour and outline (a sun, a heart, a star, a leaf, a fish, a moon, an apple, a flower), so
that they tell apart at a glance and without colour too."""
import math

from lib import *

PACK = "boardgames"
SIZE = 100


def token(s, n):
    c = SIZE / 2
    lw = 4.5
    if n == 1:    # a sun: a disc with short rays
        out = "".join(stroke("M%s %s L%s %s" % (f(c + 30 * math.cos(a)), f(c + 30 * math.sin(a)),
                                                 f(c + 44 * math.cos(a)), f(c + 44 * math.sin(a))), ORANGE, 7, lw=0)
                      for a in [i * math.pi / 4 for i in range(8)])
        return out + s.shaded(circle(c, c, 24), SUN, (c, c, 24, 24), lw=lw)
    if n == 2:    # a heart
        d = "M50 84 C18 62 8 44 16 28 C24 12 44 14 50 30 C56 14 76 12 84 28 C92 44 82 62 50 84 Z"
        return s.shaded(path(d), RED, (50, 48, 34, 34), lw=lw)
    if n == 3:    # a star
        return s.shaded(path(poly_d(star_points(c, c + 3, 44, 19))),
                        SUN, (c, c, 36, 36), lw=lw)
    if n == 4:    # a leaf
        d = "M20 82 C16 46 40 18 84 16 C84 58 58 84 20 82 Z"
        return s.shaded(path(d), GRASS, (52, 50, 32, 32), lw=lw) + ink("M24 78 C44 58 60 40 76 24", 3.5)
    if n == 5:    # a fish
        d = "M14 50 C28 26 60 24 74 44 L90 30 L88 70 L74 56 C60 76 28 74 14 50 Z"
        return s.shaded(path(d), WATER, (50, 50, 36, 22), lw=lw) + fill(circle(32, 46, 4.5), INK)
    if n == 6:    # a moon
        d = "M62 12 C34 16 18 38 22 60 C26 80 48 92 70 86 C50 78 40 60 44 42 C48 26 56 18 62 12 Z"
        return s.shaded(path(d), PLUM, (46, 50, 24, 38), lw=lw)
    if n == 7:    # an apple with its leaf
        d = "M50 30 C38 20 14 24 16 50 C18 76 36 92 50 84 C64 92 82 76 84 50 C86 24 62 20 50 30 Z"
        out = s.shaded(path(d), "#E85D75", (50, 58, 32, 30), lw=lw)
        out += stroke("M50 30 L54 12", EARTH, 5, lw=0)
        return out + s.shaded(path("M56 20 C62 8 76 8 80 14 C72 22 62 24 56 20 Z"), GRASS, (68, 16, 10, 6), lw=3)
    # a flower: five petals round a centre
    out = "".join(s.shaded(circle(c + 22 * math.cos(a), c + 22 * math.sin(a), 16), BLUSH,
                           (c + 22 * math.cos(a), c + 22 * math.sin(a), 16, 16), lw=4)
                  for a in [math.radians(-90 + i * 72) for i in range(5)])
    return out + s.shaded(circle(c, c, 13), SUN, (c, c, 13, 13), lw=4)


def register(simple):
    for n in range(1, 9):
        simple("boardgames-token%d" % n, SIZE, SIZE, [PACK + "/mahjong/token%d.png" % n],
               (lambda k: lambda s: s.add(token(s, k)))(n))
