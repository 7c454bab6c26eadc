"""The tale's controls over every book scene: the navigation buttons, the
options bar behind the thumbnail strip, and the scroll text's line and knob.
Same family as the other buttons: a shaded disc with one paper pictogram."""
from lib import *  # noqa: F401,F403
import things as th

NAV_SIZE = 120
BAR_W, BAR_H = 1116, 310


def _shape(d, fill_=PAPER):
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="4.5" stroke-linejoin="round" '
            'stroke-linecap="round"/>' % (d, fill_, INK))


def _book(x, y, k):
    """An open book: two pages meeting at a spine."""
    left = "M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(x), f(y - k * .45), f(x - k * .35), f(y - k * .62), f(x - k * .75), f(y - k * .5),
        f(x - k * .75), f(y + k * .45), f(x - k * .35), f(y + k * .33), f(x), f(y + k * .55))
    right = "M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(x), f(y - k * .45), f(x + k * .35), f(y - k * .62), f(x + k * .75), f(y - k * .5),
        f(x + k * .75), f(y + k * .45), f(x + k * .35), f(y + k * .33), f(x), f(y + k * .55))
    lines = "".join('<path d="M%s %s L%s %s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
        f(x + sgn * k * .2), f(y - k * .25 + i * k * .22), f(x + sgn * k * .55), f(y - k * .3 + i * k * .22), light(PLUM, 0.2))
        for sgn in (-1, 1) for i in range(3))
    return _shape(left) + _shape(right) + lines


def _grid(x, y, k):
    """Four small pictures: the thumbnails of the scenes."""
    s = k * .5
    out = []
    for dx in (-1, 1):
        for dy in (-1, 1):
            cx, cy = x + dx * k * .33, y + dy * k * .33
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="4.5" '
                       'stroke-linejoin="round"/>' % (f(cx - s / 2), f(cy - s / 2), f(s), f(s), f(s * .22), PAPER, INK))
    return "".join(out)


NAV = {  # file name: (disc colour, pictogram)
    "previous": (ORANGE, lambda x, y, k: th._icon("back", (x, y), k)),
    "next": (ORANGE, lambda x, y, k: th._icon("next", (x, y), k)),
    "cover": (PLUM, _book),
    "back": (RED, lambda x, y, k: th._icon("back", (x, y), k)),
    "options": ("#5DBB63", _grid),
}


def nav_button(s, name, size=NAV_SIZE):
    col, icon = NAV[name]
    c = size / 2
    r = c - 6
    out = [fill(circle(c, c + 4, r), dark(col, 0.35))]
    out.append(s.shaded(circle(c, c - 2, r), col, (c, c, r, r), lw=5.5))
    out.append(fill(ellipse(c - r * 0.25, c - r * 0.55, r * 0.45, r * 0.18), "#FFFFFF", 0.3))
    out.append(icon(c, c, r * 0.72))
    return "".join(out)


def options_bar(s, w=BAR_W, h=BAR_H):
    """A paper tray hanging from the top edge: square top, round bottom corners; the strip
    of thumbnails lies in its lower 210 units."""
    r = 40
    d = "M0 -10 L%s -10 L%s %s Q%s %s %s %s L%s %s Q0 %s 0 %s Z" % (
        f(w - 8), f(w - 8), f(h - 8 - r), f(w - 8), f(h - 8), f(w - 8 - r), f(h - 8), f(r), f(h - 8), f(h - 8), f(h - 8 - r))
    out = ['<path d="%s" transform="translate(0 6)" fill="%s" opacity="0.35"/>' % (d, INK)]
    out.append('<path d="%s" fill="%s" fill-opacity="0.94" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (d, PAPER, INK))
    # the well of the strip, a little darker
    out.append('<rect x="14" y="96" width="%s" height="196" rx="26" fill="%s" opacity="0.55"/>' % (f(w - 36), light(PLUM, 0.62)))
    return "".join(out)


def scroll_line(s, w=5, h=164):
    return '<rect x="0" y="0" width="%d" height="%d" rx="2.5" fill="%s" opacity="0.55"/>' % (w, h, PLUM)


def scroll_knob(s, w=11, h=38):
    return ('<rect x="1" y="1" width="%d" height="%d" rx="4.5" fill="%s" stroke="%s" stroke-width="2"/>'
            % (w - 2, h - 2, PLUM, INK))
