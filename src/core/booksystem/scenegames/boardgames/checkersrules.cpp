/*
 * Works out the legal moves of a draughts position without any pictures. getPlayableSquares asks
 * counterOptions for the moves of each counter of one side and keeps those with the most captures.
 * Soldiers are searched by soldierChain, queens by queenWalk and queenContinue calling each other,
 * and both branch wherever a capture can go on in several ways. The searches never change the
 * board: captured counters stay on it, and a queen's search carries its own list of them. An
 * option's steps name every square passed, captured ones included, which isEndStep, movesUpTo and
 * applyMove rely on.
 */
#include "core/booksystem/scenegames/boardgames/checkersrules.h"

#include <algorithm>

namespace nolu::checkers {

Board Board::start() {
  Board b;
  for (int r = 1; r <= kSize; ++r)
    for (int c = 1; c <= kSize; ++c) {
      // Play is on squares whose row and column add up to an odd number; three rows of four give
      // each side 12 counters.
      if ((r + c) % 2 == 0) continue;
      if (r <= 3) b.set({r, c}, {Color::Black, false});
      if (r >= 6) b.set({r, c}, {Color::White, false});
    }
  return b;
}

// Reads rows from the top, parted by '/', with capitals for queens. Any other character leaves its
// cell empty but still takes up a column, so "..w" puts a white soldier in column 3.
Board Board::fromText(const std::string& text) {
  Board b;
  int r = 1, c = 1;
  for (char ch : text) {
    if (ch == '/') {
      ++r;
      c = 1;
      continue;
    }
    Piece p;
    if (ch == 'w' || ch == 'W') p.color = Color::White;
    if (ch == 'b' || ch == 'B') p.color = Color::Black;
    p.queen = ch == 'W' || ch == 'B';
    b.set({r, c}, p);
    ++c;
  }
  return b;
}

// Writes the form fromText reads: eight rows of eight characters with seven slashes, 71 in all.
std::string Board::text() const {
  std::string out;
  for (int r = 1; r <= kSize; ++r) {
    if (r > 1) out += '/';
    for (int c = 1; c <= kSize; ++c) {
      const Piece p = at({r, c});
      char ch = '.';
      if (p.color == Color::White) ch = p.queen ? 'W' : 'w';
      if (p.color == Color::Black) ch = p.queen ? 'B' : 'b';
      out += ch;
    }
  }
  return out;
}

namespace {

// The counters captured so far in one sequence: they block a walk like own counters.
struct Captured {
  std::array<Square, 12> squares{};
  int count = 0;
  bool holds(Square s) const {
    for (int i = 0; i < count; ++i)
      if (squares[static_cast<std::size_t>(i)] == s) return true;
    return false;
  }
  // Returns a copy, so that branches of the search that part at one landing do not see each
  // other's captures.
  Captured with(Square s) const {
    Captured c = *this;
    if (c.count < static_cast<int>(c.squares.size())) c.squares[static_cast<std::size_t>(c.count++)] = s;
    return c;
  }
};

struct Dir {
  int dr, dc;
};
constexpr std::array<Dir, 4> kQueenDirs = {{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};

// Follows a soldier's capture to its end, calling itself once for each side on which another enemy
// can be jumped. Only a sequence that can go no further is stored, so stopping early is not
// offered. No list of captures is needed: each jump goes two rows forward, so the same enemy
// cannot be met twice.
void soldierChain(const Board& board, Color own, int forward, Square at, Option sofar, std::vector<Option>& out) {
  bool extended = false;
  for (int dc : {-1, 1}) {
    const Square enemy{at.row + forward, at.column + dc};
    const Square landing{at.row + 2 * forward, at.column + 2 * dc};
    // Neither square is checked against the board's edge here, so at and isFree must cope with
    // squares outside it: from column 8 the right-hand enemy would be in column 9.
    if (board.at(enemy).color != enemyOf(own) || !board.isFree(landing)) continue;
    Option next = sofar;
    next.moves.push_back({enemy.row, enemy.column});
    next.moves.push_back({landing.row, landing.column});
    ++next.kills;
    extended = true;
    soldierChain(board, own, forward, landing, std::move(next), out);
  }
  if (!extended) out.push_back(std::move(sofar));
}

// White moves towards row 1 and black towards row 8. A white soldier on (6, 1) with (5, 2) free
// gets that one step; with an enemy there and (4, 3) free, it gets the steps (5, 2), (4, 3) and
// one kill. Quiet moves are listed beside captures, and getPlayableSquares weeds them out.
void soldierOptions(const Board& board, Square from, Color own, std::vector<Option>& out) {
  const int forward = own == Color::White ? -1 : 1;
  for (int dc : {-1, 1}) {
    const Square next{from.row + forward, from.column + dc};
    if (!Board::inside(next)) continue;
    const Piece p = board.at(next);
    if (p.color == Color::None) {
      Option o;
      o.moves.push_back({next.row, next.column});
      out.push_back(std::move(o));
    } else if (p.color != own) {
      const Square landing{next.row + forward, next.column + dc};
      if (!board.isFree(landing)) continue;
      Option o;
      o.kills = 1;
      o.moves.push_back({next.row, next.column});
      o.moves.push_back({landing.row, landing.column});
      soldierChain(board, own, forward, landing, std::move(o), out);
    }
  }
}

// One walk of a queen from `at` along `d`, with its continuations; appends its options (none
// when the direction gives no square at all).
void queenWalk(const Board& board, Color own, Square at, Dir d, const Captured& captured, std::vector<Option>& out);

// From a landing: the continuations in the three directions other than straight back; those
// with the most captures if any captures, else only the walk straight on, its squares stops.
void queenContinue(const Board& board, Color own, Square landing, Dir came, const Captured& captured, Option prefix,
                   std::vector<Option>& out) {
  std::vector<Option> conts;
  for (const Dir& d : kQueenDirs) {
    // Straight back leads only over the counter just captured, which blocks the way.
    if (d.dr == -came.dr && d.dc == -came.dc) continue;
    queenWalk(board, own, landing, d, captured, conts);
  }
  int most = 0;
  for (const auto& c : conts) most = std::max(most, c.kills);
  if (most >= 1) {
    for (auto& c : conts) {
      // With continuations of 1 and 2 kills, only the second is kept, and added to a prefix of 1
      // kill it makes 3.
      if (c.kills != most) continue;
      Option o = prefix;
      o.kills += c.kills;
      o.moves.insert(o.moves.end(), c.moves.begin(), c.moves.end());
      out.push_back(std::move(o));
    }
    return;
  }
  // No further capture: she may stop on the landing or on any free square beyond it.
  prefix.moves.back().stop = true;
  Square s{landing.row + came.dr, landing.column + came.dc};
  while (board.isFree(s) && !captured.holds(s)) {
    prefix.moves.push_back({s.row, s.column, true});
    s = {s.row + came.dr, s.column + came.dc};
  }
  out.push_back(std::move(prefix));
}

void queenWalk(const Board& board, Color own, Square at, Dir d, const Captured& captured, std::vector<Option>& out) {
  Option o;
  Square s{at.row + d.dr, at.column + d.dc};
  while (Board::inside(s)) {
    const Piece p = board.at(s);
    // The board still shows the counters taken and the queen on her starting square, so both stop
    // the walk. Since each capture adds a blocker, the recursion comes to an end.
    if (captured.holds(s) || p.color == own) break;
    if (p.color == Color::None) {
      o.moves.push_back({s.row, s.column});
      s = {s.row + d.dr, s.column + d.dc};
      continue;
    }
    const Square landing{s.row + d.dr, s.column + d.dc};
    // Two counters in a row, or one at the edge, cannot be jumped; the free squares before them
    // remain a quiet move.
    if (!board.isFree(landing)) break;
    o.moves.push_back({s.row, s.column});
    o.moves.push_back({landing.row, landing.column});
    ++o.kills;
    // The walk ends here because queenContinue also tries the same direction and stores the
    // finished options itself.
    queenContinue(board, own, landing, d, captured.with(s), std::move(o), out);
    return;
  }
  if (!o.moves.empty()) out.push_back(std::move(o));
}

}  // namespace

void counterOptions(const Board& board, Square from, std::vector<Option>& out) {
  const Piece p = board.at(from);
  if (p.color == Color::None) return;
  if (!p.queen) return soldierOptions(board, from, p.color, out);
  for (const Dir& d : kQueenDirs) queenWalk(board, p.color, from, d, Captured{}, out);
}

std::vector<Option> counterOptions(const Board& board, Square from) {
  std::vector<Option> out;
  counterOptions(board, from, out);
  return out;
}

// The most captures are counted over the whole side, not per counter: if one counter can take two
// and another one, only the first is playable. With no capture anywhere the limit is 0 and all
// moves stay. An empty result means the side cannot move, which Checkers::nextTurn treats as a
// loss.
std::vector<Playable> getPlayableSquares(const Board& board, Color color) {
  std::vector<Playable> all;
  int most = 0;
  for (int r = 1; r <= kSize; ++r)
    for (int c = 1; c <= kSize; ++c) {
      if (board.at({r, c}).color != color) continue;
      Playable p{{r, c}, {}};
      counterOptions(board, p.square, p.options);
      for (const auto& o : p.options) most = std::max(most, o.kills);
      all.push_back(std::move(p));
    }
  std::vector<Playable> out;
  for (auto& p : all) {
    std::erase_if(p.options, [most](const Option& o) { return o.kills < most; });
    if (!p.options.empty()) out.push_back(std::move(p));
  }
  return out;
}

// Tells whether a move may end at this step. A soldier ends only on the last one; a queen ends on
// any square of a quiet move, but in a capture only on those queenContinue marked as stops, so she
// cannot break off before the final capture.
bool isEndStep(const Piece& mover, const Option& option, std::size_t index) {
  if (index >= option.moves.size()) return false;
  if (index + 1 == option.moves.size()) return true;
  if (!mover.queen) return false;
  return option.kills == 0 || option.moves[index].stop;
}

std::vector<Step> movesUpTo(const Option& option, std::size_t index) {
  // Index 2 gives the first three steps; an index past the end gives them all.
  const std::size_t n = std::min(option.moves.size(), index + 1);
  return {option.moves.begin(), option.moves.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Plays a move on the plain board and returns whether it crowned a soldier. Whatever stands on a
// square passed is removed as captured; the last step is left out of that loop because it is the
// landing. The crowning row counts only where the move ends.
bool applyMove(Board& board, Square from, const std::vector<Step>& moves) {
  if (moves.empty()) return false;
  Piece mover = board.at(from);
  board.set(from, {});
  for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
    const Square s = moves[i].square();
    if (board.at(s).color != Color::None) board.set(s, {});
  }
  const Square to = moves.back().square();
  bool crowned = false;
  if (!mover.queen && isCrowningRow(mover.color, to.row)) {
    mover.queen = true;
    crowned = true;
  }
  board.set(to, mover);
  return crowned;
}

}  // namespace nolu::checkers
