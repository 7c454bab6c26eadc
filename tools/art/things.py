"""Props and interface pieces: sun, clouds, kite, balloon, stars, flowers,
lantern and its glow, the lightning bolt and flash, and the round buttons."""
import math
from lib import *


def sun(s, cx, cy, r):
    out = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        x0, y0 = cx + (r + 14) * math.cos(a), cy + (r + 14) * math.sin(a)
        x1, y1 = cx + (r + 44) * math.cos(a), cy + (r + 44) * math.sin(a)
        out.append(stroke("M%s %s L%s %s" % (f(x0), f(y0), f(x1), f(y1)), SUN, 12))
    out.append(s.shaded(circle(cx, cy, r), SUN, (cx, cy, r, r)))
    out.append(fill(ellipse(cx - r * 0.35, cy - r * 0.05, r * 0.1, r * 0.13), INK) + fill(ellipse(cx + r * 0.35, cy - r * 0.05, r * 0.1, r * 0.13), INK))
    out.append(fill(ellipse(cx - r * 0.58, cy + r * 0.22, r * 0.14, r * 0.09), ORANGE, 0.8) + fill(ellipse(cx + r * 0.58, cy + r * 0.22, r * 0.14, r * 0.09), ORANGE, 0.8))
    out.append(ink("M%s %s Q%s %s %s %s" % (f(cx - r * 0.25), f(cy + r * 0.25), f(cx), f(cy + r * 0.48), f(cx + r * 0.25), f(cy + r * 0.25)), 5))
    return "".join(out)


def _arc_points(x1, y1, x2, y2, r, sweep, n=48):
    """Points along an SVG arc of radius r (x-axis rotation 0, small arc) from (x1, y1) to
    (x2, y2), found as the SVG renderer does (centre parameterisation)."""
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    lam = (dx * dx + dy * dy) / (r * r)
    if lam > 1:
        r *= math.sqrt(lam)
    num = r * r - dx * dx - dy * dy
    den = dx * dx + dy * dy
    coef = math.sqrt(max(0.0, num / den)) if den else 0.0
    if sweep == 0:  # large-arc flag 0: the sign flips with the sweep
        coef = -coef
    cxp, cyp = coef * dy, -coef * dx
    cx, cy = cxp + (x1 + x2) / 2, cyp + (y1 + y2) / 2
    t1 = math.atan2((dy - cyp) / r, (dx - cxp) / r)
    t2 = math.atan2((-dy - cyp) / r, (-dx - cxp) / r)
    dt = t2 - t1
    if sweep and dt < 0:
        dt += 2 * math.pi
    if not sweep and dt > 0:
        dt -= 2 * math.pi
    return [(cx + r * math.cos(t1 + dt * i / n), cy + r * math.sin(t1 + dt * i / n)) for i in range(n + 1)]


def cloud_path(cx, cy, w, h, bumps):
    """The cloud's outline and the box its drawing really covers: the bumps' arcs bulge past
    the nominal w x h, to the sides and below."""
    x0, x1, yb = cx - w / 2, cx + w / 2, cy + h / 2
    xs = [x0] + [x0 + w * b[0] for b in bumps] + [x1]
    ys = [yb] + [yb - h * b[1] for b in bumps] + [yb]
    d = "M%s %s" % (f(xs[0]), f(ys[0]))
    pts = []
    for i in range(len(xs) - 1):
        r = math.hypot(xs[i + 1] - xs[i], ys[i + 1] - ys[i]) / 2 * 1.02
        d += " A%s %s 0 0 1 %s %s" % (f(r), f(r), f(xs[i + 1]), f(ys[i + 1]))
        pts += _arc_points(xs[i], ys[i], xs[i + 1], ys[i + 1], r, 1)
    d += " A%s %s 0 0 1 %s %s Z" % (f(w * 2), f(w * 2), f(x0), f(yb))
    pts += _arc_points(x1, yb, x0, yb, w * 2, 1)
    box = (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))
    return d, box


def cloud_shape(s, cx, cy, w, h, bumps, col=CLOUD):
    d, _ = cloud_path(cx, cy, w, h, bumps)
    return s.shaded(path(d), col, (cx, cy, w / 2, h / 2))


def cloud_picture(s, W, H, bumps, col=CLOUD):
    """A whole cloud on a W x H canvas: drawn at its nominal size W - 20 x H - 20, then scaled
    and centred so that its arcs and outline stay inside the canvas."""
    w, h = W - 20, H - 20
    _, (bx0, by0, bx1, by1) = cloud_path(0, 0, w, h, bumps)
    m = LINE / 2 + 2  # the outline's outer half and a little air
    k = min((W - 2 * m) / (bx1 - bx0), (H - 2 * m) / (by1 - by0), 1.0)
    tx = W / 2 - k * (bx0 + bx1) / 2
    ty = H / 2 - k * (by0 + by1) / 2
    return '<g transform="translate(%.3f %.3f) scale(%.5f)">%s</g>' % (tx, ty, k, cloud_shape(s, 0, 0, w, h, bumps, col))


