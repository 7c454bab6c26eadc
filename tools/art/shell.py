"""Pictures of the start screens, the main menu, the book cover and the language
choice: titles in each language, the maker's logo, the menu's buttons and masks."""
import os
import re
from xml.sax.saxutils import escape

from lib import *
import things as th

LANGS = ["en", "es", "pt", "it", "de", "ru"]
STRINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resource", "strings.lan")
GREEN = "#5DBB63"


def translations(original):
    """{lang: text} of one key of strings.lan (the English text is the key itself)."""
    with open(STRINGS, encoding="utf-8") as fh:
        text = fh.read()
    out = {"en": original}
    for block in re.findall(r"<string>(.*?)</string>", text, re.S):
        m = re.search(r"<original>(.*?)</original>", block, re.S)
        if not m or m.group(1) != original:
            continue
        for lang, value in re.findall(r'<translation lang="(\w+)">(.*?)</translation>', block, re.S):
            out[lang] = value
    missing = [l for l in LANGS if l not in out]
    assert not missing, "strings.lan: %r lacks %s" % (original, missing)
    return out


def two_lines(text):
    """Splits a title at the blank that makes the longer line shortest."""
    words = text.split(" ")
    if len(words) < 2:
        return [text]
    best = None
    for i in range(1, len(words)):
        a, b = " ".join(words[:i]), " ".join(words[i:])
        if best is None or max(len(a), len(b)) < max(len(best[0]), len(best[1])):
            best = (a, b)
    return list(best)


def title_text(lines, cx, top, width, max_size, fill_=PAPER, outline=PLUM, lw=12):
    """Lines of bold text centred on cx, sized to fit the width (estimated advance 0.68 em)."""
    longest = max(len(l) for l in lines)
    size = min(max_size, width / (0.68 * max(longest, 1)))
    out = []
    for i, line in enumerate(lines):
        y = top + size * (0.9 + 1.05 * i)
        out.append('<text x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="%s" '
                   'text-anchor="middle" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                   'paint-order="stroke">%s</text>' % (f(cx), f(y), f(size), fill_, outline, f(lw), escape(line)))
    return "".join(out), size * (0.9 + 1.05 * (len(lines) - 1)) + size * 0.3


def app_title(s, lang, w, h):
    """The app's name on a soft sun-coloured cloud, for the menu and the title splash."""
    lines = two_lines(translations("Nolu and Tovik")[lang])
    out = [fill(ellipse(w / 2, h / 2 + 6, w / 2 - 8, h / 2 - 14), dark(SUN, 0.3), 0.35)]
    out.append(s.shaded(ellipse(w / 2, h / 2, w / 2 - 10, h / 2 - 16), SUN, (w / 2, h / 2, w / 2 - 10, h / 2 - 16)))
    for sx, sy, r in ((0.12, 0.22, 20), (0.9, 0.2, 16), (0.86, 0.82, 13)):
        out.append(th.star(s, w * sx, h * sy, r))
    text, th_ = title_text(lines, w / 2, (h - 0) / 2 - 0, w * 0.78, 84)
    # centre the block of lines vertically
    out.append('<g transform="translate(0 %s)">%s</g>' % (f(-th_ / 2 - 4), text))
    return "".join(out)


# --- the maker's splash -------------------------------------------------------------
def paper_background(s, w=1332, h=960):
    return '<rect width="%d" height="%d" fill="%s"/>' % (w, h, s.vgrad([(0, "#FFFDF6"), (1, mix(PAPER, SUN, 0.25))]))


def quill_logo(s, cx, cy, k=1.0, ink_drop=True):
    """A plum quill dipping into a little blue brook."""
    out = []
    # the brook: two waves
    for i, col in enumerate((WATER, light(WATER, 0.25))):
        y = cy + 95 * k + i * 26 * k
        d = "M%s %s Q%s %s %s %s T%s %s T%s %s" % (
            f(cx - 170 * k), f(y), f(cx - 127 * k), f(y - 22 * k), f(cx - 85 * k), f(y),
            f(cx), f(y), f(cx + 85 * k), f(y))
        d += " T%s %s" % (f(cx + 170 * k), f(y))
        out.append(stroke(d, col, 16 * k, lw=4.5))
    # the feather
    feather = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx + 10 * k), f(cy + 70 * k),
        f(cx - 40 * k), f(cy - 10 * k), f(cx + 20 * k), f(cy - 120 * k), f(cx + 120 * k), f(cy - 150 * k),
        f(cx + 90 * k), f(cy - 60 * k), f(cx + 60 * k), f(cy + 10 * k), f(cx + 10 * k), f(cy + 70 * k))
    out.append(s.shaded(path(feather), PLUM, (cx + 50 * k, cy - 40 * k, 60 * k, 100 * k), lw=5))
    out.append(ink("M%s %s Q%s %s %s %s" % (f(cx + 10 * k), f(cy + 70 * k), f(cx + 50 * k), f(cy - 40 * k),
                                         f(cx + 112 * k), f(cy - 140 * k)), 4))
    for t in (0.35, 0.55, 0.75):
        x0, y0 = cx + (10 + 100 * t) * k, cy + (70 - 205 * t) * k
        out.append(ink("M%s %s L%s %s" % (f(x0), f(y0), f(x0 + 26 * k), f(y0 + 8 * k)), 3))
    if ink_drop:
        out.append(s.shaded(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(cx + 8 * k), f(cy + 78 * k), f(cx - 6 * k), f(cy + 100 * k), f(cx + 8 * k), f(cy + 106 * k),
            f(cx + 22 * k), f(cy + 100 * k), f(cx + 8 * k), f(cy + 78 * k))), NIGHT, (cx + 8 * k, cy + 95 * k, 10 * k, 14 * k), lw=3))
    return "".join(out)


