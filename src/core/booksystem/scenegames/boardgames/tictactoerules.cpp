/*
 * Finds ended games and picks the computer's move, working from a Board handed in by the caller
 * and keeping no game state of its own. The table of eight lines drives both halves: checkEndGame
 * looks for a line held by one side, and winningCells looks for a line one cell short.
 * computerChoice tries isAboutToWin for the computer, then for the child, and falls back on
 * findRandomFreeSquare.
 */
#include "core/booksystem/scenegames/boardgames/tictactoerules.h"

namespace nolu::tictactoe {

bool Board::full() const {
  for (Side s : cells_)
    if (s == Side::None) return false;
  return true;
}

Board Board::fromText(const std::string& text) {
  Board b;
  int row = 1, column = 1;
  for (char ch : text) {
    if (ch == '/') {
      ++row;
      column = 1;
      continue;
    }
    // Any character other than 'x', 'o' and '/' leaves a free cell but still moves one column on;
    // Board::set ignores a fourth column or row.
    b.set({row, column}, ch == 'x' ? Side::User : ch == 'o' ? Side::Computer : Side::None);
    ++column;
  }
  return b;
}

const std::array<Line, 8>& lines() {
  static const std::array<Line, 8> all = {{
      {{{1, 1}, {1, 2}, {1, 3}}},
      {{{2, 1}, {2, 2}, {2, 3}}},
      {{{3, 1}, {3, 2}, {3, 3}}},
      {{{1, 1}, {2, 1}, {3, 1}}},
      {{{1, 2}, {2, 2}, {3, 2}}},
      {{{1, 3}, {2, 3}, {3, 3}}},
      {{{1, 1}, {2, 2}, {3, 3}}},
      {{{1, 3}, {2, 2}, {3, 1}}},
  }};
  return all;
}

Outcome checkEndGame(const Board& board) {
  for (const Line& line : lines())
    for (Side side : {Side::User, Side::Computer})
      if (board.at(line[0]) == side && board.at(line[1]) == side && board.at(line[2]) == side)
        return {true, side, line};
  // This must follow the line search, or a winning ninth move would count as a draw.
  if (board.full()) return {true, Side::None, {}};
  return {};
}

std::vector<Cell> winningCells(const Board& board, Side side) {
  std::vector<Cell> out;
  for (const Line& line : lines()) {
    int own = 0;
    std::optional<Cell> free;
    int frees = 0;
    for (Cell c : line) {
      if (board.at(c) == side) ++own;
      if (board.isFree(c)) {
        ++frees;
        free = c;
      }
    }
    // With x at (1,1) and (1,2) and (1,3) free, own is 2 and frees is 1, so (1,3) is taken. Had
    // the other side held (1,3), frees would be 0.
    if (own == 2 && frees == 1) out.push_back(*free);
  }
  return out;
}

std::optional<Cell> isAboutToWin(const Board& board, Side side, pf::Random& rng) {
  const auto cells = winningCells(board, side);
  if (cells.empty()) return std::nullopt;
  return cells[static_cast<std::size_t>(rng.integer(1, static_cast<int>(cells.size())) - 1)];
}

std::optional<Cell> findRandomFreeSquare(const Board& board, pf::Random& rng) {
  std::vector<Cell> free;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      if (board.isFree({r, c})) free.push_back({r, c});
  if (free.empty()) return std::nullopt;
  return free[static_cast<std::size_t>(rng.integer(1, static_cast<int>(free.size())) - 1)];
}

std::optional<Cell> computerChoice(const Board& board, int accuracy, pf::Random& rng) {
  std::optional<Cell> cell;
  if (rng.integer(1, 100) <= accuracy) cell = isAboutToWin(board, Side::Computer, rng);
  // The second draw happens also when the first succeeded but found no winning cell. At accuracy
  // 50 with both a win and a block open, the win is tried in 50 of 100 cases and the block in 25;
  // the other 25 go to a random cell, which may be either by luck.
  if (!cell && rng.integer(1, 100) <= accuracy) cell = isAboutToWin(board, Side::User, rng);
  if (!cell) cell = findRandomFreeSquare(board, rng);
  return cell;
}

}  // namespace nolu::tictactoe
