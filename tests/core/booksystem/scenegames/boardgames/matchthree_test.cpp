#include "core/booksystem/scenegames/boardgames/matchthree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nolu::matchthree;

namespace {

std::string cellsText(const std::vector<Cell>& cells) {
  std::string out;
  for (const auto& c : cells) out += (out.empty() ? "" : " ") + std::to_string(c.row) + "," + std::to_string(c.column);
  return out;
}

std::vector<std::string> groupsText(const std::vector<Group>& groups) {
  std::vector<std::string> out;
  for (const auto& g : groups) out.push_back(cellsText(g));
  return out;
}

std::vector<std::string> solutionsText(const std::vector<Solution>& sols) {
  std::vector<std::string> out;
  for (const auto& s : sols)
    out.push_back(std::to_string(s.gem.row) + "," + std::to_string(s.gem.column) + ">" + std::to_string(s.target.row) +
                  "," + std::to_string(s.target.column));
  return out;
}

}  // namespace

TEST(MatchThree, GroupsOfRowsThenColumns) {
  struct Case {
    const char* name;
    const char* board;
    std::vector<std::string> groups;
  };
  const std::vector<Case> cases = {
      {"none", "1212/2121/1212", {}},
      {"three in a row", "1113/2323/3232", {"1,1 1,2 1,3"}},
      {"four in a row", "21111/32323", {"1,2 1,3 1,4 1,5"}},
      {"five in a row", "11111/23232", {"1,1 1,2 1,3 1,4 1,5"}},
      {"three in a column", "12/13/12/32", {"1,1 2,1 3,1"}},
      {"two runs in one row", "1112333", {"1,1 1,2 1,3", "1,5 1,6 1,7"}},
      {"L: the corner in both", "111/122/133", {"1,1 1,2 1,3", "1,1 2,1 3,1"}},
      {"T: the middle of the row in both", "111/212/313", {"1,1 1,2 1,3", "1,2 2,2 3,2"}},
      {"rows before columns, whatever comes first", "122/133/144/555", {"4,1 4,2 4,3", "1,1 2,1 3,1"}},
      {"empty cells make no run", "..1/2.1/3.1", {"1,3 2,3 3,3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(groupsText(getExplosionGroups(Grid::fromText(c.board))), c.groups);
  }
}

TEST(MatchThree, SolutionWindows) {
  struct Case {
    const char* name;
    const char* board;
    std::vector<std::string> solutions;  // gem > odd cell
  };
  const std::vector<Case> cases = {
      // 1 1 2 in row 2: the odd cell (2,3); a 1 above it, a 3 below.
      {"row window, gem above the odd cell", "341/112/343", {"1,3>2,3"}},
      {"row window, gem below", "343/112/341", {"3,3>2,3"}},
      // 1 3 1 across and down: the row window finds the gems above and below the middle, the
      // column window those left and right of it.
      {"a cross: four ways onto the middle", "515/131/616", {"1,2>2,2", "3,2>2,2", "2,1>2,2", "2,3>2,2"}},
      // a column 1 1 2: the odd cell (3,2), a 1 left of it.
      {"column window, gem to the left", "313/414/125", {"3,1>3,2"}},
      // (1,4) stepping left onto (1,3) would make 1 1 1, but it moves along the window's row.
      {"moves along the line are not found", "1121/3456/5634", {}},
      {"three alike or three kinds: none", "123/456/789", {}},
      // The row window of row 2 (2 2 3: a 2 above and below (2,3)), then the column window of
      // column 3 (2 3 2: a 2 left of (2,3)).
      {"row windows first, then column windows", "412/223/452", {"1,3>2,3", "3,3>2,3", "2,2>2,3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(solutionsText(getPuzzleSolutions(Grid::fromText(c.board))), c.solutions);
  }
}

TEST(MatchThree, EverySolutionMakesARun) {
  pf::Random rng;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    rng.seed(seed);
    const Grid g = generatePuzzle(8, 8, 6, rng);
    for (const auto& s : getPuzzleSolutions(g)) {
      ASSERT_TRUE(areNeighbours(s.gem, s.target));
      Grid moved = g;
      swapCells(moved, s.gem, s.target);
      EXPECT_FALSE(getExplosionGroups(moved).empty()) << g.text();
    }
  }
}

TEST(MatchThree, CascadeStepScoresEachGroupAtTheComboReached) {
  struct Case {
    const char* name;
    const char* board;  // after the swap
    std::vector<int> combos;
    int points;
    std::vector<std::string> shared;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"run of three", "111/232/323", {1}, 1, {""}, {""}},
      {"run of four", "1111/2323/3232", {2}, 2, {""}, {"Combo!"}},
      {"run of five", "11111/23232/32323", {3}, 3, {""}, {"Super Combo!"}},
      {"two runs of one swap: 1 then 2", "111222/343434/434343", {1, 2}, 3, {"", ""}, {"", "Combo!"}},
      {"L: the corner goes with the row", "111/122/133", {1, 2}, 3, {"", "1,1"}, {"", "Combo!"}},
      {"T: the middle goes with the row", "111/212/313", {1, 2}, 3, {"", "1,2"}, {"", "Combo!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g = Grid::fromText(c.board);
    pf::ScriptedRandom rng({9});
    const auto step = cascadeStep(g, getExplosionGroups(g), 0, 9, rng);
    std::vector<int> combos;
    std::vector<std::string> shared, texts;
    for (const auto& r : step.removals) {
      combos.push_back(r.combo);
      shared.push_back(cellsText(r.shared));
      texts.push_back(comboText(r.combo));
    }
    EXPECT_EQ(combos, c.combos);
    EXPECT_EQ(step.points, c.points);
    EXPECT_EQ(step.combo, c.combos.back());
    EXPECT_EQ(shared, c.shared);
    EXPECT_EQ(texts, c.texts);
  }
  // A step of a cascade goes on from the combo value the swap reached: "Perfect Combo!" from 4.
  Grid g = Grid::fromText("111/232/323");
  pf::ScriptedRandom rng({9});
  const auto step = cascadeStep(g, getExplosionGroups(g), 3, 9, rng);
  EXPECT_EQ(step.points, 4);
  EXPECT_STREQ(comboText(step.combo), "Perfect Combo!");
}

TEST(MatchThree, GravityAndRefill) {
  struct Case {
    const char* name;
    const char* board;
    std::vector<double> kinds;  // drawn for the new gems in order
    const char* after;
    int falls;
  };
  const std::vector<Case> cases = {
      // Row 3's run goes: the gems of rows 1 and 2 fall one row, new gems at the top.
      {"a row run: every column falls one", "123/456/777/121", {7, 8, 9}, "789/123/456/121", 6},
      // The column run of rows 2 to 4 goes: the top gem falls three rows, three new above it,
      // made from the lowest new cell up (9 at row 3, then 8, then 7).
      {"a column run: the gem above falls through", "42/12/13/12/34", {9, 8, 7}, "72/82/93/42/34", 1},
      {"nothing removed: nothing moves", "12/21", {}, "12/21", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Grid g = Grid::fromText(c.board);
    pf::ScriptedRandom rng(c.kinds.empty() ? std::vector<double>{1} : c.kinds);
    const auto step = cascadeStep(g, getExplosionGroups(g), 0, 9, rng);
    EXPECT_EQ(g.text(), c.after);
    EXPECT_EQ(static_cast<int>(step.falls.size()), c.falls);
    EXPECT_EQ(step.refills.size(), c.kinds.size());
    for (const auto& f : step.falls) EXPECT_GT(f.toRow, f.fromRow);
  }
  // The falls are listed from the bottom up, so no gem lands on one that has not moved yet.
  Grid g = Grid::fromText("1/2/3/4/4/4");
  pf::ScriptedRandom rng({5});
  const auto step = cascadeStep(g, getExplosionGroups(g), 0, 9, rng);
  ASSERT_EQ(step.falls.size(), 3u);
  EXPECT_EQ(step.falls[0].fromRow, 3);
  EXPECT_EQ(step.falls[0].toRow, 6);
  EXPECT_EQ(step.falls[2].fromRow, 1);
  EXPECT_EQ(step.refills.front().cell, (Cell{3, 1}));
  EXPECT_EQ(step.refills.back().cell, (Cell{1, 1}));
}

TEST(MatchThree, OpeningBoardHasNoRun) {
  pf::Random rng;
  for (int kinds : {2, 3, 4, 6}) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      rng.seed(seed);
      const Grid g = generatePuzzle(8, 8, kinds, rng);
      EXPECT_TRUE(getExplosionGroups(g).empty()) << kinds << " kinds: " << g.text();
      for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c) {
          ASSERT_GE(g.at(r, c), 1);
          ASSERT_LE(g.at(r, c), kinds);
        }
    }
  }
}

TEST(MatchThree, TwoKindsGiveTheCheckerPattern) {
  pf::Random rng;
  rng.seed(3);
  EXPECT_EQ(generatePuzzle(4, 5, 2, rng).text(), "21212/12121/21212/12121");
  rng.seed(11);
  EXPECT_EQ(generatePuzzle(4, 5, 2, rng).text(), "21212/12121/21212/12121");
  EXPECT_EQ(createNotRepeatedRandom(2, 0, 0, rng), 2);
  EXPECT_EQ(createNotRepeatedRandom(2, 2, 0, rng), 1);
  EXPECT_EQ(createNotRepeatedRandom(2, 1, 2, rng), 0);
}

TEST(MatchThree, OpeningBoardDealsUntilEnoughSolutionsOrGivesTheRichest) {
  pf::Random rng;
  rng.seed(5);
  int deals = 0;
  const auto open = openingBoard(8, 8, 6, rng, [&](const std::vector<Solution>&) { ++deals; });
  EXPECT_TRUE(open.enough);
  EXPECT_GE(open.solutions.size(), 4u);
  EXPECT_EQ(open.solutions, getPuzzleSolutions(open.grid));
  EXPECT_EQ(open.attempts, deals);

  // One row can never hold a solution (nothing lies across a row window): every attempt is
  // dealt, then the first deal is given.
  rng.seed(5);
  deals = 0;
  const auto flat = openingBoard(1, 8, 3, rng, [&](const std::vector<Solution>&) { ++deals; });
  EXPECT_FALSE(flat.enough);
  EXPECT_EQ(flat.attempts, kMaxOpeningAttempts);
  EXPECT_EQ(deals, kMaxOpeningAttempts);
  EXPECT_TRUE(flat.solutions.empty());
  EXPECT_EQ(flat.grid.columns(), 8);

  // The checker board of two kinds has solutions everywhere.
  const auto checker = openingBoard(8, 8, 2, rng);
  EXPECT_TRUE(checker.enough);
  EXPECT_EQ(checker.attempts, 1);
}

TEST(MatchThree, LevelTargetsAndScore) {
  struct Case {
    int level;
    int target;
  };
  for (const auto& c : std::vector<Case>{{1, 10}, {2, 11}, {3, 12}}) {
    SCOPED_TRACE(c.level);
    Score s;
    s.total = 30;
    s.level = 7;
    s.startLevel(c.level);
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.target, c.target);
    EXPECT_FALSE(s.add(c.target - 1));
    EXPECT_TRUE(s.add(3));  // past the target
    EXPECT_EQ(s.total, 30 + c.target + 2);
  }
  Score s;
  EXPECT_FALSE(s.add(5)) << "no target before the first level";
  s.add(0, true);
  EXPECT_EQ(s.total, 0);
}

TEST(MatchThree, TimeText) {
  EXPECT_EQ(timeToString(45), "0:45");
  EXPECT_EQ(timeToString(9), "0:09");
  EXPECT_EQ(timeToString(0), "0:00");
  EXPECT_EQ(timeToString(75), "1:15");
  EXPECT_EQ(timeToString(-3), "0:00");
}