CLOUDS = {
    "cloud1": (300, 150, [(0.3, 0.6), (0.62, 0.85)]),
    "cloud2": (380, 160, [(0.22, 0.5), (0.5, 0.9), (0.78, 0.55)]),
    "cloud3": (220, 110, [(0.45, 0.75)]),
}


def kite(s, cx, cy):
    out = []
    tail = "M%s %s C%s %s %s %s %s %s" % (f(cx), f(cy + 110), f(cx - 40), f(cy + 170), f(cx + 40), f(cy + 210), f(cx), f(cy + 270))
    out.append(ink(tail, 4))
    for t, col in ((0.3, RED), (0.6, SUN), (0.9, PLUM)):
        by = cy + 110 + 160 * t
        bx = cx + 22 * math.sin(t * 6)
        out.append(s.shaded(path("M%s %s L%s %s L%s %s Z" % (f(bx), f(by), f(bx - 22), f(by - 14), f(bx - 22), f(by + 14))), col, (bx - 11, by, 11, 14), lw=3.5, shade=False))
        out.append(s.shaded(path("M%s %s L%s %s L%s %s Z" % (f(bx), f(by), f(bx + 22), f(by - 14), f(bx + 22), f(by + 14))), col, (bx + 11, by, 11, 14), lw=3.5, shade=False))
    quads = [((cx, cy - 120), (cx - 85, cy - 10), (cx, cy)), ((cx, cy - 120), (cx + 85, cy - 10), (cx, cy)),
             ((cx - 85, cy - 10), (cx, cy + 110), (cx, cy)), ((cx + 85, cy - 10), (cx, cy + 110), (cx, cy))]
    for q, col in zip(quads, (RED, SUN, SUN, RED)):
        out.append(fill(path(poly_d(q)), col))
    out.append(ink(poly_d([(cx, cy - 120), (cx + 85, cy - 10), (cx, cy + 110), (cx - 85, cy - 10)]), LINE))
    out.append(ink("M%s %s L%s %s M%s %s L%s %s" % (f(cx), f(cy - 120), f(cx), f(cy + 110), f(cx - 85), f(cy - 10), f(cx + 85), f(cy - 10)), 3.5))
    return "".join(out)


def balloon(s, cx, cy, col=RED):
    out = [ink("M%s %s C%s %s %s %s %s %s" % (f(cx), f(cy + 95), f(cx - 20), f(cy + 140), f(cx + 20), f(cy + 170), f(cx), f(cy + 210)), 3.5)]
    out.append(s.shaded(path("M%s %s L%s %s L%s %s Z" % (f(cx), f(cy + 84), f(cx - 10), f(cy + 98), f(cx + 10), f(cy + 98))), dark(col, 0.1), (cx, cy + 90, 10, 8), lw=3.5, shade=False))
    out.append(s.shaded(path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx), f(cy + 88), f(cx - 90), f(cy + 40), f(cx - 80), f(cy - 90), f(cx), f(cy - 90),
        f(cx + 80), f(cy - 90), f(cx + 90), f(cy + 40), f(cx), f(cy + 88))), col, (cx, cy, 80, 88)))
    out.append(fill(ellipse(cx - 32, cy - 40, 12, 22, 20), "#FFFFFF", 0.7))
    return "".join(out)


def star(s, cx, cy, r, col=SUN, face=False):
    out = [s.shaded(path(smooth_round_star(cx, cy, r)), col, (cx, cy, r * 0.8, r * 0.8))]
    if face:
        out.append(fill(circle(cx - r * 0.2, cy - r * 0.02, r * 0.07), INK) + fill(circle(cx + r * 0.2, cy - r * 0.02, r * 0.07), INK))
        out.append(ink("M%s %s Q%s %s %s %s" % (f(cx - r * 0.12), f(cy + r * 0.14), f(cx), f(cy + r * 0.25), f(cx + r * 0.12), f(cy + r * 0.14)), max(2.5, r * 0.05)))
    return "".join(out)