def maker_name(cx, y, size=78):
    return ('<text x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="%s" text-anchor="middle" '
            'fill="%s" stroke="%s" stroke-width="10" stroke-linejoin="round" paint-order="stroke">Quillbrook</text>'
            % (f(cx), f(y), f(size), PLUM, PAPER))


# --- menu buttons ---------------------------------------------------------------------
def tile(s, w, h, col, r=38):
    """A rounded square button face with its drop shadow (the mask rounds the same corners)."""
    out = [fill(rrect(6, 12, w - 12, h - 14, r), dark(col, 0.35))]
    out.append(s.shaded(rrect(6, 6, w - 12, h - 14, r), col, (w / 2, h / 2, w / 2 - 6, h / 2 - 10), lw=5.5))
    out.append(fill(ellipse(w * 0.36, h * 0.2, w * 0.26, h * 0.07), "#FFFFFF", 0.3))
    return "".join(out)


def mask(w, h, r=38):
    return '<rect width="%d" height="%d" fill="#000000"/>%s' % (w, h, fill(rrect(3, 3, w - 6, h - 6, r + 3), "#FFFFFF"))


def paint_icon(s, cx, cy, k):
    out = [s.shaded(path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx - 55 * k), f(cy + 5 * k), f(cx - 60 * k), f(cy - 50 * k), f(cx + 40 * k), f(cy - 65 * k), f(cx + 60 * k), f(cy - 15 * k),
        f(cx + 75 * k), f(cy + 25 * k), f(cx + 20 * k), f(cy + 20 * k), f(cx + 15 * k), f(cy + 40 * k),
        f(cx + 5 * k), f(cy + 65 * k), f(cx - 50 * k), f(cy + 60 * k), f(cx - 55 * k), f(cy + 5 * k))), PAPER, (cx, cy, 60 * k, 55 * k))]
    for dx, dy, col in ((-30, -20, RED), (0, -35, SUN), (30, -22, "#5DBB63"), (-32, 18, WATER)):
        out.append(s.shaded(circle(cx + dx * k, cy + dy * k, 11 * k), col, (cx + dx * k, cy + dy * k, 11 * k, 11 * k), lw=3.5))
    out.append(stroke("M%s %s L%s %s" % (f(cx + 5 * k), f(cy + 30 * k), f(cx + 55 * k), f(cy - 45 * k)), EARTH, 9 * k, lw=3.5))
    return "".join(out)


