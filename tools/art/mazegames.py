"""Pictures of the path games of the activity book "nolu001b": the two mazes
(floor, walls, arrow buttons, characters, ball and goals), the race of the
shortest path and the series, and the large tilt icon of the gravity maze.
They live under nolu001b/games/ (the tilt icon under common/).
"""
from lib import *  # noqa: F401,F403
import characters as ch
import games as gm
import things as th

PACK = "nolu001b/games"


def floor(s, w, h):
    """A paper tile with a soft grass border: the maze's floor, mirrored by the gravity maze."""
    s.add(fill(rrect(0, 0, w, h, 0), light(GRASS, 0.55)))
    s.add(fill(rrect(6, 6, w - 12, h - 12, 14), PAPER))
    s.add(fill(circle(w * 0.3, h * 0.32, 5), light(GRASS, 0.2), 0.5))
    s.add(fill(circle(w * 0.72, h * 0.7, 4), light(EARTH, 0.3), 0.5))


def wall(s, w, h):
    """One hedge-like wall piece: a plum bar with rounded ends and a lighter top."""
    s.add(s.shaded(rrect(1.5, 1.5, w - 3, h - 3, (h - 3) / 2), PLUM, (w / 2, h / 2, w / 2, h / 2), lw=3))


def arrow_button(s, size, rot):
    s.add('<g transform="rotate(%d %s %s)">%s</g>' % (rot, f(size / 2), f(size / 2), th.button(s, "next", size)))


def nolu_head(s, size):
    """Nolu small enough to walk a maze: the whole creature fitted into the square."""
    k = size / float(max(ch.NOLU_W, ch.NOLU_H))
    s.add('<g transform="scale(%s) translate(%s 0)">%s</g>' % (fk(k), f((ch.NOLU_H - ch.NOLU_W) / 2.0),
          ch.nolu(s, ch.NOLU_OX, ch.NOLU_OY, 1, ch.NOLU_POSES["happy"])))


def tovik_small(s, size):
    k = size / float(max(ch.TOVIK_W, ch.TOVIK_H))
    s.add('<g transform="scale(%s) translate(%s 0)">%s</g>' % (fk(k), f((ch.TOVIK_H - ch.TOVIK_W) / 2.0),
          ch.tovik(s, ch.TOVIK_OX, ch.TOVIK_OY, 1, ch.TOVIK_POSES["happy"])))


def house(s, w, h):
    s.add(s.shaded(rrect(w * 0.18, h * 0.45, w * 0.64, h * 0.48, 8), SUN, (w / 2, h * 0.7, w * 0.32, h * 0.24)))
    s.add(s.shaded(path(poly_d([(w * 0.08, h * 0.5), (w / 2, h * 0.1), (w * 0.92, h * 0.5)])), RED, (w / 2, h * 0.3, w * 0.42, h * 0.2)))
    s.add(s.shaded(rrect(w * 0.42, h * 0.66, w * 0.16, h * 0.27, 6), EARTH, (w / 2, h * 0.8, w * 0.08, h * 0.14)))


def ball(s, size, col):
    c = size / 2
    s.add(s.shaded(circle(c, c, c - 4), col, (c, c, c - 4, c - 4), lw=4))
    s.add(fill(ellipse(c - c * 0.25, c - c * 0.4, c * 0.35, c * 0.16, -20), "#FFFFFF", 0.5))
    # a band that shows the ball roll
    s.add(stroke("M %s %s Q %s %s %s %s" % (f(6), f(c), f(c), f(c + c * 0.5), f(size - 6), f(c)), light(col, 0.4), 5, lw=0))


def nest(s, size, col):
    """The gravity maze's goal: a round basket the ball rolls into."""
    c = size / 2
    s.add(s.shaded(circle(c, c, c - 4), dark(col, 0.15), (c, c, c - 4, c - 4), lw=4))
    s.add(fill(circle(c, c, c * 0.55), dark(col, 0.45)))
    s.add(th.star(s, c, c, c * 0.42))


