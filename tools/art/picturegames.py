"""Pictures of the three picture games of the activity book "nolu001b": the
scenes with gaps and their pieces (fill the gaps), the objects that read
clearly when mirrored with their cells (symmetric objects), and the objects
with their silhouettes. All of them live under nolu001b/games/.
"""
from lib import *  # noqa: F401,F403
import characters as ch
import scenery as sc
import things as th
import games as gm

PACK = "nolu001b/games"

# fill the gaps -------------------------------------------------------------
GAP_W, GAP_H = 720, 432        # the picture with the gaps
GAP = 150                      # side of a gap and of its piece
# gap centres in the picture; a level uses some of them (see GAP_LEVELS)
GAP_SLOTS = [(262, 300), (549, 295), (400, 105), (110, 120), (640, 110), (100, 340)]
GAP_LEVELS = {1: (0, 1, 2), 2: (0, 1, 3, 4), 3: (0, 1, 2, 3, 4, 5)}
GAP_PLACES = (("forest", "wave"), ("home", "happy"), ("sunset", "idle"))


def gap_scene(s, place, pose):
    # the middle of the place, where Nolu and Tovik stand, filling the picture
    k = GAP_W / 1180.0
    top = 190
    out = ['<g transform="scale(%s) translate(-10 %s)">' % (fk(k), f(-top))]
    out.append(gm.place_with_friends(s, place, pose, (430, 772, 1.3), (900, 770, 1.25)))
    out.append('</g>')
    return "".join(out)


def gap_base(place, pose, level):
    def draw(s):
        s.add(gap_scene(s, place, pose))
        for i in GAP_LEVELS[level]:
            cx, cy = GAP_SLOTS[i]
            x, y = cx - GAP / 2, cy - GAP / 2
            s.add(fill(rrect(x, y, GAP, GAP, 24), PAPER))
            s.add(fill(rrect(x + 10, y + 14, GAP - 20, GAP - 20, 18), dark(PAPER, 0.12)))
            s.add('<path d="M %s %s h %s v %s h %s z" fill="none" stroke="%s" stroke-width="5" stroke-dasharray="18 12" '
                  'stroke-linejoin="round"/>' % (f(x + 8), f(y + 8), GAP - 16, GAP - 16, -(GAP - 16), PLUM))
        s.add(ink("M 4 4 H %d V %d H 4 Z" % (GAP_W - 4, GAP_H - 4), width=8))
    return draw


def gap_piece(place, pose, slot):
    def draw(s):
        cx, cy = GAP_SLOTS[slot]
        cid = s.uid("p")
        s.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, rrect(3, 3, GAP - 6, GAP - 6, 24)))
        s.add('<g clip-path="url(#%s)"><g transform="translate(%s %s)">' % (cid, f(GAP / 2 - cx), f(GAP / 2 - cy)))
        s.add(gap_scene(s, place, pose))
        s.add('</g></g>')
        s.add(fill(ellipse(GAP * 0.3, GAP * 0.18, GAP * 0.2, GAP * 0.07, -15), "#FFFFFF", 0.35))
        s.add(rrect(3, 3, GAP - 6, GAP - 6, 24).replace("/>", ' fill="none" stroke="%s" stroke-width="6"/>' % INK))
    return draw


# symmetric objects ---------------------------------------------------------
OBJ = 130  # side of an object picture


def _fish(s):
    return gm.fish(s, 58, 66, 40, ORANGE)


def _snail(s):
    out = [s.shaded(path("M 14 104 C 14 88 40 86 70 88 L 112 88 C 122 88 124 104 112 106 L 20 108 Z"), BLUSH, (66, 97, 50, 10))]
    out.append(s.shaded(path("M 14 104 C 2 88 6 62 22 58 C 32 56 36 70 30 92 Z"), BLUSH, (20, 80, 12, 24), lw=4))
    out.append(ink("M 18 60 L 10 36 M 26 58 L 28 34", 4))
    out.append(fill(circle(10, 34, 5), INK) + fill(circle(28, 32, 5), INK))
    out.append(s.shaded(circle(76, 62, 34), PLUM, (76, 62, 34, 34)))
    out.append(ink("M 76 62 m 0 -6 a 6 6 0 1 1 -6 6 a 13 13 0 1 1 13 13 a 21 21 0 1 1 -21 -21", 4.5))
    return "".join(out)