def jigsaw_icon(s, cx, cy, k):
    d = ("M{a} {b} L{c} {b} Q{c} {e} {g} {e} A{r} {r} 0 1 1 {h} {e} Q{i} {e} {i} {b} L{j} {b} L{j} {l} "
         "Q{m} {l} {m} {n} A{r} {r} 0 1 0 {m} {o} Q{m} {p} {j} {p} L{j} {q} L{a} {q} Z").format(
        a=f(cx - 50 * k), b=f(cy - 40 * k), c=f(cx - 15 * k), e=f(cy - 55 * k), g=f(cx - 12 * k), h=f(cx + 12 * k),
        i=f(cx + 15 * k), j=f(cx + 50 * k), l=f(cy - 15 * k), m=f(cx + 65 * k), n=f(cy - 12 * k), o=f(cy + 12 * k),
        p=f(cy + 15 * k), q=f(cy + 60 * k), r=f(16 * k))
    return s.shaded(path(d), ORANGE, (cx, cy, 55 * k, 55 * k))


def memory_icon(s, cx, cy, k):
    out = []
    for dx, rot, face in ((-22, -12, False), (22, 10, True)):
        x, y = cx + dx * k, cy
        g = '<g transform="rotate(%s %s %s)">' % (f(rot), f(x), f(y))
        g += s.shaded(rrect(x - 32 * k, y - 44 * k, 64 * k, 88 * k, 12 * k), PAPER if face else PLUM, (x, y, 32 * k, 44 * k))
        g += th.star(s, x, y, 22 * k) if face else fill(circle(x, y, 12 * k), light(PLUM, 0.4))
        out.append(g + "</g>")
    return "".join(out)


def board_icon(s, cx, cy, k):
    out = [s.shaded(rrect(cx - 55 * k, cy - 55 * k, 110 * k, 110 * k, 10 * k), PAPER, (cx, cy, 55 * k, 55 * k))]
    cell = 110 * k / 4
    for i in range(4):
        for j in range(4):
            if (i + j) % 2:
                out.append(fill(rrect(cx - 55 * k + i * cell, cy - 55 * k + j * cell, cell, cell, 3 * k), mix(PLUM, PAPER, 0.35)))
    out.append(ink("M%s %s h%s v%s h%s Z" % (f(cx - 55 * k), f(cy - 55 * k), f(110 * k), f(110 * k), f(-110 * k)), 5))
    for dx, dy, col in ((-1.5, -1.5, RED), (0.5, 0.5, SUN)):
        x, y = cx + dx * cell, cy + dy * cell
        out.append(s.shaded(circle(x + cell / 2, y + cell / 2, cell * 0.38), col, (x + cell / 2, y + cell / 2, cell * 0.38, cell * 0.38), lw=3.5))
    return "".join(out)


def globe_icon(s, cx, cy, k):
    out = [s.shaded(circle(cx, cy, 40 * k), WATER, (cx, cy, 40 * k, 40 * k))]
    out.append(fill(path("M%s %s q%s %s %s %s q%s %s %s %s z" % (f(cx - 28 * k), f(cy - 20 * k), f(20 * k), f(-12 * k), f(30 * k), f(4 * k),
                                                          f(-4 * k), f(22 * k), f(-26 * k), f(30 * k))), GRASS))
    out.append(fill(path("M%s %s q%s %s %s %s q%s %s %s %s z" % (f(cx + 8 * k), f(cy + 8 * k), f(20 * k), f(-6 * k), f(24 * k), f(8 * k),
                                                          f(-8 * k), f(18 * k), f(-22 * k), f(18 * k))), GRASS))
    out.append(ink("M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s" % (f(cx - 40 * k), f(cy), f(40 * k), f(40 * k), f(cx + 40 * k), f(cy),
                                                                   f(40 * k), f(40 * k), f(cx - 40 * k), f(cy)), 5))
    # a speech bubble: languages are spoken
    out.append(s.shaded(path("M%s %s h%s a%s %s 0 0 1 %s %s v%s a%s %s 0 0 1 %s %s h%s l%s %s l%s %s a%s %s 0 0 1 %s %s v%s a%s %s 0 0 1 %s %s z" % (
        f(cx + 8 * k), f(cy - 58 * k), f(34 * k), f(10 * k), f(10 * k), f(10 * k), f(10 * k), f(22 * k), f(10 * k), f(10 * k), f(-10 * k), f(10 * k),
        f(-18 * k), f(-12 * k), f(10 * k), f(2 * k), f(-10 * k), f(10 * k), f(10 * k), f(-10 * k), f(-10 * k), f(-22 * k), f(10 * k), f(10 * k), f(10 * k), f(-10 * k))),
        PAPER, (cx + 25 * k, cy - 42 * k, 24 * k, 16 * k), lw=4))
    for dx in (-8, 6, 20):
        out.append(fill(circle(cx + 22 * k + dx * 0.6 * k, cy - 42 * k, 3.5 * k), PLUM))
    return "".join(out)


