"""Pictures of the main menu's memory card game (memorygame/): the card back and front, the
card pictures (friendly animals and things, each whole inside its canvas with a clear border),
the screen's background and buttons; and the popups it opens (popups/): the level popup's
track, knob, play button and card fan, and the finished popup's picture and buttons, which the
jigsaw's finished popup shares (save and send)."""
import math

from lib import *  # noqa: F401,F403
import characters as ch
import games as gm
import scenegames as sgm
import scenery as sc
import things as th
import shell as sh

FOLDER = "memorygame/"
CARD = 216
PICTURE = 176          # the pictures' canvas; the card takes up to 186
# name: drawn about (0, 0) within about +-60 units, scaled up to the canvas
PICTURES = ["cat", "frog", "duck", "owl", "ladybug", "rabbit", "fish", "butterfly", "nolu", "tovik", "sun", "balloon"]
# What each drawing covers about its origin (x, y, width, height), measured from a render; a
# picture is scaled and moved so that this box fills the canvas less a clear border. The
# content tests check the border, so a drawing that grows past its box is caught.
EXTENTS = {
    "cat": (-56, -61, 112, 114), "frog": (-59, -47, 118, 104), "duck": (-71, -53, 132, 112),
    "owl": (-51, -62, 102, 125), "ladybug": (-53, -65, 106, 126), "rabbit": (-49, -70, 98, 131),
    "fish": (-59, -30, 113, 60), "butterfly": (-50, -37, 100, 75), "nolu": (-44, -40, 102, 101),
    "tovik": (-24, -39, 65, 97), "sun": (-89, -89, 178, 178), "balloon": (-34, -65, 68, 153),
}
BORDER = 10


def _t(x, y, k, frag):
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (f(x), f(y), fk(k), frag)


def _eyes(dx, y, r=6.5, x=0):
    out = ""
    for sx in (-1, 1):
        out += fill(circle(x + sx * dx, y, r), INK) + fill(circle(x + sx * dx - r * 0.35, y - r * 0.4, r * 0.35), "#FFFFFF")
    return out


def _cheeks(dx, y, r=7):
    return "".join(fill(ellipse(sx * dx, y, r, r * 0.6), BLUSH, 0.8) for sx in (-1, 1))


