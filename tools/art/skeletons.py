"""Skeletal animations: the tapping hand of the tap hint and Nolu for the board games.

Each skeleton is a list of parts (small pictures), packed in rows onto one page picture, plus
bones, slots and animations. `page(...)` gives what build_art needs: the page size, a drawing
of the page, and the texts of the atlas and the skeleton JSON (formats documented in
src/platform/skeleton.h). Skeleton space is y up with the origin at the point that matters (the
fingertip, the feet); bones carry no turn at rest, so each picture hangs by its own offset.
"""
import json

from lib import *

PAD = 2  # empty pixels around every part on the page
SKIN = "#FFD9B8"
SLEEVE = PLUM


class Part:
    def __init__(self, name, w, h, draw):
        self.name, self.w, self.h, self.draw = name, w, h, draw
        self.x = self.y = 0


def pack(parts, width):
    """Rows left to right, top to bottom; returns the page height."""
    x = y = row = 0
    for p in parts:
        if x + p.w + 2 * PAD > width:
            x, y, row = 0, y + row, 0
        p.x, p.y = x + PAD, y + PAD
        x += p.w + 2 * PAD
        row = max(row, p.h + 2 * PAD)
    return y + row


def atlas_text(page_name, pw, ph, parts):
    lines = ["# made by tools/art/skeletons.py", "page " + page_name, "size %d %d" % (pw, ph), "filter linear"]
    for p in parts:
        lines += ["region " + p.name, "bounds %d %d %d %d" % (p.x, p.y, p.w, p.h)]
    return "\n".join(lines) + "\n"


def page_drawing(parts):
    def draw(s):
        for p in parts:
            s.add('<g transform="translate(%d %d)">%s</g>' % (p.x, p.y, p.draw(s, p.w / 2.0, p.h / 2.0)))
    return draw


def key(t, **kw):
    d = {"time": round(t, 4)}
    d.update(kw)
    return d


EASE_IN_OUT = [0.42, 0, 0.58, 1]
EASE_OUT = [0.25, 0.6, 0.4, 1]


# ---- the hand ---------------------------------------------------------------------------

def _palm(s, cx, cy):
    # the back of a hand with three curled fingers and a thumb; the index finger is its own part
    body = rrect(cx - 50, cy - 40, 100, 86, 34)
    out = s.shaded(body, SKIN, (cx, cy, 50, 43))
    for i, fx in enumerate((cx - 8, cx + 16, cx + 38)):
        out += s.shaded(ellipse(fx, cy - 36 + i * 4, 13, 11), SKIN, (fx, cy - 36, 13, 11))
    out += '<g transform="rotate(-35 %s %s)">%s</g>' % (f(cx - 40), f(cy + 4), s.shaded(ellipse(cx - 44, cy - 6, 12, 22), SKIN, (cx - 44, cy - 6, 12, 22)))
    out += ink("M%s %s Q%s %s %s %s" % (f(cx - 4), f(cy + 14), f(cx + 14), f(cy + 22), f(cx + 30), f(cy + 12)), 3.5)
    return out


def _finger(s, cx, cy):
    body = rrect(cx - 16, cy - 48, 32, 100, 16)
    out = s.shaded(body, SKIN, (cx, cy, 16, 50))
    out += fill(rrect(cx - 9, cy - 42, 18, 16, 8), "#FFFFFF", 0.7)  # the nail
    out += ink("M%s %s Q%s %s %s %s" % (f(cx - 9), f(cy + 2), f(cx), f(cy + 6), f(cx + 9), f(cy + 2)), 3)
    return out


def _sleeve(s, cx, cy):
    out = s.shaded(rrect(cx - 52, cy - 22, 104, 44, 16), SLEEVE, (cx, cy, 52, 22))
    out += fill(rrect(cx - 44, cy - 18, 88, 8, 4), light(SLEEVE, 0.4), 0.8)
    return out


def _ripple(s, cx, cy):
    return ('<circle cx="%s" cy="%s" r="34" fill="none" stroke="#FFFFFF" stroke-width="8"/>'
            '<circle cx="%s" cy="%s" r="34" fill="none" stroke="%s" stroke-width="3" opacity="0.6"/>'
            % (f(cx), f(cy), f(cx), f(cy), PLUM))


