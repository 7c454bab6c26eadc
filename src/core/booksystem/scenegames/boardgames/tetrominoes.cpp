/*
 * Holds the puzzle's rules as plain functions over a Board of cell records, with no drawing or
 * state beyond the constant shape table. readPuzzles passes each JSON record to checkRecord, which
 * proves that every piece matches its shape, so later code can index boards as even rectangles.
 * cutHoles then empties some pieces' cells and returns the shapes to offer. During play cellUnder
 * turns a dragged position into a cell, place fills holes through canPlace, lift reopens them, and
 * solved reports when none is left.
 */
#include "core/booksystem/scenegames/boardgames/tetrominoes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace nolu::tetromino {

// The table is built on the first call and kept for the program's life, so pointers handed out by
// shape() stay valid.
const std::vector<Shape>& shapes() {
  static const std::vector<Shape> table = [] {
    struct Row {
      const char* pattern;
      const char* colour;
    };
    // A row's position is its type number in the puzzle files: "XX/XX" stands fifteenth and is
    // type 15. Reordering would change what every file means. Each pattern needs exactly four X,
    // with one in its first row and one in its first column, because checkRecord counts on both.
    const Row rows[kShapes] = {
        {"X./X./XX", "#f89933"},     {"..X/XXX", "#da2128"},  {"XX/.X/.X", "#92d6e3"}, {"XXX/X..", "#488d39"},
        {".X/.X/XX", "#845c26"},     {"X../XXX", "#307dac"},  {"XX/X./X.", "#55433a"}, {"XXX/..X", "#f37053"},
        {"XXXX", "#c9e9e6"},         {"X/X/X/X", "#fae0e6"},  {"X./XX/.X", "#88689f"}, {".X/XX/X.", "#fff697"},
        {"XX./.XX", "#31b6ba"},      {".XX/XX.", "#74a472"},  {"XX/XX", "#e0d120"},    {".X/XX/.X", "#b8362f"},
        {"X./XX/X.", "#436ab3"},     {"XXX/.X.", "#a5a0cf"},  {".X./XXX", "#000000"},
    };
    std::vector<Shape> out;
    for (const auto& r : rows) {
      Shape s;
      std::string text = r.pattern;
      std::size_t start = 0;
      while (true) {
        auto slash = text.find('/', start);
        // Splits at the slashes: "X./X./XX" gives "X.", "X." and "XX", hence 3 rows and 2 columns.
        // The last part has no slash after it and ends the loop.
        s.pattern.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
      }
      s.rows = static_cast<int>(s.pattern.size());
      // The width comes from the first row alone and at() indexes every row by it, so all rows of
      // a pattern must be equally long.
      s.columns = static_cast<int>(s.pattern[0].size());
      s.colour = r.colour;
      out.push_back(std::move(s));
    }
    return out;
  }();
  return table;
}

const Shape* shape(int type) { return type >= 1 && type <= kShapes ? &shapes()[type - 1] : nullptr; }

namespace {

// A whole number within [lo, hi] from a JSON value.
std::optional<int> whole(const nlohmann::json& v, int lo, int hi) {
  if (!v.is_number()) return std::nullopt;
  // Read as a double so that 3.0 passes as 3 while 2.5 is refused. The range is tested before the
  // cast, since converting an out-of-range double to int is undefined.
  double d = v.get<double>();
  if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return std::nullopt;
  return static_cast<int>(d);
}

// The nullopt_t result converts to any optional, so a caller can record the reason and leave in
// one return statement.
std::nullopt_t refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return std::nullopt;
}

}  // namespace

