"""Pictures of the download overlay: a cloud with an arrow coming down from it, the bar's
groove and its fill (the fill is stretched from its left end as the pack comes in)."""
from lib import *  # noqa: F401,F403
import menus as mn
import shell as sh
import things as th

PANEL_W, PANEL_H = 820, 480
BAR_W, BAR_H = 600, 52


def cloud_arrow(s, w=220, h=170):
    """A white cloud and a plum arrow pointing down into the app."""
    d, _ = th.cloud_path(w / 2, h * 0.42, w * 0.74, h * 0.36, [(0.22, 0.62), (0.5, 0.9), (0.78, 0.58)])
    out = [s.shaded(path(d), CLOUD, (w / 2, h * 0.42, w * 0.37, h * 0.26))]
    ax = w / 2
    out.append(stroke("M%s %s L%s %s" % (f(ax), f(h * 0.36), f(ax), f(h * 0.8)), PLUM, 18))
    head = poly_d([(ax - 30, h * 0.68), (ax + 30, h * 0.68), (ax, h * 0.93)])
    out.append(s.shaded(path(head), PLUM, (ax, h * 0.8, 30, 18), lw=4))
    return "".join(out)


def groove(w, h):
    """The empty track, a soft plum-grey on the paper panel with a shadow along its top."""
    r = (h - 8) / 2
    return (fill(rrect(4, 4, w - 8, h - 8, r), mix(PAPER, PLUM, 0.3))
            + fill(rrect(10, 10, w - 20, (h - 8) * 0.3, (h - 8) * 0.15), dark(PLUM, 0.2), 0.25))


def register(simple):
    simple("download-panel", PANEL_W, PANEL_H, ["popups/downloadpanel.png"],
           lambda s: s.add(mn.panel(s, PANEL_W, PANEL_H)))
    simple("download-cloud", 220, 170, ["popups/downloadcloud.png"], lambda s: s.add(cloud_arrow(s)))
    simple("download-barback", BAR_W + 24, BAR_H + 24, ["popups/downloadbarback.png"],
           lambda s: s.add(groove(BAR_W + 24, BAR_H + 24) + sh.energy_bar_front(BAR_W + 24, BAR_H + 24)))
    simple("download-bar", BAR_W, BAR_H, ["popups/downloadbar.png"], lambda s: s.add(sh.energy_bar(s, BAR_W, BAR_H)))