HAND_PARTS = [Part("palm", 124, 104, _palm), Part("finger", 40, 108, _finger),
              Part("sleeve", 112, 52, _sleeve), Part("ripple", 80, 80, _ripple)]

# Rest pose = pressing: the fingertip on the origin.
HAND_X, HAND_Y = 22, -126       # palm centre from the fingertip
FINGER_X, FINGER_Y = -20, 30    # finger base on the palm
FINGER_LEN = 96


def hand_json():
    lift = dict(x=34, y=-46)
    anim = {
        "bones": {
            "hand": {
                "translate": [key(0, curve=EASE_IN_OUT, **lift), key(0.45, x=0, y=0), key(0.7, x=0, y=0, curve=EASE_IN_OUT),
                              key(1.2, **lift)],
                "scale": [key(0, x=1.12, y=1.12, curve=EASE_IN_OUT), key(0.45, x=1, y=1), key(0.7, x=1, y=1, curve=EASE_IN_OUT),
                          key(1.2, x=1.12, y=1.12)],
                "rotate": [key(0, angle=-6, curve=EASE_IN_OUT), key(0.45, angle=0), key(0.7, angle=0, curve=EASE_IN_OUT),
                           key(1.2, angle=-6)],
            },
            "finger": {"rotate": [key(0, angle=8, curve=EASE_IN_OUT), key(0.45, angle=0), key(0.7, angle=0, curve=EASE_IN_OUT),
                                  key(1.2, angle=8)]},
            "ripple": {"scale": [key(0, x=0.4, y=0.4, curve="stepped"), key(0.45, x=0.4, y=0.4, curve=EASE_OUT),
                                 key(0.95, x=1.5, y=1.5)]},
        },
        "slots": {"ripple": {"color": [key(0, color="ffffff00", curve="stepped"), key(0.45, color="ffffffff", curve=EASE_OUT),
                                       key(0.95, color="ffffff00")]}},
        "events": [key(0.45, name="tap")],
    }
    data = {
        "skeleton": {"width": 200, "height": 240},
        "bones": [
            {"name": "root"},
            {"name": "ripple", "parent": "root"},
            {"name": "hand", "parent": "root", "x": HAND_X, "y": HAND_Y},
            {"name": "finger", "parent": "hand", "x": FINGER_X, "y": FINGER_Y, "length": FINGER_LEN},
        ],
        "slots": [
            {"name": "ripple", "bone": "ripple", "attachment": "ripple", "color": "ffffff00"},
            {"name": "sleeve", "bone": "hand", "attachment": "sleeve"},
            {"name": "finger", "bone": "finger", "attachment": "finger"},
            {"name": "palm", "bone": "hand", "attachment": "palm"},
        ],
        "skins": [{"name": "default", "attachments": {
            "ripple": {"ripple": {"width": 80, "height": 80}},
            "sleeve": {"sleeve": {"y": -66, "width": 112, "height": 52}},
            "finger": {"finger": {"y": FINGER_LEN - 54 + 4, "width": 40, "height": 108}},
            "palm": {"palm": {"x": -4, "width": 124, "height": 104}},
        }}],
        "events": {"tap": {}},
        "animations": {"animation": anim},
    }
    return json.dumps(data, indent=1) + "\n"


# ---- Nolu for the board games -------------------------------------------------------------

def _n_body(s, cx, cy):
    out = s.shaded(ellipse(cx, cy, 74, 69), TEAL, (cx, cy, 74, 69))
    out += fill(ellipse(cx, cy + 26, 45, 37), CREAM)
    out += fill(ellipse(cx - 12, cy + 14, 18, 9), "#FFFFFF", 0.45)
    return out


