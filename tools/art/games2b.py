"""Pictures of the learning games of the activity book "nolu002" from scene
gamescene4 on: the colour dots, the strip pictures, the subtraction things and
tiles, and the tapping game's moving things. All of them live under
nolu002/games/.
"""
import json
import math

from lib import *  # noqa: F401,F403
import characters as ch
import games as gm
import scenery as sc
import things as th

PACK = "nolu002/games"

DOT_COLOURS = [RED, SUN, GRASS, WATER, PLUM]


def dot(s, col, size=100):
    r = size / 2 - 6
    s.add(s.shaded(circle(size / 2, size / 2, r), col, (size / 2, size / 2, r, r), lw=5))
    s.add(fill(ellipse(size / 2 - r * 0.35, size / 2 - r * 0.4, r * 0.28, r * 0.18, -30), "#FFFFFF", 0.55))


def white_dot(s, size=100):
    r = size / 2 - 6
    s.add(fill(circle(size / 2, size / 2, r), "#FFFFFF", 0.9))
    s.add('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="5" stroke-dasharray="12 8"/>'
          % (f(size / 2), f(size / 2), f(r), INK))


def check_button(s, w=160, h=110):
    s.add(fill(rrect(8, 14, w - 16, h - 20, 30), dark(GRASS, 0.35)))
    s.add(s.shaded(rrect(8, 6, w - 16, h - 20, 30), GRASS, (w / 2, h / 2, w / 2 - 8, h / 2 - 10), lw=5))
    s.add(stroke("M %s %s L %s %s L %s %s" % (f(w * 0.3), f(h * 0.48), f(w * 0.45), f(h * 0.66), f(w * 0.72), f(h * 0.28)),
                 "#FFFFFF", 16, lw=0))


def board(s, w=1120, h=640):
    """The subtraction board: two number places, the minus and equals signs and the answer box."""
    s.add(fill(rrect(10, 18, w - 20, h - 24, 40), dark(PAPER, 0.3)))
    s.add(s.shaded(rrect(10, 10, w - 20, h - 24, 40), PAPER, (w / 2, h / 2, w / 2 - 10, h / 2 - 12), lw=6))
    for x in (300, 600):
        s.add(fill(rrect(x - 75, 80, 150, 140, 26), light(SKY, 0.5)))
    s.add(stroke("M 420 150 L 480 150", INK, 14, lw=0))
    s.add(stroke("M 720 132 L 780 132 M 720 168 L 780 168", INK, 14, lw=0))
    s.add(fill(rrect(835, 85, 130, 130, 26), "#FFFFFF", 0.7))
    s.add('<path d="M 843 93 h 114 v 114 h -114 z" fill="none" stroke="%s" stroke-width="6" stroke-dasharray="20 12"/>' % PLUM)
    s.add(fill(rrect(60, 250, w - 120, 180, 30), light(GRASS, 0.55), 0.6))


def tile(s, col, w=130, h=130):
    s.add(fill(rrect(6, 12, w - 12, h - 16, 24), dark(col, 0.35)))
    s.add(s.shaded(rrect(6, 6, w - 12, h - 16, 24), col, (w / 2, h / 2, w / 2 - 6, h / 2 - 10), lw=5))


def crossed(s, draw):
    draw(s)
    s.add(stroke("M 14 14 L 66 66 M 66 14 L 14 66", RED, 10, lw=3))


def bird(s, cx, cy, col=SUN):
    """A round little bird flying to the right."""
    out = [s.shaded(ellipse(cx - 4, cy + 4, 38, 28), col, (cx - 4, cy + 4, 38, 28), lw=4.5)]
    out.append(s.shaded(ellipse(cx - 12, cy - 8, 22, 12, -30), dark(col, 0.15), (cx - 12, cy - 8, 22, 12), lw=3.5))
    out.append(s.shaded('<path d="%s"/>' % poly_d([(cx + 32, cy - 2), (cx + 52, cy + 4), (cx + 32, cy + 12)]), ORANGE,
                        (cx + 42, cy + 5, 10, 7), lw=3.5, shade=False))
    out.append(fill(circle(cx + 18, cy - 6, 5), INK))
    return "".join(out)


def tapping_mask(s, w=1332, h=960):
    s.add(fill(rrect(0, 0, w, h, 0), "#000000"))
    # the part of the stage every screen shape shows, with a soft margin
    s.add(fill(rrect(30, 125, w - 60, h - 250, 60), "#FFFFFF"))


