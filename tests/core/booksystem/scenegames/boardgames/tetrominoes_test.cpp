// The tetromino puzzle's rules without pictures: the shape table, the puzzle records, the holes,
// laying and lifting.
#include "core/booksystem/scenegames/boardgames/tetrominoes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace t = nolu::tetromino;

namespace {

// A board from rows of "id:type" cells; "0" is a hole.
t::Board boardOf(const std::vector<std::vector<std::pair<int, int>>>& rows) {
  t::Board b;
  for (const auto& r : rows) {
    b.emplace_back();
    for (auto [id, type] : r) b.back().push_back({id, type});
  }
  return b;
}

// A 4 x 4 board: an I across on each row (ids 1 to 4, shape 9).
t::Board fourIs() { return boardOf({{{1, 9}, {1, 9}, {1, 9}, {1, 9}}, {{2, 9}, {2, 9}, {2, 9}, {2, 9}}, {{3, 9}, {3, 9}, {3, 9}, {3, 9}}, {{4, 9}, {4, 9}, {4, 9}, {4, 9}}}); }

nlohmann::json cell(int id, int type) { return {{"id", id}, {"type", type}}; }

}  // namespace

TEST(Tetrominoes, EveryShapeHasItsPatternAndColour) {
  struct Row {
    int n;
    std::vector<std::string> pattern;
    const char* colour;
  };
  const std::vector<Row> table = {
      {1, {"X.", "X.", "XX"}, "#f89933"},  {2, {"..X", "XXX"}, "#da2128"},     {3, {"XX", ".X", ".X"}, "#92d6e3"},
      {4, {"XXX", "X.."}, "#488d39"},      {5, {".X", ".X", "XX"}, "#845c26"}, {6, {"X..", "XXX"}, "#307dac"},
      {7, {"XX", "X.", "X."}, "#55433a"},  {8, {"XXX", "..X"}, "#f37053"},     {9, {"XXXX"}, "#c9e9e6"},
      {10, {"X", "X", "X", "X"}, "#fae0e6"}, {11, {"X.", "XX", ".X"}, "#88689f"}, {12, {".X", "XX", "X."}, "#fff697"},
      {13, {"XX.", ".XX"}, "#31b6ba"},     {14, {".XX", "XX."}, "#74a472"},    {15, {"XX", "XX"}, "#e0d120"},
      {16, {".X", "XX", ".X"}, "#b8362f"}, {17, {"X.", "XX", "X."}, "#436ab3"}, {18, {"XXX", ".X."}, "#a5a0cf"},
      {19, {".X.", "XXX"}, "#000000"},
  };
  ASSERT_EQ(t::shapes().size(), 19u);
  for (const auto& row : table) {
    SCOPED_TRACE(row.n);
    const auto* s = t::shape(row.n);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pattern, row.pattern);
    EXPECT_EQ(s->colour, row.colour);
    EXPECT_EQ(s->rows, static_cast<int>(row.pattern.size()));
    EXPECT_EQ(s->columns, static_cast<int>(row.pattern[0].size()));
    int cells = 0;
    bool firstRow = false, firstColumn = false;
    for (int r = 1; r <= s->rows; ++r)
      for (int c = 1; c <= s->columns; ++c)
        if (s->at(r, c)) ++cells, firstRow |= r == 1, firstColumn |= c == 1;
    EXPECT_EQ(cells, 4);
    EXPECT_TRUE(firstRow && firstColumn);
  }
  EXPECT_FALSE(t::shape(0));
  EXPECT_FALSE(t::shape(20));
}

TEST(Tetrominoes, TheCellUnderAPieceIsTheNearestWithinHalfACell) {
  const double cs = 60;
  // The piece's bounds' top-left corner for cell (r, c) is half a cell up and left of its centre.
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 6; ++c)
      for (double dx : {0.0, -0.49, 0.49})
        for (double dy : {0.0, -0.49, 0.49}) {
          const double left = (c - 1) * cs - cs / 2 + dx * cs, top = (r - 1) * cs - cs / 2 + dy * cs;
          EXPECT_EQ(t::cellUnder(left, top, cs), (t::Cell{r, c})) << r << "," << c << " by " << dx << "," << dy;
        }
}

TEST(Tetrominoes, EveryShapeLiesAtEveryPlaceItFitsAndNowhereElse) {
  // On an empty 6 x 6 board each shape fits wherever its matrix stays on the board.
  t::Board empty(6, std::vector<t::CellRec>(6));
  for (int type = 1; type <= 19; ++type) {
    SCOPED_TRACE(type);
    const auto& s = *t::shape(type);
    for (int r = -1; r <= 8; ++r)
      for (int c = -1; c <= 8; ++c) {
        const bool inside = r >= 1 && c >= 1 && r + s.rows - 1 <= 6 && c + s.columns - 1 <= 6;
        EXPECT_EQ(t::canPlace(empty, type, {r, c}), inside) << r << "," << c;
      }
    auto b = empty;
    auto cells = t::place(b, type, {2, 3});
    ASSERT_EQ(cells.size(), 4u);
    for (auto c : cells) EXPECT_EQ(b[c.row - 1][c.column - 1].id, t::kPlacedId);
    EXPECT_FALSE(t::canPlace(b, type, {2, 3})) << "over filled cells";
    t::lift(b, cells);
    EXPECT_EQ(b, empty) << "lifting reopens";
  }
}