def cat(s):
    col = ORANGE
    out = []
    for sx in (-1, 1):
        ear = poly_d([(sx * 46, -14), (sx * 40, -58), (sx * 12, -38)])
        out.append(s.shaded(path(ear), col, (sx * 33, -36, 16, 20), lw=4.5, shade=False))
        out.append(fill(path(poly_d([(sx * 40, -22), (sx * 37, -48), (sx * 20, -36)])), BLUSH))
    out.append(s.shaded(ellipse(0, 4, 52, 46), col, (0, 4, 52, 46), lw=4.5))
    out.append(fill(ellipse(0, 22, 26, 18), CREAM))
    out.append(_eyes(19, -4))
    out.append(fill(path(poly_d([(-6, 10), (6, 10), (0, 17)])), BLUSH))
    out.append(ink("M0 17 Q-6 26 -12 22 M0 17 Q6 26 12 22", 3.5))
    for sy in (-4, 6):
        out.append(ink("M-24 %d L-54 %d M24 %d L54 %d" % (14 + sy // 2, 10 + sy, 14 + sy // 2, 10 + sy), 3))
    return "".join(out)


def frog(s):
    col = GRASS
    out = [s.shaded(ellipse(0, 14, 56, 40), col, (0, 14, 56, 40), lw=4.5)]
    for sx in (-1, 1):
        out.append(s.shaded(circle(sx * 26, -24, 20), col, (sx * 26, -24, 20, 20), lw=4.5))
        out.append(fill(circle(sx * 26, -24, 12), "#FFFFFF"))
        out.append(fill(circle(sx * 26, -22, 7.5), INK))
        out.append(fill(circle(sx * 24, -25, 2.5), "#FFFFFF"))
    out.append(fill(ellipse(0, 30, 30, 16), light(col, 0.45)))
    out.append(ink("M-26 8 Q0 28 26 8", 4.5))
    out.append(_cheeks(36, 12))
    return "".join(out)


def duck(s):
    col = SUN
    out = [s.shaded(ellipse(4, 26, 54, 30), col, (4, 26, 54, 30), lw=4.5)]
    out.append(s.shaded(ellipse(18, 24, 24, 14, -15), dark(col, 0.12), (18, 24, 24, 14), lw=3.5))
    out.append(s.shaded(circle(-20, -22, 28), col, (-20, -22, 28, 28), lw=4.5))
    beak = smooth_d([(-46, -20), (-68, -14), (-62, -6), (-44, -8)])
    out.append(s.shaded(path(beak), ORANGE, (-56, -12, 12, 7), lw=3.5, shade=False))
    out.append(fill(circle(-26, -30, 6), INK) + fill(circle(-28, -32, 2.2), "#FFFFFF"))
    out.append(fill(ellipse(-12, -14, 6, 4), BLUSH, 0.8))
    return "".join(out)


def owl(s):
    col = EARTH
    out = []
    for sx in (-1, 1):
        out.append(s.shaded(path(poly_d([(sx * 42, -30), (sx * 44, -60), (sx * 18, -44)])), col, (sx * 34, -44, 12, 14), lw=4, shade=False))
    out.append(s.shaded(ellipse(0, 6, 48, 54), col, (0, 6, 48, 54), lw=4.5))
    out.append(fill(ellipse(0, 26, 28, 28), light(col, 0.45)))
    for sx in (-1, 1):
        out.append(s.shaded(circle(sx * 20, -14, 17), "#FFFFFF", (sx * 20, -14, 17, 17), lw=4, shade=False))
        out.append(fill(circle(sx * 19, -13, 8), INK) + fill(circle(sx * 16, -16, 2.8), "#FFFFFF"))
    out.append(s.shaded(path(poly_d([(-7, -2), (7, -2), (0, 10)])), ORANGE, (0, 3, 7, 6), lw=3, shade=False))
    for x in (-10, 0, 10):
        out.append(ink("M%d 22 Q%d 27 %d 22" % (x - 5, x, x + 5), 3))
    return "".join(out)


def ladybug(s):
    out = [s.shaded(circle(0, -34, 20), NIGHT, (0, -34, 20, 20), lw=4.5)]
    for sx in (-1, 1):
        out.append(ink("M%d -48 Q%d -62 %d -60" % (sx * 8, sx * 14, sx * 24), 4))
        out.append(fill(circle(sx * 24, -60, 4.5), INK))
    out.append(s.shaded(ellipse(0, 12, 50, 46), RED, (0, 12, 50, 46), lw=4.5))
    out.append(ink("M0 -32 L0 56", 4))
    for x, y, r in ((-24, -2, 9), (24, -2, 9), (-28, 28, 8), (28, 28, 8), (-10, 40, 6), (10, 40, 6)):
        out.append(fill(circle(x, y, r), INK))
    out.append(fill(circle(-8, -36, 4), "#FFFFFF") + fill(circle(8, -36, 4), "#FFFFFF"))
    return "".join(out)


def rabbit(s):
    col = CLOUD
    out = []
    for sx in (-1, 1):
        ear = ellipse(sx * 16, -40, 12, 28, sx * 10)
        out.append(s.shaded(ear, col, (sx * 16, -40, 12, 28), lw=4.5, shade=False))
        out.append(fill(ellipse(sx * 16, -38, 5.5, 19, sx * 10), BLUSH))
    out.append(s.shaded(ellipse(0, 20, 46, 38), col, (0, 20, 46, 38), lw=4.5))
    out.append(_eyes(17, 12, 6))
    out.append(fill(ellipse(0, 26, 6, 4.5), BLUSH))
    out.append(ink("M0 30 Q-5 38 -11 35 M0 30 Q5 38 11 35", 3.2))
    out.append(_cheeks(30, 30))
    return "".join(out)


def card_picture(s, name):
    draw = {"cat": cat, "frog": frog, "duck": duck, "owl": owl, "ladybug": ladybug, "rabbit": rabbit}
    if name in draw:
        return draw[name](s)
    if name == "fish":
        return gm.fish(s, -8, 0, 44, TEAL)
    return sgm.card_picture(s, name)


def fitted_picture(s, name, size=PICTURE):
    x, y, w, h = EXTENTS[name]
    k = (size - 2 * BORDER) / max(w, h)
    return _t(size / 2 - (x + w / 2) * k, size / 2 - (y + h / 2) * k, k, card_picture(s, name))


def card_back(s):
    w = h = CARD
    out = [fill(rrect(6, 12, w - 12, h - 16, 28), dark(PLUM, 0.4))]
    out.append(s.shaded(rrect(6, 6, w - 12, h - 16, 28), PLUM, (w / 2, h / 2, w / 2 - 6, h / 2 - 8), lw=5))
    out.append('<rect x="24" y="24" width="%s" height="%s" rx="16" fill="none" stroke="%s" stroke-width="5" '
               'stroke-dasharray="12 10" opacity="0.6"/>' % (f(w - 48), f(h - 52), PAPER))
    out.append(th.star(s, w / 2, h / 2 - 4, 46))
    return "".join(out)


def card_front(s):
    w = h = CARD
    out = [fill(rrect(6, 12, w - 12, h - 16, 28), dark(PAPER, 0.35))]
    out.append(s.shaded(rrect(6, 6, w - 12, h - 16, 28), PAPER, (w / 2, h / 2, w / 2 - 6, h / 2 - 8), lw=5))
    return "".join(out)


def _disc(s, size, col, icon):
    c = size / 2
    r = c - 6
    out = [fill(circle(c, c + 4, r), dark(col, 0.35))]
    out.append(s.shaded(circle(c, c - 2, r), col, (c, c, r, r), lw=5.5))
    out.append(fill(ellipse(c - r * 0.25, c - r * 0.55, r * 0.45, r * 0.18), "#FFFFFF", 0.3))
    out.append(icon(c, c, r * 0.72))
    return "".join(out)


def _shape(d, col=PAPER):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="4.5" stroke-linejoin="round"/>' % (d, col, INK)


def send_button(s, size=140):
    def icon(x, y, k):
        d = "M%s %s H%s V%s H%s Z" % (f(x - k * .75), f(y - k * .5), f(x + k * .75), f(y + k * .5), f(x - k * .75))
        flap = "M%s %s L%s %s L%s %s" % (f(x - k * .75), f(y - k * .5), f(x), f(y + k * .1), f(x + k * .75), f(y - k * .5))
        return _shape(d) + ink(flap, 4.5)
    return _disc(s, size, SKY, icon)


def save_button(s, size=140):
    def icon(x, y, k):
        frame = "M%s %s H%s V%s H%s Z" % (f(x - k * .75), f(y - k * .55), f(x + k * .75), f(y + k * .55), f(x - k * .75))
        hills = "M%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
            f(x - k * .75), f(y + k * .55), f(x - k * .25), f(y - k * .05), f(x + k * .1), f(y + k * .3),
            f(x + k * .4), f(y + k * .05), f(x + k * .75), f(y + k * .55))
        return _shape(frame) + _shape(hills, GRASS) + fill(circle(x + k * .35, y - k * .25, k * .14), SUN)
    return _disc(s, size, PLUM, icon)


def slider_track(s, w=440, h=56):
    r = h / 2 - 6
    out = [fill(rrect(6, 10, w - 12, h - 14, r), dark(PLUM, 0.45))]
    out.append(s.shaded(rrect(6, 6, w - 12, h - 14, r), light(PLUM, 0.55), (w / 2, h / 2, w / 2 - 6, r), lw=5))
    # a notch at each level's place (571, 650, 729, 808 with the track's centre at 650)
    for i in range(4):
        x = w / 2 - 79 + 79 * i
        out.append(fill(circle(x, h / 2 - 2, 5), PAPER))
    return "".join(out)


def slider_knob(s, size=110):
    c = size / 2
    out = [fill(circle(c, c + 4, c - 8), dark(ORANGE, 0.35))]
    out.append(s.shaded(circle(c, c - 1, c - 8), ORANGE, (c, c, c - 8, c - 8), lw=5.5))
    out.append(th.star(s, c, c, 22))
    return "".join(out)


def card_fan(s, w=260, h=170):
    """Three cards fanned out, the middle one face up with a star: "how many cards?"."""
    out = []
    for dx, rot, face in ((-62, -16, False), (62, 16, False), (0, 0, True)):
        x, y = w / 2 + dx, h / 2 + 6
        g = '<g transform="rotate(%s %s %s)">' % (f(rot), f(x), f(y))
        g += s.shaded(rrect(x - 46, y - 62, 92, 124, 16), PAPER if face else PLUM, (x, y, 46, 62), lw=5)
        g += card_picture(s, "cat").join(['<g transform="translate(%s %s) scale(0.62)">' % (f(x), f(y)), "</g>"]) if face \
            else th.star(s, x, y, 22)
        out.append(g + "</g>")
    return "".join(out)


def celebration(s, w=300, h=240):
    """Nolu cheering among stars, for the finished popups."""
    out = []
    for x, y, r in ((46, 60, 26), (258, 50, 22), (30, 170, 16), (272, 160, 18), (150, 24, 14)):
        out.append(th.star(s, x, y, r))
    # Nolu's feet lie 78 units below its origin at full size
    out.append(ch.nolu(s, w / 2, h - 10 - 78 * 0.78, 0.78, ch.NOLU_POSES["happy"]))
    return "".join(out)


def register(simple):
    simple("memory-bg", sc.STAGE_W, sc.STAGE_H, [FOLDER + "background.jpg"], lambda s: sgm.background(s, SKY))
    simple("memory-cardback", CARD, CARD, [FOLDER + "cardback.png"], lambda s: s.add(card_back(s)))
    simple("memory-cardfront", CARD, CARD, [FOLDER + "cardfront.png"], lambda s: s.add(card_front(s)))
    for name in PICTURES:
        simple("memory-card-" + name, PICTURE, PICTURE, [FOLDER + "%s.png" % name],
               (lambda n: lambda s: s.add(fitted_picture(s, n)))(name))
    simple("memory-home", 120, 120, [FOLDER + "homebutton.png"], lambda s: s.add(th.button(s, "home", 120)))
    simple("memory-restart", 120, 120, [FOLDER + "restartbutton.png"], lambda s: s.add(th.button(s, "replay", 120)))
    simple("memory-star", 64, 64, [FOLDER + "star.png"], lambda s: s.add(sh.particle_star(s, 64)))
    simple("popup-slidertrack", 440, 56, ["popups/slidertrack.png"], lambda s: s.add(slider_track(s)))
    simple("popup-sliderknob", 110, 110, ["popups/sliderknob.png"], lambda s: s.add(slider_knob(s)))
    simple("popup-playpill", 300, 110, ["popups/play.png"], lambda s: s.add(th.pill(s)))
    simple("popup-cardfan", 260, 170, ["popups/cardfan.png"], lambda s: s.add(card_fan(s)))
    simple("popup-celebration", 300, 240, ["popups/celebration.png"], lambda s: s.add(celebration(s)))
    simple("popup-send", 140, 140, ["popups/send.png"], lambda s: s.add(send_button(s)))
    simple("popup-save", 140, 140, ["popups/save.png"], lambda s: s.add(save_button(s)))
