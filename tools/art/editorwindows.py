"""Backgrounds of the book editor's action windows: the action editor dialog and the events
and sequencer windows. Each is a paper panel with sunken wells where the window lays its
lists and fields, so the controls sit on calm, even ground (they draw their own white rows)."""
from lib import *  # noqa: F401,F403

# The wells follow the windows' own layout, in picture units from the top-left corner.
ACTIONS_W, ACTIONS_H = 582, 385
ACTIONS_WELLS = [(10, 20, 164, 306), (180, 20, 164, 306), (350, 20, 222, 306)]
EVENTS_W, EVENTS_H = 385, 231
EVENTS_WELLS = [(4, 37, 119, 166), (131, 37, 247, 163)]
SEQUENCER_W, SEQUENCER_H = 575, 333
SEQUENCER_WELLS = [(10, 37, 157, 263), (170, 64, 396, 236), (235, 42, 160, 21), (520, 42, 36, 21)]


def window(s, w, h, wells, frame=None):
    """A rounded paper panel (on a plum frame when `frame`, for pictures without transparency),
    a darker header band, and the wells, each a soft inset of paper shaded at its top edge."""
    out = []
    if frame:
        out.append(fill('<rect x="0" y="0" width="%d" height="%d"/>' % (w, h), frame))
    out.append(fill(rrect(3, 5, w - 6, h - 7, 16), dark(PLUM, 0.45), 0.5))
    out.append(s.shaded(rrect(3, 3, w - 6, h - 8, 16), PAPER, (w / 2, h / 2, w / 2 - 3, h / 2 - 4), lw=3, shade=False))
    band = mix(PAPER, PLUM, 0.18)
    out.append('<path d="M%s 5 H%s Q%s 5 %s 15 V16 H5 V15 Q5 5 %s 5 Z" fill="%s"/>'
               % (f(17), f(w - 17), f(w - 5), f(w - 5), f(17), band))
    for x, y, ww, hh in wells:
        r = min(8, hh / 2)
        out.append(fill(rrect(x, y, ww, hh, r), mix(PAPER, PLUM, 0.22)))
        out.append(fill(rrect(x + 1.5, y + 2.5, ww - 3, hh - 3.5, max(1, r - 1)), mix(PAPER, CLOUD, 0.5)))
        out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="%s" '
                   'stroke-width="1.5" opacity="0.55"/>' % (f(x), f(y), f(ww), f(hh), f(r), dark(PLUM, 0.2)))
    return "".join(out)


def register(simple):
    simple("editor-actionscreatorbg", ACTIONS_W, ACTIONS_H, ["editor/actionscreatorbg.jpg"],
           lambda s: s.add(window(s, ACTIONS_W, ACTIONS_H, ACTIONS_WELLS, frame=NIGHT)))
    simple("editor-eventswindowbg", EVENTS_W, EVENTS_H, ["editor/eventswindowbg.png"],
           lambda s: s.add(window(s, EVENTS_W, EVENTS_H, EVENTS_WELLS)))
    simple("editor-sequencerwindowbg", SEQUENCER_W, SEQUENCER_H, ["editor/sequencerwindowbg.png"],
           lambda s: s.add(window(s, SEQUENCER_W, SEQUENCER_H, SEQUENCER_WELLS)))