def _n_eyes(s, cx, cy, happy=False, sad=False):
    out = ""
    for sx in (-1, 1):
        ex, ey = cx + 25 * sx, cy - 8
        if happy:
            out += ink("M%s %s Q%s %s %s %s" % (f(ex - 12), f(ey + 3), f(ex), f(ey - 14), f(ex + 12), f(ey + 3)), 5.5)
        else:
            out += fill(ellipse(ex, ey, 12.5, 16), INK)
            out += fill(circle(ex + 4.4, ey - 6.4, 4.8), "#FFFFFF")
            if sad:
                out += ink("M%s %s L%s %s" % (f(ex - 12), f(ey - 22 - 4 * sx), f(ex + 12), f(ey - 22 + 4 * sx)), 4)
        out += fill(ellipse(cx + 46 * sx, cy + 14, 10, 6), BLUSH, 0.75)
    return out


def _face(kind):
    def draw(s, cx, cy):
        out = _n_eyes(s, cx, cy, happy=kind == "happy", sad=kind == "sad")
        if kind == "happy":
            out += '<path d="M%s %s Q%s %s %s %s Z" fill="#8A3A55" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
                f(cx - 13), f(cy + 14), f(cx), f(cy + 40), f(cx + 13), f(cy + 14), INK)
        elif kind == "sad":
            out += ink("M%s %s Q%s %s %s %s" % (f(cx - 10), f(cy + 24), f(cx), f(cy + 15), f(cx + 10), f(cy + 24)), 4.5)
        else:
            out += ink("M%s %s Q%s %s %s %s" % (f(cx - 10), f(cy + 15), f(cx), f(cy + 24), f(cx + 10), f(cy + 15)), 4.5)
        return out
    return draw


def _ear(s, cx, cy):
    return s.shaded(ellipse(cx, cy, 17, 24), TEAL, (cx, cy, 17, 24)) + fill(ellipse(cx, cy - 2, 8, 13), BLUSH, 0.9)


def _arm(s, cx, cy):
    return s.shaded(ellipse(cx, cy, 12, 21), TEAL, (cx, cy, 12, 21))


def _foot(s, cx, cy):
    return s.shaded(ellipse(cx, cy, 24, 14), dark(TEAL, 0.12), (cx, cy, 24, 14))


def _tail(s, cx, cy):
    return '<g transform="translate(%s %s)">%s</g>' % (
        f(cx - 40), f(cy - 20), stroke("M0 40 C36 50 60 22 48 0 C40 -14 20 -8 24 6 C27 15 38 12 38 5", TEAL, 14))


NOLU_PARTS = [Part("body", 160, 150, _n_body), Part("face-calm", 124, 70, _face("calm")),
              Part("face-happy", 124, 70, _face("happy")), Part("face-sad", 124, 70, _face("sad")),
              Part("ear", 44, 58, _ear), Part("arm", 34, 52, _arm), Part("foot", 58, 38, _foot),
              Part("tail", 100, 84, _tail)]


