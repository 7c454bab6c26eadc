#!/usr/bin/env python3
"""Draws every generated picture of the resource folder.

  build_art.py list                      one line per picture: key|output|output...
  build_art.py make KEY RESOURCE_DIR     writes that picture's outputs (PNG, JPEG, JSON)

Each picture is built as SVG, rendered with rsvg-convert and, for JPEG
outputs, flattened with ImageMagick. Paths are relative to RESOURCE_DIR.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *  # noqa: E402
import characters as ch  # noqa: E402
import scenery as sc  # noqa: E402
import things as th  # noqa: E402
import shell as sh  # noqa: E402
import skeletons as sk  # noqa: E402
import menus as mn  # noqa: E402
import games as gm  # noqa: E402
import games2b as gm2b  # noqa: E402
import taleui as tu  # noqa: E402
import mazegames as mz  # noqa: E402
import scenegames as sgm  # noqa: E402
import picturegames as pg  # noqa: E402
import games2 as gm2  # noqa: E402
import foldable as fd  # noqa: E402
import editortext as et  # noqa: E402
import parents as pa  # noqa: E402
import download as dl  # noqa: E402
import boardgames as bg  # noqa: E402
import boardgames2 as bg2  # noqa: E402
import memorygame as mem  # noqa: E402
import puzzlegame as pz  # noqa: E402
import tetrominoes as tet  # noqa: E402
import paintgame as pgm  # noqa: E402
import editor as ed  # noqa: E402
import editorwindows as edw  # noqa: E402

TALE = "nolutale"
# scene ids of the tale and the place each one shows
TALE_SCENES = [("scene0", "meadow"), ("scene1", "forest"), ("scene2", "river"), ("scene3", "village"),
               ("scene4", "sunset"), ("scene5", "cave"), ("scene6", "night"), ("end", "home")]

CATALOG = {}   # key -> (width, height, draw(svg), outputs, extra files {path: text})


def entry(key, w, h, outputs, extra=None):
    def wrap(fn):
        CATALOG[key] = (w, h, fn, outputs, extra or {})
        return fn
    return wrap


def simple(key, w, h, outputs, fn):
    assert key not in CATALOG, key
    CATALOG[key] = (w, h, fn, outputs, {})


# characters -------------------------------------------------------------------
for pose in ch.NOLU_POSES:
    simple("nolu-" + pose, ch.NOLU_W, ch.NOLU_H,
           ["characters/nolu-%s.png" % pose, "%s/images/nolu-%s.png" % (TALE, pose)],
           (lambda p: lambda s: s.add(ch.nolu(s, ch.NOLU_OX, ch.NOLU_OY, 1, ch.NOLU_POSES[p])))(pose))
for pose in ch.TOVIK_POSES:
    simple("tovik-" + pose, ch.TOVIK_W, ch.TOVIK_H,
           ["characters/tovik-%s.png" % pose, "%s/images/tovik-%s.png" % (TALE, pose)],
           (lambda p: lambda s: s.add(ch.tovik(s, ch.TOVIK_OX, ch.TOVIK_OY, 1, ch.TOVIK_POSES[p])))(pose))


# sprite sheets: frames left to right, top to bottom ------------------------------
def sheet_json(fw, fh, n, cols):
    rows = (n + cols - 1) // cols
    frames = [{"x": (i % cols) * fw, "y": (i // cols) * fh, "width": fw, "height": fh} for i in range(n)]
    return json.dumps({"frames": frames, "sheetContentWidth": cols * fw, "sheetContentHeight": rows * fh}, indent=1) + "\n"


def sheet(key, fw, fh, n, cols, draw_frame):
    rows = (n + cols - 1) // cols
    outs = ["sheets/%s.png" % key, "%s/sheets/%s.png" % (TALE, key)]
    data = sheet_json(fw, fh, n, cols)
    extra = {"sheets/%s.json" % key: data, "%s/sheets/%s.json" % (TALE, key): data}

    def draw(s):
        for i in range(n):
            ox, oy = (i % cols) * fw, (i // cols) * fh
            s.add('<g transform="translate(%d %d)">%s</g>' % (ox, oy, draw_frame(s, i, n)))
    assert key not in CATALOG, key
    CATALOG[key] = (cols * fw, rows * fh, draw, outs, extra)


sheet("nolu-walk", ch.NOLU_W, ch.NOLU_H, 8, 4,
      lambda s, i, n: ch.nolu(s, ch.NOLU_OX, ch.NOLU_OY, 1, ch.nolu_walk(i, n)))
sheet("nolu-blink", ch.NOLU_W, ch.NOLU_H, 8, 4,
      lambda s, i, n: ch.nolu(s, ch.NOLU_OX, ch.NOLU_OY, 1, ch.nolu_blink(i, n)))
sheet("nolu-jump", ch.NOLU_W, ch.NOLU_H, 8, 4,
      lambda s, i, n: ch.nolu(s, ch.NOLU_OX, ch.NOLU_OY, 1, ch.nolu_jump(i, n)))
sheet("tovik-wag", ch.TOVIK_W, ch.TOVIK_H, 6, 3,
      lambda s, i, n: ch.tovik(s, ch.TOVIK_OX, ch.TOVIK_OY, 1, ch.tovik_wag(i, n)))
sheet("butterfly", ch.BUTTERFLY_W, ch.BUTTERFLY_H, 6, 6,
      lambda s, i, n: ch.butterfly(s, 70, 62, 1, [1.0, 0.75, 0.4, 0.12, 0.4, 0.75][i]))
sheet("butterfly-orange", ch.BUTTERFLY_W, ch.BUTTERFLY_H, 6, 6,
      lambda s, i, n: ch.butterfly(s, 70, 62, 1, [1.0, 0.75, 0.4, 0.12, 0.4, 0.75][i], color=ORANGE))
sheet("star-twinkle", 160, 160, 6, 6,
      lambda s, i, n: th.glow(s, 80, 80, 40 + 30 * [0, .4, .8, 1, .8, .4][i]) + th.star(s, 80, 80, 40 + 6 * [0, .4, .8, 1, .8, .4][i], face=True))


# backgrounds ---------------------------------------------------------------------
for place, width in sc.PLACES.items():
    base = "%s/images/bg/%s" % (TALE, place)
    simple(place + "-far", sc.STAGE_W, sc.STAGE_H, [base + "-far.jpg"],
           (lambda p: lambda s: s.add(sc.far_layer(s, p)))(place))
    simple(place + "-mid", sc.mid_width(width), sc.STAGE_H, [base + "-mid.png"],
           (lambda p, w: lambda s: s.add(sc.mid_layer(s, p, w)))(place, width))
    simple(place + "-near", width, sc.STAGE_H, [base + "-near.png"],
           (lambda p, w: lambda s: s.add(sc.near_layer(s, p, w)))(place, width))


def scene_picture(s, place, who=True):
    """The first page of a place with its layers stacked, for covers and the loading screen."""
    w = sc.PLACES[place]
    s.add(sc.far_layer(s, place))
    s.add(sc.mid_layer(s, place, w))
    if who:
        s.add(ch.nolu(s, 560, 772, 1.15, ch.NOLU_POSES["wave"]))
        s.add(ch.tovik(s, 800, 770, 1.1, ch.TOVIK_POSES["happy"] if place != "cave" else ch.TOVIK_POSES["idle"]))
    s.add(sc.near_layer(s, place, w))


def cover(place, cw, ch_):
    # the stage cropped to the cover's shape, centred a little low
    crop_h = sc.STAGE_W * ch_ / float(cw)
    top = min(sc.STAGE_H - crop_h, max(0, 560 - crop_h / 2))
    k = cw / float(sc.STAGE_W)

    def draw(s):
        inner = Svg(0, 0)
        inner._n = 0
        s.add('<g transform="scale(%s) translate(0 %s)">' % (fk(k), f(-top)))
        scene_picture(s, place)
        s.add('</g>')
    return draw


for sid, place in TALE_SCENES:
    simple("cover-" + sid, 262, 153, ["%s/covers/%s.jpg" % (TALE, sid)], cover(place, 262, 153))
    simple("browse-" + sid, 271, 233, ["%s/%s/cover.png" % (TALE, sid)], cover(place, 271, 233))


@entry("loading", sc.STAGE_W, sc.STAGE_H, ["loading/loading.jpg"])
def _loading(s):
    scene_picture(s, "meadow")
    s.add(th.sun(s, 1120, 150, 70))


# props ---------------------------------------------------------------------------
def prop(key, w, h, fn):
    simple(key, w, h, ["props/%s.png" % key, "%s/images/%s.png" % (TALE, key)], fn)


prop("sun", 300, 300, lambda s: s.add(th.sun(s, 150, 150, 85)))
for name, (cw, chh, bumps) in th.CLOUDS.items():
    prop(name, cw + 20, chh + 20, (lambda cw, chh, b: lambda s: s.add(th.cloud_picture(s, cw + 20, chh + 20, b)))(cw, chh, bumps))
prop("cloud-storm", 400, 180, lambda s: s.add(th.cloud_picture(s, 400, 180, [(0.22, 0.5), (0.5, 0.9), (0.78, 0.55)], col="#8A8FAE")))
prop("kite", 200, 420, lambda s: s.add(th.kite(s, 100, 130)))
prop("balloon", 200, 320, lambda s: s.add(th.balloon(s, 100, 100)))
prop("balloon-plum", 200, 320, lambda s: s.add(th.balloon(s, 100, 100, PLUM)))
prop("star", 120, 120, lambda s: s.add(th.star(s, 60, 62, 50)))
CATALOG["star"][3].append("loading/star.png")
prop("star-small", 60, 60, lambda s: s.add(th.star(s, 30, 31, 24)))
prop("star-face", 200, 200, lambda s: s.add(th.star(s, 100, 104, 86, face=True)))
prop("flower-red", 100, 170, lambda s: s.add(th.flower(s, 50, 45, 34, RED)))
prop("flower-plum", 100, 170, lambda s: s.add(th.flower(s, 50, 45, 34, PLUM)))
prop("flower-orange", 100, 170, lambda s: s.add(th.flower(s, 50, 45, 34, ORANGE)))
prop("lantern", 140, 240, lambda s: s.add(th.lantern(s, 70, 140)))
prop("glow", 300, 300, lambda s: s.add(th.glow(s, 150, 150, 148)))
prop("lantern-glow", 400, 400, lambda s: s.add(th.glow(s, 200, 200, 198, "#FFE08A")))
prop("bolt", 200, 320, lambda s: s.add(th.bolt(s, 100, 160)))
prop("flash", sc.STAGE_W, sc.STAGE_H, lambda s: s.add(
    '<rect width="%d" height="%d" fill="%s"/>' % (sc.STAGE_W, sc.STAGE_H, s.rgrad([(0, "#FFFFFF", 0.95), (0.7, "#FFF8DC", 0.8), (1, "#E8E4FF", 0.6)]))))
prop("butterfly-still", ch.BUTTERFLY_W, ch.BUTTERFLY_H, lambda s: s.add(ch.butterfly(s, 70, 62)))


# buttons -------------------------------------------------------------------------
for name in th.BUTTONS:
    simple("button-" + name, 120, 120, ["ui/button-%s.png" % name, "%s/images/ui/button-%s.png" % (TALE, name)],
           (lambda n: lambda s: s.add(th.button(s, n)))(name))
simple("button-pill", 300, 110, ["ui/button-pill.png"], lambda s: s.add(th.pill(s)))
simple("button-pill-orange", 300, 110, ["ui/button-pill-orange.png"], lambda s: s.add(th.pill(s, col=ORANGE)))


# start screens, main menu, book cover, language choice ------------------------------
def _at(x, y, frag):
    return '<g transform="translate(%s %s)">%s</g>' % (f(x), f(y), frag)


simple("splash-bg", sc.STAGE_W, sc.STAGE_H, ["splash/background.jpg"], lambda s: s.add(sh.paper_background(s)))
simple("splash-logo", 520, 440, ["splash/logo.png"], lambda s: s.add(sh.quill_logo(s, 250, 230, 1.15)))
simple("splash-logoname", 620, 560, ["splash/logoname.png"],
       lambda s: s.add(sh.quill_logo(s, 300, 220, 1.15) + sh.maker_name(310, 520)))
simple("splash-play", 220, 220, ["splash/playbutton.png"], lambda s: s.add(th.button(s, "play", 220)))
for lang in sh.LANGS:
    simple("splash-title-" + lang, sc.STAGE_W, sc.STAGE_H, ["splash/background_%s.jpg" % lang],
           (lambda l: lambda s: (scene_picture(s, "meadow"), s.add(_at(316, 120, sh.app_title(s, l, 700, 320)))))(lang))
    simple("menu-title-" + lang, 516, 235, ["mainmenu/title_%s.png" % lang],
           (lambda l: lambda s: s.add(sh.app_title(s, l, 516, 235)))(lang))


@entry("menu-bg", sc.STAGE_W, sc.STAGE_H, ["mainmenu/background.jpg"])
def _menu_bg(s):
    w = sc.PLACES["meadow"]
    s.add(sc.far_layer(s, "meadow"))
    s.add(sc.near_layer(s, "meadow", w))


simple("menu-mask", 180, 180, ["mainmenu/puzzlesbuttonmask.png"], lambda s: s.add(sh.mask(180, 180)))
simple("menu-ribbon", 157, 105, ["mainmenu/ribbon.png"], lambda s: s.add(
    '<path d="M8 40 Q8 14 34 14 L123 14 Q149 14 149 40 L149 66 Q149 92 123 92 L34 92 Q8 92 8 66 Z" fill="%s" '
    'stroke="%s" stroke-width="5" stroke-linejoin="round"/>'
    '<rect x="26" y="24" width="80" height="12" rx="6" fill="#FFFFFF" opacity="0.35"/>' % (RED, INK)))
for name, col, icon in (("paintbutton", RED, sh.paint_icon), ("puzzlesbutton", SKY, sh.jigsaw_icon),
                        ("memorybutton", SUN, sh.memory_icon), ("boardgamesbutton", GRASS, sh.board_icon)):
    simple("menu-" + name, 180, 180, ["mainmenu/%s.png" % name],
           (lambda c, i: lambda s: s.add(sh.tile(s, 180, 180, c) + i(s, 90, 88, 0.95)))(col, icon))
simple("menu-book1", 230, 270, ["mainmenu/book1.png"], lambda s: s.add(sh.book(s, 230, 270, PLUM, sh.numbers_icon(s, 100, 125))))
simple("menu-book2", 230, 270, ["mainmenu/book2.png"], lambda s: s.add(sh.book(s, 230, 270, ORANGE, sh.shapes_icon(s, 100, 125))))
simple("menu-bookbutton", 330, 260, ["mainmenu/bookbutton.png"], lambda s: s.add(sh.book_cover_button(s, 330, 260)))
simple("menu-languagebutton", 130, 130, ["mainmenu/languagebutton.png"], lambda s: s.add(
    sh.tile(s, 130, 130, PLUM, r=60) + sh.globe_icon(s, 65, 70, 0.95)))
CATALOG["nolu-wave"][3].append("mainmenu/nolu.png")
CATALOG["tovik-happy"][3].append("mainmenu/tovik.png")


@entry("cover-bg", sc.STAGE_W, sc.STAGE_H, ["bookcover/background.jpg"])
def _cover_bg(s):
    scene_picture(s, "meadow")
    s.add(th.glow(s, 980, 330, 120))
    s.add(th.star(s, 980, 330, 70, face=True))


simple("cover-home", 130, 130, ["bookcover/homebutton.png"], lambda s: s.add(th.button(s, "home", 130)))
simple("cover-play", 220, 220, ["bookcover/playbutton.png"], lambda s: s.add(th.button(s, "play", 220)))
for mode in ("readtome", "iread"):
    for chosen in (False, True):
        name = mode + ("_sel" if chosen else "")
        outs = ["bookcover/%s.png" % name]
        if chosen:
            outs.append("cover/%s.png" % ("readtome" if mode == "readtome" else "readmyself"))
        simple("cover-" + name, 200, 200, outs, (lambda m, c: lambda s: s.add(sh.mode_button(s, 200, m, c)))(mode, chosen))
simple("language-button", 234, 64, ["common/genericvrkbutton.png"], lambda s: s.add(sh.language_button(s)))


# skeletal animations: one page picture each, with its atlas and skeleton JSON beside it -------
INSTR = "common/instructions"


def skeleton_entry(key, folder, base, made):
    pw, ph, draw, atlas, data = made
    assert key not in CATALOG, key
    CATALOG[key] = (pw, ph, draw, ["%s/%s.png" % (folder, base)],
                    {"%s/%s.atlas" % (folder, base): atlas, "%s/%s.json" % (folder, base): data})


skeleton_entry("hand", INSTR, "hand", sk.hand())
skeleton_entry("nolu-board", "boardgames/character", "nolu", sk.nolu_board())


# gesture hint pictures ----------------------------------------------------------------
@entry("dragicon", 109, 96, [INSTR + "/dragicon.png"])
def _dragicon(s):
    # a pointing hand, the fingertip near the top-left corner where the icon is placed
    s.add('<g transform="translate(58 60) rotate(-18) scale(0.62)">')
    s.add('<g transform="translate(-36 -96)">%s</g>' % sk._finger(s, 20, 54))
    s.add('<g transform="translate(-56 -50)">%s</g>' % sk._palm(s, 56, 50))
    s.add('</g>')


@entry("accelerometericon", 226, 168, [INSTR + "/accelerometericon.png"])
def _tilticon(s):
    th.tilted_device(s)


@entry("cowntdownback", 261, 263, [INSTR + "/cowntdownback.png"])
def _countback(s):
    s.add(s.shaded(circle(130.5, 131.5, 124), PAPER, (130.5, 131.5, 124, 124)))


@entry("cowntdownfront", 261, 263, [INSTR + "/cowntdownfront.png"])
def _countfront(s):
    # a ring around the pie's 100-unit radius, the middle left open
    s.add('<path d="M130.5 6 a125.5 125.5 0 1 0 0.01 0 Z M130.5 31 a100.5 100.5 0 1 1 -0.01 0 Z" '
          'fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="5"/>' % (PLUM, INK))
    for i in range(12):
        a = math.radians(i * 30 - 90)
        x0, y0 = 130.5 + 106 * math.cos(a), 131.5 + 106 * math.sin(a)
        x1, y1 = 130.5 + 119 * math.cos(a), 131.5 + 119 * math.sin(a)
        s.add('<path d="M%s %s L%s %s" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (f(x0), f(y0), f(x1), f(y1), PAPER))
# the tale's controls: navigation bar and scroll text --------------------------------
for name in tu.NAV:
    simple("nav-" + name, tu.NAV_SIZE, tu.NAV_SIZE, ["taleui/%s.png" % name],
           (lambda n: lambda s: s.add(tu.nav_button(s, n)))(name))
simple("nav-optionsbar", tu.BAR_W, tu.BAR_H, ["taleui/optionsbar.png"], lambda s: s.add(tu.options_bar(s)))
simple("scroll-line", 5, 164, ["talescreenui/scrollline.png"], lambda s: s.add(tu.scroll_line(s)))
simple("scroll-knob", 11, 38, ["talescreenui/scrollbutton.png"], lambda s: s.add(tu.scroll_knob(s)))


# particles and the energy bar of the games ----------------------------------------
simple("particle-star", 64, 64, ["particles/star.png", "library/particles/star.png"], lambda s: s.add(sh.particle_star(s, 64)))
simple("energybar-back", 475, 60, ["common/instructions/energybarback.png"], lambda s: s.add(sh.energy_bar_back(475, 60)))
simple("energybar", 475, 60, ["common/instructions/energybar.png"], lambda s: s.add(sh.energy_bar(s, 475, 60)))
simple("energybar-mask", 475, 60, ["common/instructions/energybarmask.png"], lambda s: s.add(sh.energy_bar_mask(475, 60)))
simple("energybar-front", 493, 78, ["common/instructions/energybarfront.png"], lambda s: s.add(sh.energy_bar_front(493, 78)))


# game menus and the popups around games ---------------------------------------------------
def _menu_entries():
    books = (("1b", "nolu001b", mn.BOOK1, SUN), ("2", "nolu002", mn.BOOK2, SKY))
    for book, pack, games, col in books:
        simple("menu-bg-" + book, sc.STAGE_W, sc.STAGE_H,
               ["bookactivities/background%s.jpg" % book, "%s/images/background.jpg" % pack],
               (lambda c: lambda s: s.add(mn.menu_background(s, c)))(col))
        for i, (name, icon, gcol) in enumerate(games):
            simple("menu-%s-%d" % (book, i), mn.BW, mn.BH, ["bookactivities/book%s/buttongame%d.png" % (book, i)],
                   (lambda c, ic: lambda s: s.add(mn.game_button(s, c, ic)))(gcol, icon))
            simple("title-%s-%d" % (book, i), 520, 400, ["%s/images/title%d.png" % (pack, i)],
                   (lambda c, ic: lambda s: s.add(mn.title_card(s, c, ic)))(gcol, icon))
    simple("menu-bg-boardgames", sc.STAGE_W, sc.STAGE_H,
           ["bookactivities/backgroundboardgames.jpg", "boardgames/images/background.jpg"],
           lambda s: s.add(mn.menu_background(s, GRASS)))
    for i, (name, icon, gcol) in enumerate(mn.BOARD):
        simple("menu-board-%s" % name, mn.BW, mn.BH, ["bookactivities/boardgames/buttongame%d.png" % (i + 1)],
               (lambda c, ic: lambda s: s.add(mn.game_button(s, c, ic)))(gcol, icon))
        simple("title-board-%s" % name, 520, 400, ["boardgames/images/%s.png" % name],
               (lambda c, ic: lambda s: s.add(mn.title_card(s, c, ic)))(gcol, icon))
    simple("menu-buttonmask", mn.BW, mn.BH, ["bookactivities/buttonmask.png"], lambda s: s.add(mn.mask()))
    simple("menu-home", 130, 130, ["bookactivities/homebutton.png"], lambda s: s.add(th.button(s, "home", 130)))
    simple("medal", 143, 240, ["common/medal.png"], lambda s: s.add(mn.medal(s)))
    simple("popup-panel", 820, 580, ["popups/panel.png"], lambda s: s.add(mn.panel(s, 820, 580)))
    simple("credits-panel", 1000, 720, ["credits/panel.png"], lambda s: s.add(mn.panel(s, 1000, 720)))
    for level, name in ((1, "easy"), (2, "medium"), (3, "hard")):
        simple("popup-" + name, 200, 200, ["popups/%s.png" % name], (lambda l: lambda s: s.add(mn.level_button(s, 200, l)))(level))
    simple("popup-previous", 140, 140, ["popups/previous.png"], lambda s: s.add(th.button(s, "back", 140)))
    simple("popup-restart", 140, 140, ["popups/restart.png"], lambda s: s.add(th.button(s, "replay", 140)))
    simple("popup-close", 110, 110, ["popups/close.png", "credits/closebutton.png"], lambda s: s.add(th.button(s, "close", 110)))
    simple("popup-yes", 300, 110, ["popups/yes.png"], lambda s: s.add(th.pill(s)))
    simple("popup-no", 300, 110, ["popups/no.png"], lambda s: s.add(th.pill(s, col=ORANGE)))
    simple("popup-camera", 160, 160, ["popups/camera.png"], lambda s: s.add(mn.camera_icon(s)))
    simple("popup-album", 160, 160, ["popups/album.png"], lambda s: s.add(mn.album_icon(s)))


_menu_entries()

# learning games of the activity book ------------------------------------------------
gm.register(simple)
mz.register(simple)
sgm.register(simple)
pg.register(simple)
gm2.register(simple)
fd.register(simple)
et.register(simple)
# the parental gate and the parents' area
pa.register(simple)
# the second activity book's scenes 4 to 8
gm2b.register(simple)
gm2b.register_shapes(entry)
# the main menu's memory card game and its popups
mem.register(simple)
pz.register(simple)


# marketing: the more-apps button's frame and the marketing popups ------------------
def _moreapps_frame(s, w=169, h=175):
    """A sunny frame around a square window; the app's icon shows through from behind."""
    shadow = '<path d="%s %s" fill-rule="evenodd" fill="%s"/>' % (
        _rrect_d(8, 18, w - 16, w - 16, 40), _rrect_d(25, 25, 119, 119, 28), dark(SUN, 0.35))
    face = '<path d="%s %s" fill-rule="evenodd" fill="%s" stroke="%s" stroke-width="5.5" stroke-linejoin="round"/>' % (
        _rrect_d(8, 8, w - 16, w - 16, 40), _rrect_d(25, 25, 119, 119, 28), SUN, INK)
    shine = fill(ellipse(w * 0.34, 16, 34, 5), "#FFFFFF", 0.45)
    return shadow + face + shine