def smooth_round_star(cx, cy, r):
    pts = star_points(cx, cy, r, r * 0.5)
    # round each point a little: quadratic through the tips
    d = ""
    n = len(pts)
    for i in range(n):
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        p0 = ((a[0] + b[0] * 3) / 4, (a[1] + b[1] * 3) / 4)
        p1 = ((c[0] + b[0] * 3) / 4, (c[1] + b[1] * 3) / 4)
        d += ("M" if i == 0 else " L") + "%s %s Q%s %s %s %s" % (f(p0[0]), f(p0[1]), f(b[0]), f(b[1]), f(p1[0]), f(p1[1]))
    return d + " Z"


def flower(s, cx, cy, r, col):
    out = [stroke("M%s %s L%s %s" % (f(cx), f(cy + r * 0.6), f(cx), f(cy + r * 3)), DEEP_GRASS, 7, lw=3.5)]
    out.append(s.shaded(ellipse(cx + r * 0.6, cy + r * 2.2, r * 0.55, r * 0.25, -30), GRASS, (cx + r * 0.6, cy + r * 2.2, r * 0.5, r * 0.25), lw=3.5))
    for i in range(6):
        a = 2 * math.pi * i / 6
        out.append(s.shaded(circle(cx + r * 0.72 * math.cos(a), cy + r * 0.72 * math.sin(a), r * 0.5), col, (cx, cy, r * 0.5, r * 0.5), lw=4, shade=False))
    out.append(s.shaded(circle(cx, cy, r * 0.45), SUN, (cx, cy, r * 0.45, r * 0.45), lw=4))
    return "".join(out)


def lantern(s, cx, cy):
    out = [ink("M%s %s Q%s %s %s %s" % (f(cx - 26), f(cy - 70), f(cx), f(cy - 110), f(cx + 26), f(cy - 70)), 6)]
    out.append(s.shaded(rrect(cx - 38, cy - 78, 76, 20, 8), PLUM, (cx, cy - 68, 38, 10)))
    out.append(s.shaded(rrect(cx - 44, cy - 60, 88, 110, 30), "#FFE9A8", (cx, cy - 5, 44, 55), shade=False))
    out.append(fill(ellipse(cx, cy - 4, 22, 34), SUN) + fill(ellipse(cx, cy + 4, 10, 16), ORANGE))
    out.append(ink("M%s %s L%s %s M%s %s L%s %s" % (f(cx - 20), f(cy - 58), f(cx - 20), f(cy + 48), f(cx + 20), f(cy - 58), f(cx + 20), f(cy + 48)), 3.5))
    out.append(s.shaded(rrect(cx - 38, cy + 48, 76, 20, 8), PLUM, (cx, cy + 58, 38, 10)))
    return "".join(out)


def glow(s, cx, cy, r, col=SUN):
    return fill(circle(cx, cy, r), s.rgrad([(0, "#FFFFFF", 0.95), (0.25, col, 0.8), (0.6, col, 0.3), (1, col, 0)]))


def bolt(s, cx, cy):
    pts = [(cx + 20, cy - 150), (cx - 50, cy + 10), (cx - 5, cy + 10), (cx - 30, cy + 150), (cx + 55, cy - 30), (cx + 8, cy - 30), (cx + 40, cy - 150)]
    return s.shaded(path(poly_d(pts)), SUN, (cx, cy, 50, 150))


# buttons -------------------------------------------------------------------
ICON = PAPER


