"""The parental gate's keypad, slots and panel, and the parents' area: its buttons, the guide's
frame and the guide for parents itself (a tall picture of text, read in a scroll view)."""
from xml.sax.saxutils import escape

from lib import *
import things as th
import menus as mn
import characters as ch

GATE = "parentalgate/"
AREA = "parentsarea/"
KEY = 105
SLOT = 90
ROW_W, ROW_H = 420, 100
GUIDE_W, GUIDE_H = 733, 1800
# Only x 50..680 of the guide shows in its view: the text keeps inside that.
GUIDE_LEFT, GUIDE_RIGHT = 78, 654
FONT = 'font-family="DejaVu Sans"'


def numeral(cx, cy, digit, size):
    return ('<text x="%s" y="%s" %s font-weight="bold" font-size="%s" text-anchor="middle" fill="%s" '
            'stroke="%s" stroke-width="7" stroke-linejoin="round" paint-order="stroke">%d</text>'
            % (f(cx), f(cy + size * 0.36), FONT, f(size), PAPER, INK, digit))


def key(s, digit):
    """A round key of the keypad with its digit, the colours taking turns by row."""
    c = KEY / 2
    col = [TEAL, ORANGE, PLUM][(digit - 1) // 3]
    r = c - 6
    out = [fill(circle(c, c + 4, r), dark(col, 0.35))]
    out.append(s.shaded(circle(c, c - 2, r), col, (c, c, r, r), lw=5.5))
    out.append(fill(ellipse(c - r * 0.25, c - r * 0.55, r * 0.45, r * 0.18), "#FFFFFF", 0.3))
    out.append(numeral(c, c - 2, digit, 56))
    return "".join(out)


def slot(s):
    out = [fill(rrect(6, 10, SLOT - 12, SLOT - 14, 18), dark(PLUM, 0.4), 0.4)]
    out.append(s.shaded(rrect(6, 6, SLOT - 12, SLOT - 14, 18), PAPER, (SLOT / 2, SLOT / 2, SLOT / 2 - 6, SLOT / 2 - 8), lw=5))
    return "".join(out)


# --- the parents' area -----------------------------------------------------------------
def _star(s, cx, cy):
    return th.star(s, cx, cy, 26)


def _envelope(s, cx, cy):
    out = [s.shaded(rrect(cx - 30, cy - 21, 60, 42, 7), PAPER, (cx, cy, 30, 21), lw=4.5)]
    out.append(ink("M%s %s L%s %s L%s %s" % (f(cx - 28), f(cy - 18), f(cx), f(cy + 4), f(cx + 28), f(cy - 18)), 4.5))
    return "".join(out)


def _globe(s, cx, cy):
    out = [s.shaded(circle(cx, cy, 27), WATER, (cx, cy, 27, 27), lw=4.5)]
    out.append(fill(path("M%s %s q10 -8 18 0 q-2 12 -16 16 z" % (f(cx - 18), f(cy - 10))), GRASS))
    out.append(fill(path("M%s %s q12 -4 14 6 q-6 10 -14 8 z" % (f(cx + 2), f(cy + 4))), GRASS))
    out.append(ink("M%s %s h54 M%s %s q-14 27 0 54 q14 -27 0 -54" % (f(cx - 27), f(cy), f(cx), f(cy - 27)), 3))
    return "".join(out)


def _shield(s, cx, cy):
    d = "M%s %s q16 8 28 4 q2 30 -28 44 q-30 -14 -28 -44 q12 4 28 -4 z" % (f(cx), f(cy - 26))
    out = [s.shaded(path(d), GRASS, (cx, cy, 28, 26), lw=4.5)]
    out.append(stroke("M%s %s l8 8 l14 -16" % (f(cx - 11), f(cy)), PAPER, 6, lw=3))
    return "".join(out)


def _heart(s, cx, cy):
    d = "M%s %s c-26 -18 -30 -40 -12 -44 c8 -2 12 4 12 8 c0 -4 4 -10 12 -8 c18 4 14 26 -12 44 z" % (f(cx), f(cy + 20))
    return s.shaded(path(d), RED, (cx, cy, 26, 24), lw=4.5)


ICONS = {"rateit": _star, "support": _envelope, "web": _globe, "legal": _shield, "credits": _heart}
COLOURS = {"rateit": SUN, "support": SKY, "web": GRASS, "legal": CREAM, "credits": BLUSH}


def row_button(s, name):
    """A wide pill with the action's pictogram on a paper disc at its left; the label is text of
    the layout on top of it, in the reader's language."""
    col = COLOURS[name]
    r = ROW_H / 2 - 8
    out = [fill(rrect(6, 12, ROW_W - 12, ROW_H - 14, r), dark(col, 0.35))]
    out.append(s.shaded(rrect(6, 6, ROW_W - 12, ROW_H - 14, r), col, (ROW_W / 2, ROW_H / 2, ROW_W / 2 - 6, r), lw=5.5))
    out.append(s.shaded(circle(52, 49, 36), PAPER, (52, 49, 36, 36), lw=4.5))
    out.append(ICONS[name](s, 52, 49))
    return "".join(out)


def guide_frame(s, w, h):
    """A frame around the guide's window; its middle stays open."""
    return ('<rect x="8" y="8" width="%s" height="%s" rx="30" fill="none" stroke="%s" stroke-width="16"/>'
            '<rect x="8" y="8" width="%s" height="%s" rx="30" fill="none" stroke="%s" stroke-width="5"/>'
            % (f(w - 16), f(h - 16), PLUM, f(w - 16), f(h - 16), INK))


def wrap(text, size, width):
    """Lines of at most `width` units at DejaVu Sans `size` (advance estimated at 0.56 em)."""
    per_line = max(10, int(width / (size * 0.56)))
    lines, line = [], ""
    for word in text.split(" "):
        if line and len(line) + 1 + len(word) > per_line:
            lines.append(line)
            line = word
        else:
            line = (line + " " + word).strip()
    if line:
        lines.append(line)
    return lines


GUIDE = [
    ("title", "A guide for parents"),
    ("p", "Nolu and Tovik is a small library of picture books and learning games for children of "
          "about 3 to 7. Nothing in it needs reading: every story is read aloud and every game shows "
          "what to do with a moving hand and a friendly voice."),
    ("h", "The tale", "star"),
    ("p", "Nolu and the Little Star is an illustrated story in eight scenes. Choose \"Read to me\" and "
          "the narrator reads each page; choose \"I read\" to read it yourself or together. Tap the "
          "characters and things on every page: they move, talk and make sounds."),
    ("h", "Nolu's Games", "numbers"),
    ("p", "Counting with the abacus, first sums, jigsaw pictures, shapes that fill their gaps, "
          "mirror pictures and silhouettes. They train number sense, shapes, attention and the "
          "fine movements of the fingers."),
    ("h", "Tovik's Games", "shapes"),
    ("p", "Finding a place on a grid, sorting things into containers, spotting differences, "
          "square puzzles, memory cards and buckets to fill. Each game has three levels: easy, "
          "medium and hard."),
    ("h", "Playing together", "heart"),
    ("p", "Short visits work best: one story or a few rounds of a game. Talk about what happens "
          "on the page, ask what comes next, and let your child tap and find out. Praise the "
          "trying, not only the winning."),
    ("h", "Sound and languages", "globe"),
    ("p", "The music and the voice can be switched off on the book's screens. The globe button of "
          "the main menu chooses one of six languages: English, Spanish, Portuguese, Italian, "
          "German and Russian."),
    ("h", "Privacy", "shield"),
    ("p", "The app shows no adverts, asks for no personal data and keeps your child's progress on "
          "this device only. The links of this page (store, mail and web) open only after a "
          "grown-ups' check."),
]


def _heading_icon(s, name, cx, cy):
    if name == "star":
        return th.star(s, cx, cy, 22)
    if name == "heart":
        return _heart(s, cx, cy + 2)
    if name == "globe":
        return _globe(s, cx, cy)
    if name == "shield":
        return _shield(s, cx, cy)
    fills = {"numbers": ORANGE, "shapes": TEAL, "board": PLUM}
    return s.shaded(circle(cx, cy, 20), fills[name], (cx, cy, 20, 20), lw=4)


def guide(s):
    out = ['<rect width="%d" height="%d" fill="%s"/>' % (GUIDE_W, GUIDE_H, PAPER)]
    # A friendly head: Nolu and Tovik over a soft hill.
    out.append('<rect x="0" y="0" width="%d" height="250" fill="%s"/>' % (GUIDE_W, s.vgrad([(0, light(SKY, 0.2)), (1, SKY)])))
    out.append(fill(path("M0 205 Q%d 150 %d 205 L%d 250 L0 250 Z" % (GUIDE_W / 2, GUIDE_W, GUIDE_W)), GRASS))
    out.append(ch.nolu(s, 280, 244, 0.42, ch.NOLU_POSES["wave"]))
    out.append(ch.tovik(s, 420, 242, 0.4, ch.TOVIK_POSES["happy"]))
    y = 310
    width = GUIDE_RIGHT - GUIDE_LEFT
    for block in GUIDE:
        kind, text = block[0], block[1]
        if kind == "title":
            out.append('<text x="%s" y="%s" %s font-weight="bold" font-size="40" text-anchor="middle" fill="%s">%s</text>'
                       % (f((GUIDE_LEFT + GUIDE_RIGHT) / 2), f(y), FONT, PLUM, escape(text)))
            y += 54
        elif kind == "h":
            y += 18
            out.append(_heading_icon(s, block[2], GUIDE_LEFT + 20, y - 10))
            out.append('<text x="%s" y="%s" %s font-weight="bold" font-size="29" fill="%s">%s</text>'
                       % (f(GUIDE_LEFT + 54), f(y), FONT, PLUM, escape(text)))
            y += 40
        else:
            for line in wrap(text, 20, width):
                out.append('<text x="%s" y="%s" %s font-size="20" fill="%s">%s</text>'
                           % (f(GUIDE_LEFT), f(y), FONT, INK, escape(line)))
                y += 28
            y += 8
    assert y < GUIDE_H - 40, "the guide runs past its picture: %d" % y
    out.append('<text x="%s" y="%s" %s font-size="19" text-anchor="middle" fill="%s">Quillbrook · www.quillbrook.example</text>'
               % (f((GUIDE_LEFT + GUIDE_RIGHT) / 2), f(GUIDE_H - 40), FONT, dark(PLUM, 0.1)))
    return "".join(out)


def register(simple):
    for d in range(1, 10):
        simple("gate-key%d" % d, KEY, KEY, [GATE + "button%d.png" % d], (lambda n: lambda s: s.add(key(s, n)))(d))
    simple("gate-slot", SLOT, SLOT, [GATE + "slot.png"], lambda s: s.add(slot(s)))
    simple("gate-panel", 820, 720, [GATE + "panel.png"], lambda s: s.add(mn.panel(s, 820, 720)))
    simple("gate-close", 110, 110, [GATE + "closebutton.png"], lambda s: s.add(th.button(s, "close", 110)))
    simple("area-home", 120, 120, [AREA + "homebutton.png"], lambda s: s.add(th.button(s, "home", 120)))
    for name in ICONS:
        simple("area-" + name, ROW_W, ROW_H, [AREA + name + "button.png"], (lambda n: lambda s: s.add(row_button(s, n)))(name))
    simple("area-guideframe", 662, 621, [AREA + "guideframe.png"], lambda s: s.add(guide_frame(s, 662, 621)))
    simple("area-guide", GUIDE_W, GUIDE_H, [AREA + "educationalguide.jpg"], lambda s: s.add(guide(s)))
