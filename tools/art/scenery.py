"""Parallax layers of the tale's places: a far layer (sky and pale hills,
1332 wide, it never scrolls), a middle layer (half-speed: hills, trees,
houses) and a near layer (full speed: grass and foreground). Far layers are
paler and bluer, near ones saturated, so a scene reads at a glance."""
import math
from lib import *

STAGE_W, STAGE_H = 1332, 960

# width of each place in units: 2 pages, the forest 3
PLACES = {
    "meadow": 2664, "forest": 3996, "river": 2664, "village": 2664,
    "sunset": 2664, "cave": 2664, "night": 2664, "home": 2664,
}

SKIES = {
    "day": [(0, "#6EC3EE"), (0.7, SKY), (1, "#E4F6FC")],
    "sunset": [(0, "#7E68B8"), (0.45, "#EF8F8C"), (0.8, ORANGE), (1, SUN)],
    "night": [(0, "#1F2750"), (0.7, NIGHT), (1, "#4D5C96")],
    "storm": [(0, "#4E5573"), (0.7, "#7A809E"), (1, "#A8ADC4")],
}

# per place: sky, tint colour and strength for every scenery colour
LOOK = {
    "meadow": ("day", None, 0), "forest": ("day", None, 0), "river": ("day", None, 0),
    "village": ("day", None, 0), "home": ("day", "#FFD9A0", 0.08),
    "sunset": ("sunset", "#F08A6A", 0.22), "night": ("night", NIGHT, 0.55),
    "cave": ("storm", "#5A6685", 0.38),
}


def mid_width(w):
    return STAGE_W + (w - STAGE_W) // 2