def _rrect_d(x, y, w, h, r):
    return ("M%s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s H%s A%s %s 0 0 1 %s %s V%s A%s %s 0 0 1 %s %s Z"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r), f(x + w - r),
               f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r), f(x + r), f(y)))


def _moreapp_tile(s, w=444, h=146):
    """One app of the more-apps list: a paper card with a pale well at the left for the icon."""
    out = [fill(rrect(6, 14, w - 12, h - 18, 34), dark(PAPER, 0.3))]
    out.append(s.shaded(rrect(6, 6, w - 12, h - 18, 34), PAPER, (w / 2, h / 2, w / 2 - 6, h / 2 - 12), lw=5))
    out.append(fill(rrect(14, 10, 128, 122, 28), light(SKY, 0.45)))
    return "".join(out)


simple("moreapps-frame", 169, 175, ["common/moreappsframe.png"], lambda s: s.add(_moreapps_frame(s)))
simple("moreapps-mask", 119, 119, ["common/moreappsmask.png"], lambda s: s.add(sh.mask(119, 119, r=25)))
simple("marketing-panel", 1040, 720, ["marketingpopups/background.png"], lambda s: s.add(mn.panel(s, 1040, 720)))
simple("marketing-close", 110, 110, ["marketingpopups/close.png"], lambda s: s.add(th.button(s, "close", 110)))
simple("marketing-tile", 444, 146, ["marketingpopups/moreappbg.png"], lambda s: s.add(_moreapp_tile(s)))
simple("marketing-mask", 952, 598, ["marketingpopups/mask.png"], lambda s: s.add(sh.mask(952, 598, r=40)))

