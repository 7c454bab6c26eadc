"""Pictures of the learning games of the activity book "nolu001b": the abacus,
the cards and counted things of the addition game, and the pictures the
addition puzzle uncovers. All of them live under nolu001b/games/.
"""
from lib import *  # noqa: F401,F403
import characters as ch
import scenery as sc
import things as th

PACK = "nolu001b/games"

# bead colours of the abacus rows, top to bottom
BEADS = [RED, ORANGE, SUN, GRASS, PLUM]


def background(s, tint):
    """A soft paper room with a wash of colour, under every game."""
    w, h = sc.STAGE_W, sc.STAGE_H
    s.add('<rect width="%d" height="%d" fill="%s"/>' % (w, h, s.vgrad([(0, light(tint, 0.55)), (1, light(tint, 0.2))])))
    rng = R(len(tint) * 7 + ord(tint[1]))
    for i in range(14):
        x, y = rng.uniform(40, w - 40), rng.uniform(120, h - 120)
        s.add(fill(star_shape(x, y, rng.uniform(10, 22)), "#FFFFFF", 0.35))
    s.add(fill(rrect(0, h - 150, w, 150, 0), light(GRASS, 0.15)))
    s.add(ink("M0 %d C 300 %d 600 %d 900 %d S 1200 %d 1332 %d" % (h - 150, h - 170, h - 135, h - 155, h - 170, h - 150)))


def star_shape(cx, cy, r):
    return '<path d="%s"/>' % poly_d(star_points(cx, cy, r, r * 0.5))


def abacus_frame(s):
    w, h = 964, 610
    wood = EARTH
    # posts and beams of a wooden frame, open inside so the rows show
    # posts thin enough that the beads reach them at both ends of a row
    s.add(s.shaded(rrect(3, 8, 19, h - 16, 9), wood, (12, h / 2, 10, h / 2 - 8)))
    s.add(s.shaded(rrect(w - 22, 8, 19, h - 16, 9), wood, (w - 12, h / 2, 10, h / 2 - 8)))
    s.add(s.shaded(rrect(8, 8, w - 16, 48, 22), dark(wood, 0.1), (w / 2, 32, w / 2 - 8, 24)))
    s.add(s.shaded(rrect(8, h - 56, w - 16, 48, 22), dark(wood, 0.1), (w / 2, h - 32, w / 2 - 8, 24)))
    for x in (60, w - 60):
        s.add(fill(circle(x, 32, 7), light(wood, 0.4)))
        s.add(fill(circle(x, h - 32, 7), light(wood, 0.4)))


def abacus_bar(s):
    # the wire of one row, within the frame's posts (the right part stays clear for the number)
    s.add(stroke("M 8 36 L 918 36", "#C9C2D6", 8, lw=3))


def bead(s, col):
    s.add(s.shaded(ellipse(36, 35.5, 31, 29), col, (36, 35.5, 31, 29), lw=4.5))
    s.add(fill(rrect(33, 8, 6, 55, 3), dark(col, 0.35), 0.35))


def card(s, w, h):
    s.add(fill(rrect(10, 14, w - 20, h - 20, 26), dark(PAPER, 0.25)))
    s.add(s.shaded(rrect(10, 8, w - 20, h - 20, 26), PAPER, (w / 2, h / 2, w / 2 - 10, h / 2 - 10), lw=5))


def slot(s, w, h):
    s.add(fill(rrect(8, 8, w - 16, h - 16, 28), "#FFFFFF", 0.45))
    s.add('<path d="M %s %s h %s v %s h %s z" fill="none" stroke="%s" stroke-width="6" stroke-dasharray="22 14" '
          'stroke-linejoin="round" transform="translate(0 0)"/>' % (14, 14, w - 28, h - 28, -(w - 28), PLUM))
    s.add('<text x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="90" fill="%s" '
          'text-anchor="middle" opacity="0.5">?</text>' % (f(w / 2), f(h / 2 + 32), PLUM))


def apple(s, cx, cy, r):
    d = ("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z"
         % (f(cx), f(cy - r * 0.7), f(cx + r * 1.3), f(cy - r * 1.3), f(cx + r * 1.2), f(cy + r * 1.1), f(cx), f(cy + r * 0.95),
            f(cx - r * 1.2), f(cy + r * 1.1), f(cx - r * 1.3), f(cy - r * 1.3), f(cx), f(cy - r * 0.7)))
    out = [stroke("M %s %s q 4 -18 12 -24" % (f(cx), f(cy - r * 0.7)), EARTH, 6, lw=3)]
    out.append(s.shaded('<path d="%s"/>' % d, RED, (cx, cy, r, r)))
    out.append(s.shaded(ellipse(cx + r * 0.45, cy - r * 1.05, r * 0.4, r * 0.18, -25), GRASS, (cx + r * 0.45, cy - r * 1.05, r * 0.4, r * 0.18), lw=3.5))
    return "".join(out)