def book(s, w, h, col, icon):
    """A thick picture book standing up, its cover in `col` with an icon on it."""
    out = [fill(rrect(14, 18, w - 22, h - 22, 22), dark(col, 0.35))]
    out.append(s.shaded(rrect(w - 40, 14, 26, h - 30, 10), PAPER, (w - 27, h / 2, 13, h / 2 - 20), lw=5))
    out.append(s.shaded(rrect(10, 8, w - 40, h - 22, 22), col, (w / 2 - 14, h / 2, w / 2 - 30, h / 2 - 18), lw=5.5))
    out.append(stroke("M%s %s L%s %s" % (f(34), f(14), f(34), f(h - 20)), dark(col, 0.2), 6, lw=0.01))
    out.append(icon)
    return "".join(out)


def numbers_icon(s, cx, cy):
    out = []
    for i, (d, col) in enumerate((("1", SUN), ("2", RED), ("3", GREEN))):
        out.append('<text x="%s" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="78" text-anchor="middle" '
                   'fill="%s" stroke="%s" stroke-width="8" stroke-linejoin="round" paint-order="stroke">%s</text>'
                   % (f(cx - 52 + 52 * i), f(cy + 28 - (14 if i == 1 else 0)), col, INK, d))
    return "".join(out)


def shapes_icon(s, cx, cy):
    return (s.shaded(circle(cx - 40, cy - 25, 26), SUN, (cx - 40, cy - 25, 26, 26)) +
            s.shaded(path(poly_d([(cx + 40, cy - 55), (cx + 72, cy), (cx + 8, cy)])), RED, (cx + 40, cy - 20, 30, 28)) +
            s.shaded(rrect(cx - 28, cy + 10, 56, 50, 8), GREEN, (cx, cy + 35, 28, 25)))


def book_cover_button(s, w, h):
    """The tale's cover on a paper frame: a small meadow with the star."""
    out = [fill(rrect(8, 14, w - 16, h - 18, 30), dark(SUN, 0.35))]
    out.append(s.shaded(rrect(8, 6, w - 16, h - 18, 30), SUN, (w / 2, h / 2, w / 2 - 8, h / 2 - 12), lw=5.5))
    iw, ih = w - 52, h - 58
    cid = s.uid("c")
    s.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, rrect(26, 24, iw, ih, 20)))
    out.append('<g clip-path="url(#%s)">' % cid)
    out.append('<rect x="26" y="24" width="%s" height="%s" fill="%s"/>' % (f(iw), f(ih), s.vgrad([(0, SKY), (1, light(SKY, 0.4))])))
    out.append(fill(path("M0 %s Q%s %s %s %s L%s %s L0 %s Z" % (f(h * 0.62), f(w * 0.4), f(h * 0.48), f(w), f(h * 0.64), f(w), f(h), f(h))), GRASS))
    out.append(th.star(s, w * 0.68, h * 0.34, 36, face=True))
    out.append('</g>')
    out.append('<rect x="26" y="24" width="%s" height="%s" rx="20" fill="none" stroke="%s" stroke-width="5"/>' % (f(iw), f(ih), INK))
    return "".join(out)


