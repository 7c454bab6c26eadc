#!/usr/bin/env python3
"""The jigsaw's five cuts, from one geometry so that they agree: for each grid (columns x rows)
the piece layout "puzzlegame/layouts/layout<c>x<r>.xml", the outline of every cut
"puzzlegame/layouts/outline<c>x<r>.png" and one mask per piece
"puzzlegame/masks/<c>x<r>/mask<k>.png" (mask k belongs to the k-th piece item from the end).

    jigsaw.py list              one line per grid: key|output|output...
    jigsaw.py make KEY ROOT     writes that grid's files under ROOT
    jigsaw.py svg KEY K         prints the SVG of mask K (for a look)
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

PICTURE_W, PICTURE_H = 960, 679
GRIDS = [(2, 2), (3, 3), (4, 4), (6, 4), (7, 5)]   # levels 1 to 5, columns by rows
# On the 1132 x 960 board: the box at the left of the visible area, the picture beside it.
BOX_LEFT, BOX_WIDTH = -70, 170
PICTURE_CENTRE = (110 + PICTURE_W / 2, 480)
BOX_PIECE = 150        # the longer side of a piece in the box
BOX_GAP = 12
KNOB = 0.30            # knob height, as a share of the smaller side of a cell
INK = "#3B2F4A"


def fmt(v):
    s = ("%.3f" % v).rstrip("0")
    return s[:-1] if s.endswith(".") else s


class Cut:
    def __init__(self, cols, rows):
        self.cols, self.rows = cols, rows
        self.xs = [round(i * PICTURE_W / cols) for i in range(cols + 1)]
        self.ys = [round(j * PICTURE_H / rows) for j in range(rows + 1)]
        self.unit = min(PICTURE_W / cols, PICTURE_H / rows)
        self.margin = int(math.ceil(KNOB * self.unit)) + 3
        rng = random.Random(1000 * cols + rows)
        # knob direction of each inner edge: +1 towards the higher row or column
        self.hdir = {(i, j): rng.choice((-1, 1)) for i in range(cols) for j in range(1, rows)}
        self.vdir = {(i, j): rng.choice((-1, 1)) for i in range(1, cols) for j in range(rows)}

    @property
    def n(self):
        return self.cols * self.rows

    def rect(self, i, j):
        """The rectangle enclosing piece (i, j), in picture pixels: x0, y0, x1, y1."""
        m = self.margin
        x0 = self.xs[i] - (m if i > 0 else 0)
        x1 = self.xs[i + 1] + (m if i < self.cols - 1 else 0)
        y0 = self.ys[j] - (m if j > 0 else 0)
        y1 = self.ys[j + 1] + (m if j < self.rows - 1 else 0)
        return x0, y0, x1, y1

    def items(self):
        """The piece items in document order: row by row, top left first."""
        return [(i, j) for j in range(self.rows) for i in range(self.cols)]

    def edge(self, p, q, knob):
        """Path commands from p to q (p excluded); knob: None for a straight edge, else the unit
        vector the knob points to."""
        if knob is None:
            return "L%s %s" % (fmt(q[0]), fmt(q[1]))
        ex, ey = q[0] - p[0], q[1] - p[1]
        length = math.hypot(ex, ey)
        ex, ey = ex / length, ey / length
        u, c = self.unit, length / 2
        nx, ny = knob

        def at(a, h):  # a along from the centre (in units), h out along the knob
            return "%s %s" % (fmt(p[0] + ex * (c + a * u) + nx * h * u), fmt(p[1] + ey * (c + a * u) + ny * h * u))
        # a symmetric knob: the same curve whichever way the edge is walked
        pts = [("L", [(-0.10, 0)]),
               ("C", [(-0.06, 0.04), (-0.13, 0.10), (-0.13, 0.17)]),
               ("C", [(-0.13, 0.26), (-0.06, 0.30), (0, 0.30)]),
               ("C", [(0.06, 0.30), (0.13, 0.26), (0.13, 0.17)]),
               ("C", [(0.13, 0.10), (0.06, 0.04), (0.10, 0)])]
        out = "".join("%s%s " % (cmd, " ".join(at(a, h) for a, h in ps)) for cmd, ps in pts)
        return out + "L%s %s" % (fmt(q[0]), fmt(q[1]))

    def piece_path(self, i, j, dx=0, dy=0):
        x0, x1, y0, y1 = self.xs[i] + dx, self.xs[i + 1] + dx, self.ys[j] + dy, self.ys[j + 1] + dy
        top = None if j == 0 else (0, self.hdir[(i, j)])
        bottom = None if j == self.rows - 1 else (0, self.hdir[(i, j + 1)])
        left = None if i == 0 else (self.vdir[(i, j)], 0)
        right = None if i == self.cols - 1 else (self.vdir[(i + 1, j)], 0)
        return ("M%s %s " % (fmt(x0), fmt(y0)) + self.edge((x0, y0), (x1, y0), top) + " " +
                self.edge((x1, y0), (x1, y1), right) + " " + self.edge((x1, y1), (x0, y1), bottom) + " " +
                self.edge((x0, y1), (x0, y0), left) + " Z")

    def mask_svg(self, k):
        i, j = self.items()[self.n - k]
        x0, y0, x1, y1 = self.rect(i, j)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<rect width="%d" height="%d" fill="#000000"/><path d="%s" fill="#FFFFFF"/></svg>\n'
                % (x1 - x0, y1 - y0, x1 - x0, y1 - y0, x1 - x0, y1 - y0, self.piece_path(i, j, -x0, -y0)))

    def outline_svg(self):
        lines = []
        for j in range(1, self.rows):
            for i in range(self.cols):
                p, q = (self.xs[i], self.ys[j]), (self.xs[i + 1], self.ys[j])
                lines.append("M%s %s %s" % (fmt(p[0]), fmt(p[1]), self.edge(p, q, (0, self.hdir[(i, j)]))))
        for i in range(1, self.cols):
            for j in range(self.rows):
                p, q = (self.xs[i], self.ys[j]), (self.xs[i], self.ys[j + 1])
                lines.append("M%s %s %s" % (fmt(p[0]), fmt(p[1]), self.edge(p, q, (self.vdir[(i, j)], 0))))
        d = " ".join(lines)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<rect x="3" y="3" width="%d" height="%d" rx="6" fill="none" stroke="%s" stroke-width="6"/>'
                '<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"/>'
                '<path d="%s" fill="none" stroke="%s" stroke-width="3.5" stroke-linejoin="round" stroke-linecap="round"/>'
                '</svg>\n' % (PICTURE_W, PICTURE_H, PICTURE_W, PICTURE_H, PICTURE_W - 6, PICTURE_H - 6, INK, d, d, INK))

    def layout_xml(self):
        biggest = max(max(x1 - x0, y1 - y0) for x0, y0, x1, y1 in (self.rect(i, j) for i, j in self.items()))
        initscale = BOX_PIECE / biggest
        pitch = BOX_PIECE + BOX_GAP
        cx, cy = PICTURE_CENTRE
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<!-- made by tools/jigsaw/jigsaw.py; masks/%dx%d/mask<k>.png belong to the k-th item from the end -->'
               % (self.cols, self.rows),
               '<layout>',
               '  <puzzle rows="%d" columns="%d" left="%s" top="%s" width="%d" height="%d" initscale="%s" piecewidth="%d">'
               % (self.rows, self.cols, fmt(cx), fmt(cy), PICTURE_W, PICTURE_H, "%.5f" % initscale, pitch),
               '    <outlines left="%s" top="%s" width="%d" height="%d"><file>outline%dx%d.png</file></outlines>'
               % (fmt(cx), fmt(cy), PICTURE_W, PICTURE_H, self.cols, self.rows),
               '    <pieces>']
        for i, j in self.items():
            x0, y0, x1, y1 = self.rect(i, j)
            out.append('      <item left="%s" top="%s" width="%d" height="%d"/>'
                       % (fmt((x0 + x1) / 2), fmt((y0 + y1) / 2), x1 - x0, y1 - y0))
        out += ['    </pieces>', '  </puzzle>',
                '  <piecesbox left="%d" width="%d"/>' % (BOX_LEFT, BOX_WIDTH + 1), '</layout>', '']
        return "\n".join(out)

    def key(self):
        return "%dx%d" % (self.cols, self.rows)

    def outputs(self):
        g = self.key()
        return (["puzzlegame/layouts/layout%s.xml" % g, "puzzlegame/layouts/outline%s.png" % g] +
                ["puzzlegame/masks/%s/mask%d.png" % (g, k) for k in range(1, self.n + 1)])


CUTS = {c.key(): c for c in (Cut(cols, rows) for cols, rows in GRIDS)}


def render(svg_text, dst, tmp):
    src = os.path.join(tmp, "in.svg")
    with open(src, "w") as fh:
        fh.write(svg_text)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    part = dst + ".part.png"
    subprocess.run(["rsvg-convert", "-o", part, src], check=True)
    os.replace(part, dst)


def make(key, root):
    cut = CUTS[key]
    tmp = tempfile.mkdtemp(prefix="jigsaw-")
    try:
        outs = cut.outputs()
        layout = os.path.join(root, outs[0])
        os.makedirs(os.path.dirname(layout), exist_ok=True)
        with open(layout + ".part", "w") as fh:
            fh.write(cut.layout_xml())
        os.replace(layout + ".part", layout)
        render(cut.outline_svg(), os.path.join(root, outs[1]), tmp)
        for k in range(1, cut.n + 1):
            render(cut.mask_svg(k), os.path.join(root, outs[1 + k]), tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main(argv):
    if len(argv) == 2 and argv[1] == "list":
        for key, cut in CUTS.items():
            print("|".join([key] + cut.outputs()))
        return 0
    if len(argv) == 4 and argv[1] == "make" and argv[2] in CUTS:
        make(argv[2], argv[3])
        return 0
    if len(argv) == 4 and argv[1] == "svg" and argv[2] in CUTS:
        sys.stdout.write(CUTS[argv[2]].mask_svg(int(argv[3])))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