def fish(s, cx, cy, r, col=TEAL):
    body = ellipse(cx - r * 0.1, cy, r, r * 0.62)
    tail = '<path d="%s"/>' % poly_d([(cx + r * 0.75, cy), (cx + r * 1.35, cy - r * 0.55), (cx + r * 1.35, cy + r * 0.55)])
    out = [s.shaded(tail, dark(col, 0.1), (cx + r * 1.1, cy, r * 0.3, r * 0.5), lw=4)]
    out.append(s.shaded(body, col, (cx - r * 0.1, cy, r, r * 0.62), lw=4.5))
    out.append(fill(circle(cx - r * 0.55, cy - r * 0.12, r * 0.14), INK))
    out.append(fill(circle(cx - r * 0.59, cy - r * 0.17, r * 0.05), "#FFFFFF"))
    return "".join(out)


def piece(s, w, h, col):
    s.add(fill(rrect(6, 12, w - 12, h - 16, 22), dark(col, 0.35)))
    s.add(s.shaded(rrect(6, 6, w - 12, h - 16, 22), col, (w / 2, h / 2, w / 2 - 6, h / 2 - 10), lw=5))


def place_with_friends(s, place, pose, nolu, tovik):
    """A place of the tale, its layers stacked, with Nolu in a pose and a happy Tovik between the
    middle and the near layer; nolu and tovik are (x, y, scale) on the stage."""
    return "".join([sc.far_layer(s, place), sc.mid_layer(s, place, sc.PLACES[place]),
                    ch.nolu(s, *nolu, ch.NOLU_POSES[pose]), ch.tovik(s, *tovik, ch.TOVIK_POSES["happy"]),
                    sc.near_layer(s, place, sc.PLACES[place])])


def picture(place, pose):
    """A place of the tale with Nolu and Tovik, for the addition puzzle to uncover."""
    W, H = 720, 432
    k = W / float(sc.STAGE_W)
    top = 150

    def draw(s):
        s.add('<g transform="scale(%s) translate(0 %s)">' % (fk(k), f(-top)))
        s.add(place_with_friends(s, place, pose, (540, 772, 1.3), (820, 770, 1.25)))
        s.add('</g>')
        s.add(ink("M 4 4 H %d V %d H 4 Z" % (W - 4, H - 4), width=8))
    return draw


def register(simple):
    simple("games-bg-abacus", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-abacus.jpg"], lambda s: background(s, SKY))
    simple("games-bg-addition", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-addition.jpg"], lambda s: background(s, SUN))
    simple("games-bg-puzzle", sc.STAGE_W, sc.STAGE_H, [PACK + "/background-puzzle.jpg"], lambda s: background(s, PLUM))
    simple("abacus-frame", 964, 610, [PACK + "/abacus/abacusframe.png"], abacus_frame)
    for i, col in enumerate(BEADS, 1):
        simple("abacus-bar%d" % i, 1049, 72, [PACK + "/abacus/bar%d.png" % i], abacus_bar)
        simple("abacus-ball%d" % i, 72, 71, [PACK + "/abacus/ball%d.png" % i], (lambda c: lambda s: bead(s, c))(col))
    simple("addition-card", 240, 180, [PACK + "/addition/card.png"], lambda s: card(s, 240, 180))
    simple("addition-slot", 260, 200, [PACK + "/addition/slot.png"], lambda s: slot(s, 260, 200))
    simple("addition-apple", 80, 80, [PACK + "/addition/apple.png"], lambda s: s.add(apple(s, 40, 44, 26)))
    simple("addition-star", 80, 80, [PACK + "/addition/star.png"], lambda s: s.add(th.star(s, 40, 42, 34)))
    simple("addition-fish", 80, 80, [PACK + "/addition/fish.png"], lambda s: s.add(fish(s, 34, 40, 26)))
    simple("addition-flower", 80, 80, [PACK + "/addition/flower.png"],
           lambda s: s.add('<g transform="scale(0.62) translate(14 6)">' + th.flower(s, 50, 45, 34, PLUM) + '</g>'))
    simple("puzzle-piece", 240, 216, [PACK + "/puzzle/piece.png"], lambda s: piece(s, 240, 216, SUN))
    for i, (place, pose) in enumerate((("meadow", "happy"), ("river", "wave"), ("village", "happy")), 1):
        simple("puzzle-picture%d" % i, 720, 432, [PACK + "/puzzle/picture%d.jpg" % i], picture(place, pose))