def tracks(s, w=700, h=60):
    s.add(fill(rrect(4, 14, w - 8, h - 28, 16), dark(PAPER, 0.2)))
    s.add('<path d="M 30 30 H %d" stroke="%s" stroke-width="6" stroke-dasharray="16 14" stroke-linecap="round"/>' % (w - 30, INK))
    s.add(th.star(s, w - 24, 30, 22))


def strip_picture(place, pose):
    """A place of the tale with Nolu and Tovik, cut in strips by the strip game."""
    W, H = 768, 450
    k = W / float(sc.STAGE_W)
    top = 130

    def draw(s):
        s.add('<g transform="scale(%s) translate(0 %s)">' % (fk(k), f(-top)))
        s.add(gm.place_with_friends(s, place, pose, (520, 772, 1.3), (830, 770, 1.25)))
        s.add('</g>')
    return draw


# Shapes of the tracing game: paths of corners in the shape's box, from its centre, x right and
# y down; each path is traced from its first corner. Box sizes by shape.
SHAPES = {
    "letterl": (300, 360, [[(-80, -140), (-80, 140), (90, 140)]]),
    "lettert": (300, 360, [[(-110, -140), (110, -140)], [(0, -140), (0, 140)]]),
    "letterv": (300, 360, [[(-110, -140), (0, 140), (110, -140)]]),
    "digit1": (300, 360, [[(-60, -80), (20, -140), (20, 140)]]),
    "digit7": (300, 360, [[(-100, -140), (100, -140), (-20, 140)]]),
    "square": (340, 340, [[(-130, -130), (130, -130), (130, 130), (-130, 130), (-130, -130)]]),
    # the round joins reach half the trace's width beyond the corners: 37 units inside the box
    "triangle": (340, 340, [[(0, -128), (128, 118), (-128, 118), (0, -128)]]),
}
TRACE_WIDTH = 74


def shape_points(corners, step=75.0):
    """The points a child passes over: every corner and points between them, at most `step` apart."""
    out = [corners[0]]
    for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
        n = max(1, int(math.ceil(math.hypot(x1 - x0, y1 - y0) / step)))
        for i in range(1, n + 1):
            out.append((round(x0 + (x1 - x0) * i / n, 1), round(y0 + (y1 - y0) * i / n, 1)))
    return out


def shape_d(w, h, corners):
    return "M " + " L ".join("%s %s" % (f(x + w / 2), f(y + h / 2)) for x, y in corners)


def shape_mask(name):
    w, h, paths = SHAPES[name]

    def draw(s):
        s.add(fill(rrect(0, 0, w, h, 0), "#000000"))
        for c in paths:
            s.add('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="%d" stroke-linecap="round" stroke-linejoin="round"/>'
                  % (shape_d(w, h, c), TRACE_WIDTH))
    return draw


def shape_outline(name, col=PLUM):
    w, h, paths = SHAPES[name]

    def draw(s):
        # every path's outline first, then the fills over them, so that where two paths meet
        # (the T's stem under its bar) no outline crosses the shape
        ds = [shape_d(w, h, c) for c in paths]
        for d in ds:
            s.add('<path d="%s" fill="none" stroke="%s" stroke-width="%d" stroke-linecap="round" stroke-linejoin="round"/>'
                  % (d, INK, TRACE_WIDTH - 4))
        for d in ds:
            s.add('<path d="%s" fill="none" stroke="%s" stroke-width="%d" stroke-linecap="round" stroke-linejoin="round"/>'
                  % (d, light(col, 0.55), TRACE_WIDTH - 14))
        for d in ds:
            s.add('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-dasharray="14 12" stroke-linecap="round"/>' % d)
    return draw


def shape_file(name):
    w, h, paths = SHAPES[name]
    data = {"id": name, "mask": "mask%s.png" % name,
            "paths": [[{"x": x, "y": y} for x, y in shape_points(c)] for c in paths]}
    return json.dumps(data, indent=1)


def point_picture(s, col, size=60, star=False):
    if star:
        s.add(th.star(s, size / 2, size / 2 + 2, size / 2 - 4, col))
    else:
        s.add(s.shaded(circle(size / 2, size / 2, size / 2 - 6), col, (size / 2, size / 2, size / 2 - 6, size / 2 - 6), lw=4))


def register_shapes(entry):
    folder = PACK + "/tracing/shapes/"
    for name, (w, h, _) in SHAPES.items():
        entry("tracing-mask-" + name, w, h, [folder + "mask%s.png" % name],
              {folder + name + ".json": shape_file(name)})(shape_mask(name))
        entry("tracing-outline-" + name, w, h, [folder + "placeholders/%s.png" % name])(shape_outline(name))