std::optional<Puzzle> checkRecord(const nlohmann::json& record, std::string* why) {
  if (!record.is_object()) return refuse(why, "not an object");
  auto b = record.find("board");
  if (b == record.end() || !b->is_array() || b->empty()) return refuse(why, "no board");
  if (b->size() > kMaxRows) return refuse(why, "more than " + std::to_string(kMaxRows) + " rows");
  Puzzle p;
  std::size_t columns = 0;
  std::map<int, std::vector<Cell>> cellsOf;
  std::map<int, int> typeOf;
  int row = 0;
  for (const auto& r : *b) {
    ++row;
    if (!r.is_array() || r.empty()) return refuse(why, "row " + std::to_string(row) + " is not a list of cells");
    // The first row sets the width that all later rows must match; canPlace and fits rely on this
    // when they measure only board[0].
    if (row == 1) columns = r.size();
    if (r.size() != columns) return refuse(why, "rows of unequal length");
    if (columns > kMaxColumns) return refuse(why, "more than " + std::to_string(kMaxColumns) + " columns");
    std::vector<CellRec> cells;
    int column = 0;
    for (const auto& c : r) {
      ++column;
      // Said only for a faulty cell: most records have none.
      auto where = [&] { return " at row " + std::to_string(row) + ", column " + std::to_string(column); };
      if (!c.is_object()) return refuse(why, "a cell that is not an object" + where());
      const auto idAt = c.find("id"), typeAt = c.find("type");
      auto id = idAt != c.end() ? whole(*idAt, 1, kMaxPieceNumber) : std::nullopt;
      if (!id) return refuse(why, "no whole id from 1 to " + std::to_string(kMaxPieceNumber) + where());
      auto type = typeAt != c.end() ? whole(*typeAt, 1, kShapes) : std::nullopt;
      if (!type) return refuse(why, "no type from 1 to 19" + where());
      // emplace keeps the type first seen for an id, so a later cell with another type shows up as
      // a mismatch.
      auto [it, fresh] = typeOf.emplace(*id, *type);
      if (!fresh && it->second != *type) return refuse(why, "piece " + std::to_string(*id) + " of two types");
      cellsOf[*id].push_back({row, column});
      cells.push_back({*id, *type});
    }
    p.board.push_back(std::move(cells));
  }
  int largest = 0;
  for (const auto& [id, cells] : cellsOf) {
    largest = std::max(largest, id);
    const Shape& s = *shape(typeOf[id]);
    // Every pattern has a cell in its first row and its first column, so the piece's top-left
    // place is its cells' smallest row and smallest column.
    int top = cells.front().row, left = cells.front().column;
    for (const auto& c : cells) top = std::min(top, c.row), left = std::min(left, c.column);
    // Four distinct cells that all fall on an X of a four-cell pattern must cover it exactly. For
    // type 1, cells (3,4), (4,4), (5,4), (5,5) have top 3 and left 4, and become places (1,1),
    // (2,1), (3,1), (3,2).
    bool fits = cells.size() == 4;
    for (const auto& c : cells) fits = fits && s.at(c.row - top + 1, c.column - left + 1);
    if (!fits) return refuse(why, "piece " + std::to_string(id) + " does not lie in the pattern of shape " + std::to_string(typeOf[id]));
  }
  auto pn = record.contains("pieceNumber") ? whole(record["pieceNumber"], 0, kMaxPieceNumber) : std::nullopt;
  p.pieceNumber = pn ? *pn : largest;
  return p;
}

std::vector<Puzzle> readPuzzles(const nlohmann::json& document, const std::function<void(const std::string&)>& diagnostic) {
  std::vector<Puzzle> out;
  if (!document.is_array()) {
    diagnostic("not a list of puzzle records");
    return out;
  }
  if (document.size() > kMaxRecords) {
    diagnostic("more than " + std::to_string(kMaxRecords) + " records");
    return out;
  }
  int n = 0;
  for (const auto& record : document) {
    ++n;
    std::string why;
    // A faulty record costs only itself; n still counts it, so the reported number is its place in
    // the file, from 1.
    if (auto p = checkRecord(record, &why))
      out.push_back(std::move(*p));
    else
      diagnostic("record " + std::to_string(n) + " skipped: " + why);
  }
  return out;
}

int piecesToPlace(double fromLayout) {
  // Tested first because clamp would let a NaN through to the cast. Otherwise 2.9 gives 2, 0 gives
  // 1 and 9 gives 5.
  if (!std::isfinite(fromLayout)) return kDefaultPiecesToPlace;
  return static_cast<int>(std::clamp(std::floor(fromLayout), 1.0, double(kMaxPiecesToPlace)));
}

