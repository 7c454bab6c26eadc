"""Nolu, Tovik and the butterfly, drawn from a pose record so that every
picture and every animation frame share the same proportions and colours."""
from lib import *

NOLU_W, NOLU_H, NOLU_OX, NOLU_OY = 260, 280, 130, 184
TOVIK_W, TOVIK_H, TOVIK_OX, TOVIK_OY = 280, 300, 120, 200

MOUTH = "#8A3A55"
TONGUE = "#F2838F"
SCARF = GRASS


def _eye(s, ex, ey, rx, ry, open_=1.0, look=0.0, happy=False):
    if happy:
        return ink("M%s %s Q%s %s %s %s" % (f(ex - rx), f(ey + 3), f(ex), f(ey - ry * 0.9), f(ex + rx), f(ey + 3)), 5.5)
    if open_ < 0.25:
        return ink("M%s %s Q%s %s %s %s" % (f(ex - rx), f(ey), f(ex), f(ey + 5), f(ex + rx), f(ey)), 5)
    h = ry * open_
    out = fill(ellipse(ex + look, ey, rx, h), INK)
    if open_ > 0.5:
        out += fill(circle(ex + look + rx * 0.35, ey - h * 0.4, rx * 0.38), "#FFFFFF")
        out += fill(circle(ex + look - rx * 0.35, ey + h * 0.38, rx * 0.17), "#FFFFFF")
    return out


def _limb(s, x, y, rx, ry, angle, color, px=None, py=None):
    """A rounded limb hanging from (x, y), turned `angle` degrees about that point."""
    el = ellipse(x, y + ry * 0.8, rx, ry)
    return '<g transform="rotate(%s %s %s)">%s</g>' % (f(angle), f(x), f(y), s.shaded(el, color, (x, y + ry * 0.8, rx, ry)))