def register(simple):
    for name, tint in (("dots", SKY), ("strips", SUN), ("subtraction", GRASS), ("tapping", WATER), ("tracing", PLUM)):
        simple("games2b-bg-" + name, sc.STAGE_W, sc.STAGE_H, [PACK + "/background-%s.jpg" % name],
               (lambda t: lambda s: gm.background(s, t))(tint))
    for i, col in enumerate(DOT_COLOURS, 1):
        simple("dots-dot%d" % i, 100, 100, [PACK + "/dots/dot%d.png" % i], (lambda c: lambda s: dot(s, c))(col))
    simple("dots-white", 100, 100, [PACK + "/dots/whitedot.png"], white_dot)
    simple("games2b-check", 160, 110, [PACK + "/dots/checkbutton.png"], check_button)
    simple("subtraction-board", 1120, 640, [PACK + "/subtraction/board.png"], board)
    for i, col in enumerate((SUN, SKY, BLUSH, ORANGE), 1):
        simple("subtraction-tile%d" % i, 130, 130, [PACK + "/subtraction/tile%d.png" % i], (lambda c: lambda s: tile(s, c))(col))
    simple("subtraction-apple", 80, 80, [PACK + "/subtraction/apple.png"], lambda s: s.add(gm.apple(s, 40, 44, 26)))
    simple("subtraction-apple-out", 80, 80, [PACK + "/subtraction/apple-out.png"],
           lambda s: crossed(s, lambda t: t.add(gm.apple(t, 40, 44, 26))))
    simple("subtraction-fish", 80, 80, [PACK + "/subtraction/fish.png"], lambda s: s.add(gm.fish(s, 34, 40, 26)))
    simple("subtraction-fish-out", 80, 80, [PACK + "/subtraction/fish-out.png"],
           lambda s: crossed(s, lambda t: t.add(gm.fish(t, 34, 40, 26))))
    simple("subtraction-star", 80, 80, [PACK + "/subtraction/star.png"], lambda s: s.add(th.star(s, 40, 42, 34)))
    simple("subtraction-star-out", 80, 80, [PACK + "/subtraction/star-out.png"],
           lambda s: crossed(s, lambda t: t.add(th.star(t, 40, 42, 34))))
    simple("tapping-fish", 110, 90, [PACK + "/tapping/fish.png"], lambda s: s.add(gm.fish(s, 48, 45, 34, TEAL)))
    simple("tapping-fish2", 110, 90, [PACK + "/tapping/fish2.png"], lambda s: s.add(gm.fish(s, 48, 45, 34, ORANGE)))
    simple("tapping-bird", 120, 90, [PACK + "/tapping/bird.png"], lambda s: s.add(bird(s, 56, 45)))
    simple("tapping-balloon", 120, 160, [PACK + "/tapping/balloon.png"],
           lambda s: s.add('<g transform="scale(0.55) translate(110 100)">' + th.balloon(s, 0, 0, PLUM) + '</g>'))
    simple("tapping-mask", 1332, 960, [PACK + "/tapping/mask.png"], tapping_mask)
    simple("tapping-track", 700, 60, [PACK + "/tapping/track.png"], tracks)
    simple("tapping-marker", 70, 70, [PACK + "/tapping/marker.png"], lambda s: s.add(bird(s, 30, 35, RED)))
    for i, (place, pose) in enumerate((("forest", "happy"), ("village", "wave"), ("sunset", "happy")), 1):
        simple("strips-picture%d" % i, 768, 450, [PACK + "/strips/picture%d.jpg" % i], strip_picture(place, pose))
    simple("strips-mask", 768, 450, [PACK + "/strips/mask.png"], lambda s: s.add(fill(rrect(0, 0, 768, 450, 0), "#FFFFFF")))
    simple("strips-frame", 800, 482, [PACK + "/strips/frame.png"],
           lambda s: (s.add(fill(rrect(0, 0, 800, 482, 24), dark(EARTH, 0.1))), s.add(fill(rrect(10, 10, 780, 462, 16), "#FFFFFF"))))
    simple("tracing-point", 60, 60, [PACK + "/tracing/point.png"], lambda s: point_picture(s, ORANGE))
    simple("tracing-endpoint", 60, 60, [PACK + "/tracing/endpoint.png"], lambda s: point_picture(s, SUN, star=True))