def _boot(s):
    out = [s.shaded(path("M 34 14 L 78 14 L 78 74 L 112 84 C 124 88 124 112 112 114 L 26 114 C 20 114 18 108 20 100 L 34 70 Z"),
                    RED, (70, 64, 46, 50))]
    out.append(fill(rrect(30, 14, 52, 16, 6), dark(RED, 0.2)))
    out.append(ink("M 22 114 L 118 114", 7))
    out.append(fill(circle(48, 46, 4), PAPER) + fill(circle(48, 62, 4), PAPER))
    return "".join(out)


def _flag(s):
    out = [stroke("M 30 16 L 30 120", EARTH, 8, lw=3.5)]
    out.append(s.shaded(path("M 34 20 C 62 10 80 34 112 22 L 108 70 C 78 82 60 58 34 68 Z"), GRASS, (72, 44, 38, 26)))
    out.append(fill(circle(30, 14, 8), SUN))
    out.append(th.star(s, 70, 45, 13, PAPER))
    return "".join(out)


def _teapot(s):
    out = [ink("M 92 60 C 118 56 120 88 100 96", 9)]
    out.append(s.shaded(path("M 30 70 L 6 46 L 14 40 L 40 60 Z"), TEAL, (22, 55, 16, 12), lw=4))
    out.append(s.shaded(ellipse(62, 78, 38, 32), TEAL, (62, 78, 38, 32)))
    out.append(s.shaded(ellipse(62, 48, 20, 7), dark(TEAL, 0.1), (62, 48, 20, 7), lw=4))
    out.append(s.shaded(circle(62, 38, 7), SUN, (62, 38, 7, 7), lw=3.5))
    out.append(fill(ellipse(50, 72, 8, 14, 20), "#FFFFFF", 0.5))
    return "".join(out)


def _duck(s):
    out = [s.shaded(path("M 20 80 C 20 60 50 62 70 66 C 96 70 110 60 118 52 C 122 86 108 112 70 112 C 40 112 20 100 20 80 Z"),
                    SUN, (70, 86, 48, 26))]
    out.append(s.shaded(circle(42, 46, 24), SUN, (42, 46, 24, 24)))
    out.append(s.shaded(path("M 20 44 L 2 52 L 20 58 Z"), ORANGE, (12, 51, 9, 7), lw=3.5))
    out.append(fill(circle(36, 40, 5), INK) + fill(circle(34, 38, 1.6), "#FFFFFF"))
    out.append(ink("M 66 84 C 80 94 96 90 104 78", 4))
    return "".join(out)


def _boat(s):
    out = [s.shaded(path("M 8 86 L 122 86 L 104 112 L 26 112 Z"), EARTH, (65, 99, 57, 13))]
    out.append(stroke("M 62 86 L 62 10", INK, 5, lw=0))
    out.append(s.shaded(path("M 66 14 L 66 78 L 116 78 Z"), PAPER, (88, 52, 24, 30), lw=4))
    out.append(s.shaded(path("M 58 30 L 58 78 L 22 78 Z"), RED, (44, 58, 18, 22), lw=4))
    out.append(s.shaded(path("M 62 10 L 84 16 L 62 22 Z"), PLUM, (72, 16, 10, 6), lw=3))
    return "".join(out)


def _can(s):
    out = [s.shaded(path("M 80 60 L 118 30 L 124 38 L 92 76 Z"), GRASS, (102, 52, 20, 22), lw=4)]
    out.append(s.shaded(rrect(22, 50, 66, 64, 12), GRASS, (55, 82, 33, 32)))
    out.append(ink("M 30 52 C 30 20 80 20 80 52", 8))
    out.append(s.shaded(ellipse(121, 32, 8, 12, 40), dark(GRASS, 0.15), (121, 32, 8, 12), lw=3.5))
    out.append(fill(circle(55, 84, 12), SUN) + fill(circle(55, 84, 5), ORANGE))
    return "".join(out)


SYM_OBJECTS = [_fish, _snail, _boot, _flag, _teapot, _duck, _boat, _can]


def sym_cell(s, w, h):
    s.add(fill(rrect(6, 6, w - 12, h - 12, 22), "#FFFFFF", 0.55))
    s.add('<path d="M %s %s h %s v %s h %s z" fill="none" stroke="%s" stroke-width="6" stroke-dasharray="20 12" '
          'stroke-linejoin="round"/>' % (12, 12, w - 24, h - 24, -(w - 24), PLUM))


