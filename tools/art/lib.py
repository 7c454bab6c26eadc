"""Small SVG toolkit shared by the picture generators.

Every picture is flat shapes with a dark rounded outline and one lighter and
one darker tone per colour, so helpers here take a base colour and derive the
tones instead of every drawing picking its own.
"""
import math
import random

INK = "#3B2F4A"          # outline colour, never pure black
LINE = 5                 # outline width in design units

SKY = "#8FD3F4"
CLOUD = "#FFFFFF"
GRASS = "#7BC96F"
DEEP_GRASS = "#4E9F5A"
EARTH = "#C98E5B"
SUN = "#FFD166"
RED = "#EF6F6C"
ORANGE = "#F7A35C"
PLUM = "#8E6CC9"
NIGHT = "#2E3A6B"
PAPER = "#FFF6E5"
TEAL = "#4FB3BF"
CREAM = "#FFEBC8"
BLUSH = "#F59AA0"
WATER = "#5FB8E6"


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(v):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(x)))) for x in v)


def mix(a, b, t):
    """Colour t of the way from a to b."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def light(c, t=0.28):
    return mix(c, "#FFFFFF", t)


def dark(c, t=0.22):
    return mix(c, INK, t)


def f(v):
    """Compact number for SVG text."""
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


def fk(v):
    """A scale factor for SVG text: precise enough that a scaled drawing still meets its edges."""
    s = ("%.5f" % v).rstrip("0")
    return s[:-1] if s.endswith(".") else s


class Svg:
    """Collects defs and body fragments of one picture."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, p="i"):
        self._n += 1
        return "%s%d" % (p, self._n)

    def add(self, frag):
        self.body.append(frag)

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "".join(self.defs), "\n".join(self.body)))

    # gradients -----------------------------------------------------------
    def vgrad(self, stops):
        gid = self.uid("g")
        s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                    % (f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "")
                    for o, c, a in [(x + (None,))[:3] for x in stops])
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (gid, s))
        return "url(#%s)" % gid

    def rgrad(self, stops):
        gid = self.uid("r")
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                    for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">%s</radialGradient>' % (gid, s))
        return "url(#%s)" % gid

    # shaded shapes -------------------------------------------------------
    def shaded(self, shape, fill, box, outline=True, lw=LINE, shade=True):
        """Draws `shape` (an SVG element without fill/stroke) filled with `fill`,
        a darker crescent low and a lighter patch high inside it, then its outline.
        `box` = (cx, cy, rx, ry) roughly bounding the shape, for placing the tones."""
        cx, cy, rx, ry = box
        out = ['<g>', shape.replace("/>", ' fill="%s"/>' % fill, 1)]
        if shade:
            cid = self.uid("c")
            self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
            out.append('<g clip-path="url(#%s)">' % cid)
            out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>'
                       % (f(cx), f(cy + ry * 1.05), f(rx * 1.3), f(ry * 0.55), dark(fill, 0.16)))
            out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.75"/>'
                       % (f(cx - rx * 0.3), f(cy - ry * 0.55), f(rx * 0.45), f(ry * 0.28), light(fill, 0.35)))
            out.append('</g>')
        if outline:
            out.append(shape.replace("/>", ' fill="none" stroke="%s" stroke-width="%s" '
                                     'stroke-linejoin="round" stroke-linecap="round"/>' % (INK, f(lw)), 1))
        out.append('</g>')
        return "".join(out)


def stroke(d, color, width, lw=LINE, cap="round"):
    """A thick coloured line with the outline around it (ink stroke under the colour)."""
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"/>'
            % (d, INK, f(width + 2 * lw), cap, d, color, f(width), cap))


def ink(d, width=LINE, fill="none"):
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, fill, INK, f(width)))


def ellipse(cx, cy, rx, ry, rot=0):
    t = (' transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy))) if rot else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry), t)


def circle(cx, cy, r):
    return '<circle cx="%s" cy="%s" r="%s"/>' % (f(cx), f(cy), f(r))


def rrect(x, y, w, h, r):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>' % (f(x), f(y), f(w), f(h), f(r))


def path(d):
    return '<path d="%s"/>' % d


def fill(el, color, opacity=None):
    o = (' opacity="%s"' % f(opacity)) if opacity is not None else ""
    return el.replace("/>", ' fill="%s"%s/>' % (color, o), 1)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def poly_d(pts, close=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return d + (" Z" if close else "")


def smooth_d(pts, close=True):
    """Closed Catmull-Rom curve through points, as cubic Beziers: soft blobby outlines."""
    n = len(pts)
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    rng = range(n if close else n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + (" Z" if close else "")


def ridge_d(x0, x1, base, amp, n, rng, bottom):
    """A soft rolling ridge from x0 to x1 around height `base`, filled down to `bottom`."""
    pts = []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        y = base - amp * (rng.uniform(0.55, 1.0) if i % 2 else rng.uniform(0.0, 0.25))
        pts.append((x, y))
    d = "M%s %s L%s %s" % (f(x0), f(bottom), f(x0), f(pts[0][1]))
    for a, b in zip(pts, pts[1:]):
        mx = (a[0] + b[0]) / 2
        d += " C%s %s %s %s %s %s" % (f(mx), f(a[1]), f(mx), f(b[1]), f(b[0]), f(b[1]))
    d += " L%s %s Z" % (f(x1), f(bottom))
    return d


def wave_top_d(x0, x1, y, amp, step, bottom, rng=None):
    """Grass-like band whose top edge is a row of soft bumps."""
    d = "M%s %s L%s %s" % (f(x0), f(bottom), f(x0), f(y))
    x = x0
    while x < x1:
        a = amp * (rng.uniform(0.6, 1.3) if rng else 1)
        d += " Q%s %s %s %s" % (f(x + step / 2), f(y - a), f(x + step), f(y))
        x += step
    d += " L%s %s Z" % (f(x), f(bottom))
    return d


def R(seed):
    return random.Random(seed)