# the download overlay
dl.register(simple)
# the book editor
ed.register(simple)
edw.register(simple)
# the board games' book
bg.register(simple)
bg2.register(simple)


# the tetromino puzzle: its cell and its boards
def _with_files(key, w, h, outputs, fn, extra):
    assert key not in CATALOG, key
    CATALOG[key] = (w, h, fn, outputs, extra)


tet.register(_with_files)
pgm.register(simple, _with_files)


# whole pictures ------------------------------------------------------------------
# A free-standing picture of the games (an object, a character, a marker, an outline) is shown
# on whatever lies behind it, so it must be drawn whole inside its canvas with a clear edge;
# pictures that are cut from a larger one or fill their box (pieces, tiles, masks, the strips'
# frame) are meant to reach the edge. tests/content/game_art_test.cpp holds the same rule.
GAME_FOLDERS = re.compile(r"^(nolu001b/games|nolu002/games|nolu002/gamescene\d+/assets)/")
FILLS_ITS_BOX = re.compile(r"mask|-piece\d|-base\.png$|/maze/(floor|wall)\.png$|/strips/frame\.png$")


def free_standing(out):
    return out.endswith(".png") and GAME_FOLDERS.match(out) and not FILLS_ITS_BOX.search(out)


def fit_group(out):
    """Pictures laid over one another in a game move together: an object and its shadow, a
    picture and its crossed-out form."""
    return out.replace("/shadow", "/object").replace("-out.png", ".png")