def check_button(s, size=130):
    c = size / 2
    col = "#5DBB63"
    r = c - 6
    s.add(fill(circle(c, c + 4, r), dark(col, 0.35)))
    s.add(s.shaded(circle(c, c - 2, r), col, (c, c, r, r), lw=5.5))
    s.add(fill(ellipse(c - r * 0.25, c - r * 0.55, r * 0.45, r * 0.18), "#FFFFFF", 0.3))
    tick = "M %s %s L %s %s L %s %s" % (f(c - r * 0.45), f(c), f(c - r * 0.1), f(c + r * 0.35), f(c + r * 0.5), f(c - r * 0.35))
    s.add(stroke(tick, INK, 26, lw=0))
    s.add(stroke(tick, PAPER, 15, lw=0))


# silhouettes ---------------------------------------------------------------
SIL = 220  # side of an object picture and of its silhouette


def _sil_things():
    return [
        lambda s: ch.nolu(s, 110, 122, 1.0, ch.NOLU_POSES["wave"]),
        lambda s: ch.tovik(s, 110, 122, 0.95, ch.TOVIK_POSES["happy"]),
        lambda s: '<g transform="translate(110 110) scale(1.9) translate(-110 -110)">' + ch.butterfly(s, 110, 112, 1.0) + '</g>',
        lambda s: '<g transform="translate(110 110) scale(0.68) translate(-110 -110)">' + th.kite(s, 110, 70) + '</g>',
        lambda s: '<g transform="translate(110 110) scale(0.72) translate(-110 -110)">' + th.balloon(s, 110, 70, RED) + '</g>',
        lambda s: th.star(s, 110, 112, 92, SUN, face=True),
        lambda s: '<g transform="translate(110 110) scale(1.5) translate(-110 -110)">' + gm.fish(s, 100, 110, 48, TEAL) + '</g>',
        lambda s: '<g transform="translate(110 110) scale(2.1) translate(-110 -110)">' + gm.apple(s, 110, 116, 34) + '</g>',
    ]


def silhouette(draw):
    def out(s):
        fid = s.uid("f")
        s.defs.append('<filter id="%s"><feFlood flood-color="%s"/><feComposite in2="SourceAlpha" operator="in"/></filter>'
                      % (fid, NIGHT))
        s.add('<g filter="url(#%s)" opacity="0.85">%s</g>' % (fid, draw(s)))
    return out


def sil_background(s):
    gm.background(s, TEAL)
    # the spot a silhouette is shown on
    s.add(fill(ellipse(666, 400, 190, 190), "#FFFFFF", 0.45))
    s.add('<ellipse cx="666" cy="400" rx="172" ry="172" fill="none" stroke="%s" stroke-width="6" stroke-dasharray="24 14"/>' % PLUM)


def register(simple):
    simple("games-bg-gaps", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-gaps.jpg"], lambda s: gm.background(s, GRASS))
    simple("games-bg-symmetry", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-symmetry.jpg"], lambda s: gm.background(s, ORANGE))
    simple("games-bg-silhouettes", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-silhouettes.jpg"], sil_background)
    for p, (place, pose) in enumerate(GAP_PLACES, 1):
        for level in GAP_LEVELS:
            simple("gaps-picture%d-level%d" % (p, level), GAP_W, GAP_H, [PACK + "/gaps/picture%d-level%d.jpg" % (p, level)],
                   gap_base(place, pose, level))
        for slot in range(len(GAP_SLOTS)):
            simple("gaps-picture%d-piece%d" % (p, slot + 1), GAP, GAP, [PACK + "/gaps/picture%d-piece%d.png" % (p, slot + 1)],
                   gap_piece(place, pose, slot))
    for k, fn in enumerate(SYM_OBJECTS, 1):
        simple("symmetry-object%d" % k, OBJ, OBJ, [PACK + "/symmetry/objects/object%d.png" % k], (lambda g: lambda s: s.add(g(s)))(fn))
    simple("symmetry-cell", 150, 150, [PACK + "/symmetry/cell.png"], lambda s: sym_cell(s, 150, 150))
    simple("games-check", 130, 130, [PACK + "/check.png"], check_button)
    for k, fn in enumerate(_sil_things(), 1):
        simple("silhouettes-object%d" % k, SIL, SIL, [PACK + "/silhouettes/object%d.png" % k], (lambda g: lambda s: s.add(g(s)))(fn))
        simple("silhouettes-shadow%d" % k, SIL, SIL, [PACK + "/silhouettes/shadow%d.png" % k], silhouette(fn))