std::vector<int> cutHoles(Board& board, const std::vector<int>& order, int count) {
  // A negative count is raised to 0 before it becomes unsigned, where it would otherwise turn into
  // a huge number and take every piece.
  std::vector<int> chosen(order.begin(), order.begin() + std::min<std::size_t>(order.size(), std::max(count, 0)));
  std::vector<int> met, types;
  for (auto& row : board)
    for (auto& cell : row) {
      if (!cell.filled() || std::find(chosen.begin(), chosen.end(), cell.id) == chosen.end()) continue;
      // Each id gives its type once, at its first cell. A chosen id with no cell on the board
      // gives none, so the result can be shorter than count.
      if (std::find(met.begin(), met.end(), cell.id) == met.end()) {
        met.push_back(cell.id);
        types.push_back(cell.type);
      }
      cell = {};
    }
  return types;
}

Cell cellUnder(double left, double top, double cellSize) {
  // The top-left place's centre, rounded to the nearest cell.
  auto index = [&](double v) {
    // Adding half a cell moves from the piece's edge to its first place's centre. With cells of 60
    // and left 40, (40 + 30) / 60 rounds to 1, which is column 2. The clamp keeps a far-off drop
    // within int range; canPlace then refuses it.
    double i = std::round((v + cellSize / 2) / cellSize);
    return static_cast<int>(std::clamp(i, -1e6, 1e6)) + 1;
  };
  return {index(top), index(left)};
}

bool canPlace(const Board& board, int type, Cell at) {
  const Shape* s = shape(type);
  if (!s || board.empty()) return false;
  const int rows = static_cast<int>(board.size()), columns = static_cast<int>(board[0].size());
  for (int i = 1; i <= s->rows; ++i)
    for (int j = 1; j <= s->columns; ++j) {
      // Empty pattern places are skipped, so `at` itself may be a filled cell: type 2, "..X/XXX",
      // laid at (1,1) needs only (1,3), (2,1), (2,2) and (2,3).
      if (!s->at(i, j)) continue;
      const int r = at.row + i - 1, c = at.column + j - 1;
      if (r < 1 || r > rows || c < 1 || c > columns) return false;
      if (board[r - 1][c - 1].filled()) return false;
    }
  return true;
}

std::vector<Cell> place(Board& board, int type, Cell at) {
  // The whole piece is checked before any cell is written, so a refused piece leaves the board
  // unchanged.
  if (!canPlace(board, type, at)) return {};
  const Shape& s = *shape(type);
  std::vector<Cell> cells;
  for (int i = 1; i <= s.rows; ++i)
    for (int j = 1; j <= s.columns; ++j)
      if (s.at(i, j)) {
        Cell c{at.row + i - 1, at.column + j - 1};
        board[c.row - 1][c.column - 1] = {kPlacedId, type};
        cells.push_back(c);
      }
  return cells;
}

// Empties the listed cells whatever they hold, so pass the list that place returned for this
// piece. Cells off the board are ignored.
void lift(Board& board, const std::vector<Cell>& cells) {
  for (const auto& c : cells)
    if (c.row >= 1 && c.row <= static_cast<int>(board.size()) && c.column >= 1 &&
        c.column <= static_cast<int>(board[c.row - 1].size()))
      board[c.row - 1][c.column - 1] = {};
}

bool solved(const Board& board) {
  for (const auto& row : board)
    for (const auto& cell : row)
      if (!cell.filled()) return false;
  return true;
}

// Trying only cells on the board is enough: each pattern touches its first row and column, so a
// start above or left of the board would put a cell outside.
std::vector<Cell> fits(const Board& board, int type) {
  std::vector<Cell> out;
  for (int r = 1; r <= static_cast<int>(board.size()); ++r)
    for (int c = 1; c <= static_cast<int>(board[0].size()); ++c)
      if (canPlace(board, type, {r, c})) out.push_back({r, c});
  return out;
}

}  // namespace nolu::tetromino
