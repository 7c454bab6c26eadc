"""Pictures of the jigsaw puzzle game (puzzlegame/): the twenty scenes of the collection
"puzzlepackage1" (960 x 679, with 280 x 198 thumbnails drawn from the same scene), the picture
choice's frames, mask and grid overlay, the puzzle screen's background and buttons and the
level popup's star. The cuts themselves (layouts, outlines, masks) come from tools/jigsaw."""
from lib import *  # noqa: F401,F403
import characters as ch
import memorygame as mem
import scenegames as sgm
import scenery as sc
import shell as sh
import things as th

PICTURE_W, PICTURE_H = 960, 679
THUMB_W, THUMB_H = 280, 198
FRAME_W, FRAME_H = 317, 235
PACKAGE = "puzzlegame/puzzlepackage1/"
CHOOSE = "puzzlegame/choosepuzzle/"
SCREEN = "puzzlegame/puzzle/"

# place, then what stands in it (stage units of the 1332 x 960 place)
N, T = ch.NOLU_POSES, ch.TOVIK_POSES
SCENES = [
    ("meadow", [("nolu", 560, 772, 1.15, "wave"), ("tovik", 800, 770, 1.1, "happy")]),
    ("forest", [("nolu", 470, 772, 1.2, "happy"), ("butterfly", 760, 420, 1.3, PLUM)]),
    ("river", [("tovik", 640, 770, 1.25, "wave"), ("balloon", 330, 330, RED)]),
    ("village", [("nolu", 420, 772, 1.1, "idle"), ("tovik", 900, 770, 1.1, "wave")]),
    ("sunset", [("nolu", 660, 772, 1.3, "wave"), ("star", 320, 250, 40)]),
    ("cave", [("tovik", 520, 770, 1.2, "idle"), ("lantern", 820, 520)]),
    ("night", [("nolu", 600, 772, 1.2, "happy"), ("star", 300, 200, 46), ("star", 1000, 260, 34)]),
    ("home", [("nolu", 500, 772, 1.15, "idle"), ("tovik", 760, 770, 1.15, "happy")]),
    ("meadow", [("kite", 860, 300), ("tovik", 520, 770, 1.2, "happy")]),
    ("forest", [("tovik", 700, 770, 1.2, "wave"), ("butterfly", 380, 380, 1.1, ORANGE)]),
    ("river", [("nolu", 420, 772, 1.15, "wave"), ("nolu", 860, 772, 0.9, "happy")]),
    ("village", [("balloon", 520, 300, PLUM), ("balloon", 760, 260, ORANGE), ("nolu", 660, 772, 1.1, "happy")]),
    ("sunset", [("tovik", 480, 770, 1.2, "happy"), ("tovik", 860, 770, 0.95, "wave")]),
    ("cave", [("nolu", 640, 772, 1.25, "sad"), ("star", 300, 300, 36)]),
    ("night", [("tovik", 660, 770, 1.25, "wave"), ("lantern", 360, 560)]),
    ("home", [("nolu", 820, 772, 1.2, "wave"), ("balloon", 420, 330, RED)]),
    ("meadow", [("nolu", 380, 772, 1.0, "happy"), ("butterfly", 700, 400, 1.2, PLUM), ("tovik", 960, 770, 1.0, "idle")]),
    ("forest", [("nolu", 560, 772, 1.1, "idle"), ("tovik", 820, 770, 1.1, "wave"), ("kite", 300, 260)]),
    ("river", [("balloon", 700, 280, SUN), ("tovik", 420, 770, 1.1, "happy"), ("nolu", 900, 772, 1.0, "wave")]),
    ("village", [("kite", 960, 260), ("nolu", 560, 772, 1.25, "wave")]),
]
assert len(SCENES) == 20


def _scene(s, i):
    place, cast = SCENES[i]
    w = sc.PLACES[place]
    s.add(sc.far_layer(s, place))
    s.add(sc.mid_layer(s, place, w))
    for who in cast:
        kind = who[0]
        if kind == "nolu":
            s.add(ch.nolu(s, who[1], who[2], who[3], N[who[4]]))
        elif kind == "tovik":
            s.add(ch.tovik(s, who[1], who[2], who[3], T.get(who[4], T["idle"])))
        elif kind == "butterfly":
            s.add(ch.butterfly(s, who[1], who[2], who[3], 0.75, color=who[4]))
        elif kind == "balloon":
            s.add(th.balloon(s, who[1], who[2], who[3]))
        elif kind == "kite":
            s.add(th.kite(s, who[1], who[2]))
        elif kind == "star":
            s.add(th.glow(s, who[1], who[2], who[3] * 2) + th.star(s, who[1], who[2], who[3], face=True))
        elif kind == "lantern":
            s.add(th.glow(s, who[1], who[2], 120) + th.lantern(s, who[1], who[2]))
    s.add(sc.near_layer(s, place, w))


