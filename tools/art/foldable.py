"""The two icons of the foldable text: a folded note and an open one (115 x 115),
under common/ of the app's resources."""
from lib import *  # noqa: F401,F403


def note_icon(opened):
    def draw(s, size=115):
        c = size / 2
        col = SUN if opened else PLUM
        s.add(fill(circle(c, c + 4, c - 8), dark(col, 0.35)))
        s.add(s.shaded(circle(c, c - 2, c - 8), col, (c, c, c - 8, c - 8), lw=5))
        # a page with lines; folded, its corner turned down
        x0, y0, w, h = c - 22, c - 28, 44, 52
        if opened:
            s.add(s.shaded(rrect(x0, y0, w, h, 6), PAPER, (c, c, w / 2, h / 2), lw=4, shade=False))
            for i in range(4):
                s.add(stroke("M %s %s h %s" % (f(x0 + 8), f(y0 + 12 + i * 10), f(w - 16)), INK, 3.5, lw=0))
        else:
            d = "M %s %s h %s l 14 14 v %s h %s Z" % (f(x0), f(y0), f(w - 14), f(h - 14), f(-w))
            s.add(s.shaded('<path d="%s"/>' % d, PAPER, (c, c, w / 2, h / 2), lw=4, shade=False))
            s.add(ink("M %s %s v 14 h 14" % (f(x0 + w - 14), f(y0)), 4))
            for i in range(3):
                s.add(stroke("M %s %s h %s" % (f(x0 + 8), f(y0 + 22 + i * 10), f(w - 16)), INK, 3.5, lw=0))
    return draw


def register(simple):
    simple("foldable-folded", 115, 115, ["common/foldedtexticon.png"], note_icon(False))
    simple("foldable-unfolded", 115, 115, ["common/unfoldedtexticon.png"], note_icon(True))
