"""Pictures of the board games' book: match-three's six gems (each its own colour and shape, so
that they tell apart without colour too), its cell, the board under them, and the score and
time boxes (a star and a clock beside a paper well for the number; no words to translate)."""
import math

from lib import *

PACK = "boardgames"
GEM_W, GEM_H = 74, 77
CELL = 84                  # the board's squaresize
BOARD_CELLS = 8
BOARD = CELL * BOARD_CELLS + 40
BOX_W, BOX_H = 250, 120


def _sparkle(x, y, r):
    """A small white glint high on a gem."""
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x), f(y - r), f(x + r * 0.18), f(y - r * 0.18), f(x + r), f(y), f(x + r * 0.18), f(y + r * 0.18),
        f(x), f(y + r), f(x - r * 0.18), f(y + r * 0.18), f(x - r), f(y), f(x - r * 0.18), f(y - r * 0.18), f(x), f(y - r))
    return fill(path(d), "#FFFFFF", 0.9)


def _facets(pts, cx, cy, col):
    """Soft lines from an inner copy of the outline to its corners: a cut stone."""
    inner = [(cx + (x - cx) * 0.45, cy + (y - cy) * 0.45) for x, y in pts]
    out = [fill(path(poly_d(inner)), light(col, 0.3), 0.8)]
    for (x, y), (ix, iy) in zip(pts, inner):
        out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="2" opacity="0.45"/>' % (f(x), f(y), f(ix), f(iy), dark(col, 0.3)))
    out.append(ink(poly_d(inner), 2.5).replace('stroke="%s"' % INK, 'stroke="%s"' % dark(col, 0.35)))
    return "".join(out)


def gem(s, kind):
    """Gem `kind` (1 to 6) centred in its 74 x 77 picture."""
    cx, cy = GEM_W / 2, GEM_H / 2 + 1
    lw = 4.5
    if kind == 1:      # a round red jewel
        r = 31
        out = s.shaded(circle(cx, cy, r), RED, (cx, cy, r, r), lw=lw)
        out += fill(circle(cx, cy, r * 0.55), light(RED, 0.25), 0.8)
        out += '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="2.5"/>' % (f(cx), f(cy), f(r * 0.55), dark(RED, 0.35))
        out += _sparkle(cx - 11, cy - 13, 8)
        return out
    if kind == 2:      # an orange cushion-cut square
        w = 56
        out = s.shaded(rrect(cx - w / 2, cy - w / 2, w, w, 14), ORANGE, (cx, cy, w / 2, w / 2), lw=lw)
        out += fill(rrect(cx - w * 0.27, cy - w * 0.27, w * 0.54, w * 0.54, 7), light(ORANGE, 0.3), 0.85)
        out += _sparkle(cx - 12, cy - 12, 8)
        return out
    if kind == 3:      # a sunny star
        pts = star_points(cx, cy + 2, 34, 16)
        out = s.shaded(path(smooth_d(pts)), SUN, (cx, cy, 28, 28), lw=lw)
        out += fill(circle(cx, cy + 3, 9), light(SUN, 0.5), 0.9)
        out += _sparkle(cx - 6, cy - 10, 7)
        return out
    if kind == 4:      # a green triangle, point up
        pts = [(cx, cy - 32), (cx + 33, cy + 27), (cx - 33, cy + 27)]
        out = s.shaded(path(poly_d(pts)), GRASS, (cx, cy + 6, 28, 26), lw=lw)
        out += _facets(pts, cx, cy + 8, GRASS)
        out += _sparkle(cx - 6, cy - 6, 7)
        return out
    if kind == 5:      # a blue drop
        d = ("M%s %s C%s %s %s %s %s %s A%s %s 0 1 1 %s %s C%s %s %s %s %s %s Z"
             % (f(cx), f(cy - 34), f(cx + 6), f(cy - 22), f(cx + 27), f(cy - 6), f(cx + 27), f(cy + 10),
                f(27), f(26), f(cx - 27), f(cy + 10), f(cx - 27), f(cy - 6), f(cx - 6), f(cy - 22), f(cx), f(cy - 34)))
        out = s.shaded(path(d), WATER, (cx, cy + 6, 26, 28), lw=lw)
        out += fill(ellipse(cx + 2, cy + 12, 13, 12), light(WATER, 0.3), 0.8)
        out += _sparkle(cx - 10, cy + 2, 7)
        return out
    # kind 6: a plum diamond
    pts = [(cx, cy - 34), (cx + 30, cy), (cx, cy + 34), (cx - 30, cy)]
    out = s.shaded(path(poly_d(pts)), PLUM, (cx, cy, 26, 30), lw=lw)
    out += _facets(pts, cx, cy, PLUM)
    out += _sparkle(cx - 8, cy - 12, 7)
    return out


