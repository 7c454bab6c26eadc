"""Pictures of the book editor: its toolbar, window backgrounds, toggles, slider sheet and
markers. A tool for grown-ups, so it is drawn small and quiet: the app's palette and ink,
thin outlines (an editor icon is 15 to 48 units, where the books' 5-unit line would fill it)."""
from lib import *  # noqa: F401,F403

E = "editor/"
THIN = 1.5
PANEL = light(PAPER, 0.2)
RIM = mix(PLUM, INK, 0.35)
SELECT = SUN


def panel(w, h, title_h=0):
    """A window's paper panel: rounded, a plum rim, a soft band along its top to drag it by."""
    out = [fill(rrect(2, 3, w - 4, h - 4, 8), INK, 0.25)]
    out.append('<rect x="1" y="1" width="%s" height="%s" rx="8" fill="%s" stroke="%s" stroke-width="%s"/>'
               % (f(w - 3), f(h - 4), PANEL, RIM, f(THIN + 0.5)))
    if title_h:
        out.append(fill(rrect(4, 4, w - 9, title_h, 6), light(PLUM, 0.55)))
    return "".join(out)


def chip(w, h, col, r=None, pressed=False):
    """A small rounded key, lighter on top; pressed ones sit darker and lower."""
    r = min(w, h) / 4 if r is None else r
    base = dark(col, 0.25) if pressed else col
    out = [fill(rrect(1, 1.5, w - 2, h - 2, r), dark(col, 0.45))]
    out.append('<rect x="1" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="%s"/>'
               % (f(1 if not pressed else 1.5), f(w - 2), f(h - 3), f(r), base, INK, f(THIN)))
    if not pressed:
        out.append(fill(rrect(3, 2.5, w - 6, (h - 3) * 0.35, r * 0.6), "#FFFFFF", 0.35))
    return "".join(out)