class Painter:
    def __init__(self, s, place):
        self.s, self.place = s, place
        sky, self.tint, self.k = LOOK[place]
        self.sky = sky
        self.horizon = SKIES[sky][-1][1]

    def c(self, col):
        return mix(col, self.tint, self.k) if self.tint else col

    def far(self, col, t=0.55):
        return mix(self.c(col), self.horizon, t)

    # shapes ----------------------------------------------------------------
    def blob(self, cx, cy, r, rng, n=9, wob=0.09, sy=1.0):
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n + rng.uniform(-0.1, 0.1)
            rr = r * (1 + (wob if i % 2 else -wob) * rng.uniform(0.5, 1))
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * sy))
        return path(smooth_d(pts))

    def cloud(self, cx, cy, w, h, rng, col=CLOUD, outline=True, opacity=None):
        x0, x1, yb = cx - w / 2, cx + w / 2, cy + h / 2
        n = rng.randint(3, 4)
        xs = [x0] + sorted(rng.uniform(x0 + w * 0.15, x1 - w * 0.15) for _ in range(n - 1)) + [x1]
        ys = [yb] + [yb - h * rng.uniform(0.45, 0.75) for _ in range(n - 1)] + [yb]
        d = "M%s %s" % (f(xs[0]), f(ys[0]))
        for i in range(n):
            dx, dy = xs[i + 1] - xs[i], ys[i + 1] - ys[i]
            r = math.hypot(dx, dy) / 2 * 1.02
            d += " A%s %s 0 0 1 %s %s" % (f(r), f(r), f(xs[i + 1]), f(ys[i + 1]))
        d += " A%s %s 0 0 1 %s %s Z" % (f(w * 2), f(w * 2), f(x0), f(yb))
        el = path(d)
        if outline:
            return self.s.shaded(el, col, (cx, cy, w / 2, h / 2))
        return fill(el, col, opacity)

    def tree(self, x, ground, h, rng, kind="round", col=GRASS, outline=True, trunk=True):
        s = self.s
        out = []
        tw = h * 0.09
        if trunk:
            out.append(s.shaded(rrect(x - tw, ground - h * 0.55, tw * 2, h * 0.55 + 6, tw), self.c(dark(EARTH, 0.2)),
                                (x, ground - h * 0.27, tw, h * 0.27), outline=outline))
        leaf = self.c(col)
        if kind == "pine":
            for i, (wd, yy) in enumerate(((0.42, 0.45), (0.34, 0.68), (0.24, 0.9))):
                cy = ground - h * yy
                d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                    f(x - h * wd), f(cy + h * 0.12), f(x - h * 0.06), f(cy - h * 0.28), f(x), f(cy - h * 0.3),
                    f(x + h * 0.06), f(cy - h * 0.28), f(x + h * wd), f(cy + h * 0.12),
                    f(x), f(cy + h * 0.2), f(x - h * wd), f(cy + h * 0.12))
                out.append(s.shaded(path(d), leaf, (x, cy, h * wd, h * 0.2), outline=outline))
        else:
            r = h * 0.36
            out.append(s.shaded(self.blob(x, ground - h * 0.66, r, rng, n=13, wob=0.05), leaf,
                                (x, ground - h * 0.66, r, r), outline=outline))
            if outline:
                for _ in range(3):
                    fx, fy = x + rng.uniform(-r * 0.5, r * 0.5), ground - h * 0.66 + rng.uniform(-r * 0.4, r * 0.4)
                    out.append(fill(circle(fx, fy, r * 0.1), light(leaf, 0.3), 0.8))
        return "".join(out)

    def bush(self, x, ground, r, rng, col=DEEP_GRASS, berries=None):
        el = self.blob(x, ground - r * 0.6, r, rng, n=9, wob=0.1, sy=0.7)
        out = self.s.shaded(el, self.c(col), (x, ground - r * 0.6, r, r * 0.7))
        if berries:
            for _ in range(4):
                out += fill(circle(x + rng.uniform(-r * .6, r * .6), ground - r * 0.6 + rng.uniform(-r * .35, r * .2), 6), self.c(berries))
        return out

    def flower(self, x, y, r, col, rng):
        s = self.s
        out = [stroke("M%s %s Q%s %s %s %s" % (f(x), f(y + r * 3.2), f(x + r * 0.5), f(y + r * 1.6), f(x), f(y)),
                      self.c(DEEP_GRASS), 4, lw=2.5)]
        for i in range(5):
            a = 2 * math.pi * i / 5 + rng.uniform(0, 0.3)
            out.append(s.shaded(circle(x + r * 0.75 * math.cos(a), y + r * 0.75 * math.sin(a), r * 0.55),
                                self.c(col), (x, y, r * .5, r * .5), lw=3, shade=False))
        out.append(s.shaded(circle(x, y, r * 0.45), self.c(SUN), (x, y, r * 0.45, r * 0.45), lw=3, shade=False))
        return "".join(out)

    def stone(self, x, ground, r, rng):
        el = self.blob(x, ground - r * 0.45, r, rng, n=7, wob=0.08, sy=0.6)
        return self.s.shaded(el, self.c("#B7B3C8"), (x, ground - r * 0.45, r, r * 0.6))

    def house(self, x, ground, w, h, wall, roof, rng, door=True):
        s = self.s
        out = []
        out.append(s.shaded(rrect(x + w * 0.18, ground - h - h * 0.42, w * 0.14, h * 0.4, 6), self.c(dark(EARTH, 0.1)),
                            (x + w * 0.25, ground - h - h * 0.25, w * 0.07, h * 0.2)))
        out.append(s.shaded(rrect(x - w / 2, ground - h, w, h + 8, 14), self.c(wall), (x, ground - h / 2, w / 2, h / 2)))
        rd = "M%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
            f(x - w * 0.64), f(ground - h + 8), f(x - 12), f(ground - h - h * 0.6),
            f(x), f(ground - h - h * 0.68), f(x + 12), f(ground - h - h * 0.6),
            f(x + w * 0.64), f(ground - h + 8), f(x), f(ground - h + 22), f(x - w * 0.64), f(ground - h + 8))
        out.append(s.shaded(path(rd), self.c(roof), (x, ground - h - h * 0.25, w * 0.6, h * 0.3)))
        lit = self.place in ("night", "cave")
        win = SUN if lit else "#CFEFFF"
        for wx in ((x - w * 0.26,) if door else (x - w * 0.22, x + w * 0.22)):
            out.append(s.shaded(rrect(wx - w * 0.11, ground - h * 0.72, w * 0.22, w * 0.2, 10), win,
                                (wx, ground - h * 0.62, w * 0.11, w * 0.1), shade=not lit))
            out.append(ink("M%s %s L%s %s M%s %s L%s %s" % (f(wx), f(ground - h * 0.72), f(wx), f(ground - h * 0.72 + w * 0.2),
                                                           f(wx - w * 0.11), f(ground - h * 0.72 + w * 0.1), f(wx + w * 0.11), f(ground - h * 0.72 + w * 0.1)), 3.5))
        if door:
            dw, dh = w * 0.24, h * 0.55
            dx = x + w * 0.18
            d = "M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z" % (f(dx - dw / 2), f(ground + 4), f(dx - dw / 2), f(ground - dh + dw / 2),
                                                          f(dw / 2), f(dw / 2), f(dx + dw / 2), f(ground - dh + dw / 2), f(dx + dw / 2), f(ground + 4))
            out.append(s.shaded(path(d), self.c(PLUM), (dx, ground - dh / 2, dw / 2, dh / 2)))
            out.append(fill(circle(dx + dw * 0.25, ground - dh * 0.4, 4.5), SUN))
        return "".join(out)

    def fence(self, x0, x1, ground, h=70):
        out = []
        col = self.c(PAPER)
        out.append(self.s.shaded(rrect(x0, ground - h * 0.7, x1 - x0, 14, 7), col, ((x0 + x1) / 2, ground - h * 0.65, (x1 - x0) / 2, 7), shade=False))
        x = x0 + 10
        while x < x1 - 10:
            out.append(self.s.shaded(path("M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (
                f(x - 10), f(ground + 6), f(x - 10), f(ground - h + 10), f(x), f(ground - h - 6), f(x + 10), f(ground - h + 10),
                f(x + 10), f(ground + 6))), col, (x, ground - h / 2, 10, h / 2)))
            x += 42
        return "".join(out)