def cell(s, w=CELL):
    """One square of the board: a pale rounded well."""
    return (fill(rrect(3, 3, w - 6, w - 6, 16), light(SKY, 0.55)) +
            '<rect x="3" y="3" width="%s" height="%s" rx="16" fill="none" stroke="%s" stroke-width="3"/>' % (f(w - 6), f(w - 6), light(SKY, 0.1)))


def board(s, n=BOARD_CELLS, size=CELL, margin=20):
    """The board the gems lie on: a paper panel with soft checker wells, one per cell."""
    w = n * size + 2 * margin
    out = [fill(rrect(5, 13, w - 10, w - 16, 40), dark(PAPER, 0.35))]
    out.append(s.shaded(rrect(5, 5, w - 10, w - 16, 40), PAPER, (w / 2, w / 2, w / 2 - 5, w / 2 - 8), lw=5.5, shade=False))
    for r in range(n):
        for c in range(n):
            x, y = margin + c * size, margin + r * size - 3
            col = light(SKY, 0.45) if (r + c) % 2 == 0 else light(SUN, 0.55)
            out.append(fill(rrect(x + 3, y + 3, size - 6, size - 6, 16), col))
    return "".join(out)


def clock(s, cx, cy, r):
    out = [s.shaded(circle(cx, cy, r), PAPER, (cx, cy, r, r), lw=5)]
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="4"/>' % (f(cx), f(cy), f(r - 8), WATER))
    for i in range(12):
        a = math.radians(i * 30)
        out.append(fill(circle(cx + (r - 15) * math.sin(a), cy - (r - 15) * math.cos(a), 2.6 if i % 3 else 3.8), INK))
    out.append(ink("M%s %s L%s %s" % (f(cx), f(cy), f(cx), f(cy - r * 0.5)), 5))
    out.append(ink("M%s %s L%s %s" % (f(cx), f(cy), f(cx + r * 0.38), f(cy + r * 0.1)), 5))
    out.append(fill(circle(cx, cy, 4.5), RED))
    # the bell on top
    out.insert(0, s.shaded(rrect(cx - 9, cy - r - 12, 18, 14, 5), RED, (cx, cy - r - 5, 9, 7), lw=4))
    return "".join(out)


def score_star(s, cx, cy, r):
    pts = star_points(cx, cy + 2, r, r * 0.5)
    return s.shaded(path(smooth_d(pts)), SUN, (cx, cy, r * 0.8, r * 0.8), lw=5)


def box(s, icon, col, w=BOX_W, h=BOX_H):
    """A score or time box: a coloured pill with the icon at its left and a paper well for the number."""
    out = [fill(rrect(5, 12, w - 10, h - 16, h / 2 - 8), dark(col, 0.35))]
    out.append(s.shaded(rrect(5, 5, w - 10, h - 16, h / 2 - 8), col, (w / 2, h / 2, w / 2 - 5, h / 2 - 8), lw=5.5))
    out.append(fill(rrect(100, 20, w - 122, h - 46, (h - 46) / 2), PAPER))
    out.append('<rect x="100" y="20" width="%s" height="%s" rx="%s" fill="none" stroke="%s" stroke-width="4"/>'
               % (f(w - 122), f(h - 46), f((h - 46) / 2), INK))
    out.append(icon(s, 56, (h - 10) / 2, 38))
    return "".join(out)


def register(simple):
    folder = PACK + "/bejeweled/"
    for kind in range(1, 7):
        simple("bejeweled-gem%d" % kind, GEM_W, GEM_H, [folder + "gem%d.png" % kind],
               (lambda k: lambda s: s.add(gem(s, k)))(kind))
    simple("bejeweled-cell", CELL, CELL, [folder + "cell.png"], lambda s: s.add(cell(s)))
    simple("bejeweled-board", BOARD, BOARD, [folder + "board.png"], lambda s: s.add(board(s)))
    simple("bejeweled-scorebox", BOX_W, BOX_H, [folder + "scorebox.png"], lambda s: s.add(box(s, score_star, PLUM)))
    simple("bejeweled-timebox", BOX_W, BOX_H, [folder + "timebox.png"], lambda s: s.add(box(s, clock, WATER)))
