"""Pictures of the three scene-type games of the activity book "nolu002": the memory cards
(gamescene9), the one-piece puzzles with their bases and pieces (gamescene10), the buckets,
source, counted object and numbers of the counting game (gamescene11), and the buttons of
the options bar over them (optionsbar/)."""
from lib import *  # noqa: F401,F403
import characters as ch
import scenery as sc
import things as th

PACK = "nolu002"
MEMORY, PUZZLE, BUCKETS = PACK + "/gamescene9/assets/", PACK + "/gamescene10/assets/", PACK + "/gamescene11/assets/"

CARD_W, CARD_H = 150, 170
# The memory cards' pictures: a name and a drawing about (0, 0) within about +-60.
CARD_PICTURES = ["sun", "star", "flower", "balloon", "cloud", "nolu", "tovik", "butterfly", "lantern", "kite"]

# One-piece puzzles: the picture drawn into a box, its columns and rows of pieces.
PUZZLE_W, PUZZLE_H = 600, 450
PUZZLE_LEFT, PUZZLE_TOP = 200, 255
PUZZLES = [("meadow", 2, 2), ("night", 3, 2), ("friends", 3, 3)]

MAX_NUMBER = 5
BUCKET_W, BUCKET_H = 200, 190


def _t(x, y, k, frag):
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (f(x), f(y), fk(k), frag)


def background(s, tint):
    w, h = sc.STAGE_W, sc.STAGE_H
    s.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, s.vgrad([(0, light(tint, 0.6)), (1, light(tint, 0.25))])))
    rng = R(sum(map(ord, tint)))
    for i in range(16):
        x, y = rng.uniform(40, w - 40), rng.uniform(120, h - 160)
        s.add(fill('<path d="%s"/>' % poly_d(star_points(x, y, rng.uniform(9, 20), rng.uniform(4, 9))), "#FFFFFF", 0.35))
    s.add(fill(path("M0 850 Q333 805 666 845 T1332 835 V960 H0 Z"), GRASS))
    s.add(fill(path("M0 895 Q400 860 800 900 T1332 885 V960 H0 Z"), DEEP_GRASS))


# --- memory -----------------------------------------------------------------------------------
def card_picture(s, name):
    if name == "sun":
        return th.sun(s, 0, 0, 34)
    if name == "star":
        return th.star(s, 0, 2, 55, face=True)
    if name == "flower":
        return _t(0, -30, 1, th.flower(s, 0, 0, 26, RED))
    if name == "balloon":
        return _t(0, -18, 0.5, th.balloon(s, 0, 0, PLUM))
    if name == "cloud":
        return th.cloud_shape(s, 0, 5, 110, 60, [(0.22, 0.5), (0.5, 0.95), (0.78, 0.55)])
    if name == "nolu":
        return ch.nolu(s, 0, 18, 0.45, ch.NOLU_POSES["happy"])
    if name == "tovik":
        return ch.tovik(s, 0, 22, 0.42, ch.TOVIK_POSES["happy"])
    if name == "butterfly":
        return ch.butterfly(s, 0, 0, 0.8, color=ORANGE)
    if name == "lantern":
        return _t(0, 5, 0.55, th.lantern(s, 0, 0))
    if name == "kite":
        return _t(0, 10, 0.38, th.kite(s, 0, 0))
    return ""


def card_back(s):
    out = [fill(rrect(4, 8, CARD_W - 8, CARD_H - 10, 20), dark(PLUM, 0.4))]
    out.append(s.shaded(rrect(4, 4, CARD_W - 8, CARD_H - 10, 20), PLUM, (CARD_W / 2, CARD_H / 2, CARD_W / 2 - 4, CARD_H / 2 - 6), lw=5))
    out.append('<rect x="18" y="18" width="%s" height="%s" rx="12" fill="none" stroke="%s" stroke-width="4" '
               'stroke-dasharray="10 8" opacity="0.6"/>' % (f(CARD_W - 36), f(CARD_H - 38), PAPER))
    out.append(th.star(s, CARD_W / 2, CARD_H / 2 - 2, 34))
    return "".join(out)


def card_front(s):
    out = [fill(rrect(4, 8, CARD_W - 8, CARD_H - 10, 20), dark(PAPER, 0.35))]
    out.append(s.shaded(rrect(4, 4, CARD_W - 8, CARD_H - 10, 20), PAPER, (CARD_W / 2, CARD_H / 2, CARD_W / 2 - 4, CARD_H / 2 - 6), lw=5))
    return "".join(out)