def nolu_json():
    def ears(angle_l, angle_r):
        return angle_l, angle_r
    idle = {
        "bones": {
            "body": {"scale": [key(0, x=1, y=1, curve=EASE_IN_OUT), key(1, x=1.02, y=0.96, curve=EASE_IN_OUT), key(2, x=1, y=1)]},
            "tail": {"rotate": [key(0, angle=0, curve=EASE_IN_OUT), key(1, angle=14, curve=EASE_IN_OUT), key(2, angle=0)]},
            "ear-l": {"rotate": [key(0, angle=0, curve=EASE_IN_OUT), key(1, angle=6, curve=EASE_IN_OUT), key(2, angle=0)]},
            "ear-r": {"rotate": [key(0, angle=0, curve=EASE_IN_OUT), key(1, angle=-6, curve=EASE_IN_OUT), key(2, angle=0)]},
        },
        "slots": {"face": {"attachment": [key(0, name="face-calm")]}},
    }
    ok = {
        "bones": {
            "body": {"translate": [key(0, x=0, y=0, curve=EASE_OUT), key(0.35, x=0, y=46, curve=EASE_IN_OUT), key(0.7, x=0, y=0)],
                     "scale": [key(0, x=1.06, y=0.92, curve=EASE_OUT), key(0.35, x=0.96, y=1.06), key(0.7, x=1.06, y=0.92),
                               key(0.9, x=1, y=1)]},
            "arm-l": {"rotate": [key(0, angle=0, curve=EASE_OUT), key(0.3, angle=-140, curve=EASE_IN_OUT), key(0.9, angle=0)]},
            "arm-r": {"rotate": [key(0, angle=0, curve=EASE_OUT), key(0.3, angle=140, curve=EASE_IN_OUT), key(0.9, angle=0)]},
            "tail": {"rotate": [key(0, angle=0), key(0.2, angle=20), key(0.4, angle=-10), key(0.6, angle=20), key(0.9, angle=0)]},
        },
        "slots": {"face": {"attachment": [key(0, name="face-happy")]}},
    }
    wrong = {
        "bones": {
            "body": {"rotate": [key(0, angle=0), key(0.15, angle=7), key(0.35, angle=-7), key(0.55, angle=6),
                                key(0.75, angle=-4), key(1.0, angle=0)]},
            "ear-l": {"rotate": [key(0, angle=0, curve=EASE_OUT), key(0.3, angle=40, curve="stepped"), key(0.8, angle=40, curve=EASE_IN_OUT),
                                 key(1.0, angle=0)]},
            "ear-r": {"rotate": [key(0, angle=0, curve=EASE_OUT), key(0.3, angle=-40, curve="stepped"), key(0.8, angle=-40, curve=EASE_IN_OUT),
                                 key(1.0, angle=0)]},
        },
        "slots": {"face": {"attachment": [key(0, name="face-sad")]}},
    }
    data = {
        "skeleton": {"width": 190, "height": 230},
        "bones": [
            {"name": "root"},
            {"name": "foot-l", "parent": "root", "x": -30, "y": 14},
            {"name": "foot-r", "parent": "root", "x": 30, "y": 14},
            {"name": "body", "parent": "root", "y": 92},
            {"name": "tail", "parent": "body", "x": 52, "y": -34},
            {"name": "ear-l", "parent": "body", "x": -36, "y": 52},
            {"name": "ear-r", "parent": "body", "x": 36, "y": 52},
            {"name": "arm-l", "parent": "body", "x": -62, "y": -6},
            {"name": "arm-r", "parent": "body", "x": 62, "y": -6},
        ],
        "slots": [
            {"name": "tail", "bone": "tail", "attachment": "tail"},
            {"name": "foot-l", "bone": "foot-l", "attachment": "foot"},
            {"name": "foot-r", "bone": "foot-r", "attachment": "foot"},
            {"name": "ear-l", "bone": "ear-l", "attachment": "ear"},
            {"name": "ear-r", "bone": "ear-r", "attachment": "ear"},
            {"name": "body", "bone": "body", "attachment": "body"},
            {"name": "face", "bone": "body", "attachment": "face-calm"},
            {"name": "arm-l", "bone": "arm-l", "attachment": "arm"},
            {"name": "arm-r", "bone": "arm-r", "attachment": "arm"},
        ],
        "skins": [{"name": "default", "attachments": {
            "tail": {"tail": {"x": 36, "y": 14, "width": 100, "height": 84}},
            "foot-l": {"foot": {"width": 58, "height": 38}},
            "foot-r": {"foot": {"width": 58, "height": 38}},
            "ear-l": {"ear": {"y": 18, "rotation": 22, "width": 44, "height": 58}},
            "ear-r": {"ear": {"y": 18, "rotation": -22, "width": 44, "height": 58}},
            "body": {"body": {"width": 160, "height": 150}},
            "face": {n: {"y": 4, "width": 124, "height": 70} for n in ("face-calm", "face-happy", "face-sad")},
            "arm-l": {"arm": {"y": -18, "width": 34, "height": 52}},
            "arm-r": {"arm": {"y": -18, "width": 34, "height": 52}},
        }}],
        "animations": {"idle": idle, "ok": ok, "wrong": wrong},
    }
    return json.dumps(data, indent=1) + "\n"


def skeleton_page(parts, page_name, json_text, width):
    """(page width, page height, draw, atlas text, json text)"""
    h = pack(parts, width)
    return width, h, page_drawing(parts), atlas_text(page_name, width, h, parts), json_text


def hand():
    return skeleton_page(HAND_PARTS, "hand.png", hand_json(), 256)


def nolu_board():
    return skeleton_page(NOLU_PARTS, "nolu.png", nolu_json(), 512)