def scene_picture(i, width, height):
    """Scene i of the stage, scaled to the picture's width and cut to its height around the
    characters' ground."""
    k = width / float(sc.STAGE_W)
    top = (sc.STAGE_H * k - height) * 0.6

    def draw(s):
        s.add('<g transform="translate(0 %s) scale(%s)">' % (f(-top), fk(k)))
        _scene(s, i)
        s.add('</g>')
    return draw


def thumb_picture(i):
    """The same scene as the picture, drawn small."""
    draw_big = scene_picture(i, PICTURE_W, PICTURE_H)

    def draw(s):
        s.add('<g transform="scale(%s)">' % fk(THUMB_W / float(PICTURE_W)))
        draw_big(s)
        s.add('</g>')
    return draw


def _frame(s, col, stars=0):
    """The thumbnail's frame: a rounded band round a 280 x 198 window, with the stars won."""
    ox, oy = (FRAME_W - THUMB_W) / 2.0, (FRAME_H - THUMB_H) / 2.0
    hole = "M%s %s h%s v%s h%s Z" % (f(ox + 4), f(oy + 4), f(THUMB_W - 8), f(THUMB_H - 8), f(-(THUMB_W - 8)))
    outer_d = _rrect_path(3, 3, FRAME_W - 6, FRAME_H - 6, 26)
    band = '<path d="%s %s" fill-rule="evenodd" clip-rule="evenodd"/>' % (outer_d, hole)
    out = [s.shaded(band, col, (FRAME_W / 2, FRAME_H / 2, FRAME_W / 2, FRAME_H / 2), lw=5)]
    for i in range(stars):
        x = FRAME_W / 2 + (i - (stars - 1) / 2.0) * 34
        out.append(th.star(s, x, FRAME_H - 14, 15))
    return "".join(out)


def _rrect_path(x, y, w, h, r):
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r), f(x + w - r),
               f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r), f(x + r), f(y)))


def _grid_overlay(s):
    """Faint cut lines over a thumbnail, a knob on every edge: it is a jigsaw."""
    cols, rows = 4, 3
    cw, ch = THUMB_W / float(cols), THUMB_H / float(rows)
    r = min(cw, ch) * 0.16
    d = []
    for j in range(1, rows):
        y = j * ch
        for i in range(cols):
            x0, xm = i * cw, i * cw + cw / 2
            sgn = 1 if (i + j) % 2 else -1
            d.append("M%s %s H%s A%s %s 0 0 %d %s %s H%s" % (f(x0), f(y), f(xm - r), f(r), f(r), 1 if sgn > 0 else 0,
                                                          f(xm + r), f(y), f(x0 + cw)))
    for i in range(1, cols):
        x = i * cw
        for j in range(rows):
            y0, ym = j * ch, j * ch + ch / 2
            sgn = 1 if (i + j) % 2 else -1
            d.append("M%s %s V%s A%s %s 0 0 %d %s %s V%s" % (f(x), f(y0), f(ym - r), f(r), f(r), 1 if sgn > 0 else 0,
                                                          f(x), f(ym + r), f(y0 + ch)))
    return stroke(" ".join(d), "#FFFFFF", 3, lw=0)


def _picture_icon(x, y, k):
    frame = "M%s %s H%s V%s H%s Z" % (f(x - k * .75), f(y - k * .55), f(x + k * .75), f(y + k * .55), f(x - k * .75))
    hills = "M%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        f(x - k * .75), f(y + k * .55), f(x - k * .25), f(y - k * .05), f(x + k * .1), f(y + k * .3),
        f(x + k * .4), f(y + k * .05), f(x + k * .75), f(y + k * .55))
    return mem._shape(frame) + mem._shape(hills, GRASS) + fill(circle(x + k * .35, y - k * .25, k * .14), SUN)