# --- one-piece puzzles ------------------------------------------------------------------------
def puzzle_picture(s, name):
    """The whole picture of a puzzle, PUZZLE_W x PUZZLE_H from (0, 0)."""
    w, h = PUZZLE_W, PUZZLE_H
    out = []
    if name == "meadow":
        out.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, SKY))
        out.append(th.sun(s, 480, 100, 45))
        out.append(th.cloud_shape(s, 150, 90, 160, 70, [(0.22, 0.5), (0.5, 0.9), (0.78, 0.55)]))
        out.append(fill(path("M0 300 Q150 250 300 290 T600 280 V450 H0 Z"), GRASS))
        out.append(th.flower(s, 90, 330, 18, RED) + th.flower(s, 510, 340, 18, PLUM))
        out.append(ch.nolu(s, 300, 420, 0.75, ch.NOLU_POSES["wave"]))
    elif name == "night":
        out.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, NIGHT))
        rng = R(7)
        for i in range(22):
            out.append(th.star(s, rng.uniform(20, 580), rng.uniform(20, 250), rng.uniform(6, 14)))
        out.append(th.star(s, 470, 110, 55, face=True))
        out.append(fill(path("M0 330 Q200 280 400 320 T600 300 V450 H0 Z"), DEEP_GRASS))
        out.append(_t(140, 290, 0.7, th.lantern(s, 0, 0)))
        out.append(ch.tovik(s, 360, 430, 0.7, ch.TOVIK_POSES["idle"]))
    else:
        out.append('<rect width="%d" height="%d" fill="%s"/>' % (w, h, light(ORANGE, 0.5)))
        out.append(_t(110, 70, 0.45, th.balloon(s, 0, 0, RED)) + _t(500, 60, 0.45, th.balloon(s, 0, 0, SKY)))
        out.append(fill(path("M0 320 Q300 280 600 320 V450 H0 Z"), GRASS))
        out.append(ch.nolu(s, 210, 420, 0.7, ch.NOLU_POSES["happy"]))
        out.append(ch.tovik(s, 410, 425, 0.68, ch.TOVIK_POSES["wave"]))
    return "".join(out)


def puzzle_clip(s, x, y, w, h, frag, r=14):
    cid = s.uid("pz")
    s.defs.append('<clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath>' % (cid, f(x), f(y), f(w), f(h), f(r)))
    return '<g clip-path="url(#%s)">%s</g>' % (cid, frag)


def puzzle_base(s, name, cols, rows):
    w, h = PUZZLE_W, PUZZLE_H
    out = [fill(rrect(0, 0, w, h, 18), PAPER)]
    out.append('<g opacity="0.3">%s</g>' % puzzle_clip(s, 0, 0, w, h, puzzle_picture(s, name), 18))
    pw, ph = w / cols, h / rows
    for r in range(rows):
        for c in range(cols):
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="14" fill="none" stroke="%s" stroke-width="4" '
                       'stroke-dasharray="12 9" opacity="0.7"/>' % (f(c * pw + 4), f(r * ph + 4), f(pw - 8), f(ph - 8), PLUM))
    out.append('<rect x="2" y="2" width="%s" height="%s" rx="18" fill="none" stroke="%s" stroke-width="5"/>' % (f(w - 4), f(h - 4), INK))
    return "".join(out)


def puzzle_piece(s, name, cols, rows, c, r):
    pw, ph = PUZZLE_W / cols, PUZZLE_H / rows
    inner = '<g transform="translate(%s %s)">%s</g>' % (f(-c * pw), f(-r * ph), puzzle_picture(s, name))
    return (puzzle_clip(s, 0, 0, pw, ph, inner) +
            '<rect x="2.5" y="2.5" width="%s" height="%s" rx="13" fill="none" stroke="%s" stroke-width="5"/>' % (f(pw - 5), f(ph - 5), INK))


# --- buckets ----------------------------------------------------------------------------------
def bucket(s):
    w, h = BUCKET_W, BUCKET_H
    d = "M12 40 L%s 40 L%s %s Q%s %s %s %s L38 %s Q30 %s 28 %s Z" % (
        f(w - 12), f(w - 28), f(h - 18), f(w - 30), f(h - 8), f(w - 40), f(h - 8), f(h - 8), f(h - 8), f(h - 18))
    out = [s.shaded(path(d), WATER, (w / 2, h / 2 + 10, w / 2 - 20, h / 2 - 30), lw=5.5)]
    out.append(s.shaded(ellipse(w / 2, 40, w / 2 - 12, 18), dark(WATER, 0.25), (w / 2, 40, w / 2 - 12, 18), lw=5.5, shade=False))
    out.append(ink("M%s 70 Q%s 110 %s 150" % (f(w - 36), f(w - 30), f(w - 40)), 3))
    return "".join(out)


def apple(s, cx, cy, r):
    out = [stroke("M%s %s q4 -14 12 -16" % (f(cx), f(cy - r * 0.8)), EARTH, 4, lw=2.5)]
    out.append(s.shaded(ellipse(cx + r * 0.55, cy - r * 1.05, r * 0.4, r * 0.2, -25), GRASS, (cx + r * 0.55, cy - r, r * 0.4, r * 0.2), lw=3))
    out.append(s.shaded(path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx), f(cy - r * 0.7), f(cx - r * 1.3), f(cy - r * 1.3), f(cx - r * 1.2), f(cy + r * 1.1), f(cx), f(cy + r * 0.95),
        f(cx + r * 1.2), f(cy + r * 1.1), f(cx + r * 1.3), f(cy - r * 1.3), f(cx), f(cy - r * 0.7))), RED, (cx, cy, r, r), lw=4))
    return "".join(out)