def nolu(s, x, y, scale=1.0, pose=None):
    """Nolu standing with the feet on (x, y + 78 * scale)."""
    p = dict(dy=0, sy=1.0, eyes=1.0, happy=False, mouth="smile", arm_l=15, arm_r=15,
             feet=(0, 0, 0, 0), tail=0, look=0, facing=1, shadow=True)
    p.update(pose or {})
    g = ['<g transform="translate(%s %s) scale(%s %s)">' % (f(x), f(y), fk(scale * p["facing"]), fk(scale))]
    if p["shadow"]:
        k = max(0.45, 1 - abs(p["dy"]) / 90.0)
        g.append(fill(ellipse(0, 80, 62 * k, 9 * k), INK, 0.16))
    g.append('<g transform="translate(0 %s)">' % f(p["dy"]))
    # tail behind the body
    g.append('<g transform="rotate(%s 58 30)">' % f(p["tail"]))
    g.append(stroke("M52 34 C88 44 112 16 100 -6 C92 -20 72 -14 76 0 C79 9 90 6 90 -1", TEAL, 14))
    g.append('</g>')
    # feet
    lx, ly, rx_, ry_ = p["feet"]
    for fx, lift in ((-30 + lx, ly), (30 + rx_, ry_)):
        g.append(s.shaded(ellipse(fx, 66 - lift, 24, 14), dark(TEAL, 0.12), (fx, 66 - lift, 24, 14)))
    # ears behind the head
    for sx in (-1, 1):
        e = ellipse(38 * sx, -56, 17, 24, 22 * sx)
        g.append(s.shaded(e, TEAL, (38 * sx, -56, 17, 24)))
        g.append(fill(ellipse(38 * sx, -58, 8, 13, 22 * sx), BLUSH, 0.9))
    g.append('<g transform="scale(1 %s)">' % f(p["sy"]))
    g.append(s.shaded(ellipse(0, 0, 74, 69), TEAL, (0, 0, 74, 69)))
    g.append(fill(ellipse(0, 26, 45, 37), CREAM))
    g.append(fill(ellipse(-12, 14, 18, 9), "#FFFFFF", 0.45))
    # face
    for sx in (-1, 1):
        g.append(_eye(s, 25 * sx, -14, 12.5, 16, p["eyes"], p["look"], p["happy"]))
        g.append(fill(ellipse(46 * sx, 8, 10, 6), BLUSH, 0.75))
    if p["mouth"] == "open":
        g.append('<path d="M-13 8 Q0 34 13 8 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (MOUTH, INK))
        g.append(fill(ellipse(0, 19, 6, 3.5), TONGUE))
    else:
        g.append(ink("M-10 9 Q0 18 10 9", 4.5))
    g.append('</g>')
    # arms in front
    g.append(_limb(s, -62, 8, 12, 21, p["arm_l"], TEAL))
    g.append(_limb(s, 62, 8, 12, 21, -p["arm_r"], TEAL))
    g.append('</g></g>')
    return "".join(g)


def tovik(s, x, y, scale=1.0, pose=None):
    """Tovik standing with the feet on (x, y + 82 * scale)."""
    p = dict(dy=0, eyes=1.0, happy=False, mouth="smile", arm_l=10, arm_r=10,
             feet=(0, 0, 0, 0), tail=0, look=0, facing=1, shadow=True, tilt=0)
    p.update(pose or {})
    g = ['<g transform="translate(%s %s) scale(%s %s)">' % (f(x), f(y), fk(scale * p["facing"]), fk(scale))]
    if p["shadow"]:
        k = max(0.45, 1 - abs(p["dy"]) / 90.0)
        g.append(fill(ellipse(5, 84, 70 * k, 9 * k), INK, 0.16))
    g.append('<g transform="translate(0 %s)">' % f(p["dy"]))
    # bushy tail with a white tip
    tail = path("M26 58 C72 74 118 42 110 -4 C104 -38 78 -44 70 -20 C66 6 56 36 24 40 Z")
    cid = s.uid("t")
    s.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, tail))
    g.append('<g transform="rotate(%s 28 50)">' % f(p["tail"]))
    g.append(fill(tail, ORANGE))
    g.append('<g clip-path="url(#%s)">' % cid)
    g.append(fill(ellipse(40, 62, 60, 18), dark(ORANGE, 0.15)))
    g.append(fill(circle(94, -22, 30), "#FFFFFF"))
    g.append('</g>')
    g.append(tail.replace("/>", ' fill="none" stroke="%s" stroke-width="%d" stroke-linejoin="round"/>' % (INK, LINE)))
    g.append('</g>')
    # feet and body
    lx, ly, rx_, ry_ = p["feet"]
    for fx, lift in ((-20 + lx, ly), (20 + rx_, ry_)):
        g.append(s.shaded(ellipse(fx, 72 - lift, 19, 12), dark(ORANGE, 0.12), (fx, 72 - lift, 19, 12)))
    g.append(s.shaded(ellipse(0, 34, 40, 40), ORANGE, (0, 34, 40, 40)))
    g.append(fill(ellipse(0, 42, 24, 26), "#FFFFFF"))
    g.append('<g transform="rotate(%s 0 10)">' % f(p["tilt"]))
    # ears
    for sx in (-1, 1):
        ear = path("M%s -58 Q%s -106 %s -114 Q%s -100 %s -80 Z" % (f(-50 * sx), f(-54 * sx), f(-38 * sx), f(-22 * sx), f(-8 * sx)))
        g.append(s.shaded(ear, ORANGE, (-34 * sx, -88, 20, 28)))
        g.append(fill(path("M%s -68 Q%s -98 %s -102 Q%s -92 %s -80 Z" % (f(-42 * sx), f(-44 * sx), f(-37 * sx), f(-27 * sx), f(-20 * sx))), CREAM))
    # head
    head = ellipse(0, -42, 56, 48)
    cid2 = s.uid("h")
    s.defs.append('<clipPath id="%s">%s</clipPath>' % (cid2, head))
    g.append(s.shaded(head, ORANGE, (0, -42, 56, 48), outline=False))
    g.append('<g clip-path="url(#%s)">' % cid2)
    g.append(fill(path("M-60 -30 Q-30 -38 0 -24 Q30 -38 60 -30 L60 10 L-60 10 Z"), "#FFFFFF"))
    g.append('</g>')
    g.append(head.replace("/>", ' fill="none" stroke="%s" stroke-width="%d"/>' % (INK, LINE)))
    for sx in (-1, 1):
        g.append(_eye(s, 21 * sx, -50, 10, 13, p["eyes"], p["look"], p["happy"]))
        g.append(fill(ellipse(38 * sx, -28, 8, 5), BLUSH, 0.7))
    g.append(fill(ellipse(0, -30, 8, 5.5), INK))
    if p["mouth"] == "open":
        g.append('<path d="M-10 -20 Q0 0 10 -20 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (MOUTH, INK))
    else:
        g.append(ink("M-9 -20 Q-4.5 -14 0 -20 Q4.5 -14 9 -20", 4))
    g.append('</g>')
    # scarf: a band round the neck and a loose end
    g.append(stroke("M16 4 Q24 22 30 36", SCARF, 15))
    g.append(s.shaded(rrect(-36, -6, 72, 18, 9), SCARF, (0, 3, 36, 9)))
    g.append(fill(rrect(-12, -2, 6, 10, 3), DEEP_GRASS))
    g.append(fill(rrect(10, -2, 6, 10, 3), DEEP_GRASS))
    # arms
    g.append(_limb(s, -34, 22, 10, 18, p["arm_l"], ORANGE))
    g.append(_limb(s, 34, 22, 10, 18, -p["arm_r"], ORANGE))
    g.append('</g></g>')
    return "".join(g)


BUTTERFLY_W, BUTTERFLY_H = 140, 120


def butterfly(s, x, y, scale=1.0, open_=1.0, color=PLUM):
    """Wings seen from above; `open_` narrows them to show the flap."""
    g = ['<g transform="translate(%s %s) scale(%s)">' % (f(x), f(y), fk(scale))]
    for sx in (-1, 1):
        g.append('<g transform="scale(%s 1)">' % fk(sx * max(0.08, open_)))
        g.append(s.shaded(path("M2 -4 C20 -52 66 -50 58 -18 C54 0 30 4 2 2 Z"), color, (30, -22, 28, 24)))
        g.append(s.shaded(path("M2 4 C28 6 50 16 42 38 C34 52 10 40 2 12 Z"), light(color, 0.2), (22, 22, 20, 18)))
        g.append(fill(circle(36, -24, 8), SUN))
        g.append('</g>')
    g.append(s.shaded(ellipse(0, 2, 6, 26), INK, (0, 2, 6, 26), outline=False))
    g.append(ink("M-2 -22 Q-8 -38 -16 -42", 3) + ink("M2 -22 Q8 -38 16 -42", 3))
    g.append(fill(circle(-16, -42, 3.5), INK) + fill(circle(16, -42, 3.5), INK))
    g.append('</g>')
    return "".join(g)


# poses ---------------------------------------------------------------------
NOLU_POSES = {
    "idle": {},
    "happy": dict(dy=-34, happy=True, mouth="open", arm_l=150, arm_r=150, sy=1.04, feet=(-6, 6, 6, 6)),
    "wave": dict(arm_r=155, mouth="open", look=2),
    "sad": dict(eyes=0.8, mouth="smile", arm_l=5, arm_r=5, look=-2),
}
TOVIK_POSES = {
    "idle": {},
    "happy": dict(dy=-34, happy=True, mouth="open", arm_l=150, arm_r=150, tail=-14, feet=(-5, 6, 5, 6)),
    "wave": dict(arm_r=160, mouth="open", tail=-8, tilt=-6),
}


def nolu_walk(i, n):
    import math
    a = 2 * math.pi * i / n
    return dict(dy=-abs(math.sin(a)) * 6, feet=(10 * math.sin(a), max(0, 10 * math.sin(a)),
                                                 -10 * math.sin(a), max(0, -10 * math.sin(a))),
                arm_l=15 + 18 * math.sin(a), arm_r=15 - 18 * math.sin(a), tail=6 * math.sin(a), look=3)


def nolu_blink(i, n):
    return dict(eyes=[1.0, 0.6, 0.1, 0.1, 0.6, 1.0, 1.0, 1.0][i % 8])


def tovik_wag(i, n):
    import math
    return dict(tail=-16 * math.sin(2 * math.pi * i / n))


def nolu_jump(i, n):
    import math
    t = i / float(n - 1)
    h = math.sin(math.pi * t)
    return dict(dy=-44 * h, happy=h > 0.3, mouth="open" if h > 0.3 else "smile",
                arm_l=15 + 130 * h, arm_r=15 + 130 * h, sy=1 + 0.05 * h - (0.08 if i in (0, n - 1) else 0))