def _camera_icon(x, y, k):
    body = "M%s %s H%s V%s H%s Z" % (f(x - k * .8), f(y - k * .4), f(x + k * .8), f(y + k * .6), f(x - k * .8))
    top = "M%s %s L%s %s H%s L%s %s Z" % (f(x - k * .35), f(y - k * .4), f(x - k * .2), f(y - k * .65), f(x + k * .2),
                                          f(x + k * .35), f(y - k * .4))
    return mem._shape(top) + mem._shape(body) + mem._shape(
        "M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z" % (f(x - k * .32), f(y + k * .1), f(k * .32), f(k * .32), f(k * .64),
                                                     f(k * .32), f(k * .32), f(-k * .64)), SKY)


def slider_track(s, w=440, h=56):
    """The level popup's track with a notch where the knob stands for each of the five levels
    (492, 618.4, 681.6, 744.8 and 808, the track's centre at 650)."""
    r = h / 2 - 6
    out = [fill(rrect(6, 10, w - 12, h - 14, r), dark(PLUM, 0.45))]
    out.append(s.shaded(rrect(6, 6, w - 12, h - 14, r), light(PLUM, 0.55), (w / 2, h / 2, w / 2 - 6, r), lw=5))
    for x in (492, 618.4, 681.6, 744.8, 808):
        out.append(fill(circle(w / 2 + x - 650, h / 2 - 2, 5), PAPER))
    return "".join(out)


def register(simple):
    for i in range(1, 21):
        simple("puzzle-scene%d" % i, PICTURE_W, PICTURE_H, [PACKAGE + "scene%d.jpg" % i],
               scene_picture(i - 1, PICTURE_W, PICTURE_H))
        simple("puzzle-thumb%d" % i, THUMB_W, THUMB_H, [PACKAGE + "thumbs/scene%d.jpg" % i],
               thumb_picture(i - 1))
    simple("puzzle-choose-bg", sc.STAGE_W, sc.STAGE_H, [CHOOSE + "background.jpg"], lambda s: sgm.background(s, ORANGE))
    simple("puzzle-choose-home", 120, 120, [CHOOSE + "homebutton.png"], lambda s: s.add(th.button(s, "home", 120)))
    simple("puzzle-custom", 200, 200, [CHOOSE + "custompuzzlebutton.png"],
           lambda s: s.add(mem._disc(s, 200, SKY, _camera_icon)))
    simple("puzzle-thumbmask", THUMB_W, THUMB_H, [CHOOSE + "thumbmask.png"], lambda s: s.add(sh.mask(THUMB_W, THUMB_H, r=14)))
    simple("puzzle-layoutlines", THUMB_W, THUMB_H, [CHOOSE + "puzzlelayout.png"], lambda s: s.add(_grid_overlay(s)))
    simple("puzzle-frame", FRAME_W, FRAME_H, [CHOOSE + "puzzleframe.png"], lambda s: s.add(_frame(s, PAPER)))
    for level in range(1, 6):
        simple("puzzle-framedone%d" % level, FRAME_W, FRAME_H, [CHOOSE + "framedone%d.png" % level],
               (lambda L: lambda s: s.add(_frame(s, SUN, L)))(level))
    simple("puzzle-slidertrack", 440, 56, ["popups/puzzleslidertrack.png"], lambda s: s.add(slider_track(s)))
    simple("puzzle-victorystar", 96, 93, ["puzzlegame/victorystar.png"], lambda s: s.add(th.star(s, 48, 48, 40)))
    simple("puzzle-screen-bg", sc.STAGE_W, sc.STAGE_H, [SCREEN + "background.jpg"], lambda s: sgm.background(s, SKY))
    simple("puzzle-quit", 120, 120, [SCREEN + "puzzlebutton.png"], lambda s: s.add(th.button(s, "back", 120)))
    simple("puzzle-restart", 120, 120, [SCREEN + "restartbutton.png"], lambda s: s.add(th.button(s, "replay", 120)))
    simple("puzzle-reference", 120, 120, [SCREEN + "referencebutton.png"],
           lambda s: s.add(mem._disc(s, 120, SKY, _picture_icon)))
    simple("puzzle-reference-sel", 120, 120, [SCREEN + "referencebutton_sel.png"],
           lambda s: s.add(mem._disc(s, 120, SUN, _picture_icon)))
    simple("puzzle-star", 64, 64, [SCREEN + "star.png"], lambda s: s.add(sh.particle_star(s, 64)))