def apple_tree(s, w, h):
    out = [s.shaded(rrect(w / 2 - 22, h * 0.55, 44, h * 0.42, 12), EARTH, (w / 2, h * 0.76, 22, h * 0.2))]
    out.append(s.shaded(path(smooth_d([(w * 0.1, h * 0.45), (w * 0.2, h * 0.12), (w * 0.5, h * 0.03), (w * 0.82, h * 0.12),
                                       (w * 0.92, h * 0.45), (w * 0.7, h * 0.66), (w * 0.3, h * 0.66)])), GRASS, (w / 2, h * 0.35, w * 0.4, h * 0.3)))
    for x, y in ((0.3, 0.3), (0.55, 0.2), (0.72, 0.42), (0.4, 0.5), (0.62, 0.55), (0.22, 0.48)):
        out.append(apple(s, w * x, h * y, 15))
    return "".join(out)


def number_disc(s, n, size=76):
    c = size / 2
    out = [s.shaded(circle(c, c, c - 5), PAPER, (c, c, c - 5, c - 5), lw=5)]
    out.append('<text x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="%s" text-anchor="middle" '
               'fill="%s" stroke="%s" stroke-width="3" paint-order="stroke">%d</text>' % (f(c), f(c + size * 0.2), f(size * 0.58), PLUM, INK, n))
    return "".join(out)


def register(simple):
    simple("sg-memory-bg", sc.STAGE_W, sc.STAGE_H, [MEMORY + "background.jpg"], lambda s: background(s, GRASS))
    simple("sg-puzzle-bg", sc.STAGE_W, sc.STAGE_H, [PUZZLE + "background.jpg"], lambda s: background(s, PLUM))
    simple("sg-buckets-bg", sc.STAGE_W, sc.STAGE_H, [BUCKETS + "background.jpg"], lambda s: background(s, ORANGE))
    simple("sg-cardback", CARD_W, CARD_H, [MEMORY + "cardback.png"], lambda s: s.add(card_back(s)))
    simple("sg-cardfront", CARD_W, CARD_H, [MEMORY + "cardfront.png"], lambda s: s.add(card_front(s)))
    for name in CARD_PICTURES:
        simple("sg-card-" + name, 130, 130, [MEMORY + "card-%s.png" % name],
               (lambda n: lambda s: s.add(_t(65, 65, 1, card_picture(s, n))))(name))
    simple("sg-tovik-memory", ch.TOVIK_W, ch.TOVIK_H, [MEMORY + "tovik.png"],
           lambda s: s.add(ch.tovik(s, ch.TOVIK_OX, ch.TOVIK_OY, 1, ch.TOVIK_POSES["wave"])))
    for name, cols, rows in PUZZLES:
        simple("sg-puzzle-%s-base" % name, PUZZLE_W, PUZZLE_H, [PUZZLE + "%s-base.png" % name],
               (lambda n, c, r: lambda s: s.add(puzzle_base(s, n, c, r)))(name, cols, rows))
        for r in range(rows):
            for c in range(cols):
                simple("sg-puzzle-%s-%d-%d" % (name, r, c), int(PUZZLE_W / cols), int(PUZZLE_H / rows),
                       [PUZZLE + "%s-piece%d.png" % (name, r * cols + c + 1)],
                       (lambda n, cc, rr, c_, r_: lambda s: s.add(puzzle_piece(s, n, cc, rr, c_, r_)))(name, cols, rows, c, r))
    simple("sg-nolu-puzzle", ch.NOLU_W, ch.NOLU_H, [PUZZLE + "nolu.png"],
           lambda s: s.add(ch.nolu(s, ch.NOLU_OX, ch.NOLU_OY, 1, ch.NOLU_POSES["idle"])))
    simple("sg-bucket", BUCKET_W, BUCKET_H, [BUCKETS + "bucket.png"], lambda s: s.add(bucket(s)))
    simple("sg-apple", 70, 76, [BUCKETS + "apple.png"], lambda s: s.add(apple(s, 35, 44, 24)))
    simple("sg-tree", 300, 330, [BUCKETS + "tree.png"], lambda s: s.add(apple_tree(s, 300, 330)))
    for n in range(1, MAX_NUMBER + 1):
        simple("sg-number-%d" % n, 76, 76, [BUCKETS + "number%d.png" % n], (lambda k: lambda s: s.add(number_disc(s, k)))(n))
    for name, icon in (("home", "home"), ("sound", "speaker"), ("soundoff", "speakeroff"), ("restart", "replay")):
        simple("optionsbar-" + name, 110, 110, ["optionsbar/%s.png" % name], (lambda i: lambda s: s.add(th.button(s, i, 110)))(icon))