def drawn_box(key, tmp):
    """The box (x0, y0, x1, y1) of what the picture draws, on a canvas three times its size."""
    w, h, draw, _, _ = CATALOG[key]
    s = Svg(w, h)
    draw(s)
    text = s.text().replace('width="%d" height="%d" viewBox="0 0 %d %d"' % (w, h, w, h),
                            'width="%d" height="%d" viewBox="%d %d %d %d"' % (3 * w, 3 * h, -w, -h, 3 * w, 3 * h), 1)
    svg, png = os.path.join(tmp, key + "-big.svg"), os.path.join(tmp, key + "-big.png")
    with open(svg, "w") as fh:
        fh.write(text)
    subprocess.run(["rsvg-convert", "-w", str(3 * w), "-h", str(3 * h), "-o", png, svg], check=True)
    geo = subprocess.run(["convert", png, "-alpha", "extract", "-threshold", "0", "-format", "%@", "info:"],
                         check=True, stdout=subprocess.PIPE, text=True).stdout.strip()
    m = re.match(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", geo)
    if not m:
        return None
    bw, bh, bx, by = map(int, m.groups())
    if bw == 0 or bh == 0:
        return None
    return bx - w, by - h, bx - w + bw, by - h + bh


def whole_transform(key, tmp, margin=2):
    """A transform that brings the drawing of a free-standing picture (with those of its group)
    inside its canvas, a clear margin all round, moving it as little as it can; None when it
    already fits."""
    w, h, _, outputs, _ = CATALOG[key]
    mine = [o for o in outputs if free_standing(o)]
    if not mine:
        return None
    groups = {fit_group(o) for o in mine}
    keys = [k for k, (kw, kh, _, outs, _) in CATALOG.items()
            if (kw, kh) == (w, h) and any(free_standing(o) and fit_group(o) in groups for o in outs)]
    boxes = [b for b in (drawn_box(k, tmp) for k in keys) if b]
    if not boxes:
        return None
    x0, y0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
    x1, y1 = max(b[2] for b in boxes), max(b[3] for b in boxes)
    if x0 >= margin and y0 >= margin and x1 <= w - margin and y1 <= h - margin:
        return None
    k = min(1.0, (w - 2.0 * margin) / (x1 - x0), (h - 2.0 * margin) / (y1 - y0))

    def place(a0, a1, size):
        half = (a1 - a0) * k / 2
        centre = min(max((a0 + a1) / 2.0, margin + half), size - margin - half)
        return centre - half - k * a0

    return "translate(%s %s) scale(%s)" % (fk(place(x0, x1, w)), fk(place(y0, y1, h)), fk(k))


# ---------------------------------------------------------------------------------
def render(key, root):
    w, h, draw, outputs, extra = CATALOG[key]
    s = Svg(w, h)
    draw(s)
    tmp = tempfile.mkdtemp(prefix="art-")
    try:
        fit = whole_transform(key, tmp)
        if fit:
            s.body = ['<g transform="%s">' % fit] + s.body + ['</g>']
        svg = os.path.join(tmp, key + ".svg")
        with open(svg, "w") as fh:
            fh.write(s.text())
        png = os.path.join(tmp, key + ".png")
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", png, svg], check=True)
        jpg = None
        for out in outputs:
            dst = os.path.join(root, out)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if out.endswith(".jpg"):
                if jpg is None:
                    jpg = os.path.join(tmp, key + ".jpg")
                    subprocess.run(["convert", png, "-background", "white", "-flatten", "-strip",
                                    "-sampling-factor", "4:2:0", "-quality", "86", jpg], check=True)
                shutil.copyfile(jpg, dst)
            else:
                subprocess.run(["convert", png, "-strip", "-define", "png:compression-level=9", dst], check=True) \
                    if False else shutil.copyfile(png, dst)
        for rel, text in extra.items():
            dst = os.path.join(root, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            with open(dst, "w") as fh:
                fh.write(text)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main(argv):
    if len(argv) >= 2 and argv[1] == "list":
        for key, (_, _, _, outputs, extra) in CATALOG.items():
            print("|".join([key] + outputs + list(extra)))
        return 0
    if len(argv) >= 3 and argv[1] == "svg":
        w, h, draw, _, _ = CATALOG[argv[2]]
        s = Svg(w, h)
        draw(s)
        sys.stdout.write(s.text())
        return 0
    if len(argv) == 4 and argv[1] == "make":
        render(argv[2], argv[3])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
