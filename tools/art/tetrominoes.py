"""The tetromino puzzle's content: its boards, "tetris/tetrispuzzles.json" (rectangles of 4 x 6
to 6 x 8 cells, each tiled by a seeded search with the 19 fixed tetrominoes, so every cell is
covered and every piece lies in its shape's pattern), and "tetris/piecebase.png", the one cell
that the game tints in a piece's colour (and the word search's square). The cell is white with
a soft bevel so that a tint keeps its light and shade."""
import json
import random

from lib import *

PACK = "boardgames"
CELL = 72

# The shapes by number, rows from the top; the game reads the same table.
SHAPES = ["X./X./XX", "..X/XXX", "XX/.X/.X", "XXX/X..", ".X/.X/XX", "X../XXX", "XX/X./X.", "XXX/..X",
          "XXXX", "X/X/X/X", "X./XX/.X", ".X/XX/X.", "XX./.XX", ".XX/XX.", "XX/XX", ".X/XX/.X",
          "X./XX/X.", "XXX/.X.", ".X./XXX"]
SIZES = [(4, 6), (4, 7), (4, 8), (5, 8), (6, 6), (6, 8)]
BOARDS = 30
SEED = 20261228


def cells_of(pattern):
    rows = pattern.split("/")
    return [(r, c) for r, row in enumerate(rows) for c, ch in enumerate(row) if ch == "X"]


def tile(rows, columns, rng):
    """A tiling of the rectangle: a grid of (id, type), or None when the search gives up."""
    grid = [[None] * columns for _ in range(rows)]
    order = list(range(1, len(SHAPES) + 1))
    steps = [0]

    def first_empty():
        for r in range(rows):
            for c in range(columns):
                if grid[r][c] is None:
                    return r, c
        return None

    def search(next_id):
        steps[0] += 1
        if steps[0] > 200000:
            return False
        spot = first_empty()
        if spot is None:
            return True
        r0, c0 = spot
        rng.shuffle(order)
        for t in list(order):
            cells = cells_of(SHAPES[t - 1])
            # The first empty cell in reading order must be the shape's first cell.
            ar, ac = cells[0]
            placed = [(r0 + r - ar, c0 + c - ac) for r, c in cells]
            if all(0 <= r < rows and 0 <= c < columns and grid[r][c] is None for r, c in placed):
                for r, c in placed:
                    grid[r][c] = (next_id, t)
                if search(next_id + 1):
                    return True
                for r, c in placed:
                    grid[r][c] = None
        return False

    return grid if search(1) else None


def puzzles():
    rng = random.Random(SEED)
    out = []
    while len(out) < BOARDS:
        rows, columns = SIZES[len(out) % len(SIZES)]
        grid = tile(rows, columns, rng)
        if grid is None:
            continue
        out.append({"rows": rows, "columns": columns, "pieceNumber": rows * columns // 4,
                    "board": [[{"id": i, "type": t} for i, t in row] for row in grid]})
    return out


def puzzle_file():
    # One board row a line: small, and readable in a diff.
    lines = []
    for p in puzzles():
        rows = ",\n  ".join(json.dumps(row, separators=(",", ":")) for row in p["board"])
        lines.append('{"rows":%d,"columns":%d,"pieceNumber":%d,"board":[\n  %s]}' % (p["rows"], p["columns"], p["pieceNumber"], rows))
    return "[\n" + ",\n".join(lines) + "\n]\n"


def piecebase(s, w=CELL):
    """One cell: a white rounded block, lighter on top, a grey rim below."""
    out = [fill(rrect(2, 4, w - 4, w - 5, 12), "#B8B8B8")]
    out.append(fill(rrect(2, 2, w - 4, w - 6, 12), "#F4F4F4"))
    out.append(fill(rrect(9, 8, w - 18, w - 20, 8), "#FFFFFF"))
    out.append('<rect x="2.5" y="2.5" width="%s" height="%s" rx="12" fill="none" stroke="#8C8C8C" stroke-width="3"/>' % (f(w - 5), f(w - 6)))
    return "".join(out)


def register(add):
    """add(key, width, height, outputs, draw, extra files)."""
    add("tetris-piecebase", CELL, CELL, [PACK + "/tetris/piecebase.png"], lambda s: s.add(piecebase(s)),
        {PACK + "/tetris/tetrispuzzles.json": puzzle_file()})


if __name__ == "__main__":
    import sys
    sys.stdout.write(puzzle_file())
