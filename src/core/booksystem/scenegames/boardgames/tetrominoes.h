#pragma once
// The rules of the tetromino puzzle without anything drawn: the 19 fixed shapes with their
// colours, the puzzle records of "tetris/tetrispuzzles.json" (read and checked), cutting a
// board's holes, laying a piece by the cell under its top-left place and lifting it off again.
//
// Rows count from 1 at the top, columns from 1 on the left; shapes count from 1.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace nolu::tetromino {

inline constexpr int kShapes = 19;
// A file's boards beyond these sizes would not fit beside the side places; larger ones are refused.
inline constexpr int kMaxRows = 12, kMaxColumns = 12;
inline constexpr int kMaxPieceNumber = 999;
// The id a laid piece leaves in the cells it fills; no piece of a file carries it.
inline constexpr int kPlacedId = 1000;
// The side area has five places.
inline constexpr int kMaxPiecesToPlace = 5;
inline constexpr int kDefaultPiecesToPlace = 3;
// A puzzle file beyond this many records is refused rather than read.
inline constexpr std::size_t kMaxRecords = 1000;

struct Shape {
  int rows = 0, columns = 0;
  std::vector<std::string> pattern;  // rows from the top, "X" a cell, "." an empty place
  std::string colour;                // "#rrggbb"
  bool at(int row, int column) const {
    return row >= 1 && row <= rows && column >= 1 && column <= columns && pattern[row - 1][column - 1] == 'X';
  }
};

// pPossiblePieces with pPieceColors: shape n is shapes()[n - 1].
const std::vector<Shape>& shapes();
// Null for a number outside 1..19.
const Shape* shape(int type);

struct CellRec {
  int id = 0, type = 0;  // id 0: a hole
  bool filled() const { return id != 0; }
  bool operator==(const CellRec&) const = default;
};
using Board = std::vector<std::vector<CellRec>>;  // [row - 1][column - 1]

struct Puzzle {
  int pieceNumber = 0;
  Board board;
};

struct Cell {
  int row = 0, column = 0;
  bool operator==(const Cell&) const = default;
};

// One record checked: a non-empty `board` of equal rows, every cell an object with a whole `id`
// (1 to 999) and a `type` 1 to 19, the cells of one id carrying one type and lying exactly in
// that shape's pattern. `pieceNumber` is taken when it is a whole number from 0 to 999, else the
// largest id. Nothing, with `why` saying what was wrong, for a faulty record.
std::optional<Puzzle> checkRecord(const nlohmann::json& record, std::string* why = nullptr);
// The good records of a file's document; each faulty one is reported through `diagnostic` and
// skipped. A document that is not a list is reported and gives none.
std::vector<Puzzle> readPuzzles(const nlohmann::json& document, const std::function<void(const std::string&)>& diagnostic);

// How many pieces a board gives up: the layout's number, at least 1 and at most the five side
// places (a board with no hole could never be finished).
int piecesToPlace(double fromLayout);

// The pieces taken out: the first `count` numbers of `order` (a shuffled 1..pieceNumber), all of
// them when there are fewer. Their cells become holes, the board read row by row from the top;
// the shapes of the pieces to make, in the order their ids are first met.
std::vector<int> cutHoles(Board& board, const std::vector<int>& order, int count);

// The board cell under a piece's top-left matrix place, from the top-left corner of the piece's
// bounds in the board's cell space (cell (1, 1) centred at (0, 0)).
Cell cellUnder(double left, double top, double cellSize);

// Whether `type` may lie with its top-left matrix place on `at`: every cell of its pattern on
// the board and a hole. No cell past any edge is looked at.
bool canPlace(const Board& board, int type, Cell at);
// Lays it (kPlacedId in every cell it fills); the cells it covers, or none when it cannot lie there.
std::vector<Cell> place(Board& board, int type, Cell at);
// Reopens the cells a lifted piece covered.
void lift(Board& board, const std::vector<Cell>& cells);
bool solved(const Board& board);
// Every place the shape fits on the board as it stands, row by row.
std::vector<Cell> fits(const Board& board, int type);

}  // namespace nolu::tetromino