def glyph(kind, cx, cy, k, col=INK):
    """The pictogram of a button, k units to its half size."""
    sw = f(max(1.2, k * 0.22))
    line = lambda d: '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>' % (d, col, sw)
    P = lambda x, y: "%s %s" % (f(cx + x * k), f(cy + y * k))
    if kind == "plus":
        return line("M%s L%s M%s L%s" % (P(-.6, 0), P(.6, 0), P(0, -.6), P(0, .6)))
    if kind == "minus":
        return line("M%s L%s" % (P(-.6, 0), P(.6, 0)))
    if kind == "play":
        return '<path d="M%s L%s L%s Z" fill="%s"/>' % (P(-.45, -.6), P(.65, 0), P(-.45, .6), col)
    if kind == "save":   # a page with a fold and an arrow into it
        return (line("M%s L%s L%s L%s L%s Z" % (P(-.55, -.7), P(.25, -.7), P(.55, -.4), P(.55, .7), P(-.55, .7)))
                + line("M%s L%s M%s L%s L%s" % (P(0, -.35), P(0, .35), P(-.25, .1), P(0, .38), P(.25, .1))))
    if kind == "items":  # a list
        return "".join(line("M%s L%s" % (P(-.25, y), P(.65, y))) + '<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
                       % (f(cx - .55 * k), f(cy + y * k), f(k * .1), col) for y in (-.5, 0, .5))
    if kind == "transformation":  # a square with arrows out of it
        return (line("M%s L%s L%s L%s Z" % (P(-.35, -.35), P(.35, -.35), P(.35, .35), P(-.35, .35)))
                + line("M%s L%s M%s L%s L%s" % (P(.35, -.35), P(.7, -.7), P(.4, -.7), P(.7, -.7), P(.7, -.4))))
    if kind == "transitions":  # a dotted curve to a ball
        return (line("M%s Q%s %s" % (P(-.7, .5), P(-.1, -.8), P(.35, -.1)))
                + '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx + .45 * k), f(cy + .05 * k), f(k * .25), col))
    if kind == "events":  # a finger's tap: a ring and a dot
        return line("M%s A%s %s 0 1 1 %s" % (P(-.1, -.65), f(k * .6), f(k * .6), P(-.12, -.65))) + \
            '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx), f(cy), f(k * .25), col)
    if kind == "sequences":  # three steps in a row
        return "".join('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
                       % (f(cx + x * k), f(cy + (y - .18) * k), f(k * .38), f(k * .36), f(k * .08), col)
                       for x, y in ((-.75, .35), (-.2, 0), (.35, -.35)))
    if kind == "text":
        return line("M%s L%s M%s L%s" % (P(-.55, -.6), P(.55, -.6), P(0, -.6), P(0, .65)))
    if kind == "windows":  # two windows one over the other
        return (line("M%s L%s L%s L%s Z" % (P(-.7, -.55), P(.25, -.55), P(.25, .2), P(-.7, .2)))
                + line("M%s L%s L%s L%s Z" % (P(-.25, -.15), P(.7, -.15), P(.7, .6), P(-.25, .6))))
    if kind == "edit":   # a pencil
        return (line("M%s L%s L%s L%s Z" % (P(-.55, .55), P(-.6, .2), P(.35, -.7), P(.6, -.45)))
                + line("M%s L%s" % (P(-.6, .2), P(-.3, .5))))
    raise KeyError(kind)


def button(kind, size, col, pressed=False):
    return chip(size, size, col, pressed=pressed) + glyph(kind, size / 2, size / 2 + (0.5 if pressed else 0), size * 0.32)


def ring(size):
    """The marker of a toolbar button whose window is open: a sunny ring round it."""
    return '<rect x="2" y="2" width="%s" height="%s" rx="%s" fill="none" stroke="%s" stroke-width="3.5"/>' % (
        f(size - 4), f(size - 4), f(size / 4), SELECT)


def lock(on, w=27, h=24):
    col = SUN if on else light(PLUM, 0.6)
    body = '<rect x="7" y="11" width="13" height="10" rx="2" fill="%s" stroke="%s" stroke-width="%s"/>' % (col, INK, f(THIN))
    shackle = ('<path d="M10 11 V8 A3.5 3.5 0 0 1 17 8 V%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
               % ("11" if on else "6", INK, f(THIN)))
    return shackle + body


def eye(on, w=27, h=24):
    col = TEAL if on else light(PLUM, 0.6)
    out = ['<path d="M3 12 Q13.5 3 24 12 Q13.5 21 3 12 Z" fill="#FFFFFF" stroke="%s" stroke-width="%s"/>' % (INK, f(THIN))]
    out.append('<circle cx="13.5" cy="12" r="3.6" fill="%s" stroke="%s" stroke-width="1"/>' % (col, INK))
    if not on:
        out.append('<path d="M5 20 L22 4" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (INK, f(THIN)))
    return "".join(out)


def link(on, w=35, h=23):
    col = SUN if on else light(PLUM, 0.6)
    out = []
    for x in (4, 17):
        out.append('<rect x="%d" y="7" width="14" height="9" rx="4.5" fill="none" stroke="%s" stroke-width="3.5"/>' % (x, INK))
        out.append('<rect x="%d" y="7" width="14" height="9" rx="4.5" fill="none" stroke="%s" stroke-width="1.8"/>' % (x, col))
    if not on:
        out.append('<path d="M17.5 2 V21" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % PANEL)
    return "".join(out)


def slider_sheet():
    """Five 12 x 12 frames: left end, middle, fill, right end, handle."""
    groove, filled = mix(PAPER, PLUM, 0.35), TEAL
    out = ['<path d="M12 4 A2 2 0 0 0 12 8 Z" fill="%s"/>' % groove,  # left end: the track's round tip
           '<rect x="12" y="4" width="12" height="4" fill="%s"/>' % groove,
           '<rect x="24" y="4" width="12" height="4" fill="%s"/>' % filled,
           '<path d="M36 4 A2 2 0 0 1 36 8 Z" fill="%s"/>' % groove]
    # ends drawn at the inner edge of their frame, so that they meet the middle
    out[0] = '<path d="M12 4 H9 A2 2 0 0 0 9 8 H12 Z" fill="%s"/>' % filled
    out[3] = '<path d="M36 4 H39 A2 2 0 0 1 39 8 H36 Z" fill="%s"/>' % groove
    out.append('<circle cx="54" cy="6" r="5" fill="%s" stroke="%s" stroke-width="%s"/>' % (SUN, INK, f(THIN)))
    out.append('<circle cx="52.8" cy="4.6" r="1.6" fill="#FFFFFF" opacity="0.7"/>')
    return "".join(out)


def layer_icon(w=20, h=16):
    return "".join('<path d="M%s %s L10 %s L%s %s L10 %s Z" fill="%s" stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>'
                   % (1.5, y, y - 4, 18.5, y, y + 4, c, INK) for y, c in ((10.5, dark(SKY, 0.1)), (6, light(SKY, 0.3))))


def folder(w=21, h=14):
    return ('<path d="M1.5 2.5 H8 L10 4.5 H19.5 V12.5 H1.5 Z" fill="%s" stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>'
            '<path d="M1.5 6 H19.5" stroke="%s" stroke-width="1"/>' % (SUN, INK, dark(SUN, 0.3)))


def anchor_point(size=7):
    return '<circle cx="3.5" cy="3.5" r="2.6" fill="%s" stroke="%s" stroke-width="1.3"/>' % (RED, "#FFFFFF")


def anchor_button(on, size=20):
    col = RED if on else "#FFFFFF"
    return ('<rect x="1" y="1" width="18" height="18" rx="3" fill="%s" stroke="%s" stroke-width="1.2"/>'
            '<circle cx="10" cy="10" r="3.5" fill="%s" stroke="%s" stroke-width="1"/>'
            % (light(PLUM, 0.75), RIM, col, INK))


def ok_button(pressed, w=76, h=40):
    return chip(w, h, GRASS, r=12, pressed=pressed) + (
        '<text x="38" y="%s" font-family="DejaVu Sans" font-weight="bold" font-size="18" text-anchor="middle" fill="%s">OK</text>'
        % (f(27 + (0.5 if pressed else 0)), PAPER))


def labels(items, size=10):
    """The window's captions, printed on its background (x, y is the text's left end and
    baseline; a third value "end" right-aligns it there)."""
    out = []
    for it in items:
        x, y, text = it[:3]
        anchor = it[3] if len(it) > 3 else "start"
        out.append('<text x="%s" y="%s" font-family="DejaVu Sans" font-size="%s" text-anchor="%s" fill="%s">%s</text>'
                   % (f(x), f(y), f(size), anchor, INK, text))
    return "".join(out)


TRANS_LABELS = [(26, 28, "x"), (84, 28, "y"), (190, 45, "blend", "end"),
                (80, 87, "scale x", "end"), (229, 87, "scale y", "end"),
                (80, 144, "rotation", "end"), (229, 144, "alpha %", "end"),
                (14, 223, "anchor"), (162, 194, "item")]
TRANSITIONS_LABELS = [(12, 33, "states"), (178, 33, "easing"),
                      (282, 45, "x"), (282, 65, "y"), (282, 85, "scale x"), (282, 105, "scale y"),
                      (282, 125, "rotation"), (282, 145, "alpha"), (282, 166, "time"), (282, 186, "delay")]


TOOLBAR = 44     # a toolbar button's side
WINDOW_BUTTONS = ["items", "transformation", "transitions", "events", "sequences", "text"]


def register(simple):
    simple("editor-itemswindowbg", 224, 743, [E + "itemswindowbg.png"], lambda s: s.add(panel(224, 743)))
    simple("editor-transwindowbg", 284, 259, [E + "transwindowbg.png"], lambda s: s.add(panel(284, 259) + labels(TRANS_LABELS)))
    simple("editor-transitionswindowbg", 385, 290, [E + "transitionswindowbg.png"], lambda s: s.add(panel(385, 290) + labels(TRANSITIONS_LABELS)))
    simple("editor-slidersheet", 60, 12, [E + "slidersheet.png"], lambda s: s.add(slider_sheet()))
    for on in (False, True):
        sfx = "_sel" if on else ""
        simple("editor-lock" + sfx, 27, 24, [E + "lockbutton%s.png" % sfx], (lambda o: lambda s: s.add(lock(o)))(on))
        simple("editor-visible" + sfx, 27, 24, [E + "visiblebutton%s.png" % sfx], (lambda o: lambda s: s.add(eye(o)))(on))
        simple("editor-scalelink" + sfx, 35, 23, [E + "scalelink%s.png" % sfx], (lambda o: lambda s: s.add(link(o)))(on))
        simple("editor-anchorbutton" + sfx, 20, 20, [E + "anchorbutton%s.png" % sfx],
               (lambda o: lambda s: s.add(anchor_button(o)))(on))
    for kind in ("plus", "minus"):
        for pressed in (False, True):
            sfx = "_tap" if pressed else ""
            simple("editor-%sbutton%s" % (kind, sfx), 22, 22, [E + "%sbutton%s.png" % (kind, sfx)],
                   (lambda k, p: lambda s: s.add(button(k, 22, light(PLUM, 0.5), p)))(kind, pressed))
    for pressed in (False, True):
        sfx = "_tap" if pressed else ""
        simple("editor-playbutton" + sfx, 15, 15, [E + "playbutton%s.png" % sfx],
               (lambda p: lambda s: s.add(button("play", 15, GRASS, p)))(pressed))
        simple("editor-okbutton" + sfx, 76, 40, ["okbutton%s.png" % sfx], (lambda p: lambda s: s.add(ok_button(p)))(pressed))
    simple("editor-anchorpoint", 7, 7, [E + "anchorpoint.png"], lambda s: s.add(anchor_point()))
    simple("editor-editbutton", 38, 32, [E + "editbutton.png"],
           lambda s: s.add(chip(38, 32, SUN, r=8) + glyph("edit", 19, 16, 10)))
    simple("editor-layericon", 20, 16, ["layericon.png", E + "layericon.png"], lambda s: s.add(layer_icon()))
    simple("editor-folder", 21, 14, ["folder.png", E + "folder.png"], lambda s: s.add(folder()))
    # the toolbar
    T = E + "toolbar/"
    for kind in WINDOW_BUTTONS:
        simple("editor-tb-" + kind, TOOLBAR, TOOLBAR, [T + kind + "button.png"],
               (lambda k: lambda s: s.add(button(k, TOOLBAR, light(SKY, 0.35))))(kind))
    simple("editor-tb-sel", TOOLBAR + 6, TOOLBAR + 6, [T + "selected.png"], lambda s: s.add(ring(TOOLBAR + 6)))
    simple("editor-tb-windows", TOOLBAR, TOOLBAR, [T + "windowsbarbutton.png"],
           lambda s: s.add(button("windows", TOOLBAR, light(PLUM, 0.45))))
    simple("editor-tb-save", TOOLBAR, TOOLBAR, [T + "savebutton.png"], lambda s: s.add(button("save", TOOLBAR, SUN)))
    simple("editor-tb-play", TOOLBAR, TOOLBAR, [T + "playbutton.png"], lambda s: s.add(button("play", TOOLBAR, GRASS)))
    simple("editor-tb-bar", TOOLBAR + 16, 6 * (TOOLBAR + 8) + 12, [T + "windowsbar.png"],
           lambda s: s.add(panel(TOOLBAR + 16, 6 * (TOOLBAR + 8) + 12)))