def _icon(name, c, k):
    """Pictogram drawn in paper colour with an ink outline, `k` = half size."""
    def shape(d, fill_=ICON):
        return ('<path d="%s" fill="%s" stroke="%s" stroke-width="4.5" stroke-linejoin="round" stroke-linecap="round"/>' % (d, fill_, INK))
    x, y = c
    if name == "home":
        return shape("M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
            f(x - k * .75), f(y - k * .05), f(x), f(y - k * .75), f(x + k * .75), f(y - k * .05), f(x + k * .55), f(y - k * .05),
            f(x + k * .55), f(y + k * .7), f(x - k * .55), f(y + k * .7), f(x - k * .55), f(y - k * .05))) + \
            shape("M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (f(x - k * .18), f(y + k * .7), f(x - k * .18), f(y + k * .25), f(x), f(y + k * .08), f(x + k * .18), f(y + k * .25), f(x + k * .18), f(y + k * .7)), PLUM)
    if name == "play":
        return shape("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
            f(x - k * .4), f(y - k * .6), f(x - k * .4), f(y - k * .78), f(x - k * .22), f(y - k * .68),
            f(x + k * .62), f(y - k * .08), f(x + k * .75), f(y), f(x + k * .62), f(y + k * .08))).replace(" Z", " L%s %s Q%s %s %s %s Z" % (f(x - k * .22), f(y + k * .68), f(x - k * .4), f(y + k * .78), f(x - k * .4), f(y + k * .6)))
    if name in ("next", "back"):
        sgn = 1 if name == "next" else -1
        return shape("M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
            f(x - sgn * k * .6), f(y - k * .2), f(x + sgn * k * .05), f(y - k * .2), f(x + sgn * k * .05), f(y - k * .55),
            f(x + sgn * k * .7), f(y), f(x + sgn * k * .05), f(y + k * .55), f(x + sgn * k * .05), f(y + k * .2), f(x - sgn * k * .6), f(y + k * .2)))
    if name in ("speaker", "speakeroff"):
        sp = shape("M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
            f(x - k * .7), f(y - k * .22), f(x - k * .38), f(y - k * .22), f(x + k * .05), f(y - k * .6),
            f(x + k * .05), f(y + k * .6), f(x - k * .38), f(y + k * .22), f(x - k * .7), f(y + k * .22)))
        if name == "speaker":
            for r in (0.35, 0.62):
                sp += '<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="%s" stroke-width="11" stroke-linecap="round"/>' % (
                    f(x + k * .22), f(y - k * r), f(k * r), f(k * r), f(x + k * .22), f(y + k * r), INK)
                sp += '<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
                    f(x + k * .22), f(y - k * r), f(k * r), f(k * r), f(x + k * .22), f(y + k * r), ICON)
        else:
            sp += stroke("M%s %s L%s %s M%s %s L%s %s" % (f(x + k * .25), f(y - k * .25), f(x + k * .7), f(y + k * .25), f(x + k * .7), f(y - k * .25), f(x + k * .25), f(y + k * .25)), ICON, 8, lw=3)
        return sp
    if name == "close":
        return stroke("M%s %s L%s %s M%s %s L%s %s" % (f(x - k * .45), f(y - k * .45), f(x + k * .45), f(y + k * .45), f(x + k * .45), f(y - k * .45), f(x - k * .45), f(y + k * .45)), ICON, 14, lw=4.5)
    if name == "replay":
        rr = k * 0.5
        ex, ey = x + rr * math.cos(math.radians(200)), y + rr * math.sin(math.radians(200))
        arc = "M%s %s A%s %s 0 1 1 %s %s" % (f(x + k * 0.05), f(y - rr), f(rr), f(rr), f(ex), f(ey))
        return (stroke(arc, ICON, 12, lw=4.5) +
                shape("M%s %s L%s %s L%s %s Z" % (f(x - k * 0.28), f(y - rr), f(x + k * 0.08), f(y - rr - k * 0.26), f(x + k * 0.08), f(y - rr + k * 0.26))))
    return ""


BUTTONS = {  # name: colour of the disc
    "home": PLUM, "play": "#5DBB63", "next": ORANGE, "back": ORANGE,
    "speaker": PLUM, "speakeroff": PLUM, "close": RED, "replay": "#5DBB63",
}


def button(s, name, size=120, pressed=False):
    c = size / 2
    col = BUTTONS[name]
    r = c - 6
    out = [fill(circle(c, c + 4, r), dark(col, 0.35))]
    out.append(s.shaded(circle(c, c - (0 if pressed else 2), r), col, (c, c, r, r), lw=5.5))
    out.append(fill(ellipse(c - r * 0.25, c - r * 0.55, r * 0.45, r * 0.18), "#FFFFFF", 0.3))
    out.append(_icon(name, (c + (r * 0.05 if name == "play" else 0), c), r * 0.72))
    return "".join(out)


def pill(s, w=300, h=110, col="#5DBB63"):
    r = h / 2 - 6
    out = [fill(rrect(6, 10, w - 12, h - 12, r), dark(col, 0.35))]
    out.append(s.shaded(rrect(6, 4, w - 12, h - 12, r), col, (w / 2, h / 2, w / 2 - 6, r), lw=5.5))
    return "".join(out)


def tilted_device(s):
    """The device with arrows either side that means "tilt me", in a 226 by 168 box."""
    s.add(s.shaded(rrect(38, 30, 150, 108, 20), NIGHT, (113, 84, 75, 54)))
    s.add(fill(rrect(52, 42, 122, 84, 10), SKY))
    s.add(fill(rrect(52, 104, 122, 22, 6), GRASS))
    s.add(s.shaded(circle(98, 92, 13), SUN, (98, 92, 13, 13)))
    for sx in (-1, 1):
        cx = 113 + sx * 96
        s.add(stroke("M%s 56 Q%s 84 %s 112" % (f(cx - 8 * sx), f(cx + 6 * sx), f(cx - 8 * sx)), PAPER, 7, lw=3))
        s.add('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
              % (poly_d([(cx - 8 * sx - 9, 104), (cx - 8 * sx + 9, 104), (cx - 8 * sx, 120)]), PAPER, INK))
