"""The book editor's text window, under editor/ of the app's resources: its panel (384 x 262,
textwindow/background.png) and its language tabs (45 x 18): a dark tab for the languages not
shown (grey label) and a plum one for the shown language (white label). Editor pictures are
small, so the outline is thin and the shading a plain top light."""
from lib import *  # noqa: F401,F403

TAB_W, TAB_H = 45, 18


def tab(selected):
    def draw(s):
        col = PLUM if selected else dark(NIGHT, 0.05)
        # rounded on top, square at the foot where it meets the window
        r, x0, y0, x1, y1 = 5, 1, 1, TAB_W - 1, TAB_H
        d = ("M %s %s V %s Q %s %s %s %s H %s Q %s %s %s %s V %s Z"
             % (f(x0), f(y1), f(y0 + r), f(x0), f(y0), f(x0 + r), f(y0), f(x1 - r),
                f(x1), f(y0), f(x1), f(y0 + r), f(y1)))
        s.add(fill(path(d), s.vgrad([(0, light(col, 0.18)), (1, dark(col, 0.12))])))
        s.add(ink(d, 1.5))
        if selected:
            s.add(stroke("M %s %s H %s" % (f(x0 + 4), f(y0 + 2.5), f(x1 - 4)), light(col, 0.45), 1.2, lw=0))
    return draw


PANEL_W, PANEL_H = 384, 262


def panel(s):
    # paper with the ink outline; a band under the tabs' row in the tabs' dark tone
    s.add(fill(rrect(1.5, 1.5, PANEL_W - 3, PANEL_H - 3, 10),
               s.vgrad([(0, light(PAPER, 0.2)), (1, dark(PAPER, 0.06))])))
    band = light(NIGHT, 0.62)
    s.add(fill(rrect(1.5, 1.5, PANEL_W - 3, 38, 10), band))
    s.add(fill('<rect x="1.5" y="24" width="%s" height="16"/>' % f(PANEL_W - 3), band))  # square foot
    s.add(ink("M 1.5 40 H %s" % f(PANEL_W - 1.5), 1.5))
    s.add(ink("M 11.5 1.5 H %s Q %s 1.5 %s 11.5 V %s Q %s %s %s %s H 11.5 Q 1.5 %s 1.5 %s V 11.5 Q 1.5 1.5 11.5 1.5 Z"
              % (f(PANEL_W - 11.5), f(PANEL_W - 1.5), f(PANEL_W - 1.5), f(PANEL_H - 11.5), f(PANEL_W - 1.5),
                 f(PANEL_H - 1.5), f(PANEL_W - 11.5), f(PANEL_H - 1.5), f(PANEL_H - 1.5), f(PANEL_H - 11.5)), 3))


def register(simple):
    simple("editor-textwindow", PANEL_W, PANEL_H, ["editor/textwindow/background.png"], panel)
    simple("editor-tab-unselected", TAB_W, TAB_H, ["editor/unselectedtab.png"], tab(False))
    simple("editor-tab-selected", TAB_W, TAB_H, ["editor/tabselected.png"], tab(True))