def mode_button(s, size, mode, chosen):
    """Round reading-mode choice: an open book with a speaker ("readtome") or an eye ("iread").
    Chosen: bright with a sun ring; not chosen: paler."""
    c = size / 2
    col = ORANGE if mode == "readtome" else GREEN
    face = col if chosen else mix(col, PAPER, 0.55)
    out = []
    if chosen:
        out.append(fill(circle(c, c, c - 2), SUN, 0.9))
    r = c - (16 if chosen else 20)
    out.append(fill(circle(c, c + 5, r), dark(face, 0.35)))
    out.append(s.shaded(circle(c, c - 2, r), face, (c, c, r, r), lw=5.5))
    k = r / 60.0
    # the open book
    out.append(s.shaded(path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(c - 42 * k), f(c + 4 * k), f(c - 20 * k), f(c - 6 * k), f(c), f(c + 6 * k), f(c), f(c + 34 * k),
        f(c - 20 * k), f(c + 22 * k), f(c - 42 * k), f(c + 32 * k))), PAPER, (c - 21 * k, c + 18 * k, 21 * k, 16 * k), lw=4))
    out.append(s.shaded(path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(c + 42 * k), f(c + 4 * k), f(c + 20 * k), f(c - 6 * k), f(c), f(c + 6 * k), f(c), f(c + 34 * k),
        f(c + 20 * k), f(c + 22 * k), f(c + 42 * k), f(c + 32 * k))), PAPER, (c + 21 * k, c + 18 * k, 21 * k, 16 * k), lw=4))
    if mode == "readtome":
        for rr in (14, 26):
            out.append('<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
                f(c - rr * k), f(c - 18 * k), f(rr * k), f(rr * k), f(c + rr * k), f(c - 18 * k), PAPER if chosen else INK, f(6 * k)))
        out.append(fill(circle(c, c - 16 * k, 6 * k), PAPER if chosen else INK))
    else:
        out.append(s.shaded(ellipse(c, c - 22 * k, 22 * k, 13 * k), "#FFFFFF", (c, c - 22 * k, 22 * k, 13 * k), lw=4, shade=False))
        out.append(fill(circle(c, c - 22 * k, 8 * k), INK))
        out.append(fill(circle(c + 3 * k, c - 25 * k, 3 * k), "#FFFFFF"))
    return "".join(out)


def language_button(s, w=234, h=64):
    r = h / 2 - 4
    out = [fill(rrect(3, 7, w - 6, h - 9, r), dark(PAPER, 0.3))]
    out.append(s.shaded(rrect(3, 3, w - 6, h - 9, r), PAPER, (w / 2, h / 2, w / 2 - 3, r), lw=4))
    return "".join(out)


# particles and the energy bar ---------------------------------------------------
def particle_star(s, size):
    """A white star in a soft halo: particles tint it and add it up, so it carries no colour
    and no outline of its own."""
    c = size / 2
    halo = s.rgrad([(0, "#FFFFFF", 0.55), (0.45, "#FFFFFF", 0.18), (1, "#FFFFFF", 0)])
    out = ['<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(c), f(c), f(c), halo)]
    pts = star_points(c, c, size * 0.36, size * 0.16)
    out.append('<path d="%s" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="%s" stroke-linejoin="round"/>'
               % (poly_d(pts), f(size * 0.05)))
    return "".join(out)


def energy_bar_back(w, h):
    """The empty track: a dark rounded groove (shown at half opacity)."""
    r = (h - 8) / 2
    return fill(rrect(4, 4, w - 8, h - 8, r), NIGHT)


def energy_bar(s, w, h):
    """The fill: warm sun to orange along the bar, a light band on top."""
    r = (h - 8) / 2
    gid = s.uid("e")
    s.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="%s"/>'
                  '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, SUN, ORANGE))
    out = ['<rect x="0" y="4" width="%d" height="%s" rx="%s" fill="url(#%s)"/>' % (w, f(h - 8), f(r), gid)]
    out.append(fill(rrect(10, 10, w - 20, (h - 8) * 0.28, (h - 8) * 0.14), "#FFFFFF", 0.45))
    out.append(fill(rrect(0, h - 4 - (h - 8) * 0.3, w, (h - 8) * 0.3, (h - 8) * 0.15), dark(ORANGE, 0.12), 0.6))
    return "".join(out)


def energy_bar_mask(w, h):
    """White where the fill may show: the inside of the track."""
    r = (h - 8) / 2
    return '<rect width="%d" height="%d" fill="#000000"/>%s' % (w, h, fill(rrect(4, 4, w - 8, h - 8, r), "#FFFFFF"))


def energy_bar_front(w, h):
    """The frame over the bar: a plum rim with the ink outline, open in the middle."""
    r = (h - 12) / 2
    rim = rrect(6, 6, w - 12, h - 12, r)
    out = [rim.replace("/>", ' fill="none" stroke="%s" stroke-width="14"/>' % INK, 1)]
    out.append(rim.replace("/>", ' fill="none" stroke="%s" stroke-width="8"/>' % PLUM, 1))
    out.append(fill(rrect(30, 9, w * 0.35, 4, 2), "#FFFFFF", 0.5))
    return "".join(out)