# layers ---------------------------------------------------------------------
def far_layer(s, place, ox=0, oy=0):
    p = Painter(s, place)
    rng = R(place + "far")
    out = ['<g transform="translate(%s %s)">' % (f(ox), f(oy))]
    out.append('<rect width="%d" height="%d" fill="%s"/>' % (STAGE_W, STAGE_H, s.vgrad(SKIES[p.sky])))
    if p.sky == "night":
        for _ in range(70):
            x, y, r = rng.uniform(0, STAGE_W), rng.uniform(0, 560), rng.uniform(1.5, 4)
            out.append(fill(circle(x, y, r), "#FFF6C8", rng.uniform(0.5, 1)))
        out.append(fill(circle(1050, 170, 110), "#FFF6C8", 0.12))
        out.append(s.shaded(circle(1050, 170, 72), "#FFF3C4", (1050, 170, 72, 72)))
        for cx, cy, r in ((1030, 150, 12), (1075, 195, 9), (1060, 140, 6)):
            out.append(fill(circle(cx, cy, r), "#EADFAE"))
    elif p.sky == "sunset":
        out.append(fill(circle(760, 640, 260), "#FFE8A0", 0.25))
        out.append(s.shaded(circle(760, 640, 150), SUN, (760, 640, 150, 150), shade=False))
    elif p.sky == "storm":
        for i in range(6):
            out.append(p.cloud(rng.uniform(0, STAGE_W), rng.uniform(60, 330), rng.uniform(280, 460), rng.uniform(110, 170), rng, col="#8A8FAE"))
    else:
        for i in range(4):
            out.append(p.cloud(rng.uniform(80, STAGE_W - 80), rng.uniform(70, 300), rng.uniform(160, 260), rng.uniform(60, 90), rng,
                               col="#FFFFFF", outline=False, opacity=0.7))
    hills = [("#A9D9A0", 560, 130), ("#8FCB84", 640, 110)]
    if place == "forest":
        hills = [("#8FCB84", 600, 140)]
    for i, (col, base, amp) in enumerate(hills):
        t = 0.5 - 0.2 * i
        out.append(fill(path(ridge_d(-20, STAGE_W + 20, base, amp, 5, rng, STAGE_H + 10)), p.far(col, t)))
    if place == "forest":
        x = -30
        while x < STAGE_W + 60:
            out.append(p.tree(x, 640 + rng.uniform(-10, 20), rng.uniform(180, 260), rng, kind="pine", col=p.far(DEEP_GRASS, 0.5), outline=False, trunk=False))
            x += rng.uniform(60, 110)
    if place == "village":
        for x in (300, 420, 980):
            out.append('<g opacity="0.55">%s</g>' % p.house(x, 600, 80, 60, PAPER, RED, rng, door=False))
    out.append('</g>')
    return "".join(out)