TEST(Tetrominoes, AVerticalIWithItsTopOnTheBottomRowDoesNotLie) {
  auto b = fourIs();
  t::cutHoles(b, {4}, 1);  // the bottom row is a hole
  EXPECT_FALSE(t::canPlace(b, 10, {4, 1}));
  EXPECT_TRUE(t::place(b, 10, {4, 1}).empty());
  EXPECT_TRUE(t::canPlace(b, 9, {4, 1}));
}

TEST(Tetrominoes, TwoHolesOfOneShapeTakeEitherPieceAndAnyFittingShape) {
  for (int first : {1, 2}) {
    auto b = fourIs();
    EXPECT_EQ(t::cutHoles(b, {2, 3}, 2), (std::vector<int>{9, 9}));
    // Either piece in either hole; then the board is solved.
    auto a = t::place(b, 9, {first == 1 ? 2 : 3, 1});
    EXPECT_EQ(a.size(), 4u);
    EXPECT_FALSE(t::solved(b));
    EXPECT_EQ(t::place(b, 9, {first == 1 ? 3 : 2, 1}).size(), 4u);
    EXPECT_TRUE(t::solved(b));
  }
  // Two I holes side by side take a square and a square as well.
  auto b = fourIs();
  t::cutHoles(b, {2, 3}, 2);
  EXPECT_EQ(t::place(b, 15, {2, 1}).size(), 4u);
  EXPECT_EQ(t::place(b, 15, {2, 3}).size(), 4u);
  EXPECT_TRUE(t::solved(b));
}

TEST(Tetrominoes, HolesByPiecesToPlace) {
  struct Case {
    double layout;
    int expected;  // holes cut of the four pieces
  };
  for (auto [layout, expected] : std::vector<Case>{{0, 1}, {-2, 1}, {3, 3}, {4, 4}, {7, 4}, {std::nan(""), 3}}) {
    SCOPED_TRACE(layout);
    const int n = t::piecesToPlace(layout);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, t::kMaxPiecesToPlace);
    auto b = fourIs();
    EXPECT_EQ(static_cast<int>(t::cutHoles(b, {3, 1, 4, 2}, n).size()), expected);
  }
  EXPECT_EQ(t::piecesToPlace(7), 5) << "five side places";
  // A chosen number that no cell carries takes nothing out.
  auto b = fourIs();
  EXPECT_EQ(t::cutHoles(b, {6, 1}, 2), (std::vector<int>{9}));
}

TEST(Tetrominoes, PuzzleRecordsAreCheckedWhenRead) {
  const nlohmann::json good = {{"rows", 1}, {"columns", 4}, {"pieceNumber", 1}, {"board", {{cell(1, 9), cell(1, 9), cell(1, 9), cell(1, 9)}}}};
  struct Case {
    const char* name;
    nlohmann::json record;
    const char* why;  // empty: good
  };
  auto with = [&](nlohmann::json board) {
    auto r = good;
    r["board"] = std::move(board);
    return r;
  };
  const std::vector<Case> cases = {
      {"good", good, ""},
      {"not an object", nlohmann::json::array(), "not an object"},
      {"no board", {{"rows", 1}}, "no board"},
      {"empty board", with(nlohmann::json::array()), "no board"},
      {"ragged", with({{cell(1, 15), cell(1, 15)}, {cell(1, 15)}}), "rows of unequal length"},
      {"type 20", with({{cell(1, 20), cell(1, 20), cell(1, 20), cell(1, 20)}}), "no type from 1 to 19 at row 1, column 1"},
      {"id 2.5", with({{cell(1, 9), {{"id", 2.5}, {"type", 9}}, cell(1, 9), cell(1, 9)}}), "no whole id from 1 to 999 at row 1, column 2"},
      {"cell not an object", with({{cell(1, 9), 3, cell(1, 9), cell(1, 9)}}), "a cell that is not an object at row 1, column 2"},
      {"two types", with({{cell(1, 9), cell(1, 9), cell(1, 15), cell(1, 9)}}), "piece 1 of two types"},
      {"off its pattern", with({{cell(1, 10), cell(1, 10), cell(1, 10), cell(1, 10)}}), "piece 1 does not lie in the pattern of shape 10"},
      {"three cells", with({{cell(1, 9), cell(1, 9), cell(1, 9)}}), "piece 1 does not lie in the pattern of shape 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    auto p = t::checkRecord(c.record, &why);
    EXPECT_EQ(p.has_value(), std::string(c.why).empty());
    EXPECT_EQ(why, c.why);
  }
  auto p = t::checkRecord(good);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->pieceNumber, 1);
  EXPECT_EQ(p->board[0][3], (t::CellRec{1, 9}));
}

TEST(Tetrominoes, AFileGivesItsGoodRecordsAndReportsTheRest) {
  const nlohmann::json good = {{"pieceNumber", 1}, {"board", {{cell(1, 9), cell(1, 9), cell(1, 9), cell(1, 9)}}}};
  struct Case {
    nlohmann::json document;
    std::size_t records;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {nlohmann::json::object(), 0, {"not a list of puzzle records"}},
      {nlohmann::json::array(), 0, {}},
      {{good, 7, good}, 2, {"record 2 skipped: not an object"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    auto got = t::readPuzzles(c.document, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(got.size(), c.records) << c.document.dump();
    EXPECT_EQ(lines, c.lines) << c.document.dump();
  }
}