def runner(s, size):
    """A pale round runner for the race: the game tints it with its path's colour."""
    c = size / 2
    s.add(s.shaded(ellipse(c, c + 4, c - 6, c - 10), "#F4F4F4", (c, c + 4, c - 6, c - 10), lw=4))
    for ex in (-0.28, 0.28):
        s.add(fill(circle(c + ex * c, c - 2, c * 0.12), INK))
        s.add(fill(circle(c + ex * c + 2, c - 5, c * 0.04), "#FFFFFF"))
    s.add(stroke("M %s %s Q %s %s %s %s" % (f(c - c * 0.2), f(c + c * 0.25), f(c), f(c + c * 0.4), f(c + c * 0.2), f(c + c * 0.25)), INK, 4, lw=0))
    for ex in (-0.5, 0.5):
        s.add(s.shaded(ellipse(c + ex * c, c * 0.3, c * 0.14, c * 0.22), "#F4F4F4", (c + ex * c, c * 0.3, c * 0.14, c * 0.22), lw=3))


def square(s, w, h, col, dashed=False):
    if dashed:
        s.add(fill(rrect(8, 8, w - 16, h - 16, 22), "#FFFFFF", 0.5))
        s.add('<path d="M 14 14 h %s v %s h %s z" fill="none" stroke="%s" stroke-width="5" stroke-dasharray="18 12"/>'
              % (w - 28, h - 28, -(w - 28), PLUM))
    else:
        s.add(fill(rrect(6, 12, w - 12, h - 16, 22), dark(col, 0.3)))
        s.add(s.shaded(rrect(6, 6, w - 12, h - 16, 22), col, (w / 2, h / 2, w / 2 - 6, h / 2 - 10), lw=4.5))


def tilt_icon(s):
    # the gesture hints' tilt icon, drawn at twice its size
    s.add('<g transform="scale(%s %s)">' % (fk(453 / 226.0), fk(337 / 168.0)))
    th.tilted_device(s)
    s.add('</g>')


def register(simple):
    import scenery as sc
    for key, tint in (("maze", GRASS), ("gravity", SKY), ("path", ORANGE), ("series", PLUM)):
        simple("games-bg-" + key, sc.STAGE_W, sc.STAGE_H, [PACK + "/background-%s.jpg" % key],
               (lambda t: lambda s: gm.background(s, t))(tint))
    simple("maze-floor", 100, 100, [PACK + "/maze/floor.png"], lambda s: floor(s, 100, 100))
    simple("maze-wall", 100, 16, [PACK + "/maze/wall.png"], lambda s: wall(s, 100, 16))
    for name, rot in (("right", 0), ("down", 90), ("left", 180), ("up", 270)):
        simple("maze-arrow-" + name, 130, 130, [PACK + "/maze/arrow%s.png" % name],
               (lambda r: lambda s: arrow_button(s, 130, r))(rot))
    simple("maze-nolu", 90, 90, [PACK + "/maze/nolu.png"], lambda s: nolu_head(s, 90))
    simple("maze-tovik", 90, 90, [PACK + "/maze/tovik.png"], lambda s: tovik_small(s, 90))
    simple("maze-house", 90, 90, [PACK + "/maze/house.png"], lambda s: house(s, 90, 90))
    simple("maze-star", 90, 90, [PACK + "/maze/star.png"], lambda s: s.add(th.star(s, 45, 47, 40)))
    simple("maze-ball-teal", 60, 60, [PACK + "/maze/ballteal.png"], lambda s: ball(s, 60, TEAL))
    simple("maze-ball-orange", 60, 60, [PACK + "/maze/ballorange.png"], lambda s: ball(s, 60, ORANGE))
    simple("maze-nest", 80, 80, [PACK + "/maze/nest.png"], lambda s: nest(s, 80, EARTH))
    simple("path-runner", 80, 80, [PACK + "/path/runner.png"], lambda s: runner(s, 80))
    simple("series-square", 130, 130, [PACK + "/series/square.png"], lambda s: square(s, 130, 130, PAPER))
    simple("series-endsquare", 130, 130, [PACK + "/series/endsquare.png"], lambda s: square(s, 130, 130, PAPER, True))
    simple("series-apple", 100, 100, [PACK + "/series/apple.png"], lambda s: s.add(gm.apple(s, 50, 56, 32)))
    simple("series-star", 100, 100, [PACK + "/series/star.png"], lambda s: s.add(th.star(s, 50, 52, 42)))
    simple("series-fish", 100, 100, [PACK + "/series/fish.png"], lambda s: s.add(gm.fish(s, 42, 50, 32)))
    simple("series-flower", 100, 100, [PACK + "/series/flower.png"],
           lambda s: s.add('<g transform="scale(0.78) translate(14 8)">' + th.flower(s, 50, 45, 34, RED) + '</g>'))
    simple("maze-tilticon", 453, 337, ["common/accelerometericon.png"], tilt_icon)