def mid_layer(s, place, w, ox=0, oy=0):
    p = Painter(s, place)
    rng = R(place + "mid")
    mw = mid_width(w)
    out = ['<g transform="translate(%s %s)">' % (f(ox), f(oy))]
    ground = 720
    hill = p.c("#86CF78")
    if place == "sunset":
        out.append(s.shaded(path("M%s 980 L%s 760 C%s 520 %s 420 %s 420 C%s 420 %s 520 %s 760 L%s 980 Z" % (
            f(mw * 0.25), f(mw * 0.25), f(mw * 0.32), f(mw * 0.4), f(mw * 0.5), f(mw * 0.6), f(mw * 0.68), f(mw * 0.75), f(mw * 0.75))),
            hill, (mw * 0.5, 700, mw * 0.25, 280)))
        out.append(p.tree(mw * 0.5 + 40, 440, 300, rng, col=GRASS))
    if place == "cave":
        rock = p.c("#9C93B5")
        out.append(s.shaded(path("M%s 980 L%s 700 C%s 420 %s 300 %s 330 C%s 300 %s 430 %s 720 L%s 980 Z" % (
            f(mw * 0.35), f(mw * 0.35), f(mw * 0.38), f(mw * 0.46), f(mw * 0.55), f(mw * 0.66), f(mw * 0.74), f(mw * 0.78), f(mw * 0.78))),
            rock, (mw * 0.56, 650, mw * 0.22, 330)))
        out.append(s.shaded(path("M%s 760 L%s 640 A110 130 0 0 1 %s 640 L%s 760 Z" % (
            f(mw * 0.5 - 110), f(mw * 0.5 - 110), f(mw * 0.5 + 110), f(mw * 0.5 + 110))), "#2A2340", (mw * 0.5, 660, 110, 110), shade=False))
        for x in (mw * 0.3, mw * 0.8, mw * 0.86):
            out.append(p.stone(x, ground + 20, rng.uniform(50, 80), rng))
    out.append(s.shaded(path(ridge_d(-20, mw + 20, ground, 60, max(4, mw // 330), rng, STAGE_H + 10)), hill, (mw / 2, ground + 80, mw / 2, 200)))
    if place == "river":
        top, bot = 730, 860
        wd = "M-20 %d" % top
        x = -20
        while x < mw + 20:
            wd += " Q%s %s %s %s" % (f(x + 60), f(top - 12), f(x + 120), f(top))
            x += 120
        wd += " L%s %d" % (f(x), bot)
        while x > -20:
            wd += " Q%s %s %s %s" % (f(x - 60), f(bot + 12), f(x - 120), f(bot))
            x -= 120
        wd += " Z"
        out.append(s.shaded(path(wd), p.c(WATER), (mw / 2, (top + bot) / 2, mw / 2, 65)))
        for _ in range(mw // 90):
            rx, ry = rng.uniform(0, mw), rng.uniform(top + 25, bot - 20)
            out.append('<path d="M%s %s q20 -8 40 0" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" opacity="0.8"/>' % (f(rx), f(ry)))
    if place in ("meadow", "river", "home", "village", "night", "forest"):
        x = rng.uniform(40, 200)
        step = {"forest": (130, 220)}.get(place, (380, 620))
        while x < mw - 40:
            if place == "village" and any(abs(x - hx) < 180 for hx in (mw * 0.2, mw * 0.45, mw * 0.7)):
                x += 120
                continue
            if place == "home" and abs(x - mw * 0.45) < 300:
                x += 150
                continue
            kind = "pine" if (place == "forest" and rng.random() < 0.5) or (place == "night" and rng.random() < 0.4) else "round"
            hgt = rng.uniform(260, 380) if place == "forest" else rng.uniform(200, 300)
            out.append(p.tree(x, ground + rng.uniform(0, 30), hgt, rng, kind=kind, col=rng.choice([GRASS, DEEP_GRASS])))
            if place != "forest" and rng.random() < 0.7:
                out.append(p.bush(x + rng.uniform(90, 160), ground + 30, rng.uniform(45, 65), rng, berries=RED if rng.random() < 0.5 else None))
            x += rng.uniform(*step)
    if place == "village":
        for hx, wall, roof in ((mw * 0.2, PAPER, RED), (mw * 0.45, "#FFE3B3", PLUM), (mw * 0.7, PAPER, ORANGE)):
            out.append(p.house(hx, ground + 30, rng.uniform(200, 240), rng.uniform(160, 190), wall, roof, rng))
    if place == "home":
        hx = mw * 0.45
        out.append(p.house(hx, ground + 30, 300, 230, "#FFE3B3", PLUM, rng))
        out.append(p.fence(hx + 200, hx + 420, ground + 40))
        out.append(p.fence(hx - 420, hx - 200, ground + 40))
    out.append('</g>')
    return "".join(out)


def near_layer(s, place, w, ox=0, oy=0):
    p = Painter(s, place)
    rng = R(place + "near")
    out = ['<g transform="translate(%s %s)">' % (f(ox), f(oy))]
    top = 845  # the grass shows at the bottom of a 16:9 screen (design y 855)
    grass = p.c(GRASS if place not in ("cave",) else DEEP_GRASS)
    if place == "river":
        # reeds along the near bank
        for _ in range(w // 70):
            x = rng.uniform(0, w)
            hgt = rng.uniform(80, 150)
            out.append(stroke("M%s %s Q%s %s %s %s" % (f(x), f(top + 20), f(x + rng.uniform(-15, 15)), f(top - hgt / 2), f(x + rng.uniform(-20, 20)), f(top - hgt)),
                              p.c(DEEP_GRASS), 6, lw=3))
            if rng.random() < 0.4:
                out.append(s.shaded(rrect(x - 7, top - hgt * 0.75, 14, 40, 7), p.c(EARTH), (x, top - hgt * 0.7, 7, 20), lw=3))
    out.append(s.shaded(path(wave_top_d(-20, w + 40, top, 26, 90, STAGE_H + 10, rng)), grass, (w / 2, top + 60, w / 2, 70)))
    for _ in range(w // 40):
        x = rng.uniform(0, w)
        out.append('<path d="M%s %s q4 -18 10 -24 M%s %s q6 -14 14 -16" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>'
                   % (f(x), f(top + rng.uniform(25, 90)), f(x + 6), f(top + rng.uniform(30, 90)), dark(grass, 0.2)))
    n_flowers = {"meadow": w // 90, "home": w // 110, "village": w // 160, "sunset": w // 200, "forest": w // 300, "river": w // 250}.get(place, 0)
    for _ in range(n_flowers):
        out.append(p.flower(rng.uniform(20, w - 20), top - rng.uniform(-40, 30), rng.uniform(12, 18), rng.choice([RED, PLUM, ORANGE, PAPER]), rng))
    if place == "forest":
        for _ in range(w // 500):
            x = rng.uniform(60, w - 60)
            out.append(s.shaded(rrect(x - 12, top - 30, 24, 44, 10), p.c(PAPER), (x, top - 10, 12, 22)))
            out.append(s.shaded(path("M%s %s Q%s %s %s %s Z" % (f(x - 42), f(top - 26), f(x), f(top - 90), f(x + 42), f(top - 26))), p.c(RED), (x, top - 45, 40, 25)))
            out.append(fill(circle(x - 12, top - 48, 6), "#FFFFFF") + fill(circle(x + 14, top - 40, 5), "#FFFFFF"))
    if place in ("cave", "night", "village", "forest"):
        for _ in range(w // 700):
            out.append(p.stone(rng.uniform(40, w - 40), top + 40, rng.uniform(40, 60), rng))
    if place == "cave":
        for _ in range(w // 600):
            x = rng.uniform(40, w - 40)
            out.append(fill(ellipse(x, top + 70, rng.uniform(70, 110), 16), "#6F86B8") +
                       ink("M%s %s q30 -6 60 0" % (f(x - 30), f(top + 66)), 3).replace(INK, "#BFD0F0"))
    if place == "night":
        for _ in range(14):
            x, y = rng.uniform(0, w), rng.uniform(560, 820)
            out.append(fill(circle(x, y, 16), SUN, 0.25) + fill(circle(x, y, 5), "#FFF3A0"))
    if place in ("meadow", "home", "sunset", "river"):
        for _ in range(max(1, w // 900)):
            out.append(p.bush(rng.uniform(60, w - 60), top + 50, rng.uniform(60, 85), rng, col=GRASS))
    out.append('</g>')
    return "".join(out)
